// The PDF printer end to end: a filled-in report printed through k1007 to the
// installed "PDF file" printer is a valid PDF in the data folder, one page
// per printed page, whose text holds the form's labels and the values. The
// picture of its first page (tests/e2e/k1007_pdf_page1.png, made with
// pdftoppm) is kept beside this test as documentation.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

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
  for (const char* text :
       {"SINGLE FAMILY COMPARABLE RENT SCHEDULE", "COMPARABLE NO. 1", "Monthly Rent",
        "Less: Utils.", "Location/", "GLA Sq.Ft.",
        "Comments on Rental Data:", "Final Reconciliation of Market Rent:", "AS OF December 22",
        "412 Elm St", "1502 Maple Dr", "1,250", "[X]+", "[X]-", "Gross:31.3%", "Pat Appraiser",
        "F-2026-117", "verified with the lessor"})
    EXPECT_NE(out.find(text), std::string::npos) << text << "\n" << out;

  if (std::getenv("X1007_WRITE_FIXTURES") != nullptr && have("pdftoppm"))
    std::system(("pdftoppm -png -r 60 -f 1 -l 1 -singlefile '" + pdf + "' '" +
                 std::string(X1007_SOURCE_DIR) + "/tests/e2e/k1007_pdf_page1'")
                    .c_str());
}

}  // namespace
