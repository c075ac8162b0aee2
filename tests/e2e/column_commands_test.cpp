// The comparable column commands on the real form1007: shortcuts typed into
// the grid, Alt-1..3, the ZAP of a comparable, Ctrl-F1..3, checked on the
// screen and in the saved report.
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

int rent_field(int f) { return e2e::report_field(0, f); }
int grid_field(int f) { return e2e::report_field(1, f); }

std::string rent(const std::string& bytes, int f) { return e2e::saved_value(bytes, rent_field(f)); }
std::string grid(const std::string& bytes, int f) { return e2e::saved_value(bytes, grid_field(f)); }

std::string abbrevs(const std::vector<std::string>& entries) {
  std::string bytes(11 * 15, '\0');
  for (size_t i = 0; i < entries.size(); ++i) bytes.replace(i * 15, entries[i].size(), entries[i]);
  return bytes;
}

BlockSettings settings(bool upcase = false) {
  BlockSettings s;
  s.bytes.push_back({x1007::setting::AUTOSAVE, std::string(1, '\0')});
  s.bytes.push_back({x1007::setting::SIGNADJ, std::string(1, '\0')});
  s.bytes.push_back({x1007::setting::UPCASE, std::string(1, char(upcase ? 1 : 0))});
  s.bytes.push_back({x1007::setting::ABBREVS, abbrevs({"AAvenue", "ASecond", "SSimilar"})});
  for (int k = 0; k < 4; ++k)
    s.bytes.push_back({x1007::setting::ZEROTEXT + 16 * k, std::string("0\0", 2)});
  return s;
}

// The subject on page A: address, lease dates, rent 750, utilities 50; on
// its grid location, rooms and GLA. Ends on the index screen.
const char* kSubject =
    "12 Oak St{Enter}Springfield{Enter}01/95{Enter}12/95{Enter}750{Enter}50{Enter}"
    "{Enter*3}{Enter}Suburban{Enter*6}n/a{Enter}3{Enter}2{Enter}1200{Enter}{F1}";

// A comparable's rent screen from the index, at its first field.
std::string comp(char letter) { return std::string(1, letter); }
// From a comparable's first rent field to its first grid field.
const char* kToGrid = "{Enter*11}{Enter}";  // past the end-of-page prompt

}  // namespace

// Single letters, "=" and "=N" in single fields.
TEST(ColumnCommands, ShortcutsInOneField) {
  Install inst = e2e::make_install("col-shortcuts", settings());
  std::string keys = kSubject;
  // Comparable No. 1: a typed rent of 800 to copy from.
  keys += comp('B') + "{Enter*6}800{Enter}{F1}";
  // Comparable No. 2: "a" in the Address (text), "=" in Proximity, "=" in
  // Date Lease Begins, "=" in the Monthly Rental, "A" in Less: Utilities
  // (a number field).
  keys += comp('C') + "a{Enter}{Enter}={Enter}{Enter}={Enter}{Enter}={Enter}A{Enter}{snap}{F1}";
  // Comparable No. 3: "=2" in the Monthly Rental, the do-nothing forms in
  // the text rows, "=1" in the Date Lease Begins.
  keys += comp('D') + "=4{Enter}=0{Enter}==9{Enter}==={Enter}=1{Enter}=x{Enter}=2{Enter}{snap}{F1}";
  // "=" in an adjustment of Comparable No. 2's grid: the subject has none.
  keys += comp('C') + kToGrid + "{Enter}={Enter}{F1}{F3}";
  RunResult r = e2e::run(inst, "form1007", {"SMITH"}, keys);
  e2e::dump_if_asked(r);
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  std::string b = e2e::data_file_bytes(inst, "SMITH.RNT");
  EXPECT_EQ(rent(b, 20), "Avenue");  // the first entry of key A wins
  EXPECT_EQ(rent(b, 22), "=");       // Proximity has no subject row
  EXPECT_EQ(rent(b, 24), "01/95");
  EXPECT_EQ(rent(b, 26), std::string(17, ' ') + "750");  // right-aligned in 20
  EXPECT_EQ(rent(b, 27), "A");                           // no abbreviation in a number field
  EXPECT_EQ(rent(b, 31), "=4");
  EXPECT_EQ(rent(b, 32), "=0");
  EXPECT_EQ(rent(b, 33), "==9");
  EXPECT_EQ(rent(b, 34), "===");
  EXPECT_EQ(rent(b, 35), "");  // Comparable No. 1's empty lease date
  EXPECT_EQ(rent(b, 36), "=x");
  EXPECT_EQ(rent(b, 37), rent(b, 26));  // exact, leading blanks included
  EXPECT_EQ(grid(b, 45), "=");
}

