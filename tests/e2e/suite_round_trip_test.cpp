// The whole suite through the launcher: a new report typed in the selector,
// filled in, printed from the index screen through k1007 to the first printer
// of the installation, and back to the form and the selector.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/e2e_support.h"
#include "tests/support/test_support.h"

namespace {

TEST(SuiteRoundTrip, NewReportPrintedThroughTheLauncherAndBack) {
  e2e::Install inst = e2e::make_install("round-trip");
  std::string root = inst.dir + "/root";
  e2e::RunOptions o;
  o.with_block = false;
  const std::string keys =
      "green{Enter}"                            // selector: a new report
      "12 Oak Street{Enter}Springfield{Enter}"  // subject address
      "{Enter}{Enter}800{Enter}50{Enter}"       // lease dates, rent, utilities
      "{F1}{Alt-P}{snap}"                       // index screen, print
      "{Enter}"                                 // item A, default copies
      "{F3}Y"                                   // leave the print menu
      "{snap}{F1}{F3}{snap}{Esc}";              // back in the form, to the selector, out
  e2e::RunResult r = e2e::run(inst, "xshell", {"--root", root}, keys, o);
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  ASSERT_GE(r.snaps.size(), 3u);
  bool menu = false, form_again = false, selector = false;
  for (const auto& s : r.snaps) {
    if (s.contains("*** MAIN PRINT-MENU [1007 Form] ***")) menu = true;
    if (menu && s.contains("GREEN") && s.contains("*** COMPARABLE RENT SCHEDULE ***"))
      form_again = true;
    if (form_again && s.contains("GREEN.RNT") && s.contains("*** REPORTS ***")) selector = true;
  }
  EXPECT_TRUE(menu);
  EXPECT_TRUE(form_again);
  EXPECT_TRUE(selector);

  // The first printer writes to C:\DATA\PRINTOUT.TXT, in UTF-8 (the box
  // line '│' is three bytes): the form on plain paper with the subject's
  // address at column 15 of lines 8 and 9 and the adjusted rent the form
  // computed right-aligned at columns 15-26 of line 19.
  std::vector<std::string> out = e2e::lines_of(testsupport::read_file(root + "/DATA/PRINTOUT.TXT"));
  ASSERT_GE(out.size(), 24u);
  const std::string* page = &out[0];
  EXPECT_EQ(page[7].substr(0, 28), "Address     │ 12 Oak Stree");
  EXPECT_EQ(page[8].substr(16, 11), "Springfield");
  EXPECT_EQ(page[18].substr(0, 28), "Adj. Rent   │$         750");
  // The print data file is gone again; the report kept what was typed.
  EXPECT_FALSE(testsupport::file_exists(root + "/DATA/GREEN.RNS"));
  EXPECT_NE(testsupport::read_file(root + "/DATA/GREEN.RNT").find("12 Oak Stree"),
            std::string::npos);
}

}  // namespace

namespace {

// A print run that cannot print (a damaged printer configuration) ends the
// print program with its reason; the launcher says nothing was printed and
// takes the appraiser back to the report, not out of the suite.
TEST(SuiteRoundTrip, AFailedPrintRunGoesBackToTheReport) {
  e2e::Install inst = e2e::make_install("print-fails");
  std::string root = inst.dir + "/root";
  e2e::RunOptions o;
  o.with_block = false;
  // The first run makes the installation; then its printer file is damaged.
  ASSERT_EQ(e2e::run(inst, "xshell", {"--root", root}, "{Esc}", o).exit_code, 0);
  testsupport::write_file(root + "/PAK/morv.pcd", std::string(300, '\x07'));
  const std::string keys =
      "green{Enter}12 Oak Street{Enter}"  // a new report, its address
      "{F1}{Alt-P}{snap}"                 // the print program's error box
      "{Enter}{snap}"                     // the launcher's notice
      "{Enter}{snap}"                     // back in the form, on its page
      "{F1}{F3}{Esc}";                    // index screen, selector, out
  e2e::RunResult r = e2e::run(inst, "xshell", {"--root", root}, keys, o);
  ASSERT_EQ(r.exit_code, 0) << e2e::run_dump(r, true);
  bool notice = false, form_again = false;
  for (const auto& s : r.snaps) {
    if (s.contains("Nothing was printed")) notice = true;
    if (notice && s.contains("GREEN") && s.contains("*** COMPARABLE RENT SCHEDULE ***"))
      form_again = true;
  }
  EXPECT_TRUE(notice) << e2e::run_dump(r, true);
  EXPECT_TRUE(form_again) << e2e::run_dump(r, true);
  EXPECT_NE(testsupport::read_file(root + "/DATA/GREEN.RNT").find("12 Oak Stree"),
            std::string::npos);
}

}  // namespace
