// The data service through the launcher: an export imported, Alt-M on page
// C of a report, a search, a pick, and the form program back on page C with
// the rental in Comparable No. 2; a rental typed into the report kept in the
// store and found again. The same cases run against an office's PostgreSQL
// server when one can be started here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dosfs.h"
#include "tests/e2e/dsv_support.h"
#include "tests/e2e/e2e_support.h"
#include "tests/support/test_support.h"

namespace {

const std::string kFixture = std::string(X1007_FIXTURES) + "/dsv/rentals-200.csv";

// The rows of a snapshot from a column on, as text.
std::string cells(const e2e::Snapshot& s, int row, int col, int n) {
  // Snapshot rows are UTF-8; the cells used here are ASCII.
  std::string line = s.rows[row];
  std::string out;
  int at = 0;
  for (size_t i = 0; i < line.size() && at < col + n; ++at) {
    size_t len = 1;
    const unsigned char c = static_cast<unsigned char>(line[i]);
    if (c >= 0xF0) len = 4;
    else if (c >= 0xE0) len = 3;
    else if (c >= 0xC0) len = 2;
    if (at >= col) out += line.substr(i, len);
    i += len;
  }
  return out;
}

void round_trip(const dsvtest::Office& office) {
  SCOPED_TRACE(office.name);
  dsvtest::Suite suite = dsvtest::make_suite("dsv-trip-" + office.name, office);
  // The export, twice: the bad rows named by line, no rental doubled.
  testsupport::RunResult first = dsvtest::run_dsv(suite, {"import", kFixture});
  ASSERT_EQ(first.exit_code, 0) << first.stderr_text;
  EXPECT_NE(first.stderr_text.find("197 rentals added"), std::string::npos) << first.stderr_text;
  for (const char* line : {"line 50: ", "line 121: ClosePrice \"Call agent\" is not a number",
                           "line 183: Address \"990 North"})
    EXPECT_NE(first.stderr_text.find(line), std::string::npos) << line << "\n" << first.stderr_text;
  testsupport::RunResult again = dsvtest::run_dsv(suite, {"import", kFixture});
  ASSERT_EQ(again.exit_code, 0) << again.stderr_text;
  EXPECT_NE(again.stderr_text.find("0 rentals added, 197 already in the store"), std::string::npos)
      << again.stderr_text;

  const std::string keys =
      "green{Enter}"                                 // a new report in the selector
      "12 Oak St{Enter}Springfield{Enter}"           // the subject's address
      "{F1}C{Alt-M}{Enter}"                          // page C, to the data service
      "{snap}"                                       // its search screen
      "Maple{Tab*7}39.78{Tab}-89.65{Enter}{snap}"    // words and the subject's place
      "{Enter}{snap}{Enter}{snap}"                   // pick, into Comparable No. 2
      "{F3}{snap}"                                   // back in the form, on page C
      "{Enter*12}{snap}"                             // its adjustment grid
      "{F1}B77 Typed Lane{Enter}Springfield{Enter}"  // a rental typed by hand
      "{F1}{Alt-M}{Enter}{Alt-S}{snap}"              // kept in the store
      "Typed{Tab*7}{Ctrl-Y}{Tab}{Ctrl-Y}{Enter}{snap}"
      "{F3}{F1}{F3}{Esc}";
  e2e::RunResult r = dsvtest::run_xshell(suite, keys);
  ASSERT_EQ(r.exit_code, 0) << e2e::run_dump(r, true);
  // The snapshots the script asked for (each program also leaves one as it
  // ends).
  std::vector<e2e::Snapshot> snaps;
  for (const e2e::Snapshot& s : r.snaps)
    if (s.reason == "snap") snaps.push_back(s);
  ASSERT_EQ(snaps.size(), 8u) << e2e::run_dump(r, true);

  const e2e::Snapshot& searched = snaps[1];
  ASSERT_SCREEN_HAS(searched, "FIND A RENTAL") << e2e::run_dump(r, true);
  ASSERT_SCREEN_HAS(searched, "for Comparable No. 2");
  // The nearest Maple rental heads the list; its address goes into the form.
  const std::string top = cells(searched, 7, 1, 27);
  const std::string address = std::string(top.substr(0, top.find_last_not_of(' ') + 1));
  ASSERT_NE(address.find("Maple"), std::string::npos) << e2e::run_dump(r, true);
  EXPECT_SCREEN_HAS(snaps[2], "Into Comparable No. (1, 2, 3)? 2");
  EXPECT_SCREEN_HAS(snaps[3], "Comparable No. 2 is " + address);

  const e2e::Snapshot& rent = snaps[4];
  EXPECT_SCREEN_HAS(rent, "*** COMPARABLE RENT SCHEDULE ***") << e2e::run_dump(r, true);
  EXPECT_EQ(cells(rent, 0, 0, 2), "C-");
  EXPECT_EQ(cells(rent, 4, 36, int(address.size())), address);
  EXPECT_NE(cells(rent, 6, 36, 21).find(" miles "), std::string::npos) << cells(rent, 6, 36, 21);
  const std::string monthly = cells(rent, 10, 37, 20);
  const std::string adjusted = cells(rent, 12, 37, 20);
  EXPECT_NE(monthly.find_first_of("123456789"), std::string::npos) << monthly;
  EXPECT_EQ(adjusted, monthly);

  // The grid: the rental's rooms and living area; the totals worked out
  // on its rent (no adjustments yet).
  const e2e::Snapshot& grid = snaps[5];
  EXPECT_EQ(cells(grid, 0, 0, 4), "C-2-") << e2e::run_dump(r, true);
  EXPECT_NE(cells(grid, 13, 36, 8).find_first_of("123456789"), std::string::npos);
  EXPECT_NE(cells(grid, 12, 36, 3).find_first_of("123456789"), std::string::npos);
  std::string after = cells(grid, 20, 49, 8);
  std::string digits_after, digits_rent;
  for (char ch : after)
    if (ch >= '0' && ch <= '9') digits_after += ch;
  for (char ch : monthly)
    if (ch >= '0' && ch <= '9') digits_rent += ch;
  EXPECT_EQ(digits_after, digits_rent) << after << " / " << monthly;

  // What was typed is kept and found again.
  EXPECT_SCREEN_HAS(snaps[6], "Kept 3 rentals of GREEN.RNT") << e2e::run_dump(r, true);
  EXPECT_SCREEN_HAS(snaps[7], "77 Typed Lane") << e2e::run_dump(r, true);
  EXPECT_NE(testsupport::read_file(suite.root + "/DATA/GREEN.RNT").find(address),
            std::string::npos);
}

TEST(DataService, ImportPickAndKeepOnSqlite) { round_trip(dsvtest::sqlite_office()); }

TEST(DataService, ImportPickAndKeepOnPostgres) {
  dsvtest::Server server = dsvtest::start_postgres("dsv-pg");
  if (!server.running) GTEST_SKIP() << "no PostgreSQL server could be started: " << server.why;
  round_trip(dsvtest::postgres_office(server));
}

TEST(DataService, ADamagedOrMissingStoreChangesNoReport) {
  dsvtest::Suite suite = dsvtest::make_suite("dsv-damaged", dsvtest::sqlite_office());
  e2e::RunResult made = dsvtest::run_xshell(suite, "green{Enter}12 Oak St{Enter}{F1}{F3}{Esc}");
  ASSERT_EQ(made.exit_code, 0) << e2e::run_dump(made);
  const std::string report = suite.root + "/DATA/GREEN.RNT";
  const std::string before = testsupport::read_file(report);
  testsupport::write_file(suite.root + "/COMPS/COMPS.DB", std::string(8192, '\x5A'));
  testsupport::RunResult r = dsvtest::run_dsv(suite, {"GREEN", "C"}, "{Enter}");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.stderr_text.find("C:\\COMPS\\COMPS.DB is damaged"), std::string::npos)
      << r.stderr_text;
  EXPECT_EQ(testsupport::read_file(report), before);

