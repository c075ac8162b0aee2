// The calculation hooks on the form's own field tables: totals and limits,
// K and percent entries, GLA lines typed with a factor, rating signs, the
// options page, the invoice sums, and the pop-up list menu.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "common/form_tables.h"
#include "common/keyboard.h"
#include "common/launcher.h"
#include "common/screen.h"
#include "common/window.h"
#include "form/calc/calc.h"
#include "form/calc/calc_hooks.h"
#include "form/calc/market_grid.h"
#include "form/editor/state.h"
#include "form/menus/popup_menu.h"
#include "platform/presenter.h"
#include "platform/video.h"
#include "tests/unit/form/editor_reset.h"

namespace {

using namespace x1007::key;

constexpr int kRentScreenB = 2, kGridB = 3, kInvoice = 11, kOptions = 16;

void queue_keys(const std::vector<int>& keys) {
  x1007::clear_keys();
  for (size_t i = keys.size(); i > 0; --i) ASSERT_EQ(x1007::push_key(keys[i - 1]), 0);
}

class Hooks : public ::testing::Test {
 protected:
  void SetUp() override {
    formtest::reset_editor();
    x1007::set_setting_byte(x1007::setting::LINELIMIT, 10);
    x1007::set_setting_byte(x1007::setting::NETLIMIT, 15);
    x1007::set_setting_byte(x1007::setting::GROSSLIMIT, 25);
    x1007::set_setting_byte(x1007::setting::SIGNADJ, 0);
  }

