// The PDF of a print job: pages and lines out of the printer's bytes, the
// pitch that fits a letter sheet, the box characters' arms, the free name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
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

// A segment that runs along one axis; two such touch when they cross or
// meet (a small tolerance for the arithmetic).
bool touch(const print::BoxLine& a, const print::BoxLine& b) {
  constexpr double eps = 1e-9;
  auto within = [](double v, double p, double q) {
    return v >= std::min(p, q) - eps && v <= std::max(p, q) + eps;
  };
  const bool a_vertical = a.x1 == a.x2, b_vertical = b.x1 == b.x2;
  if (a_vertical == b_vertical) return false;
  const print::BoxLine& v = a_vertical ? a : b;
  const print::BoxLine& h = a_vertical ? b : a;
  return within(v.x1, h.x1, h.x2) && within(h.y1, v.y1, v.y2);
}

// The double corners close: each line of the one arm meets each line of
// the other, so no gap is left at the bend.
TEST(PdfOutput, DoubleCornersClose) {
  for (unsigned char c : {0xC9, 0xBB, 0xC8, 0xBC}) {
    SCOPED_TRACE(int(c));
    const print::BoxArms arms = print::box_arms(c);
    std::vector<print::BoxLine> lines = print::box_lines(arms, 100, 200, 7.2, 12);
    ASSERT_EQ(lines.size(), 4u);
    for (const print::BoxLine& a : lines)
      for (const print::BoxLine& b : lines)
        if ((a.x1 == a.x2) != (b.x1 == b.x2)) {
          EXPECT_TRUE(touch(a, b)) << a.x1 << "," << a.y1 << "-" << a.x2 << "," << a.y2 << " and "
                                   << b.x1 << "," << b.y1 << "-" << b.x2 << "," << b.y2;
        }
    // Each arm reaches its edge of the cell.
    for (const print::BoxLine& l : lines) {
      const bool at_edge = l.x2 == 100 || l.x2 == 107.2 || l.y2 == 200 || l.y2 == 212;
      EXPECT_TRUE(at_edge);
    }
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

// The accented letters of code page 437 are text a reader finds: the PDF's
// text, taken out again, is the same letters.
TEST(PdfOutput, AccentedLettersAreTextInThePdf) {
  if (std::system("command -v pdftotext >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "pdftotext (poppler-utils) is not installed (scripts/deps.sh installs it)";
  std::string dir = testsupport::make_temp_dir("pdf-accents");
  ASSERT_TRUE(plat::drives_init(("C=" + dir).c_str(), dir.c_str()));
  // "Café Müller, Señora Ångström: naïve à 5½" in code page 437.
  const std::string job = "Caf\x82 M\x81ller, Se\xA4ora \x8Fngstr\x94m: na\x8Bve \x85 5\xAB\r\n\f";
  std::string why;
  ASSERT_TRUE(print::write_job_pdf("C:\\ACCENTS.PDF", job, "ACCENTS", why)) << why;
  const std::string text_file = dir + "/accents.txt";
  ASSERT_EQ(
      std::system(("pdftotext -enc UTF-8 '" + dir + "/ACCENTS.PDF' '" + text_file + "'").c_str()),
      0);
  const std::string text = testsupport::read_file(text_file);
  EXPECT_NE(
      text.find("Caf\u00e9 M\u00fcller, Se\u00f1ora \u00c5ngstr\u00f6m: na\u00efve \u00e0 5\u00bd"),
      std::string::npos)
      << text;
}

}  // namespace
