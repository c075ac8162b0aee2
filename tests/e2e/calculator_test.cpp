// The calculator over a field of form1007, headless: the window, totals as
// the expression is left, F3 inserting or replacing at the cursor, Esc
// leaving the field as it was.
#include <gtest/gtest.h>

#include <string>

#include "common/form_tables.h"
#include "common/launcher.h"
#include "tests/e2e/e2e_support.h"
#include "tests/support/test_support.h"

namespace {

using e2e::Install;
using e2e::RunResult;
using e2e::Snapshot;

// Takes width screen columns of a row, starting at col, and counts each UTF-8 character as one
// column, so a three-byte box-drawing character does not shift what follows it. A row below the
// last one gives "", and a line that ends early gives a shorter text. The row must not be
// negative.
std::string cells(const Snapshot& s, int row, int col, int width) {
  if (row >= static_cast<int>(s.rows.size())) return "";
  const std::string& line = s.rows[static_cast<size_t>(row)];
  std::string out;
  int column = 0;
  for (size_t i = 0; i < line.size();) {
    unsigned char c = static_cast<unsigned char>(line[i]);
    // The lead byte tells the character's length: "│" starts with 0xE2, so n is 3 and i moves
    // three bytes while column moves one.
    size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    if (column >= col && column < col + width) out += line.substr(i, n);
    ++column;
    i += n;
  }
  return out;
}

// Reads value i, counted from 0, out of the saved report, where the values follow one another from
// byte 129 on, each ended by a NUL. A missing file gives "" just as an empty field does, so the
// tests here compare with texts that are not empty.
std::string report_value(const Install& inst, int i) {
  std::string path = e2e::host_path(inst, "DATA\\SMITH.RNT");
  std::string bytes = testsupport::file_exists(path) ? testsupport::read_file(path) : "";
  size_t at = 129;
  // Each step passes one terminator. An empty value is a lone NUL and still counts as a field.
  for (int k = 0; k < i && at < bytes.size(); ++k) at = bytes.find('\0', at) + 1;
  if (at >= bytes.size()) return "";
  return bytes.substr(at, bytes.find('\0', at) - at);
}

// f counts from 0, while the position tags count from 1: invoice_field(6) is the field tagged
// G-1-7.
int invoice_field(int f) { return x1007::table(x1007::page(11).table).first_report_field + f; }

e2e::BlockSettings no_autosave() {
  e2e::BlockSettings s;
  // The length is given because the setting is a NUL byte; a plain "\0" literal would make an
  // empty string.
  s.bytes.push_back({x1007::setting::AUTOSAVE, std::string(1, '\0')});
  // Zero in number style 0 is written "0".
  s.bytes.push_back({x1007::setting::ZEROTEXT, std::string("0\0", 2)});
  return s;
}

// The invoice's first detail line (row 9, column 11) and its amount.
const char* kFirstDetail = "{F1}G{Enter*6}";

// Follows one calculator session through two totals and back to the field. Four {snap} keys give
// five snapshots, as the run adds one of its own at the end; the other tests here count the same
// way.
TEST(CalculatorWindow, ShowsTotalsAndInsertsAtTheCursor) {
  Install inst = e2e::make_install("calc-insert", no_autosave());
  // "Rent " leaves the cursor behind five characters, so F3 has to insert. The first total is
  // (120+150)/2 = 135, times 200 = 27000.
  std::string keys = std::string(kFirstDetail) + "Rent {Alt-=}{snap}((120+150)/2)x200{Enter}{snap}";
  // Ctrl-Y comes before the second expression, and a total of 3.3 shows that nothing of the first
  // was left. It has one decimal, as 10.0 has.
  keys += "{Ctrl-Y}10.0/3{Enter}{snap}{F3}{snap}{Enter}{F1}{F3}";
  RunResult r = e2e::run(inst, "form1007", {"SMITH"}, keys);
  ASSERT_EQ(r.snaps.size(), 5u);
  const Snapshot& open = r.snaps[0];
  EXPECT_SCREEN_HAS(open, "ZEL CALCULATOR");
  EXPECT_EQ(cells(open, 10, 15, 7), "TOTAL =");
  EXPECT_EQ(cells(open, 10, 25, 10), "         0");
  EXPECT_EQ(cells(open, 17, 15, 51), "RETURN to TOTAL,  ESC return,  F3 return with value");
  EXPECT_EQ(cells(open, 14, 33, 26), "Example: ((120+150)/2)x200");
  EXPECT_EQ(cells(r.snaps[1], 10, 25, 10), "     27000");
  EXPECT_EQ(cells(r.snaps[2], 10, 25, 10), "       3.3");
  // F3: the window is gone, the total stands after "Rent ", the cursor
  // after it.
  const Snapshot& back = r.snaps[3];
  EXPECT_SCREEN_LACKS(back, "ZEL CALCULATOR");
  EXPECT_EQ(cells(back, 9, 11, 10), "Rent 3.3__");
  EXPECT_EQ(back.cursor_row, 9);
  // "Rent 3.3" is 8 characters long and the field starts at column 11, so the cursor stands at
  // column 19.
  EXPECT_EQ(back.cursor_col, 11 + 8);
  EXPECT_EQ(report_value(inst, invoice_field(6)), "Rent 3.3");
}

// Home puts the cursor before the 300, and there the total takes the place of the old text; an
// insertion would give "3.75300". F3 follows the typing with no Enter before it and still brings
// back 1.5+2.25 = 3.75.
TEST(CalculatorWindow, F3AtTheStartReplacesTheText) {
  Install inst = e2e::make_install("calc-replace", no_autosave());
  std::string keys =
      std::string(kFirstDetail) + "{Tab}300{Home}{Alt-=}1.5+2.25{F3}{snap}{Enter}{F1}{F3}";
  RunResult r = e2e::run(inst, "form1007", {"SMITH"}, keys);
  ASSERT_EQ(r.snaps.size(), 2u);
  EXPECT_EQ(cells(r.snaps[0], 9, 59, 10), "3.75______");
  // On the screen the value stood at the left while the field was open; once left with Enter it is
  // saved right-aligned in ten characters. Field 16 must follow with the same amount.
  EXPECT_EQ(report_value(inst, invoice_field(7)), "      3.75");
  EXPECT_EQ(report_value(inst, invoice_field(16)), "      3.75");
}

// Enter works out 25 first, so Esc has a finished total to drop. The X typed afterwards proves the
// cursor is still between "a" and "k".
TEST(CalculatorWindow, EscLeavesTheFieldAndCursorAsTheyWere) {
  Install inst = e2e::make_install("calc-esc", no_autosave());
  std::string keys =
      std::string(kFirstDetail) + "Oak{Left}{Alt-=}5*5{Enter}{Esc}{snap}X{Enter}{F1}{F3}";
  RunResult r = e2e::run(inst, "form1007", {"SMITH"}, keys);
  ASSERT_EQ(r.snaps.size(), 2u);
  EXPECT_SCREEN_LACKS(r.snaps[0], "ZEL CALCULATOR");
  EXPECT_EQ(cells(r.snaps[0], 9, 11, 4), "Oak_");
  EXPECT_EQ(r.snaps[0].cursor_col, 11 + 2);
  EXPECT_EQ(report_value(inst, invoice_field(6)), "OaXk");
}

// 30 times "rent " is 150 characters, and the 4 lands behind the last blank. The saved text is
// compared in full, so a cut anywhere on the way through the calculator shows up.
TEST(CalculatorWindow, LongCommentKeepsItsWholeText) {
  Install inst = e2e::make_install("calc-long", no_autosave());
  std::string words;
  for (int i = 0; i < 30; ++i) words += "rent ";
  // Comments on Rental Data: 150 characters, then the total at the end.
  std::string keys = "{F1}E" + words + "{Alt-=}2+2{F3}{snap}{F1}{F3}";
  RunResult r = e2e::run(inst, "form1007", {"SMITH"}, keys);
  ASSERT_EQ(r.snaps.size(), 2u);
  int comments = x1007::table(x1007::page(8).table).first_report_field;
  EXPECT_EQ(report_value(inst, comments), words + "4");
}

// Alt-= must open nothing here, and the Y typed next must still reach the check box, not an
// expression line.
TEST(CalculatorWindow, NotOverACheckBox) {
  Install inst = e2e::make_install("calc-check", no_autosave());
  // Options page: the factor, the rounding, then the percentages check box.
  std::string keys = "{F1}J12{Enter}{Enter}{Alt-=}{snap}Y{snap}{F1}{F3}";
  RunResult r = e2e::run(inst, "form1007", {"SMITH"}, keys);
  ASSERT_EQ(r.snaps.size(), 3u);
  EXPECT_SCREEN_LACKS(r.snaps[0], "ZEL CALCULATOR");
  int options = x1007::table(x1007::page(16).table).first_report_field;
  EXPECT_EQ(report_value(inst, options + 5), "Y");
  // The factor was typed as 12 and is saved with two decimals in six characters.
  EXPECT_EQ(report_value(inst, options + 3), " 12.00");
}

}  // namespace
