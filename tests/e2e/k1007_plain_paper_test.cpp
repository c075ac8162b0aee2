// The rent schedule on plain paper: a filled-in report printed through item A
// to a file device is the form with its values, page for page, compared with
// a committed fixture; a pre-printed form printer gets the values alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/text.h"
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/plain_paper_report.h"
#include "tests/support/test_support.h"

namespace {

std::string fixture(const std::string& name) {
  return std::string(X1007_FIXTURES) + "/print/" + name;
}

// X1007_WRITE_FIXTURES=1 writes the expected files anew (check them by eye).
bool rewrite_fixtures() { return std::getenv("X1007_WRITE_FIXTURES") != nullptr; }

// A plain-paper page ends with its footer after a blank line: the page
// without it, and the footer.
std::string without_footer(const std::string& page, std::string* footer = nullptr) {
  size_t at = page.rfind("\r\n\r\n");
  if (at == std::string::npos) return page;
  if (footer != nullptr) *footer = std::string(x1007::trim(page.substr(at + 4)));
  return page.substr(0, at);
}

e2e::Install install(const std::string& tag) {
  return e2e::install_report(tag, "GREEN", e2e::plain_paper_report());
}

std::vector<std::string> split(const std::string& text, const std::string& by) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t at = text.find(by, start);
    out.push_back(text.substr(start, at == std::string::npos ? at : at - start));
    if (at == std::string::npos) break;
    start = at + by.size();
  }
  return out;
}

TEST(K1007PlainPaper, TwoCopiesAreTwoPagesOfTheForm) {
  e2e::Install inst = install("pp-golden");
  std::string device = inst.dir + "/prn.txt";
  e2e::RunOptions o;
  o.env.push_back("X1007_DEVICES=PRN=" + device);
  e2e::RunResult r = e2e::run(inst, "k1007", {"GREEN"}, "{Alt-C}{Alt-A}2{F3}Y", o);
  ASSERT_EQ(r.exit_code, 0) << e2e::run_dump(r);
  std::string out = testsupport::read_file(device);
  // Each page ends with the form feed: two copies, two pages, nothing after.
  std::vector<std::string> pages = split(out, "\x0C");
  ASSERT_EQ(pages.size(), 3u) << out;
  EXPECT_EQ(pages[2], "");
  // The copies are the same page; the footer counts them over the job.
  std::string footer1, footer2;
  EXPECT_EQ(without_footer(pages[0], &footer1), without_footer(pages[1], &footer2));
  EXPECT_EQ(footer1, "File No. F-2026-117 \xFA Page 1 of 2");
  EXPECT_EQ(footer2, "File No. F-2026-117 \xFA Page 2 of 2");
  std::string page = e2e::cp437_to_utf8(without_footer(pages[0]));
  if (rewrite_fixtures()) testsupport::write_file(fixture("plain_page1.txt"), page);
  std::vector<std::string> got = split(page, "\r\n");
  std::vector<std::string> want = split(testsupport::read_file(fixture("plain_page1.txt")), "\r\n");
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], want[i]) << "line " << i + 1;
  // The points a reader looks for: labels beside their values, the sign of
  // each net adjustment in its box, money with its dollar sign, the date.
  EXPECT_EQ(got[14].substr(0, 28), "Monthly Rent│     $  1,250");
  EXPECT_NE(got[37].find("│[X]+   [ ]- $       75│"), std::string::npos) << got[37];
  EXPECT_NE(got[37].find("│[ ]+   [X]- $      330│"), std::string::npos) << got[37];
  EXPECT_NE(got[37].find("│[ ]+   [ ]- $        0"), std::string::npos) << got[37];
  EXPECT_NE(got[65].find("AS OF December 22, 2026 "), std::string::npos) << got[65];
  EXPECT_NE(got[65].find(" IS $        1,300"), std::string::npos) << got[65];
  EXPECT_NE(got[70].find("Appraiser   Pat Appraiser"), std::string::npos) << got[70];
  // Below the signatures the date they were signed: the report's date.
  EXPECT_EQ(got[74].substr(0, 29), "Date Signed December 22, 2026") << got[74];
}

