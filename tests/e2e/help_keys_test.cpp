// Keys the help screens name, pressed where the help says they work: each
// does what its help line promises and leaves the screen whole.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "tests/e2e/e2e_support.h"
#include "tests/e2e/filled_report.h"
#include "tests/support/test_support.h"

namespace {

// F2 saves from inside the addendum editor; the window it stands in keeps
// its frame, the bottom corners included.
TEST(HelpKeys, SavingFromTheAddendumEditorKeepsItsFrame) {
  e2e::Install inst = e2e::make_filled_install("help-addendum-f2", true);
  e2e::RunResult r =
      e2e::run(inst, "form1007", {"SMITH"}, "{F1}{Alt-A}{Enter}Some text{snap}{F2}{snap}");
  ASSERT_EQ(r.snaps.size(), 3u);
  const e2e::Snapshot &before = r.snaps[0], &after = r.snaps[1];
  EXPECT_EQ(after.rows[24], before.rows[24]);
  EXPECT_EQ(after.attrs[24], before.attrs[24]);
  EXPECT_EQ(after.rows[24].rfind("└", 0), 0u) << after.rows[24];
}

// Alt-T on the index screen: the memory lines give this program's figures,
// not zeros that read as a broken program.
TEST(HelpKeys, TheInformationScreenShowsTheProgramsMemory) {
  e2e::Install inst = e2e::make_filled_install("help-alt-t", true);
  e2e::RunResult r = e2e::run(inst, "form1007", {"SMITH"}, "{F1}{Alt-T}{snap}");
  ASSERT_GE(r.snaps.size(), 1u);
  const e2e::Snapshot& s = r.snaps[0];
  ASSERT_SCREEN_HAS(s, "Heap:");
  for (const char* zero : {"stackavail()=0 ", "sbrk(0)=0 ", "Free system memory: 0 "})
    EXPECT_SCREEN_LACKS(s, zero) << zero;
  // The free system memory is what the host has available (MemAvailable),
  // not an address: the same figure within what a moment can change.
  unsigned long long shown = 0, available_kb = 0;
  for (const std::string& row : s.rows)
    if (std::sscanf(row.c_str(), "Free system memory: %llu", &shown) == 1) break;
  std::FILE* f = std::fopen("/proc/meminfo", "r");
  ASSERT_NE(f, nullptr);
  char line[128];
  while (std::fgets(line, sizeof line, f) != nullptr)
    if (std::sscanf(line, "MemAvailable: %llu kB", &available_kb) == 1) break;
  std::fclose(f);
  const double ratio = double(shown) / (double(available_kb) * 1024);
  EXPECT_GT(ratio, 0.5) << shown;
  EXPECT_LT(ratio, 2.0) << shown;
}

// Alt-D on the index screen saves before it looks for the sketch program;
// when none is installed, the index screen comes back whole.
TEST(HelpKeys, ASketchProgramNotFoundLeavesTheIndexScreenWhole) {
  e2e::Install inst = e2e::make_filled_install("help-alt-d", true);
  e2e::RunResult r =
      e2e::run(inst, "form1007", {"SMITH"}, "{F1}{snap}{Alt-D}{Enter}{snap}{Enter}{snap}");
  ASSERT_EQ(r.snaps.size(), 4u);
  EXPECT_SCREEN_HAS(r.snaps[1], "Error...Cannot find Plot program");
  const e2e::Snapshot &before = r.snaps[0], &after = r.snaps[2];
  for (int row = 0; row < 25; ++row) {
    EXPECT_EQ(after.rows[size_t(row)], before.rows[size_t(row)]) << "row " << row;
    EXPECT_EQ(after.attrs[size_t(row)], before.attrs[size_t(row)]) << "row " << row;
  }
}

// Alt-P in the library browser prints the library through the installed
// document printer, which is handed the library's name without its folder.
TEST(HelpKeys, TheLibraryBrowserPrintsTheLibrary) {
  e2e::Install inst = e2e::make_install("help-browser-print");
  const std::string printer = e2e::host_path(inst, "X1007\\doc_prnt");
  ASSERT_EQ(::symlink((std::string(X1007_BIN_DIR) + "/doc_prnt").c_str(), printer.c_str()), 0);
  const std::string prn = inst.dir + "/prn.txt";
  e2e::RunOptions options;
  options.env = {"X1007_DEVICES=PRN=" + prn};
  e2e::RunResult r = e2e::run(inst, "form1007", {"SMITH"},
                              "Oak Lane{F6}{F6}{Enter}{F6}{Enter}{Alt-P}{snap}", options);
  ASSERT_GE(r.snaps.size(), 1u);
  EXPECT_SCREEN_HAS(r.snaps[0], "VIEW DOCUMENTS (A-1-1), 1 Available");
  ASSERT_TRUE(testsupport::file_exists(prn));
  EXPECT_EQ(testsupport::read_file(prn), "Oak Lane\r\n");
}

// Printing a library (browser Alt-P) or a block file (^K P) through a
// printer that refuses the job says so instead of looking done.
TEST(HelpKeys, ADocumentPrinterThatFailsIsReported) {
  struct Case {
    const char* what;
    const char* keys;
  } cases[] = {
      {"library browser", "Oak Lane{F6}{F6}{Enter}{F6}{Enter}{Alt-P}{snap}"},
      {"block file",
       "{F1}{Alt-A}{Enter}Some text{Ctrl-Home}{Ctrl-K}B{End}{Ctrl-K}K{Ctrl-K}WBLK{Enter}"
       "{Ctrl-K}PBLK{Enter}{snap}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    e2e::Install inst = e2e::make_install("help-print-fails");
    const std::string printer = e2e::host_path(inst, "X1007\\doc_prnt");
    ASSERT_EQ(::symlink((std::string(X1007_BIN_DIR) + "/doc_prnt").c_str(), printer.c_str()), 0);
    e2e::RunOptions options;
    options.env = {"X1007_DEVICES=PRN=|false"};
    e2e::RunResult r = e2e::run(inst, "form1007", {"SMITH"}, c.keys, options);
    ASSERT_GE(r.snaps.size(), 1u);
    EXPECT_SCREEN_HAS(r.snaps[0], "Error...DOC_PRNT.COM could not print");
    // With the printer's own reason: the command's end, not a broken pipe.
    EXPECT_SCREEN_HAS(r.snaps[0], "printer error: false failed: exit status 1");
  }
}

}  // namespace