  // An office server that does not answer: told, and nothing changes.
  suite.env.push_back("COMPSDB=postgresql:///nowhere?host=/nonexistent&connect_timeout=2");
  r = dsvtest::run_dsv(suite, {"GREEN", "C"}, "{Enter}");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.stderr_text.find("cannot reach the office store"), std::string::npos)
      << r.stderr_text;
  EXPECT_EQ(testsupport::read_file(report), before);
}

TEST(DataService, TheSubjectsEmptyFieldsComeFromItsRowInTheStore) {
  dsvtest::Suite suite = dsvtest::make_suite("dsv-subject", dsvtest::sqlite_office());
  ASSERT_EQ(dsvtest::run_dsv(suite, {"import", kFixture}).exit_code, 0);
  // The subject's address field holds "680 Maple Av" of "680 Maple Avenue".
  e2e::RunResult made =
      dsvtest::run_xshell(suite, "green{Enter}680 Maple Avenue{Enter}{F1}{F3}{Esc}");
  ASSERT_EQ(made.exit_code, 0) << e2e::run_dump(made);
  testsupport::RunResult r = dsvtest::run_dsv(suite, {"GREEN", "A"}, "{snap}{Enter}{snap}{F3}");
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  std::vector<e2e::Snapshot> snaps = dsvtest::dsv_snapshots(suite);
  ASSERT_GE(snaps.size(), 2u);
  EXPECT_SCREEN_HAS(snaps[0], "In the store");
  EXPECT_SCREEN_HAS(snaps[0], "680 Maple Avenue");
  EXPECT_SCREEN_HAS(snaps[1], "The subject's empty fields are filled from the store");
  const std::string report = testsupport::read_file(suite.root + "/DATA/GREEN.RNT");
  EXPECT_NE(report.find("680 Maple Av"), std::string::npos);
  EXPECT_NE(report.find("04/21/2026"), std::string::npos);  // its lease, from the store
  EXPECT_NE(report.find("Ch\x83teau"), std::string::npos);  // in code page 437
}

