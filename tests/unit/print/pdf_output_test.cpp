// The PDF of a print job: pages and lines out of the printer's bytes, the
// pitch that fits a letter sheet, the box characters' arms, the free name.
#include <gtest/gtest.h>

#include <string>

#include "platform/dosfs.h"
#include "print/output/pdf_output.h"
#include "tests/support/test_support.h"

namespace {

TEST(PdfOutput, PagesAndLinesOfTheJob) {
  struct Case {
    std::string bytes;
    std::vector<print::TextPage> pages;
  } cases[] = {
      {"one\r\ntwo\r\n\fthree\r\n\f",
       {{"one", "two"}, {"three"}}},   // the last form feed opens no page
      {"a\fb", {{"a"}, {"b"}}},        // no line end before the feed
      {"\x0Fx\r\n\r\n", {{"x", ""}}},  // control codes print nothing
      {"\f\f", {{}, {}}},              // two blank pages
      {"", {{}}},
  };
  for (const Case& c : cases) EXPECT_EQ(print::text_pages(c.bytes), c.pages) << c.bytes;
}

TEST(PdfOutput, PitchAndSpacingFitTheSheetInsideItsMargins) {
  const print::Paper letter{"Letter", 612, 792}, a4{"A4", 595.28, 841.89};
  struct Case {
    int columns, lines;
    print::Paper paper;
    double cpi, lpi;
  } cases[] = {
      {60, 50, letter, 10, 6},         {80, 66, letter, 12, 8},
      {96, 77, letter, 40.0 / 3.0, 8},  // the rent schedule: 13.33 fits 0.4 inch margins
      {96, 77, a4, 40.0 / 3.0, 8},     {130, 78, letter, 20, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.columns) + " x " + std::to_string(c.lines) + " " + c.paper.name);
    print::PdfLayout l = print::pdf_layout(c.columns, c.lines, c.paper);
    EXPECT_DOUBLE_EQ(l.cpi, c.cpi);
    EXPECT_DOUBLE_EQ(l.lpi, c.lpi);
    EXPECT_DOUBLE_EQ(l.font_size, 120.0 / c.cpi);
    // Centred across, never nearer the edge than 0.4 inch.
    double used = c.columns / l.cpi * 72;
    EXPECT_NEAR(l.left, l.right, 1e-9);
    EXPECT_NEAR(l.left + used + l.right, c.paper.width, 1e-6);
    EXPECT_GE(l.left, print::kMinMargin);
    EXPECT_GE(l.bottom, print::kMinMargin);
    EXPECT_LE(l.top + c.lines / l.lpi * 72 + print::kMinMargin, c.paper.height);
  }
  // Wider than 20 characters per inch allows: the pitch that fills the width.
  print::PdfLayout l = print::pdf_layout(200, 100, letter);
  EXPECT_NEAR(200 / l.cpi * 72, 612 - 2 * print::kMinMargin, 1e-6);
}

TEST(PdfOutput, BoxCharactersAndTheirArms) {
  struct Case {
    unsigned char c;
    print::BoxArms a;
  } cases[] = {
      {0xB3, {1, 1, 0, 0}}, {0xC4, {0, 0, 1, 1}}, {0xC5, {1, 1, 1, 1}}, {0xCD, {0, 0, 2, 2}},
      {0xD8, {1, 1, 2, 2}}, {0xC9, {0, 2, 0, 2}}, {0xDA, {0, 1, 0, 1}}, {'-', {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    print::BoxArms a = print::box_arms(c.c);
    EXPECT_EQ(a.up, c.a.up) << int(c.c);
    EXPECT_EQ(a.down, c.a.down) << int(c.c);
    EXPECT_EQ(a.left, c.a.left) << int(c.c);
    EXPECT_EQ(a.right, c.a.right) << int(c.c);
  }
}

TEST(PdfOutput, AnExistingPdfIsKept) {
  std::string dir = testsupport::make_temp_dir("pdf-name");
  ASSERT_TRUE(plat::drives_init(("C=" + dir).c_str(), dir.c_str()));
  EXPECT_EQ(print::free_pdf_name("C:\\", "SMITH"), "C:\\SMITH.PDF");
  testsupport::write_file(dir + "/SMITH.PDF", "x");
  testsupport::write_file(dir + "/smith-2.pdf", "x");  // any case counts
  EXPECT_EQ(print::free_pdf_name("C:\\", "SMITH"), "C:\\SMITH-3.PDF");
  std::string why;
  ASSERT_TRUE(
      print::write_job_pdf("C:\\SMITH-3.PDF", "\xDA\xC4\xBF\r\n\xC0\xC4\xD9\f", "SMITH", why))
      << why;
  std::string pdf = testsupport::read_file(dir + "/SMITH-3.PDF");
  EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
  EXPECT_NE(pdf.find("%%EOF"), std::string::npos);
}

}  // namespace
