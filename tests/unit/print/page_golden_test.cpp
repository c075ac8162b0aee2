// A report with every field of page 1 filled: the composed page image and the
// print data file compared line by line with their expected fixtures; the
// word wrap of a long comment and the limits of mapstring.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/form_tables.h"
#include "common/launcher.h"
#include "platform/dosfs.h"
#include "print/page/placement.h"
#include "print/page/print_format.h"
#include "print/pak/photo_vars.h"
#include "print/pak/replace.h"
#include "print/start/print_data.h"
#include "print/start/report_paths.h"
#include "tests/support/test_support.h"

namespace {

std::string fixture(const std::string& name) {
  return std::string(X1007_FIXTURES) + "/print/" + name;
}

// X1007_WRITE_FIXTURES=1 writes the expected files anew (check them by eye
// against the placement table before keeping them).
bool rewrite_fixtures() { return std::getenv("X1007_WRITE_FIXTURES") != nullptr; }

void set(int page, int field, const std::string& value) {
  char* p = x1007::field_text(page - 1, field);
  size_t w = static_cast<size_t>(x1007::field_width(page - 1, field));
  size_t n = value.size() < w ? value.size() : w;
  std::memcpy(p, value.data(), n);
  p[n] = '\0';
}

std::string tag(int page, int field) { return std::to_string(page) + "." + std::to_string(field); }

void set_setting_text(int offset, const char* text) {
  std::memset(x1007::settings() + offset, 0, 8);
  std::memcpy(x1007::settings() + offset, text, std::strlen(text));
}

// Every text field holds its own "page.field" tag; number fields hold
// numbers that show the separators, the signs and the print-zero text.
void fill_report() {
  x1007::clear_values(false);
  for (int t = 1; t <= 12; ++t)
    for (int f = 0; f < x1007::table(t - 1).count; ++f) set(t, f, tag(t, f));
  set_setting_text(x1007::setting::ZEROTEXT, "0");
  set_setting_text(x1007::setting::PRINTZERO, "-0-");
  x1007::set_setting_byte(x1007::setting::UPCASE, 0);
  // Rent schedule: subject and comparables.
  set(5, 0, "F-117");
  set(1, 4, "1250");
  set(1, 5, "-75");
  set(1, 6, "1175");
  const char* rents[3][3] = {
      {"1300", "-100", "1200"}, {"1325", "0", "1325"}, {"12K", "+25", "1315"}};
  for (int c = 0; c < 3; ++c)
    for (int i = 0; i < 3; ++i) set(1, 15 + 11 * c + i, rents[c][i]);
  // Adjustment grid.
  set(2, 6, "7");
  set(2, 7, "3");
  set(2, 8, "2.5");
  set(2, 9, "1850");
  for (int c = 0; c < 3; ++c) {
    int g = 14 + 30 * c;
    for (int j = 0; j < 8; ++j)
      set(2, g + 2 * j + 1, (j % 2 ? "+" : "-") + std::to_string((j + 1) * 250 * (c + 1)));
    set(2, g + 16, std::to_string(6 + c));
    set(2, g + 17, std::to_string(2 + c));
    set(2, g + 18, "2.1");
    set(2, g + 19, "-1000");
    set(2, g + 20, std::to_string(1700 + 10 * c));
    set(2, g + 21, "+2500");
    for (int j = 0; j < 4; ++j) set(2, g + 23 + 2 * j, std::to_string(-50 * (j + 1)));
  }
  set(2, 45, "0");
  // Net adjustments: positive, negative, none; the percentages printed.
  const char* summary[12] = {"1500", "12.0", " 8.5", "1325", "-2250", "15.2",
                             "-4.1", "1100", "0",    " 0.0", " 0.0",  "1290"};
  for (int i = 0; i < 12; ++i) set(2, 104 + i, summary[i]);
  set(11, 5, "Y");
  // The comments wrap over their lines; a word longer than a line is cut.
  set(3, 0,
      "The three comparables are single family rentals within six blocks of the subject, "
      "leased within the last nine months. Comparable No. 2 is a two-story design with a "
      "finished basement and a detached two-car garage; its rent includes water and trash "
      "collection. All three were verified with the property manager by telephone. Market "
      "rents in the neighbourhood have been stable-to-increasing over the past year.");
  set(4, 0, std::string(120, 'w') + " the reconciled monthly market rent is well supported.");
  set(5, 1, "December 22, 2026");
  set(5, 2, "26");
  set(5, 3, "1250");
  set(5, 4, "A. Appraiser");
  set(5, 6, "R. Reviewer");
  // Money fields of the invoice that the print data file reads as numbers.
  set(6, 7, "350.00");
  set(6, 9, "0.00");
  set(6, 11, "125.50");
  set(6, 13, "");
  set(6, 16, "475.50");
  set(6, 18, "25.00");
  print::g_numbers = print::ReportNumbers{12, 34, 56};
}

std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    out.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

void compare_with_fixture(const std::vector<std::string>& got, const std::string& name) {
  std::string joined;
  for (const auto& l : got) joined += l + "\n";
  if (rewrite_fixtures()) testsupport::write_file(fixture(name), joined);
  std::vector<std::string> want = split_lines(testsupport::read_file(fixture(name)));
  ASSERT_EQ(got.size(), want.size()) << name;
  for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], want[i]) << name << " line " << i + 1;
}