// The text-file printer on plain paper writes UTF-8, read as it is by an
// editor: the fixture's page. A device, or the text file on pre-printed
// paper, gets the code page 437 bytes as always.
TEST(K1007PlainPaper, OnlyAPlainPaperTextFileIsUtf8) {
  struct Case {
    const char* what;
    const char* keys;
    bool preprinted;
    bool utf8;
  } cases[] = {
      {"text file, plain paper", "{Alt-C}1{F3}Y", false, true},
      {"text file, pre-printed paper", "{Alt-C}1{F3}Y", true, false},
      {"PRN mapped to a file", "{Alt-C}{Alt-A}1{F3}Y", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    e2e::Install inst = install("pp-utf8");
    if (c.preprinted) {
      std::string pcd = testsupport::read_file(e2e::host_path(inst, "PAK\\morv.pcd"));
      pcd.replace(pcd.find("N 1 0 0 1"), 9, "N 1 0 1 1");
      testsupport::write_file(e2e::host_path(inst, "PAK\\morv.pcd"), pcd);
    }
    std::string device = inst.dir + "/prn.txt";
    e2e::RunOptions o;
    o.env.push_back("X1007_DEVICES=PRN=" + device);
    e2e::RunResult r = e2e::run(inst, "k1007", {"GREEN"}, c.keys, o);
    ASSERT_EQ(r.exit_code, 0) << e2e::run_dump(r);
    std::string text = e2e::host_path(inst, "DATA\\PRINTOUT.TXT");
    std::string out = testsupport::read_file(testsupport::file_exists(device) ? device : text);
    EXPECT_EQ(out.find("\xE2\x94\x82") != std::string::npos, c.utf8);  // the box line, as UTF-8
    if (c.preprinted) EXPECT_NE(out.find("412 Elm St"), std::string::npos);
    else
      EXPECT_EQ(out.find('\xB3') != std::string::npos, !c.utf8);  // the box line in code page 437
    if (c.utf8) {
      std::vector<std::string> pages = split(out, "\x0C");
      ASSERT_EQ(pages.size(), 2u) << out;
      std::string footer;
      EXPECT_EQ(without_footer(pages[0], &footer),
                testsupport::read_file(fixture("plain_page1.txt")));
      EXPECT_EQ(footer, "File No. F-2026-117 \u00B7 Page 1 of 1");
    }
  }
}

TEST(K1007PlainPaper, PreprintedFormGetsTheValuesAlone) {
  // The same printer set to the pre-printed paper: the page image as it
  // always was, every row of the table, and no form feed of a page.
  e2e::Install inst = install("pp-preprinted");
  std::string pcd = testsupport::read_file(e2e::host_path(inst, "PAK\\morv.pcd"));
  pcd.replace(pcd.find("N 2 0 0 2"), 9, "N 2 0 1 2");
  testsupport::write_file(e2e::host_path(inst, "PAK\\morv.pcd"), pcd);
  std::string device = inst.dir + "/prn.txt";
  e2e::RunOptions o;
  o.env.push_back("X1007_DEVICES=PRN=" + device);
  e2e::RunResult r = e2e::run(inst, "k1007", {"GREEN"}, "{Alt-C}{Alt-A}1{F3}Y", o);
  ASSERT_EQ(r.exit_code, 0) << e2e::run_dump(r);
  std::string out = testsupport::read_file(device);
  EXPECT_EQ(std::count(out.begin(), out.end(), '\x0C'), 0) << "the end command of PRN is empty";
  std::vector<std::string> lines = split(out, "\r\n");
  ASSERT_EQ(lines.size(), 72u);  // rows 1..71 and what follows the last line end
  EXPECT_EQ(lines[7].substr(0, 38), std::string(14, ' ') + "412 Elm St    388 Elm St");
  EXPECT_EQ(out.find("SINGLE FAMILY"), std::string::npos);
  EXPECT_EQ(out.find('\xB3'), std::string::npos);
}

TEST(K1007PlainPaper, CompleteReportPrintsEveryPartInOrder) {
  e2e::Install inst = install("pp-complete");
  testsupport::write_file(e2e::host_path(inst, "DATA\\GREEN.RNA"), e2e::plain_paper_addendum());
  std::string device = inst.dir + "/prn.txt";
  e2e::RunOptions o;
  o.env.push_back("X1007_DEVICES=PRN=" + device);
  // Item E, "Complete report", on PRN.
  e2e::RunResult r = e2e::run(inst, "k1007", {"GREEN"}, "{Alt-C}{Alt-A}E{snap}1{F3}Y", o);
  ASSERT_EQ(r.exit_code, 0) << e2e::run_dump(r);
  ASSERT_GE(r.snaps.size(), 1u);
  EXPECT_SCREEN_HAS(r.snaps[0], "E Complete report: rent schedule, addendum, invoice and letter");
  std::vector<std::string> pages =
      split(e2e::cp437_to_utf8(testsupport::read_file(device)), "\x0C");
  ASSERT_EQ(pages.size(), 5u);  // four pages and nothing after the last form feed
  EXPECT_NE(pages[0].find("SINGLE FAMILY COMPARABLE RENT SCHEDULE"), std::string::npos);
  // The addendum: its sections that hold text, under their captions; the
  // ruler and the empty sections are not printed.
  const std::string& add = pages[1];
  EXPECT_NE(add.find("ADDENDUM"), std::string::npos) << add;
  EXPECT_NE(add.find("Property: 412 Elm St, Springfield"), std::string::npos) << add;
  EXPECT_NE(add.find("File No. F-2026-117"), std::string::npos) << add;
  size_t comments = add.find("Comments on Rental Data:\r\nCOMPARABLE No. 2, RENT CONCESSIONS");
  size_t ending = add.find("Addenda (continued):\r\nSCOPE OF WORK");
  EXPECT_NE(comments, std::string::npos) << add;
  EXPECT_NE(ending, std::string::npos) << add;
  EXPECT_LT(comments, ending);
  EXPECT_EQ(add.find("L----T"), std::string::npos);
  EXPECT_EQ(add.find("Final Reconciliation"), std::string::npos);
  // The invoice and the letter, values beside their labels.
  EXPECT_NE(pages[2].find("INVOICE"), std::string::npos);
  EXPECT_NE(pages[2].find("Invoice #: INV-0117"), std::string::npos) << pages[2];
  EXPECT_NE(pages[2].find("Amount Due:        $    200.00"), std::string::npos) << pages[2];
  EXPECT_NE(pages[2].find("Bill to:    First Springfield Bank"), std::string::npos) << pages[2];
  EXPECT_NE(pages[3].find("APPRAISAL ASSOCIATES"), std::string::npos) << pages[3];
  EXPECT_NE(pages[3].find("Dear Sir or Madam:"), std::string::npos);
  EXPECT_NE(pages[3].find("rent of the property described as\r\n         Single family residence"),
            std::string::npos)
      << pages[3];
  EXPECT_NE(pages[3].find("    at   412 Elm St, Springfield"), std::string::npos) << pages[3];
  // The parts are numbered together: four pages of one job.
  for (size_t i = 0; i < 4; ++i) {
    std::string footer;
    without_footer(pages[i], &footer);
    EXPECT_EQ(footer, "File No. F-2026-117 \u00B7 Page " + std::to_string(i + 1) + " of 4");
  }
  // No lone dollar signs on the empty item lines; nothing paid shows 0.00.
  EXPECT_EQ(pages[2].find("$\r\n"), std::string::npos) << pages[2];
  EXPECT_NE(pages[2].find("Less Amount Paid:  $      0.00"), std::string::npos) << pages[2];

  // Without an addendum file the report goes on with the invoice.
  inst = install("pp-complete-no-addendum");
  r = e2e::run(inst, "k1007", {"GREEN"}, "{Alt-C}{Alt-A}E1{F3}Y", o);
  ASSERT_EQ(r.exit_code, 0) << e2e::run_dump(r);
  pages = split(testsupport::read_file(device), "\x0C");
  EXPECT_EQ(pages.size(), 5u + 3u) << "the device file appends the second job's three pages";
}

// What goes in: the Complete report leaves out the parts that hold nothing;
// the report for the lender leaves out the invoice.
TEST(K1007PlainPaper, PartsThatHoldNothingAndTheLendersReport) {
  std::string device;
  e2e::RunOptions o;
  auto pages_of = [&](const e2e::Install& inst, const char* item) {
    device = inst.dir + "/prn.txt";
    o.env = {"X1007_DEVICES=PRN=" + device};
    e2e::RunResult r =
        e2e::run(inst, "k1007", {"GREEN"}, std::string("{Alt-C}{Alt-A}") + item + "1{F3}Y", o);
    EXPECT_EQ(r.exit_code, 0) << e2e::run_dump(r);
    std::vector<std::string> pages =
        split(e2e::cp437_to_utf8(testsupport::read_file(device)), "\x0C");
    pages.pop_back();  // what follows the last form feed
    return pages;
  };
  // Item F: the rent schedule, the addendum, the letter; no invoice.
  e2e::Install inst = install("pp-lender");
  testsupport::write_file(e2e::host_path(inst, "DATA\\GREEN.RNA"), e2e::plain_paper_addendum());
  std::vector<std::string> pages = pages_of(inst, "F");
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_NE(pages[0].find("SINGLE FAMILY COMPARABLE RENT SCHEDULE"), std::string::npos);
  EXPECT_NE(pages[1].find("ADDENDUM"), std::string::npos);
  EXPECT_NE(pages[2].find("Dear Sir or Madam:"), std::string::npos);
  for (const std::string& p : pages) EXPECT_EQ(p.find("INVOICE"), std::string::npos);
  EXPECT_NE(pages[2].find("Page 3 of 3"), std::string::npos);

  // Item E on a report without invoice amounts, addressee or addendum: the
  // rent schedule alone.
  std::string report = e2e::plain_paper_report();
  for (const char* gone : {"150.00", "50.00", "200.00", "First Springfield Bank", "Loan Department",
                           "100 Main Street"})
    for (size_t at = report.find(gone); at != std::string::npos; at = report.find(gone))
      report.erase(at, std::strlen(gone));
  inst = e2e::install_report("pp-empty-parts", "GREEN", report);
  pages = pages_of(inst, "E");
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_NE(pages[0].find("Page 1 of 1"), std::string::npos);
}

}  // namespace
