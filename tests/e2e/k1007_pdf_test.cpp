// The PDF printer end to end: a filled-in report printed through k1007 to the
// installed "PDF file" printer is a valid PDF in the data folder, one page
// per printed page, whose text holds the form's labels and the values. The
// picture of its first page (tests/e2e/k1007_pdf_page1.png, made with
// pdftoppm) is kept beside this test as documentation.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/text.h"
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/plain_paper_report.h"
#include "tests/support/test_support.h"

namespace {

bool have(const char* tool) {
  std::string cmd = std::string("command -v ") + tool + " >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

// Runs a shell command, its standard output into out; the exit status.
int capture(const std::string& cmd, std::string& out) {
  std::string file = testsupport::make_temp_dir("pdf-tool") + "/out.txt";
  int rc = std::system((cmd + " > '" + file + "' 2>&1").c_str());
  out = testsupport::read_file(file);
  return rc;
}

std::string dump(const e2e::RunResult& r) {
  std::string out = r.stderr_text + "\n";
  for (const e2e::Snapshot& s : r.snaps)
    for (const std::string& row : s.rows) out += row + "\n";
  return out;
}

TEST(K1007Pdf, ReportPrintedToThePdfPrinter) {
  if (!have("qpdf") || !have("pdftotext") || !have("pdfinfo"))
    GTEST_SKIP() << "qpdf and poppler-utils are not installed (scripts/deps.sh installs them)";
  e2e::BlockSettings s;
  s.return_command = "FORM1007.EXE GREEN";
  e2e::Install inst = e2e::make_install("pdf-job", s);
  testsupport::write_file(e2e::host_path(inst, "DATA\\GREEN.RNT"), e2e::plain_paper_report());
  // Printer 4 is the PDF file; two copies, then one more job.
  e2e::RunResult r = e2e::run(inst, "k1007", {"GREEN"}, "{Alt-C}{Alt-A*3}2{snap}1{snap}{F3}Y");
  ASSERT_EQ(r.exit_code, 0) << dump(r);
  ASSERT_GE(r.snaps.size(), 2u);
  EXPECT_SCREEN_HAS(r.snaps[0], "Printed to C:\\DATA\\GREEN.PDF") << dump(r);
  // An existing PDF is kept: the next job is GREEN-2.PDF.
  EXPECT_SCREEN_HAS(r.snaps[1], "Printed to C:\\DATA\\GREEN-2.PDF") << dump(r);
  std::string pdf = e2e::host_path(inst, "DATA\\GREEN.PDF");
  ASSERT_TRUE(testsupport::file_exists(pdf));
  ASSERT_TRUE(testsupport::file_exists(e2e::host_path(inst, "DATA\\GREEN-2.PDF")));

  std::string out;
  EXPECT_EQ(capture("qpdf --check '" + pdf + "'", out), 0) << out;
  ASSERT_EQ(capture("pdfinfo '" + pdf + "'", out), 0) << out;
  size_t pages = out.find("Pages:");
  ASSERT_NE(pages, std::string::npos) << out;
  EXPECT_EQ(std::atoi(out.c_str() + pages + 6), 2) << out;
  EXPECT_NE(out.find("612 x 792 pts (letter)"), std::string::npos) << out;
  EXPECT_NE(out.find("GREEN - A Comparable rent schedule on plain paper"), std::string::npos)
      << out;

  ASSERT_EQ(capture("pdftotext -layout -f 1 -l 1 '" + pdf + "' -", out), 0) << out;
  for (const char* text : {"SINGLE FAMILY COMPARABLE RENT SCHEDULE",
                           "COMPARABLE NO. 1",
                           "Monthly Rental",
                           "Less: Utilities, Furniture",
                           "Location/View",
                           "Gross Living Area",
                           "Adjusted Monthly Rent",
                           "Net Adjustment (total)",
                           "Comments on Rental Data:",
                           "Final Reconciliation of Market Rent:",
                           "AS OF December 22, 2026",
                           "412 Elm St",
                           "1502 Maple Dr",
                           "1,250",
                           "Gross: 31.3%",
                           "Net: -24.9%",
                           "Pat Appraiser",
                           "F-2026-117",
                           "verified with the lessor",
                           "Date of Signature",
                           "File No. F-2026-117 \u00B7 Page 1 of 2"})
    EXPECT_NE(out.find(text), std::string::npos) << text << "\n" << out;

  if (std::getenv("X1007_WRITE_FIXTURES") != nullptr && have("pdftoppm"))
    std::system(("pdftoppm -png -r 100 -f 1 -l 1 -singlefile '" + pdf + "' '" +
                 std::string(X1007_SOURCE_DIR) + "/tests/e2e/k1007_pdf_page1'")
                    .c_str());
}

// The Complete report on each paper: every page that size, every word
// inside the 0.4 inch margins, each page numbered over the whole job.
TEST(K1007Pdf, CompleteReportOnA4AndLetter) {
  if (!have("pdftotext") || !have("pdfinfo"))
    GTEST_SKIP() << "poppler-utils is not installed (scripts/deps.sh installs it)";
  struct Case {
    const char* paper;
    double width, height;
    const char* size;
  } cases[] = {{"A4", 595.28, 841.89, "595.28 x 841.89 pts (A4)"},
               {"LETTER", 612, 792, "612 x 792 pts (letter)"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.paper);
    e2e::BlockSettings s;
    s.return_command = "FORM1007.EXE GREEN";
    e2e::Install inst = e2e::make_install("pdf-complete", s);
    testsupport::write_file(e2e::host_path(inst, "DATA\\GREEN.RNT"), e2e::plain_paper_report());
    testsupport::write_file(e2e::host_path(inst, "DATA\\GREEN.RNA"), e2e::plain_paper_addendum());
    e2e::RunOptions o;
    o.env.push_back(std::string("X1007_PAPER=") + c.paper);
    e2e::RunResult r = e2e::run(inst, "k1007", {"GREEN"}, "{Alt-C}{Alt-A*3}E1{F3}Y", o);
    ASSERT_EQ(r.exit_code, 0) << dump(r);
    std::string pdf = e2e::host_path(inst, "DATA\\GREEN.PDF");
    ASSERT_TRUE(testsupport::file_exists(pdf)) << dump(r);
    std::string out;
    ASSERT_EQ(capture("pdfinfo -f 1 -l 9 '" + pdf + "'", out), 0) << out;
    EXPECT_NE(out.find("Pages:           4"), std::string::npos) << out;
    for (int p = 1; p <= 4; ++p)
      EXPECT_NE(out.find("Page    " + std::to_string(p) + " size:  " + c.size), std::string::npos)
          << out;
    for (int p = 1; p <= 4; ++p) {
      ASSERT_EQ(
          capture(x1007::format("pdftotext -layout -f %d -l %d '%s' -", p, p, pdf.c_str()), out),
          0);
      EXPECT_NE(out.find(x1007::format("File No. F-2026-117 \u00B7 Page %d of 4", p)),
                std::string::npos)
          << out;
      // What each part shows: the drawn form, the addendum's heading, the
      // invoice table, the letter with the subject's address whole.
      const char* want[] = {"Less: Utilities, Furniture", "Property: 412 Elm St, Springfield",
                            "Less Amount Paid:", "412 Elm St, Springfield"};
      EXPECT_NE(out.find(want[p - 1]), std::string::npos) << out;
    }
    ASSERT_EQ(capture("pdftotext -bbox '" + pdf + "' -", out), 0) << out;
    int words = 0;
    for (size_t at = out.find("<word "); at != std::string::npos; at = out.find("<word ", at + 1)) {
      double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
      ASSERT_EQ(std::sscanf(out.c_str() + at,
                            "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\"", &x0, &y0,
                            &x1, &y1),
                4);
      ++words;
      std::string word = out.substr(at, out.find("</word>", at) - at);
      EXPECT_GE(x0, 28.8) << word;
      EXPECT_GE(y0, 28.8) << word;
      EXPECT_LE(x1, c.width - 28.8) << word;
      EXPECT_LE(y1, c.height - 28.8) << word;
    }
    EXPECT_GT(words, 300);
  }
}

int count_of(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The date of signature stands beside a named appraiser only: a report
// without a review appraiser prints no date on the reviewer's side, drawn
// or on plain paper.
TEST(K1007Pdf, NoReviewerNoReviewersDateOfSignature) {
  if (!have("pdftotext")) GTEST_SKIP() << "poppler-utils is not installed";
  const std::string date = "December 22, 2026";
  for (bool reviewer : {true, false}) {
    SCOPED_TRACE(reviewer ? "with a reviewer" : "without one");
    std::string report = e2e::plain_paper_report();
    if (!reviewer)
      for (const std::string& v :
           {std::string("Robin Reviewer"), std::string("Certified General Appraiser, IL License "
                                                       "553.000987")})
        report.erase(report.find(v), v.size());
    e2e::BlockSettings s;
    s.return_command = "FORM1007.EXE GREEN";
    e2e::Install inst = e2e::make_install("pdf-reviewer", s);
    testsupport::write_file(e2e::host_path(inst, "DATA\\GREEN.RNT"), report);
    std::string device = inst.dir + "/prn.txt";
    e2e::RunOptions o;
    o.env.push_back("X1007_DEVICES=PRN=" + device);
    // Item A to the PDF file printer, then to PRN on plain paper.
    e2e::RunResult r =
        e2e::run(inst, "k1007", {"GREEN"}, "{Alt-C}{Alt-A*3}1{Alt-C}{Alt-C}{Alt-A}1{F3}Y", o);
    ASSERT_EQ(r.exit_code, 0) << dump(r);
    std::string out;
    ASSERT_EQ(capture("pdftotext -layout '" + e2e::host_path(inst, "DATA\\GREEN.PDF") + "' -", out),
              0);
    // The AS OF line and the appraiser's date, and the reviewer's with one.
    EXPECT_EQ(count_of(out, date), reviewer ? 3 : 2) << out;
    std::string plain = testsupport::read_file(device);
    size_t at = plain.find("Date Signed ");
    ASSERT_NE(at, std::string::npos) << plain;
    std::string line = plain.substr(at, plain.find("\r\n", at) - at);
    EXPECT_EQ(count_of(line, date), reviewer ? 2 : 1) << line;
  }
}

}  // namespace
