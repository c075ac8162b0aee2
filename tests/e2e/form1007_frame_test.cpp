// form1007 from start to exit, headless: the launcher checks, the names it
// refuses, and the command lines it leaves for the launcher.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "common/launcher.h"
#include "tests/e2e/e2e_support.h"
#include "tests/support/test_support.h"

namespace {

using e2e::BlockSettings;
using e2e::Install;
using e2e::RunResult;

// Text of a snapshot row from a column on, as far as it goes.
std::string row_from(const e2e::Snapshot& s, int row, int col, size_t n) {
  if (row >= static_cast<int>(s.rows.size())) return "";
  return s.rows[row].substr(static_cast<size_t>(col), n);
}

BlockSettings with_old_commands() {
  BlockSettings s;
  s.next_command = "OLDNEXT";
  s.return_command = "OLDRETURN";
  return s;
}

// ---- Launcher checks ----

struct RefusedStart {
  const char* what;
  bool with_block;
  uint8_t signature;
  uint8_t class_byte;
  enum { whole, wrong_size, missing, folder } file;
  const char* message;
};

TEST(Form1007Start, RefusedWithoutAProperBlockAndWaitsForEnter) {
  const RefusedStart cases[] = {
      {"no block", false, 0xAA, 0xAB, RefusedStart::whole, "MUST RUN WITH XSHELL"},
      {"no signature", true, 0x00, 0xAB, RefusedStart::whole,
       "MUST RUN WITH XSHELL: launcher block block.bin lacks its signature"},
      {"block file of the wrong size", true, 0xAA, 0xAB, RefusedStart::wrong_size,
       "MUST RUN WITH XSHELL: launcher block block.bin is 2049 bytes, not 2048"},
      {"block file missing", true, 0xAA, 0xAB, RefusedStart::missing,
       "MUST RUN WITH XSHELL: launcher block block.bin is missing"},
      {"a folder named as the block", true, 0xAA, 0xAB, RefusedStart::folder,
       "MUST RUN WITH XSHELL: launcher block block.bin cannot be written: Is a directory"},
      {"another program's class byte", true, 0xAA, 0x12, RefusedStart::whole, "Improper Logon"},
  };
  for (const RefusedStart& c : cases) {
    SCOPED_TRACE(c.what);
    BlockSettings s = with_old_commands();
    s.signature = c.signature;
    s.class_byte = c.class_byte;
    Install inst = e2e::make_install("refused", s);
    if (c.file == RefusedStart::wrong_size)
      testsupport::write_file(inst.block_path, e2e::make_block(s) + "x");
    if (c.file == RefusedStart::missing || c.file == RefusedStart::folder)
      std::remove(inst.block_path.c_str());
    if (c.file == RefusedStart::folder) ::mkdir(inst.block_path.c_str(), 0755);
    e2e::RunOptions opt;
    opt.with_block = c.with_block;
    // Without Enter the program is still waiting when the keys run out.
    RunResult waiting = e2e::run(inst, "form1007", {"SMITH"}, "", opt);
    EXPECT_EQ(waiting.exit_code, 97);
    EXPECT_EQ(waiting.last().reason, "keys-exhausted");
    EXPECT_EQ(row_from(waiting.last(), 23, 0, strlen(c.message)), c.message);
    EXPECT_EQ(row_from(waiting.last(), 24, 0, 21), "Hit RETURN when ready");

    RunResult done = e2e::run(inst, "form1007", {"SMITH"}, "x{Esc}{Enter}", opt);
    EXPECT_EQ(done.exit_code, 1);
    EXPECT_EQ(done.last().reason, "exit 1");
    EXPECT_EQ(row_from(done.last(), 23, 0, strlen(c.message)), c.message);
    EXPECT_NE(done.stderr_text.find(c.message), std::string::npos) << done.stderr_text;
    // Readable even without the launcher's colours.
    int attr = done.last().attr(23, 0);
    EXPECT_NE(attr & 0x0F, (attr >> 4) & 0x07) << std::hex << attr;
    // The block is left as the launcher wrote it.
    if (c.file == RefusedStart::whole || c.file == RefusedStart::wrong_size) {
      EXPECT_EQ(e2e::read_block(inst).substr(0, 2048), e2e::make_block(s));
    }
  }
}

TEST(Form1007Start, WithoutReportNameLoadsThePreviousProgram) {
  BlockSettings s = with_old_commands();
  Install inst = e2e::make_install("noarg", s);
  RunResult r = e2e::run(inst, "form1007", {}, "");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.last().reason, "exit 0");
  EXPECT_EQ(row_from(r.last(), 23, 0, 27), "Loading Previous Program...");
  EXPECT_SCREEN_LACKS(r.last(), "Hit RETURN");
  EXPECT_EQ(e2e::read_block(inst), e2e::make_block(s));  // neither command line written
}

// Names that would make a derived file (backup, addendum, print data ...)
// the report itself, or reach outside the data folder, are refused before
// any file is touched.
struct BadName {
  const char* what;
  const char* rptext;
  const char* name;
};