  // The cursor on a field of a page, entered when its text was before.
  void at(int page_index, int field, const char* before = "") {
    formtest::stand_on_page(page_index);
    form::g_ed.current_field = field;
    std::strncpy(form::g_ed.entry_copy, before, sizeof form::g_ed.entry_copy - 1);
  }
  static void set(int page_index, int field, const char* text) {
    form::table_store_text(x1007::page(page_index).table, field, text);
  }
  static std::string get(int page_index, int field) {
    return x1007::field_text(x1007::page(page_index).table, field);
  }
};

TEST_F(Hooks, TotalsOnAZeroRentMarkEveryLine) {
  // No rent: the line limit is 0, percentages 0, a percent entry is 0.
  set(kGridB, 15, "25");
  set(kGridB, 17, "5%");
  at(kGridB, 15, "");
  int bells = plat::presenter_bell_count();
  EXPECT_EQ(form::comp_totals(16, Enter), 16);
  EXPECT_EQ(get(kGridB, 104), "      25");
  // Zero percentages are written as the style's zero text, none here.
  EXPECT_EQ(get(kGridB, 105), "");
  EXPECT_EQ(get(kGridB, 106), "");
  EXPECT_EQ(get(kGridB, 107), "      25");
  EXPECT_EQ(get(kGridB, 17), "5%");  // kept until there is a rent to take it of
  EXPECT_EQ(plat::presenter_bell_count(), bells + 1);
  const x1007::Field& f = x1007::field_def(x1007::page(kGridB).table, 15);
  EXPECT_EQ(plat::cell_at(f.row, f.col)->attr, x1007::colour_attr(form::kLimitColour));
}

TEST_F(Hooks, PercentEntryWaitsForTheRent) {
  set(kGridB, 15, "5%");
  at(kGridB, 15, "");
  form::comp_totals(16, Enter);
  EXPECT_EQ(get(kGridB, 15), "5%");
  // The rent arrives on the rent screen: the entry becomes 5 % of it.
  set(kRentScreenB, 15, "750");
  at(kRentScreenB, 15, "");
  form::adjusted_rent(16, Enter);
  form::comp_totals(16, Enter);
  EXPECT_EQ(get(kRentScreenB, 17), std::string(17, ' ') + "750");
  EXPECT_EQ(get(kGridB, 15), "      38");
  EXPECT_EQ(get(kGridB, 104), "      38");
  EXPECT_EQ(get(kGridB, 107), "     788");
}

TEST_F(Hooks, ThousandsEntriesKeepTheirForm) {
  set(kRentScreenB, 17, "5000");
  set(kGridB, 15, "2K");
  at(kGridB, 15, "");
  form::comp_totals(16, Enter);
  EXPECT_EQ(get(kGridB, 15), "2K");  // not a percent entry: the text stays
  EXPECT_EQ(get(kGridB, 104), "    2000");
  EXPECT_EQ(get(kGridB, 107), "    7000");
}

TEST_F(Hooks, NothingTypedComputesNothingButMarksAgain) {
  set(kRentScreenB, 17, "100");
  set(kGridB, 15, "50");
  at(kGridB, 15, "50");
  int bells = plat::presenter_bell_count();
  form::comp_totals(16, Enter);
  EXPECT_EQ(get(kGridB, 104), "");
  EXPECT_EQ(plat::presenter_bell_count(), bells + 1);
  // The rent screen never marks.
  at(kRentScreenB, 15, "");
  set(kRentScreenB, 15, "1");
  form::comp_totals(16, Enter);
  EXPECT_EQ(plat::presenter_bell_count(), bells + 1);
  EXPECT_EQ(get(kGridB, 104), "      50");
}

TEST_F(Hooks, TotalsGateOnTheFieldsThatMatter) {
  set(kRentScreenB, 17, "800");
  set(kGridB, 15, "40");
  // A description line of the grid and the address on the rent screen do
  // not start the totals.
  at(kGridB, 14, "x");
  form::comp_totals(15, Enter);
  at(kRentScreenB, 9, "x");
  form::comp_totals(10, Enter);
  EXPECT_EQ(get(kGridB, 104), "");
  // Adjusted Monthly Rent does.
  at(kRentScreenB, 17, "x");
  form::comp_totals(18, Enter);
  EXPECT_EQ(get(kGridB, 107), "     840");
}

TEST_F(Hooks, GlaLineTypedWithAFactor) {
  set(kGridB - 2, form::kSubjectGla, "1200");  // the subject's grid (A1)
  set(kGridB, 34, "1050");
  // clang-format off
  struct {
    const char* typed;
    const char* after;
  } cases[] = {
      {"x15", "    2250"}, {"X15", "    2250"}, {"*2", "     300"}, {"  x1.5", "     225"},
      {"x0", "x0"}, {"xabc", "xabc"}, {"x", "x"},  // no valid factor: as typed
  };
  // clang-format on
  for (const auto& c : cases) {
    set(kGridB, 35, c.typed);
    at(kGridB, 35, "");
    form::gla_adjust_exit(36, Enter);
    EXPECT_EQ(get(kGridB, 35), c.after) << c.typed;
  }
  // The difference message is blanked on leaving.
  EXPECT_EQ(plat::cell_at(24, 50)->ch, ' ');
}

TEST_F(Hooks, GlaAdjustmentLeftAloneWithoutFactorOrArea) {
  set(kGridB - 2, form::kSubjectGla, "1200");
  set(kGridB, 35, "     999");
  // No factor.
  set(kGridB, 34, "1000");
  at(kGridB, 34, "");
  form::comp_gla_changed(35, Enter);
  EXPECT_EQ(get(kGridB, 35), "     999");
  // A factor but no comparable area.
  set(kOptions, form::kOptionFactor, "20");
  set(kGridB, 34, "");
  at(kGridB, 34, "1000");
  form::comp_gla_changed(35, Enter);
  EXPECT_EQ(get(kGridB, 35), "     999");
  // A factor and an area: the line and the totals follow.
  set(kGridB, 34, "1100");
  at(kGridB, 34, "");
  form::comp_gla_changed(35, Enter);
  EXPECT_EQ(get(kGridB, 35), "    2000");
  EXPECT_EQ(get(kGridB, 104), "    2000");
}

TEST_F(Hooks, RatingSign) {
  // clang-format off
  struct {
    const char* rating;
    const char* line;
    int next;
    const char* after;
    bool pushed;
  } cases[] = {
      {"superior", "", 19, "-", true},    {"INFERIOR", "", 19, "+", true},
      {"Superior", "-40", 19, "-40", false}, {"Superior", "", 17, "", false},  // Up
      {"Superior ", "", 19, "", false},   {"good", "", 19, "", false},
  };
  // clang-format on
  for (const auto& c : cases) {
    x1007::clear_keys();
    set(kGridB, 18, c.rating);
    set(kGridB, 19, c.line);
    at(kGridB, 18, "");
    EXPECT_EQ(form::rating_sign(static_cast<int16_t>(c.next), Enter), c.next);
    EXPECT_EQ(get(kGridB, 19), c.after) << c.rating << " / " << c.line;
    EXPECT_EQ(x1007::peek_key(), c.pushed ? ctrl('F') : 0) << c.rating;
  }
  x1007::clear_keys();
}

TEST_F(Hooks, OptionsPage) {
  set(kGridB - 2, form::kSubjectGla, "1200");
  set(kGridB, 34, "1100");
  set(kGridB, 35, "       1");
  // A factor of 0 recomputes nothing.
  set(kOptions, form::kOptionFactor, "  0.00");
  at(kOptions, form::kOptionFactor, "");
  form::options_changed(4, Enter);
  EXPECT_EQ(get(kGridB, 35), "       1");
  // A factor computes the lines (not shown: page J is on the screen).
  set(kOptions, form::kOptionFactor, " 20.00");
  at(kOptions, form::kOptionFactor, "");
  form::options_changed(4, Enter);
  EXPECT_EQ(get(kGridB, 35), "    2000");
  EXPECT_EQ(get(kGridB, 107), "    2000");
  // An answer other than Y or N empties the percentages option.
  const char* answers[][2] = {{"y", "y"}, {"N", "N"}, {"x", ""}, {"1", ""}};
  for (const auto& a : answers) {
    set(kOptions, form::kOptionPercentages, a[0]);
    at(kOptions, form::kOptionPercentages, "-");
    form::options_changed(6, Enter);
    EXPECT_EQ(get(kOptions, form::kOptionPercentages), a[1]) << a[0];
  }
}

TEST_F(Hooks, InvoiceRecomputesOnlyWhatFollows) {
  set(kInvoice, 7, "300");
  set(kInvoice, 9, "150");
  set(kInvoice, 16, "1");
  // Leaving an amount unchanged recomputes nothing.
  at(kInvoice, 9, "150");
  form::invoice_total(10, Enter);
  EXPECT_EQ(get(kInvoice, 16), "1");
  // The tax rate: tax and amount due, not the total.
  set(kInvoice, 17, "10");
  at(kInvoice, 17, "");
  form::invoice_tax(18, Enter);
  form::invoice_due(18, Enter);
  EXPECT_EQ(get(kInvoice, 16), "1");
  EXPECT_EQ(get(kInvoice, 18), "      0.10");
  EXPECT_EQ(get(kInvoice, 20), "      1.10");
  // The amount: all three.
  at(kInvoice, 9, "");
  form::invoice_total(10, Enter);
  EXPECT_EQ(get(kInvoice, 16), "    450.00");
  EXPECT_EQ(get(kInvoice, 18), "     45.00");
  EXPECT_EQ(get(kInvoice, 20), "    495.00");
}

TEST_F(Hooks, InvoiceSkipsABlankLineOnlyForwardAndNotWithTab) {
  at(kInvoice, 8, "");
  EXPECT_EQ(form::invoice_skip_blank(9, Enter), 16);
  EXPECT_EQ(form::invoice_skip_blank(9, Down), 16);
  EXPECT_EQ(form::invoice_skip_blank(9, Tab), 9);
  EXPECT_EQ(form::invoice_skip_blank(9, ShiftTab), 9);
  EXPECT_EQ(form::invoice_skip_blank(7, Up), 7);
  set(kInvoice, 9, "5");
  EXPECT_EQ(form::invoice_skip_blank(9, Enter), 9);
}

class Menu : public Hooks {};

TEST_F(Menu, KeysMoveTheBarAndEnterChooses) {
  const char* const items[] = {"GGLA Adjustment Factor", "AAuto Adjustment Rounding",
                               "PPrint Adjustment Percentages", ""};
  // clang-format off
  struct {
    int first;
    std::vector<int> keys;
    int answer;
  } cases[] = {
      {0, {Enter}, 0},
      {0, {Down, Down, Down, Enter}, 2},       // Down on the last item stays
      {0, {Up, Enter}, 0},                     // Up on the first item stays
      {2, {Home, Enter}, 0},
      {0, {End, Enter}, 2},
      {0, {ctrl('X'), F9, ctrl('E'), Enter}, 1},
      {0, {'a', Enter}, 1},                    // hot keys ignore case
      {0, {'P', 'P', Enter}, 2},               // twice: the same item
      {1, {'z', Enter}, 1},                    // no such hot key
      {1, {Esc}, -1},
      {1, {Down, F3}, -1},
      {5, {Enter}, 2},                         // a start past the end: the last item
  };
  // clang-format on
  for (const auto& c : cases) {
    x1007::put_text(6, 30, "under", x1007::cls::value);
    queue_keys(c.keys);
    EXPECT_EQ(form::popup_menu(24, 4, 55, 11, "Market Grid Options", items, c.first), c.answer);
    // The screen under the menu is back.
    EXPECT_EQ(plat::cell_at(6, 30)->ch, 'u');
    EXPECT_EQ(x1007::window_level(), -1);
  }
}

}  // namespace

