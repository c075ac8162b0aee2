// k1007 from start to exit: reports, state lines in each start mode, queue
// files, a missing report, a damaged state line and the saved text.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <string_view>

#include "common/launcher.h"
#include "tests/e2e/e2e_support.h"
#include "tests/support/test_support.h"

namespace {

const std::string kLine = "~0101NF1F01TN0000FFFF~1~130~F000100~FF~01@@@@@@@@@@@@@@@@@@@@@@@@@@~4";

// A report of version 5 with empty values; the header may carry a saved
// state line and the client number.
std::string report_bytes(const std::string& saved_stateline = "", int client = 0) {
  std::string header(128, '\0');
  header.replace(0, 4, "CRS:");
  header[6] = 5;
  header[12] = char(client & 0xFF);
  header[13] = char(client >> 8);
  header.replace(33, saved_stateline.size(), saved_stateline);
  return header + "\x1A" + std::string(394, '\0');
}

e2e::Install install(const std::string& tag) {
  return e2e::install_report(tag, "SMITH", report_bytes());
}

std::string next_command(const e2e::Install& inst) {
  return e2e::block_text(inst, x1007::kNextCommand);
}

TEST(K1007Start, OneReportWithoutStateLine) {
  e2e::Install inst = install("k-plain");
  e2e::RunResult r = e2e::run(inst, "k1007", {"SMITH"}, "{snap}{F3}Y");
  EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
  ASSERT_GE(r.snaps.size(), 2u);
  EXPECT_SCREEN_HAS(r.snaps[0], "*** MAIN PRINT-MENU [1007 Form] ***");
  EXPECT_SCREEN_HAS(r.last(), "Loading Previous Program...");
  // The exit writes the class byte and the saved text into the next command.
  EXPECT_EQ(next_command(inst), "FORM1007.EXE SMITH");
  EXPECT_EQ(uint8_t(e2e::read_block(inst)[x1007::kClassByte]), 0xAB);
}

TEST(K1007Start, StartModes) {
  struct Case {
    const char* note;
    std::string stateline;
    std::string keys;  // the script; C and F end by the two F3 keys they push
  } cases[] = {
      {"C replays and ends by its own F3 keys", "C~B1" + kLine, ""},
      {"K pushes only group 1", "K~A1", "{F3}Y"},
      {"J without a queue pushes no F3", "J~A1" + kLine, "{F3}Y"},
      {"bare F without a saved line does nothing", "F", "{F3}Y"},
      {"F replays the given line", "F~A1" + kLine, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    e2e::Install inst = install("k-mode");
    e2e::RunResult r = e2e::run(inst, "k1007", {"SMITH", c.stateline}, c.keys);
    EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
    EXPECT_SCREEN_HAS(r.last(), "Loading Previous Program...");
    EXPECT_EQ(next_command(inst), "FORM1007.EXE SMITH");
  }
}

TEST(K1007Start, FReplaysTheReportsSavedStateLine) {
  e2e::Install inst = install("k-saved");
  testsupport::write_file(e2e::host_path(inst, "DATA\\SMITH.RNT"), report_bytes("F~A1" + kLine));
  // The saved line pushes the two F3 keys that end the run: no script key is read.
  e2e::RunResult r = e2e::run(inst, "k1007", {"SMITH", "F"}, "");
  EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
}

TEST(K1007Start, JBringsBackTheSavedText) {
  e2e::Install inst = install("k-j");
  e2e::RunResult r =
      e2e::run(inst, "k1007", {"SMITH", "J~A1" + kLine, "FORM1007.EXE", "SMITH", "X"}, "{F3}Y");
  EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
  EXPECT_EQ(next_command(inst), "FORM1007.EXE SMITH X");
  EXPECT_EQ(e2e::block_text(inst, x1007::kReturnCommand), "FORM1007.EXE SMITH X");
}

TEST(K1007Start, BadStartLetterWarns) {
  e2e::Install inst = install("k-bad");
  e2e::RunResult r = e2e::run(inst, "k1007", {"SMITH", "X1"}, "{snap}{Enter}{snap}{F3}Y");
  EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
  ASSERT_GE(r.snaps.size(), 2u);
  EXPECT_SCREEN_HAS(r.snaps[0], "WARNING: Bad argv[2] <X1>.");
  EXPECT_SCREEN_HAS(r.snaps[1], "*** MAIN PRINT-MENU [1007 Form] ***");
}

TEST(K1007Start, MalformedStateLineEndsInTheErrorBox) {
  e2e::Install inst = install("k-err");
  e2e::RunResult r = e2e::run(inst, "k1007", {"SMITH", "C~A1"}, "{snap}{Enter}");
  // An error end is no success: the launcher gets the code and the reason.
  EXPECT_EQ(r.exit_code, 1) << r.stderr_text;
  EXPECT_NE(r.stderr_text.find("ERROR: ck_stateline # of ~ <C~A1>."), std::string::npos)
      << r.stderr_text;
  ASSERT_GE(r.snaps.size(), 1u);
  EXPECT_SCREEN_HAS(r.snaps[0], " Error Message ");
  EXPECT_SCREEN_HAS(r.snaps[0], "ERROR: ck_stateline # of ~ <C~A1>.");
  EXPECT_SCREEN_LACKS(r.last(), "Loading Previous Program...");
  EXPECT_EQ(next_command(inst), "FORM1007.EXE SMITH");
}

// A report that cannot be printed is named in a warning and skipped; a run
// that printed nothing for it ends with code 1 and the reason on standard
// error, for the launcher to show.
TEST(K1007Start, ReportThatCannotBePrintedWarnsAndEndsWithAFailure) {
  struct Case {
    const char* name;
    std::string_view bytes;  // empty: no file
    const char* warning;
    bool print_data_blocked = false;  // a folder stands where the print data file goes
  } cases[] = {
      {"NOBODY", {}, "Report <NOBODY> not found: not printed"},
      {"BROKEN", std::string_view("CRS:\0\0\x05 cut short", 18),
       "Report <BROKEN> could not be read: not printed"},
      {"SMITH", {}, "Cannot write the print data file C:\\DATA\\SMITH.RNS: Is a directory", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    e2e::Install inst = install("k-missing");
    if (!c.bytes.empty())
      testsupport::write_file(e2e::host_path(inst, std::string("DATA\\") + c.name + ".RNT"),
                              std::string(c.bytes));
    if (c.print_data_blocked) {
      ASSERT_EQ(::mkdir(e2e::host_path(inst, "DATA\\SMITH.RNS").c_str(), 0755), 0);
    }
    e2e::RunResult r = e2e::run(inst, "k1007", {c.name}, "{snap}{Enter}");
    EXPECT_EQ(r.exit_code, 1) << r.stderr_text;
    EXPECT_NE(r.stderr_text.find(c.warning), std::string::npos) << r.stderr_text;
    ASSERT_GE(r.snaps.size(), 1u);
    // The box breaks a long line: its first part is enough here.
    EXPECT_SCREEN_HAS(r.snaps[0], std::string(c.warning).substr(0, 50)) << e2e::run_dump(r, true);
    EXPECT_SCREEN_LACKS(r.last(), "Loading Previous Program...");
    EXPECT_EQ(next_command(inst), "FORM1007.EXE SMITH");
  }
}

TEST(K1007Start, QueueFile) {
  e2e::Install inst = install("k-queue");
  testsupport::write_file(e2e::host_path(inst, "DATA\\DOE.RNT"), report_bytes());
  std::string marked_jones = std::string(1, char('J' | 0x80)) + "ONES\r\n";
  std::string queue = "SMITH\r\n" + marked_jones + "BAD NAME!\r\nDOE\r\n";
  std::string unmarked = "SMITH\r\nJONES\r\nBAD NAME!\r\nDOE\r\n";
  std::string host = e2e::host_path(inst, "DATA\\JOBS.Q");
  testsupport::write_file(host, queue);
  // The first report takes the K line given (its menu waits for F3); the bad
  // line warns; DOE runs on the built-in line, which ends by its own F3 keys.
  e2e::RunResult r = e2e::run(inst, "k1007", {"JOBS.Q", "K~A1"}, "{snap}{F3}Y{snap}{Enter}");
  EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
  ASSERT_GE(r.snaps.size(), 2u);
  EXPECT_SCREEN_HAS(r.snaps[0], "*** MAIN PRINT-MENU [1007 Form] ***");
  EXPECT_SCREEN_HAS(r.snaps[1], "BAD NAME!");
  EXPECT_EQ(testsupport::read_file(host), unmarked);
  EXPECT_EQ(next_command(inst), "FORM1007.EXE SMITH");

  // All lines already marked: nothing is printed and the queue ends unmarked.
  std::string all_marked =
      std::string(1, char('S' | 0x80)) + "MITH\r\n" + std::string(1, char('D' | 0x80)) + "OE\r\n";
  testsupport::write_file(host, all_marked);
  r = e2e::run(inst, "k1007", {"JOBS.Q"}, "");
  EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
  EXPECT_EQ(testsupport::read_file(host), "SMITH\r\nDOE\r\n");
}

// A queue longer than the blocks it is read in: marks far into the file are
// cleared in place, and nothing after the end-of-file mark is read or changed.
TEST(K1007Start, LongQueueFile) {
  e2e::Install inst = install("k-long-queue");
  testsupport::write_file(e2e::host_path(inst, "DATA\\DOE.RNT"), report_bytes());
  std::string marked, unmarked;
  for (int i = 0; i < 1500; ++i) {
    marked += std::string(1, char('D' | 0x80)) + "OE\r\n";
    unmarked += "DOE\r\n";
  }
  const std::string tail = "\x1ASMITH\r\n";
  std::string host = e2e::host_path(inst, "DATA\\JOBS.Q");
  testsupport::write_file(host, marked + "DOE\r\n" + tail);
  e2e::RunResult r = e2e::run(inst, "k1007", {"JOBS.Q"}, "");
  EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
  EXPECT_EQ(testsupport::read_file(host), unmarked + "DOE\r\n" + tail);
}

}  // namespace

namespace {

TEST(K1007Messages, OverlongWarningEndsWithCodeOne) {
  e2e::Install inst = install("k-overflow");
  e2e::RunResult r = e2e::run(inst, "k1007", {"SMITH", "X" + std::string(300, 'y')}, "{Enter}");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_SCREEN_HAS(r.last(), "warning() err_msgx overflow! Hit RETURN.");
}

TEST(K1007Start, OldReportVersionAsksForConversion) {
  e2e::Install inst = install("k-old");
  std::string old = report_bytes();
  old[6] = 2;  // too old for the reader to convert
  testsupport::write_file(e2e::host_path(inst, "DATA\\SMITH.RNT"), old);
  e2e::RunResult r = e2e::run(inst, "k1007", {"SMITH"}, "{snap}x");
  EXPECT_EQ(r.exit_code, 1) << r.stderr_text;
  EXPECT_NE(r.stderr_text.find("First Run Maint to Convert Old RNT File (SMITH)"),
            std::string::npos)
      << r.stderr_text;
  ASSERT_GE(r.snaps.size(), 1u);
  EXPECT_SCREEN_HAS(r.snaps[0], "First Run Maint to Convert Old RNT File (SMITH).");
  EXPECT_EQ(r.snaps[0].bells, 1);
}

}  // namespace

namespace {

TEST(K1007Start, DefaultsReportComesFromTheDefaultsDirectory) {
  e2e::BlockSettings s;
  s.return_command = "FORM1007.EXE defaults";
  s.paths.push_back({x1007::setting::DEFPATH, "C:", "\\DEF\\"});
  e2e::Install inst = e2e::make_install("k-defaults", s);
  testsupport::write_file(e2e::host_path(inst, "DEF\\DEFAULTS.RNT"), report_bytes());
  e2e::RunResult r = e2e::run(inst, "k1007", {"defaults"}, "{snap}{F3}Y");
  EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
  ASSERT_GE(r.snaps.size(), 1u);
  EXPECT_SCREEN_HAS(r.snaps[0], "defaults");
}

}  // namespace

namespace {

TEST(K1007Diagnostics, InformationScreenAndDataDump) {
  e2e::Install inst = install("k-diag");
  // Alt-T; then the hidden sequence turns diagnostic mode on, Alt-T again
  // lists the special keys, and Ctrl-D dumps the data up to the PAK prompts.
  e2e::RunResult r = e2e::run(
      inst, "k1007", {"SMITH"},
      "{Alt-T}{snap}{Enter}"             // the information screen
      "{0x00FF}qzx{Alt-T}{snap}{Enter}"  // diagnostic mode on: the special keys listed
      "{Ctrl-D}{snap}{Enter}{snap}{Enter}{snap}{Enter}{snap}"  // the data dump, screen by screen
      "{Esc}{snap}{Esc}"                                       // ESC skips the PAK steps
      "{F3}Y");
  EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
  ASSERT_GE(r.snaps.size(), 7u);
  const e2e::Snapshot& info = r.snaps[0];
  for (const char* text : {"Release version: 1.63.??", "Print version: 102688",
                           "??????  071387  091687  092687  100787  110787", "* Hit RETURN *"})
    EXPECT_SCREEN_HAS(info, text);
  EXPECT_SCREEN_LACKS(info, "SPECIAL KEYS:");
  EXPECT_SCREEN_HAS(r.snaps[1], "SPECIAL KEYS:");
  EXPECT_SCREEN_HAS(r.snaps[2], "# of printers = 5   current = 1");
  EXPECT_SCREEN_HAS(r.snaps[2], "st.order_f  = 'N' 78.");
  // Step 2: the menu items with their titles, PAK paths and printers.
  for (const char* text : {"A = <Comparable rent sche> <C:\\PAK\\1007-A.PAK   > printer 1",
                           "B = <Single page menu for> <                    > printer -901",
                           "H = <                    > <                    > printer 0"})
    EXPECT_SCREEN_HAS(r.snaps[3], text);
  // Step 3: the loaded definition of printer 1, its name first, its numbers last.
  EXPECT_SCREEN_HAS(r.snaps[4], " 1 Text file (C:\\DATA\\PRINTOUT.TXT)");
  EXPECT_SCREEN_HAS(r.snaps[4], "14 88   0   0 0");
  EXPECT_SCREEN_HAS(r.snaps[5], "Read selected pak [C:\\PAK\\1007-A.PAK], or hit ESC to skip.");
  EXPECT_SCREEN_HAS(r.snaps[6],
                    "Read selected pak with replace [C:\\PAK\\1007-A.PAK], or hit ESC to exit.");
}

}  // namespace

namespace {

TEST(K1007Diagnostics, PrintQzxTurnsTheTraceOnForAReplay) {
  e2e::Install inst = install("k-qzx");
  e2e::RunOptions options;
  options.env.push_back("PRINT_QZX=1");
  e2e::RunResult r = e2e::run(inst, "k1007", {"SMITH", "C~B1" + kLine}, "{snap}{Enter}", options);
  EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
  ASSERT_GE(r.snaps.size(), 1u);
  for (const char* text : {"argv[1] <SMITH>", "argv[2] <C~B1~0101NF1F01TN", "* Hit RETURN *"})
    EXPECT_SCREEN_HAS(r.snaps[0], text);
}

}  // namespace