TEST(PageImage, PageOneOfAFilledReport) {
  fill_report();
  static print::PageImage image;
  print::MapResult r = print::mappage(image, 1, 'X');
  ASSERT_TRUE(r.error.empty()) << r.error;
  ASSERT_TRUE(r.warning.empty()) << r.warning;
  std::vector<std::string> lines;
  for (int n = 1; n < print::kImageLines; ++n) lines.push_back(print::image_line(image, n));
  compare_with_fixture(lines, "page1.txt");
  // Every line ends with its marker right after the last character.
  for (int n = 1; n < print::kImageLines; ++n)
    EXPECT_EQ(image.text[n][lines[size_t(n - 1)].size() + 1], '\n') << n;
}

TEST(PageImage, SignBoxesOfTheNetAdjustments) {
  fill_report();
  static print::PageImage image;
  print::mappage(image, 1, 'X');
  std::string line = print::image_line(image, 38);
  // Comparable 1 plus, comparable 2 minus (its '-' taken off), 3 none.
  EXPECT_EQ(line.substr(28, 1), "X");
  EXPECT_EQ(line.substr(35, 1), " ");
  EXPECT_EQ(line.substr(58, 1), "X");
  EXPECT_EQ(line.substr(51, 1), " ");
  EXPECT_EQ(line.substr(63, 9), "    2,250");
  EXPECT_EQ(line.substr(74, 1), " ");
  EXPECT_EQ(line.substr(81, 1), " ");
  // Without the print-percentages option nothing stands on lines 39 and 40
  // left of the adjustment columns.
  set(11, 5, "y");  // either case
  print::mappage(image, 1, 'X');
  EXPECT_EQ(print::image_line(image, 39).substr(27, 11), "Gross:12.0%");
  set(11, 5, "n");
  print::mappage(image, 1, 'X');
  EXPECT_EQ(print::image_line(image, 39), "");
  EXPECT_GE(print::image_line(image, 40).find_first_not_of(' '), size_t(40));
}

// The net percentage's field holds four characters: "-10.6" is kept there
// as "-11" (or "-10."), and the print takes it again from the net
// adjustment and the rent, closing up "Net:" where the cell is narrow.
TEST(PageImage, NetPercentageKeepsItsDecimalWhereTheCellAllows) {
  fill_report();
  set(11, 5, "Y");
  set(1, 17, "1200");  // Comparable No. 1's adjusted monthly rent
  struct Case {
    const char* net;
    const char* stored;
    const char* text;  // on plain paper, 11 columns
    const char* drawn;
  } cases[] = {
      {"-127", "-11", "Net: -10.6%", "Net: -10.6%"},
      {"-127", "-10.", "Net: -10.6%", "Net: -10.6%"},
      {"102", " 8.5", "Net:   8.5%", "Net: 8.5%"},  // a value with its decimal is kept
      {"-1500", "-125", "Net:-125.0%", "Net: -125.0%"},
      {"-300", "-99", "Net:  -99%", "Net: -99%"},  // far from the net: the stored value stands
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    set(2, 104, c.net);
    set(2, 106, c.stored);
    static print::PageImage image;
    print::mappage(image, 1, 'X', true);
    EXPECT_EQ(print::image_line(image, 40).substr(27, std::strlen(c.text)), c.text);
    std::string drawn;
    for (const print::PlacedValue& v : print::placed_values(1, 'X'))
      if (v.table == 2 && v.field == 106) drawn = v.text;
    EXPECT_EQ(drawn, c.drawn);
  }
  EXPECT_EQ(print::percent_text(print::pfmt::net_percent, "-100.6", 8), "Net:-101%");
}

TEST(PageImage, CommentWrapsAtBlanksAndHyphens) {
  fill_report();
  static print::PageImage image;
  // A hyphen stays at the end of its line; one blank after a break is dropped.
  set(3, 0, std::string(92, 'a') + " b-cccc dd " + std::string(90, 'e') + " fff");
  print::mappage(image, 1, 'X');
  EXPECT_EQ(print::image_line(image, 44), std::string(92, 'a') + " b-");
  EXPECT_EQ(print::image_line(image, 45), "cccc dd");
  EXPECT_EQ(print::image_line(image, 46), std::string(90, 'e') + " fff");
  EXPECT_EQ(print::image_line(image, 47), "");
  // A word longer than a line is cut at the width and goes on below.
  set(3, 0, std::string(200, 'z'));
  print::mappage(image, 1, 'X');
  EXPECT_EQ(print::image_line(image, 44), std::string(96, 'z'));
  EXPECT_EQ(print::image_line(image, 45), std::string(96, 'z'));
  EXPECT_EQ(print::image_line(image, 46), std::string(8, 'z'));
  // More text than the nine lines hold: the last line is cut.
  set(3, 0, std::string(864, 'y'));
  print::mappage(image, 1, 'X');
  EXPECT_EQ(print::image_line(image, 52), std::string(96, 'y'));
  EXPECT_EQ(print::image_line(image, 53), "");
}

