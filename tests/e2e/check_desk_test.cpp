// The report check: check1007 on the committed reports (each finding and
// exit code as committed), the reports it cannot read, and the print
// program's item that lists the findings and the question before the
// Complete report prints a report with errors.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/e2e/check_reports.h"
#include "tests/e2e/e2e_support.h"
#include "tests/support/test_support.h"

namespace {

// Ends in a slash, so a case's name and extension can be appended directly.
const std::string kFixtures = std::string(X1007_FIXTURES) + "/check/";
// The day is handed to the programs through the environment and equals the date of the clean
// report's letter, so the expected findings do not depend on the day the tests run.
const std::string kToday = "X1007_TODAY=2027-01-04";

// X1007_WRITE_FIXTURES=1 writes the reports and their expected findings
// anew; review the diff before committing it.
bool rewrite_fixtures() { return std::getenv("X1007_WRITE_FIXTURES") != nullptr; }

// Starts check1007 directly, without the print program. XSHELL_DRIVES maps drive C to the
// installation's root, so a report written through host_path is the one the program finds under
// C:\DATA.
testsupport::RunResult run_check(const e2e::Install& inst, const std::vector<std::string>& args) {
  return testsupport::run_program(
      std::string(X1007_BIN_DIR) + "/check1007", args,
      {"XSHELL_DRIVES=C=" + inst.root, "XSHELL_BLOCK=" + inst.block_path, kToday}, inst.root);
}

// For the tests that reach the check through k1007: besides the report they need the print item
// and the linked program, which run_check does without.
e2e::Install install_with(const std::string& tag, const std::string& report_bytes) {
  e2e::Install inst = e2e::make_install(tag, e2e::check_settings());
  testsupport::write_file(e2e::host_path(inst, "DATA\\SMITH.RNT"), report_bytes);
  e2e::install_check(inst);
  return inst;
}

std::string faulty_report() {
  return e2e::tagged_report(e2e::clean_report_values(), e2e::faulty_report_changes());
}

// Runs the check on each committed report and compares exit code, output and the saved findings.
// In rewrite mode the expected text is this run's own output, so only the exit code, the empty
// error output and the .$R$ file are really tested then.
TEST(CheckDesk, CommittedReportsGiveExactlyTheirExpectedFindings) {
  struct Case {
    const char* name;
    const e2e::TaggedValues* changes;
    int exit_code;
  };
  // Static, like the lists behind the other two cases, since the table keeps only pointers.
  static const e2e::TaggedValues kNone;
  const Case kCases[] = {
      {"CLEAN", &kNone, 0},                           // nothing to find
      {"FAULTY", &e2e::faulty_report_changes(), 1},   // one fault of each rule
      {"NORENT", &e2e::no_market_rent_changes(), 1},  // the market rent left empty
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string report = kFixtures + c.name + ".RNT";
    const std::string expected_file = kFixtures + c.name + ".txt";
    if (rewrite_fixtures())
      testsupport::write_file(report, e2e::tagged_report(e2e::clean_report_values(), *c.changes));
    e2e::Install inst = e2e::make_install(std::string("check-") + c.name, e2e::check_settings());
    // The installation gets the committed bytes, not a report built from the tags. A change to the
    // tagged values therefore has no effect here until the fixtures are written anew.
    testsupport::write_file(e2e::host_path(inst, std::string("DATA\\") + c.name + ".RNT"),
                            testsupport::read_file(report));
    testsupport::RunResult r = run_check(inst, {c.name});
    // Has to come before the file is read back below, or the new output would be compared with the
    // old findings.
    if (rewrite_fixtures()) testsupport::write_file(expected_file, r.stdout_text);
    EXPECT_EQ(r.exit_code, c.exit_code) << r.stderr_text;
    EXPECT_EQ(r.stderr_text, "");
    const std::string expected = testsupport::read_file(expected_file);
    EXPECT_EQ(r.stdout_text, expected);
    // The same text must also stand in the .$R$ file beside the report.
    EXPECT_EQ(testsupport::read_file(e2e::host_path(inst, std::string("DATA\\") + c.name + ".$R$")),
              expected);
  }
}

// Each case starts with findings of an earlier check on disk. If the new check cannot read the
// report, they must go, or they would pass for its result.
TEST(CheckDesk, AReportThatCannotBeReadEndsWithCode2AndLeavesNoOldFindings) {
  const std::string clean = testsupport::read_file(kFixtures + "CLEAN.RNT");
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string bytes;  // of DATA\SMITH.RNT; empty: no report
    const char* message;
  };
  // The first 300 bytes of the clean report end among its values, while 600 times "x" is longer
  // but has no report header. The last two cases fail on the arguments, before any report matters.
  const Case kCases[] = {
      {"missing", {"SMITH"}, "", "there is no report C:\\DATA\\SMITH.RNT"},
      {"cut short", {"SMITH"}, clean.substr(0, 300), "damaged or cut short"},
      {"not a report", {"SMITH"}, std::string(600, 'x'), "damaged or cut short"},
      {"no report named", {}, "", "usage: check1007"},
      {"a name that is none", {"SM;TH"}, "", "SM;TH"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    e2e::Install inst = e2e::make_install("check-unreadable", e2e::check_settings());
    if (!c.bytes.empty()) testsupport::write_file(e2e::host_path(inst, "DATA\\SMITH.RNT"), c.bytes);
    const std::string review = e2e::host_path(inst, "DATA\\SMITH.$R$");
    testsupport::write_file(review, "error   B-1-16   empty-rent         an earlier check\n");
    testsupport::RunResult r = run_check(inst, c.args);
    // 2 keeps a failed check apart from 1, which means that the check ran and found something.
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.stderr_text.find(c.message), std::string::npos) << r.stderr_text;
    EXPECT_EQ(r.stdout_text, "");
    // The last two cases name no SMITH report, so nothing is asked about its old findings there.
    if (!c.args.empty() && c.args[0] == "SMITH") {
      EXPECT_FALSE(testsupport::file_exists(review));
    }
  }
}