namespace {

// Totals worked out from lines remembered since the last showing are the
// totals worked out afresh, whatever input changed in between.
TEST_F(Hooks, RememberedLinesGiveTheTotalsOfAFreshComputation) {
  const x1007::CompColumn& b = x1007::kCompColumns[x1007::column_of_letter('B')];
  const int rent_t = x1007::page(kRentScreenB).table, grid_t = x1007::page(kGridB).table;
  auto line = [&](int n) { return b.grid_first + 1 + 2 * n + (2 * n + 1 >= 17 ? 2 : 0); };
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  // clang-format off
  const Step steps[] = {
      {"lines typed, no rent", [&] {
         form::table_store_text(grid_t, line(0), "25");
         form::table_store_text(grid_t, line(1), "5%");
         form::table_store_text(grid_t, line(2), "-1.5K");
       }},
      {"a rent: the percent becomes dollars", [&] { form::table_store_text(rent_t, b.rent_monthly + 2, "1000"); }},
      {"another rent", [&] { form::table_store_text(rent_t, b.rent_monthly + 2, "1250"); }},
      {"a percent typed", [&] { form::table_store_text(grid_t, line(1), "5%"); }},
      {"explicit signs, the same percent again", [&] {
         x1007::set_setting_byte(x1007::setting::SIGNADJ, 1);
         form::table_store_text(grid_t, line(1), "5%");
       }},
      {"a line retyped as a percent", [&] { form::table_store_text(grid_t, line(0), "-10%"); }},
      {"a zero text", [&] {
         for (int k = 0; k < 4; ++k) x1007::set_setting_byte(x1007::setting::ZEROTEXT + 16 * k, '-');
         form::table_store_text(grid_t, line(2), "0");
       }},
      {"signs off again", [&] { x1007::set_setting_byte(x1007::setting::SIGNADJ, 0); }},
      {"a total overwritten by hand", [&] { form::table_store_text(grid_t, b.totals, "999"); }},
  };
  // clang-format on
  auto totals = [&] {
    std::string all;
    for (int f = b.grid_first; f <= b.grid_last; ++f) all += get(kGridB, f) + "|";
    for (int f = b.totals; f < b.totals + 4; ++f) all += get(kGridB, f) + "|";
    return all;
  };
  form::forget_grid_amounts();
  for (const Step& s : steps) {
    s.change();
    at(kGridB, 0);
    std::vector<std::string> before;
    for (int f = 0; f < x1007::table(grid_t).count; ++f)
      before.push_back(x1007::field_text(grid_t, f));
    form::recompute_comparables(false);
    std::string remembered = totals();
    // the same inputs worked out afresh
    for (int f = 0; f < x1007::table(grid_t).count; ++f)
      form::table_store_text(grid_t, f, before[static_cast<size_t>(f)].c_str());
    form::forget_grid_amounts();
    form::recompute_comparables(false);
    EXPECT_EQ(remembered, totals()) << s.what;
  }
  for (int k = 0; k < 4; ++k) x1007::set_setting_byte(x1007::setting::ZEROTEXT + 16 * k, 0);
}

}  // namespace