TEST(PageImage, MapstringLimits) {
  static print::PageImage image;
  print::clear_image(image);
  // clang-format off
  struct Case {
    int row, col, width;
    bool ok;
  } cases[] = {
      {0, 0, 1, true},     {84, 1, 102, true}, {85, 1, 10, false}, {-1, 1, 1, false},
      {10, 102, 1, true},  {10, 103, 1, false}, {10, 93, 10, true}, {10, 94, 10, false},
      {10, -1, 2, false},
  };
  // clang-format on
  for (const Case& c : cases)
    EXPECT_EQ(print::mapstring(image, c.row, c.col, "text", c.width), c.ok)
        << c.row << " " << c.col << " " << c.width;
  // At most width characters are written.
  print::clear_image(image);
  ASSERT_TRUE(print::mapstring(image, 5, 10, "abcdef", 3));
  print::mark_line_ends(image);
  EXPECT_EQ(print::image_line(image, 5), std::string(9, ' ') + "abc");
}

TEST(PageImage, UndefinedPageStaysBlank) {
  static print::PageImage image;
  for (int page : {0, 8, 21}) {
    print::MapResult r = print::mappage(image, page, 'X');
    EXPECT_EQ(r.warning, "mappage() page[" + std::to_string(page) + "] not defined");
    for (int n = 1; n < print::kImageLines; ++n) EXPECT_EQ(print::image_line(image, n), "");
  }
}

TEST(PrintDataFile, TheFilledReportsLines) {
  fill_report();
  std::string dir = testsupport::make_temp_dir("printdata");
  ASSERT_TRUE(plat::drives_init(("C=" + dir).c_str(), dir.c_str()));
  ASSERT_TRUE(print::write_print_data_file("C:\\SMITH.RNS"));
  std::string text = testsupport::read_file(dir + "/SMITH.RNS");
  std::vector<std::string> lines = split_lines(text);
  ASSERT_EQ(lines.size(), size_t(print::kPrintDataLines));
  EXPECT_EQ(text.back(), '\n');
  compare_with_fixture(lines, "print_data.txt");
  EXPECT_EQ(lines, print::print_data_lines());
}

TEST(PrintDataFile, SumLineNeedsTwoAmounts) {
  fill_report();
  EXPECT_EQ(print::print_data_lines()[133], "475.50");  // two of the four amounts are not 0
  set(6, 7, "0.00");
  EXPECT_EQ(print::print_data_lines()[133], "");
}

TEST(PhotoVariables, CodesAndThePhotoDataFile) {
  x1007::clear_values(false);
  std::string dir = testsupport::make_temp_dir("photo");
  ASSERT_TRUE(plat::drives_init(("C=" + dir).c_str(), dir.c_str()));
  for (int i = 0; i < 4; ++i)
    x1007::set_setting_byte(x1007::setting::RPTEXT + i, uint8_t("RNT"[i]));
  print::g_report_name = "SMITH";
  auto value = [](const char* name) {
    std::string v;
    EXPECT_TRUE(print::photo_variable(name, v)) << name;
    return v;
  };
  // Photo page k is report page 7 + k; fields 1..3 say which photo, 4..6 the kind.
  // clang-format off
  struct Case {
    std::vector<int> filled;
    const char* bg;
    const char* fg;
  } cases[] = {
      {{}, "102", ""},           {{4}, "100", "100"},      {{5, 2}, "101", "102"},
      {{5}, "101", ""},          {{6, 3}, "102", "106"},   {{6, 1, 2}, "102", "104"},
      {{1}, "102", ""},
  };
  // clang-format on
  for (const Case& c : cases) {
    for (int f = 0; f <= 42; ++f) x1007::field_text(8, f)[0] = '\0';
    for (int f : c.filled) std::strcpy(x1007::field_text(8, f), "x");
    EXPECT_EQ(value("PHOTOBG2"), c.bg);
    EXPECT_EQ(value("PHOTOFG2"), c.fg);
  }
  // &PHOTO2&: the page has data and a foreground code, so the file is written.
  std::strcpy(x1007::field_text(8, 6), "x");
  EXPECT_EQ(value("PHOTO2"), "FALSE");  // a foreground code but no data field
  std::strcpy(x1007::field_text(8, 7), "front view");
  EXPECT_EQ(value("PHOTO2"), "TRUE");
  std::vector<std::string> lines = split_lines(testsupport::read_file(dir + "/SMITH.RN!"));
  ASSERT_EQ(lines.size(), size_t(4 + 1 + 36 + 3 + 3 + 2 + 1 + 1 + 1 + 3 + 35 + 3 + 35 + 2 + 5));
  EXPECT_EQ(lines[5], "front view");
  EXPECT_EQ(value("PHOTO1"), "FALSE");  // page 1 is empty
  std::string unknown;
  EXPECT_FALSE(print::photo_variable("PHOTO4", unknown));
}

}  // namespace