namespace {

// Comparable No. 1 from the index: address, proximity, rent 800, no
// utilities; on its grid concessions "None" with +50 and location "Urban"
// with -20 (net 30, 830 after adjustments). Ends on its grid at the room
// count.
std::string comp1_filled() {
  return "B5 Elm{Enter}{Enter}1 mile{Enter}{Enter*3}800{Enter}0{Enter}{Enter*4}"
         "None{Enter}50{Enter}{Enter*2}Urban{Enter}-20{Enter}";
}

}  // namespace

// "==" from the subject and "==N" from a comparable, with UPCASE on: only
// the number fields that "==" fills are upper-cased, "==N" upper-cases all.
TEST(ColumnCommands, FillWholeColumn) {
  for (bool upcase : {false, true}) {
    Install inst = e2e::make_install(upcase ? "col-fill-up" : "col-fill", settings(upcase));
    std::string keys = kSubject;
    keys += comp1_filled() + "{F1}";
    keys += "D=={Enter}{snap}{F1}";
    keys += "C==1{Enter}{F1}";
    keys += "B{Ctrl-Y}a{Enter}{F1}{F3}";
    RunResult r = e2e::run(inst, "form1007", {"SMITH"}, keys);
    e2e::dump_if_asked(r);
    ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
    std::string b = e2e::data_file_bytes(inst, "SMITH.RNT");
    // Comparable No. 3 from the subject: texts as typed, numbers in the
    // comparable's width, no proximity, concessions or adjustments.
    EXPECT_EQ(rent(b, 31), "12 Oak St") << upcase;
    EXPECT_EQ(rent(b, 32), "Springfield");
    EXPECT_EQ(rent(b, 33), "");
    EXPECT_EQ(rent(b, 35), "01/95");
    EXPECT_EQ(rent(b, 37), std::string(17, ' ') + "750");
    EXPECT_EQ(rent(b, 39), std::string(17, ' ') + "700");
    EXPECT_EQ(grid(b, 74), "");
    EXPECT_EQ(grid(b, 78), "Suburban");
    EXPECT_EQ(grid(b, 90), upcase ? "N/A" : "n/a");  // the subject's rooms: not a number
    EXPECT_EQ(grid(b, 94), "    1200");
    for (int f = 75; f <= 103; f += 2)
      if (f != 91) {  // 91: bedrooms
        EXPECT_EQ(grid(b, f), "") << f;
      }
    EXPECT_EQ(grid(b, 95), "");  // the GLA adjustment is not recomputed
    e2e::GridTotals t3 = e2e::grid_totals(b, 3);
    EXPECT_EQ(t3.after, "     700");
    EXPECT_EQ(t3.net_pct, "0.00");
    // Comparable No. 2 from Comparable No. 1, exactly (upper-cased with UPCASE).
    EXPECT_EQ(rent(b, 20), upcase ? "5 ELM" : "5 Elm");
    EXPECT_EQ(rent(b, 22), upcase ? "1 MILE" : "1 mile");
    EXPECT_EQ(rent(b, 26), rent(b, 15));
    EXPECT_EQ(grid(b, 44), upcase ? "NONE" : "None");
    EXPECT_EQ(grid(b, 45), grid(b, 15));
    e2e::GridTotals t1 = e2e::grid_totals(b, 1), t2 = e2e::grid_totals(b, 2);
    EXPECT_EQ(t2.net, t1.net);
    EXPECT_EQ(t2.after, "     830");
    // A single letter in a text field after all this: its abbreviation.
    EXPECT_EQ(rent(b, 9), upcase ? "AVENUE" : "Avenue");
  }
}