TEST(DataService, AReportAnotherProgramHoldsIsNotWritten) {
  dsvtest::Suite suite = dsvtest::make_suite("dsv-claimed", dsvtest::sqlite_office());
  ASSERT_EQ(dsvtest::run_dsv(suite, {"import", kFixture}).exit_code, 0);
  e2e::RunResult made = dsvtest::run_xshell(suite, "green{Enter}12 Oak St{Enter}{F1}{F3}{Esc}");
  ASSERT_EQ(made.exit_code, 0) << e2e::run_dump(made);
  const std::string report = suite.root + "/DATA/GREEN.RNT";
  const std::string before = testsupport::read_file(report);
  // A form1007 elsewhere has the report open: its claim is held here.
  ASSERT_TRUE(plat::drives_init(("C=" + suite.root).c_str(), suite.root.c_str()));
  plat::SharedClaim theirs;
  ASSERT_EQ(plat::claim_shared_file("C:\\DATA\\GREEN.RNT", theirs), 1);
  testsupport::RunResult r =
      dsvtest::run_dsv(suite, {"GREEN", "C"}, "Maple{Enter}{Enter}{snap}{F3}");
  plat::release_shared_file(theirs);
  EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
  std::vector<e2e::Snapshot> snaps = dsvtest::dsv_snapshots(suite);
  ASSERT_FALSE(snaps.empty());
  EXPECT_SCREEN_HAS(snaps[0], "Maple");  // rentals were found
  EXPECT_SCREEN_HAS(snaps[0], "GREEN.RNT is in use by another program; nothing is written")
      << snaps[0].rows[23];
  EXPECT_EQ(testsupport::read_file(report), before);
}

// After a search the list has the keys; what is typed next refines the
// words, every letter of it.
TEST(DataService, TypingAfterASearchRefinesTheWords) {
  dsvtest::Suite suite = dsvtest::make_suite("dsv-refine", dsvtest::sqlite_office());
  ASSERT_EQ(dsvtest::run_dsv(suite, {"import", kFixture}).exit_code, 0);
  testsupport::RunResult r =
      dsvtest::run_dsv(suite, {"NONE", "C"}, "{F2} oak{snap}{Backspace}k{F2}{snap}{Alt-S}{F3}");
  EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
  std::vector<e2e::Snapshot> snaps = dsvtest::dsv_snapshots(suite);
  ASSERT_EQ(snaps.size(), 3u);
  EXPECT_EQ(snaps[0].rows[2].substr(0, 16), "Words:  oak_____") << snaps[0].rows[2];
  EXPECT_EQ(snaps[0].bells, 0);
  EXPECT_EQ(snaps[1].rows[2].substr(0, 16), "Words:  oak_____") << snaps[1].rows[2];
  EXPECT_NE(snaps[1].rows[7].find("Oak"), std::string::npos) << snaps[1].rows[7];
  // The last message (Alt-S with no report) does not show at the end.
  EXPECT_EQ(snaps[2].rows[23], std::string(80, ' ')) << snaps[2].rows[23];
}

}  // namespace
