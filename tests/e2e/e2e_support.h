// End-to-end helpers: an installation (a drive root and a launcher block
// file), headless runs of the suite's programs with a key script, and the
// snapshots they write.
//
//   e2e::Install inst = e2e::make_install("alt-p");      // C: = a fresh folder
//   e2e::RunResult r = e2e::run(inst, "form1007", {"SMITH"}, "{Alt-P}");
//   EXPECT_EQ(r.exit_code, 0);
//   EXPECT_SCREEN_HAS(r.last(), "Loading Print Program...");
//   EXPECT_EQ(e2e::block_text(inst, x1007::kNextCommand), "C:\\X1007\\K1007.EXE SMITH.RNT");
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace e2e {

// What goes into the launcher block file. Path pairs are DOS texts; the
// folders they name are created under the drive root.
struct PathPair {
  int offset;         // settings offset of the pair (x1007::setting::DATPATH ...)
  std::string drive;  // "C:", "0:" or ""
  std::string dir;    // "\DATA\" or ""
};

struct BlockSettings {
  std::string rptext = "RNT";
  std::string selfname = "FORM1007.EXE";
  std::string printname = "K1007.EXE";
  uint8_t class_byte = 0xAB;
  uint8_t signature = 0xAA;
  bool altselect = false;
  bool backup = false;
  std::string next_command;  // what the launcher left in the command lines
  std::string return_command;
  // MASPATH C:\, DATPATH, DEFPATH and ADDPATH C:\DATA\, DOCPATH C:\DOCS\,
  // PAKPATH C:\PAK\, PROGPATH, PRINTPATH and UTILPATH C:\X1007\; entries here
  // replace the default of the same offset.
  std::vector<PathPair> paths;
  // Any other setting bytes: (settings offset, bytes).
  std::vector<std::pair<int, std::string>> bytes;
};

// The 2048 bytes of a launcher block with the settings.
std::string make_block(const BlockSettings& settings);

struct Install {
  std::string dir;         // the test's own folder (scripts, snapshots)
  std::string root;        // host folder of drive C:
  std::string block_path;  // host path of the launcher block file
};

// A fresh folder with drive C: (its path-pair folders created) and a block
// file written from the settings.
Install make_install(const std::string& tag, const BlockSettings& settings = {});

// An installation that holds the report DATA\<name>.RNT with the bytes, and
// whose launcher brings the user back to form1007 with it.
Install install_report(const std::string& tag, const std::string& name,
                       const std::string& report_bytes);

// The host path of a DOS path on drive C: of the install ("DATA\\SMITH.RNT").
std::string host_path(const Install& inst, const std::string& dos_path);

// One snapshot of the headless presenter.
struct Snapshot {
  int number = 0;
  std::string reason;  // "snap", "keys-exhausted", "exit 0"
  int cursor_row = 0, cursor_col = 0;
  int shape_start = 0, shape_end = 0;
  int bells = 0;
  std::vector<std::string> rows;   // 25 UTF-8 lines of 80 characters each
  std::vector<std::string> attrs;  // 25 lines of 160 hexadecimal digits
  bool contains(const std::string& text) const;
  // The attribute byte of a cell.
  int attr(int row, int col) const;
};
std::vector<Snapshot> parse_snapshots(const std::string& text);

// Checks of a text on a screen that, when they fail, print the screen they
// saw (rows numbered, the cursor and the reason of the snapshot):
//   EXPECT_SCREEN_HAS(r.snaps[0], "Stage FINAL");
//   EXPECT_SCREEN_LACKS(r.last(), "Error");
testing::AssertionResult screen_has(const char* snap_expr, const char* text_expr,
                                    const Snapshot& snap, const std::string& text);
testing::AssertionResult screen_lacks(const char* snap_expr, const char* text_expr,
                                      const Snapshot& snap, const std::string& text);
#define EXPECT_SCREEN_HAS(snap, text) EXPECT_PRED_FORMAT2(::e2e::screen_has, snap, text)
#define ASSERT_SCREEN_HAS(snap, text) ASSERT_PRED_FORMAT2(::e2e::screen_has, snap, text)
#define EXPECT_SCREEN_LACKS(snap, text) EXPECT_PRED_FORMAT2(::e2e::screen_lacks, snap, text)
// The screen as text, for a failure message.
std::string screen_text(const Snapshot& snap);

struct RunResult {
  int exit_code = -1;
  std::string stderr_text;
  std::vector<Snapshot> snaps;
  // The last snapshot (an empty one when there is none).
  const Snapshot& last() const;
};

struct RunOptions {
  bool with_block = true;        // false: XSHELL_BLOCK is not set
  std::vector<std::string> env;  // further "NAME=value" entries
  bool keep_position = false;    // continue the script where the last run stopped
};

// Runs build-test/bin/<program> with the arguments in drive C:'s root, keys
// from the script text, snapshots collected.
RunResult run(const Install& inst, const std::string& program, const std::vector<std::string>& args,
              const std::string& keys, const RunOptions& options = {});

// What a failed check shows: the program's stderr and the rows of its last
// snapshot (of every snapshot with all_snapshots).
std::string run_dump(const RunResult& r, bool all_snapshots = false);
// The lines of a printed text (CR LF or LF line ends); a text that ends with
// a line end has an empty last line.
std::vector<std::string> lines_of(const std::string& text);

// The block file as it is now, and one NUL-terminated text in it.
std::string read_block(const Install& inst);
std::string block_text(const Install& inst, int offset);

}  // namespace e2e