// Alt-2 twice gives the columns back; Alt-1 on Comparable No. 1 is silent,
// Alt-4 beeps; ZAP of Comparable No. 3; Ctrl-F2 opens Comparable No. 2
// from a field, Ctrl-F3 No. 3 from the end-of-page prompt, Ctrl-F4 nothing.
TEST(ColumnCommands, SwapClearAndJump) {
  Install inst = e2e::make_install("col-swap", settings());
  std::string keys = std::string(kSubject) + comp1_filled() + "{F1}D=={Enter}{F1}";
  keys += "B{Alt-2}{snap}{Alt-2}{snap}{Alt-1}{snap}{Alt-4}{snap}";
  keys += "{F1}D{Alt-Z}{snap}Y{snap}{F1}";
  keys += "B{Ctrl-F2}{snap}{Ctrl-F4}{snap}{F1}";
  // From the end-of-page prompt of Comparable No. 1's rent screen.
  keys += "B{Enter*11}{snap}{Ctrl-F3}{snap}{F1}{F3}";
  RunResult r = e2e::run(inst, "form1007", {"SMITH"}, keys);
  e2e::dump_if_asked(r);
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  ASSERT_GE(r.snaps.size(), 10u);
  // Exchanged: Comparable No. 2 shows No. 1's address, No. 1 is empty, and
  // the totals moved with them.
  EXPECT_TRUE(r.snaps[0].rows[4].find("│_____________________│5 Elm") != std::string::npos)
      << r.snaps[0].rows[4];
  EXPECT_TRUE(r.snaps[1].rows[4].find("│5 Elm") != std::string::npos) << r.snaps[1].rows[4];
  EXPECT_EQ(r.snaps[1].bells, r.snaps[0].bells);
  EXPECT_EQ(r.snaps[2].bells, r.snaps[1].bells);      // Alt-1 on No. 1: silent
  EXPECT_EQ(r.snaps[3].bells, r.snaps[2].bells + 1);  // Alt-4: one bell
  EXPECT_SCREEN_HAS(r.snaps[4], "ZAP Comp <Y/N>? N");
  EXPECT_EQ(e2e::page_tag(r.snaps[6]), "C-1-21");
  EXPECT_EQ(e2e::page_tag(r.snaps[7]), "C-1-21");  // Ctrl-F4: no fourth comparable
  EXPECT_SCREEN_HAS(r.snaps[8], "Are these OK <Y/N>? Y");
  EXPECT_EQ(e2e::page_tag(r.snaps[9]), "D-1-32");
  std::string b = e2e::data_file_bytes(inst, "SMITH.RNT");
  for (int f = 31; f <= 41; ++f) {
    bool computed = x1007::field_kind(x1007::page(0).table, f) == 6;
    if (!computed) {
      EXPECT_EQ(rent(b, f), "") << f;
    }
  }
  for (int f = 74; f <= 103; ++f) EXPECT_EQ(grid(b, f), "") << f;
  e2e::GridTotals t1 = e2e::grid_totals(b, 1), t2 = e2e::grid_totals(b, 2),
                  t3 = e2e::grid_totals(b, 3);
  EXPECT_EQ(t1.net, "      30");
  EXPECT_EQ(t1.after, "     830");
  EXPECT_EQ(t2.after, "       0");
  EXPECT_EQ(t3.net, "       0");
  EXPECT_EQ(t3.after, "       0");
  EXPECT_EQ(t3.gross, "0.00");
}

// On the Subject column only the abbreviations work.
TEST(ColumnCommands, SubjectTakesOnlyAbbreviations) {
  Install inst = e2e::make_install("col-subject", settings());
  RunResult r = e2e::run(inst, "form1007", {"SMITH"}, "a{Enter}={Enter}=2{Enter}=={Enter}{F1}{F3}");
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  std::string b = e2e::data_file_bytes(inst, "SMITH.RNT");
  EXPECT_EQ(rent(b, 0), "Avenue");
  EXPECT_EQ(rent(b, 1), "=");
  EXPECT_EQ(rent(b, 2), "=2");
  EXPECT_EQ(rent(b, 3), "==");
  EXPECT_EQ(rent(b, 9), "");
}

// The totals of all three comparables follow an exchange at once.
TEST(ColumnCommands, TotalsFollowAnExchange) {
  Install inst = e2e::make_install("col-swap-totals", settings());
  std::string keys = std::string(kSubject) + comp1_filled() + "{F1}D=={Enter}{F1}B{Alt-3}{F1}{F3}";
  RunResult r = e2e::run(inst, "form1007", {"SMITH"}, keys);
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  std::string b = e2e::data_file_bytes(inst, "SMITH.RNT");
  e2e::GridTotals t1 = e2e::grid_totals(b, 1), t2 = e2e::grid_totals(b, 2),
                  t3 = e2e::grid_totals(b, 3);
  EXPECT_EQ(rent(b, 9), "12 Oak St");  // No. 3 (from the subject) is now No. 1
  EXPECT_EQ(t1.net, "       0");
  EXPECT_EQ(t1.after, "     700");
  EXPECT_EQ(t2.after, "       0");
  EXPECT_EQ(rent(b, 31), "5 Elm");
  EXPECT_EQ(t3.net, "      30");
  EXPECT_EQ(t3.after, "     830");
}

// An empty subject gives empty numbers, not zeros.
TEST(ColumnCommands, EmptySubjectNumbersStayEmpty) {
  Install inst = e2e::make_install("col-empty-subject", settings());
  RunResult r =
      e2e::run(inst, "form1007", {"SMITH"}, "{F1}C{Enter*6}={Enter}{F1}B=={Enter}{F1}{F3}");
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  std::string b = e2e::data_file_bytes(inst, "SMITH.RNT");
  EXPECT_EQ(rent(b, 26), "");  // "=" in Comparable No. 2's Monthly Rental
  for (int f : {15, 16}) EXPECT_EQ(rent(b, f), "") << f;
  for (int f : {30, 31, 34}) EXPECT_EQ(grid(b, f), "") << f;
}
