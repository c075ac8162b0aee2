// form1007's calculations as the appraiser meets them, headless: adjusted
// rents, the adjustment totals with their limits, percent entries, the GLA
// adjustment from the options or typed as "x" and a factor, rating signs,
// the grid options menu and the invoice sums.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/form_tables.h"
#include "common/launcher.h"
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/saved_report.h"
#include "tests/support/test_support.h"

namespace {

using e2e::BlockSettings;
using e2e::Install;
using e2e::RunResult;
using e2e::Snapshot;

// Colour class 9 (values over their limit) in the test installation.
constexpr int kLimitAttr = 0x4E;

// The cells of a field on the screen (rows are UTF-8: one column may take
// several bytes).
std::string cells(const Snapshot& s, int row, int col, int width) {
  if (row >= static_cast<int>(s.rows.size())) return "";
  return e2e::row_cells(s.rows[static_cast<size_t>(row)], col, width);
}

// Report numbers of a field of the rent screen, the grid, the invoice and
// the options page.
int rent_field(int f) { return e2e::report_field(0, f); }
int grid_field(int f) { return e2e::report_field(1, f); }
int invoice_field(int f) { return e2e::report_field(11, f); }
int option_field(int f) { return e2e::report_field(16, f); }

BlockSettings limits(bool signadj = false) {
  BlockSettings s;
  s.bytes.push_back({x1007::setting::AUTOSAVE, std::string(1, '\0')});
  s.bytes.push_back({x1007::setting::LINELIMIT, std::string(1, char(10))});
  s.bytes.push_back({x1007::setting::NETLIMIT, std::string(1, char(15))});
  s.bytes.push_back({x1007::setting::GROSSLIMIT, std::string(1, char(25))});
  s.bytes.push_back({x1007::setting::SIGNADJ, std::string(1, char(signadj ? 1 : 0))});
  return s;
}

// From anywhere: the rent screen of a comparable (1..3) at its Monthly
// Rental, typing rent and utilities; the cursor then stands on Adjusted
// Monthly Rent.
std::string comp_rent(char letter, const std::string& rent, const std::string& utilities) {
  return std::string("{F1}") + letter + "{Enter*6}{Ctrl-Y}" + rent + "{Enter}{Ctrl-Y}" + utilities +
         "{Enter}";
}
// From the Adjusted Monthly Rent field: on to the comparable's grid.
const char* kRentToGrid = "{Enter*4}";
// From anywhere: a comparable's grid at its first field.
std::string comp_grid(char letter) { return std::string("{F1}") + letter + "{Enter*12}"; }
// The options page: factor and rounding.
std::string options(const std::string& factor, const std::string& rounding) {
  return "{F1}J{Ctrl-Y}" + factor + "{Enter}{Ctrl-Y}" + rounding + "{Enter}";
}
// The subject's GLA on the grid of page A.
std::string subject_gla(const std::string& gla) {
  return "{F1}A{Enter*10}{Enter*9}{Ctrl-Y}" + gla + "{Enter}";
}

// Comparable No. 1's grid fields on the screen.
constexpr int kAdjCol = 27;
int line_row(int field) { return 4 + (field - 14) / 2; }

TEST(MarketGrid, AdjustedRentAndTotalsOnIt) {
  Install inst = e2e::make_install("adjusted-rent", limits());
  // Rent 800 less utilities 50; on the grid a line of 75 (exactly the 10 %
  // line limit of 750) and one of 76.
  std::string keys = comp_rent('B', "800", "50") + "{snap}" + kRentToGrid + "{snap}";
  keys += "{Enter}75{Enter}{snap}{Enter}76{Enter}{snap}{F1}{F3}";
  RunResult r = e2e::run(inst, "form1007", {"SMITH"}, keys);
  e2e::dump_if_asked(r);
  ASSERT_EQ(r.snaps.size(), 5u);
  EXPECT_EQ(e2e::page_tag(r.snaps[0]), "B-1-18");
  EXPECT_EQ(cells(r.snaps[0], 12, 15, 20), std::string(17, ' ') + "750");
  EXPECT_EQ(e2e::page_tag(r.snaps[1]), "B-2-15");

  // 75 is at the limit: not marked, no bell.
  const Snapshot& at = r.snaps[2];
  EXPECT_NE(at.attr(line_row(15), kAdjCol), kLimitAttr);
  EXPECT_EQ(at.bells, 0);
  EXPECT_EQ(cells(at, 19, 27, 8), "      75");
  EXPECT_EQ(cells(at, 20, 27, 8), "     825");

  // 76 is over it: marked in the limit colour with one bell; the totals
  // are on the rent of 750.
  const Snapshot& over = r.snaps[3];
  EXPECT_EQ(cells(over, line_row(17), kAdjCol, 8), "      76");
  for (int c = 0; c < 8; ++c) EXPECT_EQ(over.attr(line_row(17), kAdjCol + c), kLimitAttr) << c;
  EXPECT_NE(over.attr(line_row(15), kAdjCol), kLimitAttr);
  EXPECT_EQ(over.bells, 1);
  EXPECT_EQ(cells(over, 19, 27, 8), "     151");
  EXPECT_EQ(cells(over, 20, 27, 8), "     901");
  // Net 20.1 % is over the net limit of 15 %, gross 20.1 % within 25 %.
  EXPECT_EQ(cells(over, 20, 14, 10), "20.1% 20.1");
  EXPECT_EQ(over.attr(20, 20), kLimitAttr);
  EXPECT_NE(over.attr(20, 14), kLimitAttr);

  std::string bytes = e2e::data_file_bytes(inst, "SMITH.RNT");
  EXPECT_EQ(e2e::saved_value(bytes, rent_field(17)), std::string(17, ' ') + "750");
  EXPECT_EQ(e2e::saved_value(bytes, grid_field(104)), "     151");
  EXPECT_EQ(e2e::saved_value(bytes, grid_field(107)), "     901");
}

TEST(MarketGrid, RentTypedInThousandsKeepsItsHundreds) {
  Install inst = e2e::make_install("rent-k", limits());
  // 1.45K is 1,450 in full; 12K stays in its K form; the adjusted rents and
  // the report follow the typed amounts.
  std::string keys =
      comp_rent('B', "1.45K", "50") + "{snap}" + comp_rent('C', "12K", "0") + "{snap}{F1}{F3}";
  RunResult r = e2e::run(inst, "form1007", {"SMITH"}, keys);
  ASSERT_EQ(r.snaps.size(), 3u);
  EXPECT_EQ(cells(r.snaps[0], 10, 15, 20), std::string(16, ' ') + "1450");
  EXPECT_EQ(cells(r.snaps[0], 12, 15, 20), std::string(16, ' ') + "1400");
  EXPECT_EQ(cells(r.snaps[1], 10, 37, 20), std::string(17, ' ') + "12K");
  std::string bytes = e2e::data_file_bytes(inst, "SMITH.RNT");
  EXPECT_EQ(e2e::saved_value(bytes, rent_field(15)), std::string(16, ' ') + "1450");
  EXPECT_EQ(e2e::saved_value(bytes, rent_field(17)), std::string(16, ' ') + "1400");
  EXPECT_EQ(e2e::saved_value(bytes, rent_field(26)), std::string(17, ' ') + "12K");
}

TEST(MarketGrid, NetAndGrossAdjustments) {
  Install inst = e2e::make_install("net-gross", limits());
  std::string keys = comp_rent('B', "800", "0") + kRentToGrid;
  keys += "{Enter}+50{Enter}{Enter}-20{Enter}{Enter}10{Enter}{snap}{F1}{F3}";
  RunResult r = e2e::run(inst, "form1007", {"SMITH"}, keys);
  e2e::dump_if_asked(r);
  ASSERT_EQ(r.snaps.size(), 2u);
  const Snapshot& s = r.snaps[0];
  EXPECT_EQ(cells(s, 19, 27, 8), "      40");
  EXPECT_EQ(cells(s, 20, 14, 4), "10.0");
  EXPECT_EQ(cells(s, 20, 20, 4), "5.00");
  EXPECT_EQ(cells(s, 20, 27, 8), "     840");
  EXPECT_EQ(s.bells, 0);
  std::string bytes = e2e::data_file_bytes(inst, "SMITH.RNT");
  EXPECT_EQ(e2e::saved_value(bytes, grid_field(104)), "      40");
  EXPECT_EQ(e2e::saved_value(bytes, grid_field(105)), "10.0");
  EXPECT_EQ(e2e::saved_value(bytes, grid_field(106)), "5.00");
  EXPECT_EQ(e2e::saved_value(bytes, grid_field(107)), "     840");
}

TEST(MarketGrid, PercentLineBecomesItsDollarAmount) {
  struct Case {
    bool signadj;
    const char* shown;
  } cases[] = {{false, "      38"}, {true, "     +38"}};
  for (const Case& c : cases) {
    Install inst = e2e::make_install(c.signadj ? "percent-sign" : "percent", limits(c.signadj));
    std::string keys = comp_rent('B', "800", "50") + kRentToGrid + "{Enter}5%{Enter}{snap}{F1}{F3}";
    RunResult r = e2e::run(inst, "form1007", {"SMITH"}, keys);
    e2e::dump_if_asked(r);
    ASSERT_EQ(r.snaps.size(), 2u);
    EXPECT_EQ(cells(r.snaps[0], line_row(15), kAdjCol, 8), c.shown) << c.signadj;
    EXPECT_EQ(cells(r.snaps[0], 20, 27, 8), "     788") << c.signadj;
    std::string bytes = e2e::data_file_bytes(inst, "SMITH.RNT");
    EXPECT_EQ(e2e::saved_value(bytes, grid_field(15)), c.shown);
    // The net total is written without a sign.
    EXPECT_EQ(e2e::saved_value(bytes, grid_field(104)), "      38");
  }
}

TEST(MarketGrid, GlaAdjustmentFromTheOptions) {
  struct Case {
    const char* factor;
    const char* expected;
  } cases[] = {{"20", "    3000"}, {"21.3", "    3200"}};
  for (const Case& c : cases) {
    Install inst = e2e::make_install(std::string("gla-") + c.factor, limits());
    std::string keys = options(c.factor, "25") + subject_gla("1200") + comp_grid('B');
    keys += "{Enter*20}1050{Enter}{snap}{Enter}{snap}{F1}{F3}";
    RunResult r = e2e::run(inst, "form1007", {"SMITH"}, keys);
    e2e::dump_if_asked(r);
    ASSERT_EQ(r.snaps.size(), 3u) << c.factor;
    // Entering the adjustment line shows the square-foot difference.
    const Snapshot& in = r.snaps[0];
    EXPECT_EQ(e2e::page_tag(in), "B-2-36");
    EXPECT_EQ(cells(in, 13, kAdjCol, 8), c.expected) << c.factor;
    EXPECT_EQ(cells(in, 24, 43, 28), "     +150 Sq. Ft. Difference");
    EXPECT_EQ(in.attr(24, 43 + 5), kLimitAttr);
    // Leaving it blanks the message; the adjustment is in the totals.
    const Snapshot& out = r.snaps[1];
    EXPECT_EQ(cells(out, 24, 43, 28).find("Sq. Ft."), std::string::npos);
    EXPECT_EQ(cells(out, 19, 27, 8), c.expected);
    std::string bytes = e2e::data_file_bytes(inst, "SMITH.RNT");
    EXPECT_EQ(e2e::saved_value(bytes, grid_field(35)), c.expected);
    EXPECT_EQ(e2e::saved_value(bytes, grid_field(104)), c.expected);
  }
}

TEST(MarketGrid, GlaAdjustmentTypedAsFactor) {
  struct Case {
    bool signadj;
    const char* expected;
  } cases[] = {{false, "    2250"}, {true, "   +2250"}};
  for (const Case& c : cases) {
    Install inst = e2e::make_install(c.signadj ? "x15-sign" : "x15", limits(c.signadj));
    std::string keys =
        subject_gla("1200") + comp_grid('B') + "{Enter*20}1050{Enter}x15{Enter}{snap}{F1}{F3}";
    RunResult r = e2e::run(inst, "form1007", {"SMITH"}, keys);
    e2e::dump_if_asked(r);
    ASSERT_EQ(r.snaps.size(), 2u);
    EXPECT_EQ(cells(r.snaps[0], 13, kAdjCol, 8), c.expected);
    EXPECT_EQ(cells(r.snaps[0], 19, 27, 8), "    2250");
    std::string bytes = e2e::data_file_bytes(inst, "SMITH.RNT");
    EXPECT_EQ(e2e::saved_value(bytes, grid_field(35)), c.expected);
  }
}

TEST(MarketGrid, RatingPutsTheSignAndTheCursorAfterIt) {
  Install inst = e2e::make_install("rating", limits());
  // Location/View of Comparable No. 1: "superior" over an empty line puts
  // "-" there and the typing goes on after it; "Inferior" over a typed
  // line changes nothing; Up from a rating changes nothing.
  std::string keys = comp_grid('B') + "{Enter*4}superior{Enter}{snap}25{Enter}";
  keys += "Inferior{Enter}{snap}15{Enter}";
  keys += "{Enter}{Enter}Inferior{Up}{snap}{F1}{F3}";
  RunResult r = e2e::run(inst, "form1007", {"SMITH"}, keys);
  e2e::dump_if_asked(r);
  ASSERT_EQ(r.snaps.size(), 4u);
  EXPECT_EQ(e2e::page_tag(r.snaps[0]), "B-2-20");
  EXPECT_EQ(cells(r.snaps[0], line_row(19), kAdjCol, 8).substr(0, 1), "-");
  EXPECT_EQ(r.snaps[0].cursor_row, line_row(19));
  EXPECT_EQ(r.snaps[0].cursor_col, kAdjCol + 1);
  EXPECT_EQ(cells(r.snaps[1], line_row(21), kAdjCol, 8).substr(0, 1), "+");
  std::string bytes = e2e::data_file_bytes(inst, "SMITH.RNT");
  EXPECT_EQ(e2e::saved_value(bytes, grid_field(19)), "     -25");
  EXPECT_EQ(e2e::saved_value(bytes, grid_field(21)), "      15");
  EXPECT_EQ(e2e::saved_value(bytes, grid_field(25)), "");
}

TEST(MarketGrid, SubjectGlaRecomputesAllThreeComparables) {
  Install inst = e2e::make_install("subject-gla", limits());
  std::string keys = options("20", "0");
  keys += comp_grid('B') + "{Enter*20}1100{Enter}";
  keys += comp_grid('C') + "{Enter*20}1000{Enter}";
  keys += comp_grid('D') + "{Enter*20}1200{Enter}";
  keys += subject_gla("1300") + "{snap}{F1}{F3}";
  RunResult r = e2e::run(inst, "form1007", {"SMITH"}, keys);
  e2e::dump_if_asked(r);
  ASSERT_EQ(r.snaps.size(), 2u);
  const Snapshot& s = r.snaps[0];
  EXPECT_EQ(e2e::page_tag(s), "A-2-11");
  // The subject's grid shows all three columns.
  EXPECT_EQ(cells(s, 13, 27, 8), "    4000");
  EXPECT_EQ(cells(s, 13, 49, 8), "    6000");
  EXPECT_EQ(cells(s, 13, 71, 8), "    2000");
  EXPECT_EQ(cells(s, 19, 27, 8), "    4000");
  EXPECT_EQ(cells(s, 19, 49, 8), "    6000");
  EXPECT_EQ(cells(s, 19, 71, 8), "    2000");
  std::string bytes = e2e::data_file_bytes(inst, "SMITH.RNT");
  EXPECT_EQ(e2e::saved_value(bytes, grid_field(35)), "    4000");
  EXPECT_EQ(e2e::saved_value(bytes, grid_field(65)), "    6000");
  EXPECT_EQ(e2e::saved_value(bytes, grid_field(95)), "    2000");
  EXPECT_EQ(e2e::saved_value(bytes, grid_field(108)), "    6000");
  EXPECT_EQ(e2e::saved_value(bytes, grid_field(112)), "    2000");
}

TEST(MarketGrid, OptionsMenuChangesTheFactor) {
  Install inst = e2e::make_install("alt-o", limits());
  std::string keys =
      options("20", "0") + subject_gla("1200") + comp_grid('B') + "{Enter*20}1100{Enter}{snap}";
  keys += "{Alt-O}{snap}{Enter}{snap}{Ctrl-Y}25{Enter}{snap}{Esc}{snap}{F1}{F3}";
  RunResult r = e2e::run(inst, "form1007", {"SMITH"}, keys);
  e2e::dump_if_asked(r);
  ASSERT_EQ(r.snaps.size(), 6u);
  EXPECT_EQ(cells(r.snaps[0], 13, kAdjCol, 8), "    2000");
  for (const char* text :
       {"Market Grid Options", "GLA Adjustment Factor", "Print Adjustment Percentages"})
    EXPECT_SCREEN_HAS(r.snaps[1], text);
  // The items without their hot keys, the bar on the first.
  EXPECT_EQ(cells(r.snaps[1], 7, 26, 28), "GLA Adjustment Factor       ");
  EXPECT_EQ(cells(r.snaps[1], 8, 26, 28), "Auto Adjustment Rounding    ");
  EXPECT_NE(r.snaps[1].attr(7, 26), r.snaps[1].attr(8, 26));
  EXPECT_EQ(r.snaps[1].shape_start, 15);
  EXPECT_SCREEN_HAS(r.snaps[2], "GLA Adjustment Factor:");
  EXPECT_EQ(cells(r.snaps[2], 7, 44, 10), "$ 20.00/SF");
  EXPECT_EQ(cells(r.snaps[2], 24, 74, 6), "NUMBER");
  EXPECT_EQ(r.snaps[2].shape_start, 0);
  EXPECT_EQ(r.snaps[2].cursor_row, 7);
  EXPECT_EQ(r.snaps[2].cursor_col, 45);
  // Back in the menu, the bar on the item chosen last.
  EXPECT_SCREEN_HAS(r.snaps[3], "Market Grid Options");
  EXPECT_EQ(r.snaps[3].attr(7, 26), r.snaps[1].attr(7, 26));
  const Snapshot& done = r.snaps[4];
  EXPECT_SCREEN_LACKS(done, "Market Grid Options");
  EXPECT_EQ(e2e::page_tag(done), "B-2-36");
  EXPECT_EQ(cells(done, 13, kAdjCol, 8), "    2500");
  EXPECT_EQ(cells(done, 19, 27, 8), "    2500");
  std::string bytes = e2e::data_file_bytes(inst, "SMITH.RNT");
  EXPECT_EQ(e2e::saved_value(bytes, option_field(3)), " 25.00");
  EXPECT_EQ(e2e::saved_value(bytes, grid_field(35)), "    2500");
  EXPECT_EQ(e2e::saved_value(bytes, grid_field(107)), "    2500");
}

TEST(MarketGrid, OptionsMenuOffTheGridDoesNothing) {
  Install inst = e2e::make_install("alt-o-off", limits());
  RunResult r = e2e::run(inst, "form1007", {"SMITH"}, "{F1}G{snap}{Alt-O}{snap}{F1}{F3}");
  ASSERT_EQ(r.snaps.size(), 3u);
  EXPECT_EQ(r.snaps[0].rows, r.snaps[1].rows);
}

TEST(MarketGrid, TotalsOnTheScreenAndInTheReportAgree) {
  Install inst = e2e::make_install("agree", limits());
  // Edits on two comparables, a percent line, a line changed again, then
  // the grid shown again from the index.
  std::string keys =
      comp_rent('B', "900", "100") + kRentToGrid + "{Enter}10%{Enter}{Enter}-30{Enter}{snap}";
  keys += comp_rent('C', "1000", "0") + kRentToGrid + "{Enter}120{Enter}{snap}";
  keys += comp_rent('B', "1000", "100") + kRentToGrid + "{snap}";
  keys += "{F1}A{Enter*10}{snap}{F1}{F3}";
  RunResult r = e2e::run(inst, "form1007", {"SMITH"}, keys);
  e2e::dump_if_asked(r);
  ASSERT_EQ(r.snaps.size(), 5u);
  std::string bytes = e2e::data_file_bytes(inst, "SMITH.RNT");
  const int cols[3] = {27, 49, 71};
  for (int k = 0; k < 2; ++k) {
    const Snapshot& s = r.snaps[3];
    const int t = 104 + 4 * k;
    EXPECT_EQ(cells(s, 19, cols[k], 8), e2e::saved_value(bytes, grid_field(t))) << k;
    EXPECT_EQ(cells(s, 20, cols[k] - 13, 4), e2e::saved_value(bytes, grid_field(t + 1))) << k;
    EXPECT_EQ(cells(s, 20, cols[k] - 7, 4), e2e::saved_value(bytes, grid_field(t + 2))) << k;
    EXPECT_EQ(cells(s, 20, cols[k], 8), e2e::saved_value(bytes, grid_field(t + 3))) << k;
  }
  // 10 % of 800, then the rent raised to 900: the line stays the 80 it
  // became, the totals follow the new rent.
  EXPECT_EQ(cells(r.snaps[0], line_row(15), kAdjCol, 8), "      80");
  EXPECT_EQ(cells(r.snaps[0], 19, 27, 8), "      50");
  EXPECT_EQ(cells(r.snaps[0], 20, 27, 8), "     850");
  EXPECT_EQ(e2e::saved_value(bytes, grid_field(107)), "     950");
  EXPECT_EQ(e2e::saved_value(bytes, grid_field(111)), "    1120");
  EXPECT_EQ(cells(r.snaps[2], 20, 27, 8), "     950");
}

TEST(MarketGrid, OptionsDialogsEscSameValueRoundingAndPercentages) {
  // Subject 1200, Comparable No. 1 1130, factor 20: 1400 on the GLA line.
  const std::string start =
      options("20", "0") + subject_gla("1200") + comp_grid('B') + "{Enter*20}1130{Enter}";
  struct Case {
    const char* name;
    const char* keys;   // typed on the GLA line of Comparable No. 1
    const char* line;   // the GLA line afterwards
    int option;         // the option field looked at
    const char* value;  // its value afterwards
  } cases[] = {
      // Esc in the dialog stores nothing.
      {"esc", "{Alt-O}{Enter}{Ctrl-Y}25{Esc}{Esc}", "    1400", 3, " 20.00"},
      // The same factor again: nothing is recomputed, the line typed over
      // the computed one stays.
      {"same", "{Ctrl-Y}700{Enter}{Up}{Alt-O}{Enter}{Ctrl-Y}20{Enter}{Esc}", "     700", 3,
       " 20.00"},
      // Rounding to 1000 recomputes the line.
      {"rounding", "{Alt-O}A{Enter}1000{Enter}{Esc}", "    1000", 4, "  1000"},
      // The percentages switch takes Y or N; anything else empties it.
      {"yes", "{Alt-O}P{Enter}y{Enter}{Esc}", "    1400", 5, "y"},
      {"invalid", "{Alt-O}P{Enter}y{Enter}{Enter}{Ctrl-Y}x{Enter}{Esc}", "    1400", 5, ""},
  };
  for (const Case& c : cases) {
    Install inst = e2e::make_install(std::string("dialog-") + c.name, limits());
    RunResult r = e2e::run(inst, "form1007", {"SMITH"}, start + c.keys + "{snap}{F1}{F3}");
    e2e::dump_if_asked(r);
    ASSERT_EQ(r.snaps.size(), 2u) << c.name;
    EXPECT_EQ(cells(r.snaps[0], 13, kAdjCol, 8), c.line) << c.name;
    EXPECT_SCREEN_LACKS(r.snaps[0], "Market Grid Options") << c.name;
    std::string bytes = e2e::data_file_bytes(inst, "SMITH.RNT");
    EXPECT_EQ(e2e::saved_value(bytes, grid_field(35)), c.line) << c.name;
    EXPECT_EQ(e2e::saved_value(bytes, option_field(c.option)), c.value) << c.name;
  }
}

TEST(MarketGrid, PercentagesDialogShowsItsKind) {
  Install inst = e2e::make_install("dialog-check", limits());
  RunResult r = e2e::run(inst, "form1007", {"SMITH"},
                         comp_grid('B') + "{Alt-O}P{Enter}{snap}{Esc}{Esc}{snap}{F1}{F3}");
  ASSERT_EQ(r.snaps.size(), 3u);
  EXPECT_EQ(cells(r.snaps[0], 7, 21, 35), "Print Adjustment Percentages (y/n):");
  EXPECT_EQ(cells(r.snaps[0], 24, 74, 5), "CHECK");
  // Afterwards the indicator is the field's own again and the screen is
  // as it was.
  EXPECT_SCREEN_LACKS(r.snaps[1], "Print Adjustment");
  EXPECT_EQ(cells(r.snaps[1], 24, 74, 6), " TEXT ");
}

TEST(MarketGrid, ALineTypedBeforeACommandStillCounts) {
  // F2 (save) and the calculator keep the cursor in the line; leaving it
  // afterwards still counts what was typed.
  const char* commands[] = {"{F2}", "{Alt-=}{Esc}", "{Alt-O}{Esc}"};
  for (const char* command : commands) {
    Install inst = e2e::make_install("typed-then-command", limits());
    std::string keys =
        comp_rent('B', "800", "0") + kRentToGrid + "{Enter}5%" + command + "{Enter}{snap}{F1}{F3}";
    RunResult r = e2e::run(inst, "form1007", {"SMITH"}, keys);
    ASSERT_EQ(r.snaps.size(), 2u) << command;
    EXPECT_EQ(cells(r.snaps[0], line_row(15), kAdjCol, 8), "      40") << command;
    EXPECT_EQ(cells(r.snaps[0], 19, 27, 8), "      40") << command;
    EXPECT_EQ(e2e::saved_value(e2e::data_file_bytes(inst, "SMITH.RNT"), grid_field(107)),
              "     840")
        << command;
  }
}

TEST(Invoice, TotalTaxAndAmountDue) {
  Install inst = e2e::make_install("invoice", limits());
  std::string keys = "{F1}G{Enter*6}Appraisal{Enter}300{Enter}Review{Enter}150{Enter}{snap}";
  keys += "{Enter}{snap}{Enter}5{Enter}{Enter}100{Enter}{snap}{F1}{F3}";
  RunResult r = e2e::run(inst, "form1007", {"SMITH"}, keys);
  e2e::dump_if_asked(r);
  ASSERT_EQ(r.snaps.size(), 4u);
  EXPECT_EQ(cells(r.snaps[0], 14, 59, 10), "    450.00");
  // Enter on the blank third line goes to the Invoice Total.
  EXPECT_EQ(e2e::page_tag(r.snaps[1]), "G-1-17");
  EXPECT_EQ(cells(r.snaps[2], 15, 59, 10), "     22.50");
  EXPECT_EQ(cells(r.snaps[2], 17, 59, 10), "    372.50");
  std::string bytes = e2e::data_file_bytes(inst, "SMITH.RNT");
  EXPECT_EQ(e2e::saved_value(bytes, invoice_field(16)), "    450.00");
  EXPECT_EQ(e2e::saved_value(bytes, invoice_field(18)), "     22.50");
  EXPECT_EQ(e2e::saved_value(bytes, invoice_field(20)), "    372.50");
}

TEST(Invoice, TabDoesNotSkipTheBlankLine) {
  Install inst = e2e::make_install("invoice-tab", limits());
  RunResult r = e2e::run(inst, "form1007", {"SMITH"}, "{F1}G{Enter*6}{Tab}{snap}{F1}{F3}");
  ASSERT_EQ(r.snaps.size(), 2u);
  EXPECT_EQ(e2e::page_tag(r.snaps[0]), "G-1-8");
}

}  // namespace