// CHECK.CFG raises two limits above the faulty report's values: 2.5 miles is within 3, and a lease
// 19 months old is within 24. Its third line is no number; it must be reported with its line
// number without stopping the check.
TEST(CheckDesk, TheInstallationsSettingsFileSetsTheLimits) {
  e2e::Install inst = e2e::make_install("check-settings", e2e::check_settings());
  testsupport::write_file(e2e::host_path(inst, "DATA\\SMITH.RNT"), faulty_report());
  // A comparable 2.5 miles away is near enough; a lease may be two years old.
  testsupport::write_file(e2e::host_path(inst, "X1007\\CHECK.CFG"),
                          "MAXMILES = 3\nLEASEMONTHS = 24\nRENTRANGE = lots\n");
  testsupport::RunResult r = run_check(inst, {"SMITH"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.stderr_text,
            "check1007: CHECK.CFG line 3: RENTRANGE takes a number from 0 to 1000, not \"lots\"\n");
  EXPECT_EQ(r.stdout_text.find("far-comparable"), std::string::npos) << r.stdout_text;
  EXPECT_EQ(r.stdout_text.find("lease-old"), std::string::npos);
  // With its setting refused, the rule still works: the market rent of 2200 is found as before.
  EXPECT_NE(r.stdout_text.find("rent-range"), std::string::npos);
}

// Opens the list with G, moves down two rows, goes back with Esc and leaves the program. The 7
// errors and 6 warnings are the 13 rules that faulty_report_changes() breaks.
TEST(CheckDesk, CheckItemListsTheFindingsWithThePageToOpen) {
  e2e::Install inst = install_with("check-item", faulty_report());
  e2e::RunOptions o;
  o.env.push_back(kToday);
  e2e::RunResult r =
      e2e::run(inst, "k1007", {"SMITH"}, "G{Enter}{snap}{Down*2}{snap}{Esc}{snap}{F3}Y", o);
  ASSERT_EQ(r.exit_code, 0) << e2e::run_dump(r, true);
  ASSERT_GE(r.snaps.size(), 3u) << e2e::run_dump(r, true);
  const e2e::Snapshot& list = r.snaps[0];
  EXPECT_SCREEN_HAS(list, "*** CHECK THE REPORT [1007 Form] ***") << e2e::run_dump(r, true);
  EXPECT_SCREEN_HAS(list, "7 errors, 6 warnings");
  // The first finding stands in row 5, so two rows down is the finding in row 7.
  EXPECT_NE(list.rows[5].find("Error    A-1-1    page A   The subject's address is empty"),
            std::string::npos);
  EXPECT_SCREEN_HAS(list, "In the form program: F1, then A, field 1 (A-1-1)");
  // Two rows down: Comparable No. 1's net adjustments, on the grid.
  const e2e::Snapshot& moved = r.snaps[1];
  EXPECT_NE(moved.rows[7].find("Warning  B-2-107  page B   Comparable No. 1: net"),
            std::string::npos)
      << e2e::run_dump(r, true);
  // The line at the foot follows the chosen finding and spells out its tag: B-2-107 is page B,
  // screen 2, field 107.
  EXPECT_SCREEN_HAS(moved,
                    "In the form program: F1, then B, PgDn to screen 2, field 107 (B-2-107)");
  EXPECT_SCREEN_HAS(r.snaps[2], "*** MAIN PRINT-MENU [1007 Form] ***");
  EXPECT_SCREEN_HAS(r.snaps[2], "G Check the report");
  // The check printed nothing.
  EXPECT_FALSE(testsupport::file_exists(e2e::host_path(inst, "DATA\\PRINTOUT.TXT")));
}

// The question counts the 7 errors and leaves out the 6 warnings. The clean report must print
// without being asked, so its keys hold no answer.
TEST(CheckDesk, CompleteReportAsksBeforePrintingAReportWithErrors) {
  struct Case {
    const char* what;
    bool faulty;
    std::string keys;
    bool asks, prints;
  };
  const Case kCases[] = {
      {"faulty, N", true, "E{Enter}{snap}N{snap}{F3}Y", true, false},
      {"faulty, Y", true, "E{Enter}{snap}Y{snap}{F3}Y", true, true},
      {"clean", false, "E{Enter}{snap}{F3}Y", false, true},
  };
  const std::string question = "The report has 7 problems. Print anyway? (Y/N)";
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    e2e::Install inst =
        install_with("check-complete",
                     c.faulty ? faulty_report() : e2e::tagged_report(e2e::clean_report_values()));
    e2e::RunOptions o;
    o.env.push_back(kToday);
    e2e::RunResult r = e2e::run(inst, "k1007", {"SMITH"}, c.keys, o);
    ASSERT_EQ(r.exit_code, 0) << e2e::run_dump(r, true);
    ASSERT_FALSE(r.snaps.empty());
    EXPECT_EQ(r.snaps[0].contains(question), c.asks) << e2e::run_dump(r, true);
    // Only the N case has a message to look for in the second snapshot, which is taken after the
    // answer.
    if (c.asks && !c.prints) {
      EXPECT_SCREEN_HAS(r.snaps[1], "Not printed: the report has 7 problems (G lists them)")
          << e2e::run_dump(r, true);
    }
    const std::string printout = e2e::host_path(inst, "DATA\\PRINTOUT.TXT");
    // The print goes to a file, so its existence tells whether anything was printed; a heading of
    // the form then shows that it is the report.
    EXPECT_EQ(testsupport::file_exists(printout), c.prints);
    if (c.prints) {
      EXPECT_NE(testsupport::read_file(printout).find("SINGLE FAMILY COMPARABLE RENT SCHEDULE"),
                std::string::npos);
    }
  }
}

}  // namespace