TEST(Form1007Start, RefusesBadReportNamesAndExtensions) {
  const BadName cases[] = {
      {"backup extension as the report's", "RNT", "SMITH.RNK"},
      {"addendum extension as the report's", "RNT", "smith.rna"},
      {"path in the name", "RNT", "..\\SMITH"},
      {"name too long", "RNT", "SMITHJONES.RNT"},
      {"blank in the name", "RNT", "SMI TH"},
      {"RPTEXT ending in K", "RNK", "SMITH"},
      {"RPTEXT ending in S", "RNS", "SMITH"},
      {"RPTEXT ending in a lower-case a", "rna", "SMITH"},
  };
  for (const BadName& c : cases) {
    SCOPED_TRACE(c.what);
    BlockSettings s = with_old_commands();
    s.rptext = c.rptext;
    Install inst = e2e::make_install("badname", s);
    std::string report = e2e::host_path(inst, "DATA\\SMITH.RNT");
    testsupport::write_file(report, "untouched");
    RunResult r = e2e::run(inst, "form1007", {c.name}, "{Enter}");
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.last().reason, "exit 1");
    EXPECT_SCREEN_HAS(r.last(), "Hit RETURN when ready");
    EXPECT_EQ(testsupport::read_file(report), "untouched");
    EXPECT_EQ(e2e::read_block(inst), e2e::make_block(s));
  }
}

// ---- Chained exits ----

TEST(Form1007Exit, AltPChainsToThePrintProgram) {
  BlockSettings s = with_old_commands();
  s.paths = {{x1007::setting::PRINTPATH, "D:", "\\PRINT\\"}};
  s.printname = "K1007.EXE";
  Install inst = e2e::make_install("altp", s);
  std::string review = e2e::host_path(inst, "DATA\\SMITH.$R$");
  testsupport::write_file(review, "old review");
  // A new report opens on its first page; F1 leads to the index screen.
  RunResult r = e2e::run(inst, "form1007", {"SMITH"}, "{F1}{Alt-P}");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(row_from(r.last(), 23, 0, 24), "Loading Print Program...");
  EXPECT_SCREEN_LACKS(r.last(), "Hit RETURN");
  std::string block = e2e::read_block(inst);
  const std::string next = "D:\\PRINT\\K1007.EXE SMITH.RNT";
  const std::string back = "C:\\X1007\\FORM1007.EXE SMITH.RNT";
  // Each line is its text, its NUL and one more NUL.
  EXPECT_EQ(block.substr(0, next.size() + 2), next + std::string(2, '\0'));
  EXPECT_EQ(block.substr(126, back.size() + 2), back + std::string(2, '\0'));
  EXPECT_FALSE(testsupport::file_exists(review));
}

TEST(Form1007Exit, F3AndEscReturnToTheFileSelector) {
  struct Case {
    const char* keys;
    bool altselect;
    const char* next;
  };
  // clang-format off
  const Case cases[] = {
      {"{F3}Y", false, "fq.exe"},    // F3 in a field, confirmed
      {"{Esc}Y", false, "fq.exe"},   // Esc, then yes at the exit warning
      {"{F1}{F3}", true, "pickr.exe"},  // F3 on the index screen
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.keys) + " " + c.next);
    BlockSettings s = with_old_commands();
    s.altselect = c.altselect;
    Install inst = e2e::make_install("f3", s);
    RunResult r = e2e::run(inst, "form1007", {"smith.rnt"}, c.keys);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(row_from(r.last(), 23, 0, 24), "Loading File Selector...");
    std::string block = e2e::read_block(inst);
    EXPECT_EQ(block.substr(0, strlen(c.next) + 2), c.next + std::string(2, '\0'));
    EXPECT_EQ(e2e::block_text(inst, x1007::kReturnCommand), "OLDRETURN");
  }
}

TEST(Form1007Exit, AltMChainsToTheDataService) {
  Install inst = e2e::make_install("altm", with_old_commands());
  // Alt-M on a grid page asks the exchange question at the end of the page.
  RunResult r = e2e::run(inst, "form1007", {"SMITH"}, "{Alt-M}{snap}Y");
  EXPECT_EQ(r.exit_code, 0);
  ASSERT_GE(r.snaps.size(), 2u);
  EXPECT_SCREEN_HAS(r.snaps[0], "Import Market Grid Data from Data Service? Y");
  EXPECT_EQ(r.snaps[0].cursor_row, 11);
  EXPECT_EQ(r.snaps[0].cursor_col, 15 + 46);
  EXPECT_EQ(row_from(r.last(), 23, 0, 31), "Loading Data Service Program...");
  // The data service gets the current page letter after the report name.
  std::string next = e2e::block_text(inst, x1007::kNextCommand);
  EXPECT_EQ(next.substr(0, 27), "C:\\X1007\\DSV.EXE SMITH.RNT ") << next;
  EXPECT_EQ(next.size(), 28u) << next;
  EXPECT_EQ(e2e::block_text(inst, x1007::kReturnCommand), "C:\\X1007\\FORM1007.EXE SMITH.RNT");
}

}  // namespace
