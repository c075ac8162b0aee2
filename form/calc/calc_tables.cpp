// The three calculation tables. Within one page and screen the order of the
// rows is the order the hooks run in: the rents and totals are computed
// before the column navigation moves the cursor on.
#include "common/comp_columns.h"
#include "form/calc/calc.h"
#include "form/calc/calc_hooks.h"

namespace form {

namespace {

// Rows of the market grid: one rating_sign row for each rated description.
// clang-format off
#define RATING(page, f) {page, 1, f, f, rating_sign}
// clang-format on

}  // namespace

// clang-format off
constexpr CalcEntry calc_exit_table[] = {
    // page scr  first last  handler
    {'A', 0,   4,   5, adjusted_rent},
    {'A', 0,   0,  41, column_select_rent},
    {'A', 0,   0,   8, column_range_rent},
    {'A', 0,   8,   8, column_end},
    {'A', 0,   0,   0, column_back},

    {'A', 1,   9,   9, subject_gla_changed},
    {'A', 1,   0, 103, column_select_grid},
    {'A', 1,   0,  13, column_range_grid},
    {'A', 1,  13,  13, column_end},
    {'A', 1,   0,   0, column_back},

    {'B', 0,  15,  16, adjusted_rent},
    {'B', 0,  15,  17, comp_totals},
    {'B', 0,   0,  41, column_select_rent},
    {'B', 0,   9,  19, column_range_rent},
    {'B', 0,  19,  19, column_end},
    {'B', 0,   9,   9, column_back},

    RATING('B', 14), RATING('B', 16), RATING('B', 18), RATING('B', 20),
    RATING('B', 22), RATING('B', 24), RATING('B', 26), RATING('B', 28),
    RATING('B', 36), RATING('B', 38), RATING('B', 40), RATING('B', 42),
    {'B', 1,  34,  34, comp_gla_changed},
    {'B', 1,  35,  35, gla_adjust_exit},
    {'B', 1,   0, 103, comp_totals},
    {'B', 1,   0, 103, column_select_grid},
    {'B', 1,  14,  43, column_range_grid},
    {'B', 1,  43,  43, column_end},
    {'B', 1,  14,  14, column_back},

    {'C', 0,  26,  27, adjusted_rent},
    {'C', 0,  26,  28, comp_totals},
    {'C', 0,   0,  41, column_select_rent},
    {'C', 0,  20,  30, column_range_rent},
    {'C', 0,  30,  30, column_end},
    {'C', 0,  20,  20, column_back},

    RATING('C', 44), RATING('C', 46), RATING('C', 48), RATING('C', 50),
    RATING('C', 52), RATING('C', 54), RATING('C', 56), RATING('C', 58),
    RATING('C', 66), RATING('C', 68), RATING('C', 70), RATING('C', 72),
    {'C', 1,  64,  64, comp_gla_changed},
    {'C', 1,  65,  65, gla_adjust_exit},
    {'C', 1,   0, 103, comp_totals},
    {'C', 1,   0, 103, column_select_grid},
    {'C', 1,  44,  73, column_range_grid},
    {'C', 1,  73,  73, column_end},
    {'C', 1,  44,  44, column_back},

    {'D', 0,  37,  38, adjusted_rent},
    {'D', 0,  37,  39, comp_totals},
    {'D', 0,   0,  41, column_select_rent},
    {'D', 0,  31,  41, column_range_rent},
    {'D', 0,  41,  41, column_end},
    {'D', 0,  31,  31, column_back},

    RATING('D', 74), RATING('D', 76), RATING('D', 78), RATING('D', 80),
    RATING('D', 82), RATING('D', 84), RATING('D', 86), RATING('D', 88),
    RATING('D', 96), RATING('D', 98), RATING('D', 100), RATING('D', 102),
    {'D', 1,  94,  94, comp_gla_changed},
    {'D', 1,  95,  95, gla_adjust_exit},
    {'D', 1,   0, 103, comp_totals},
    {'D', 1,   0, 103, column_select_grid},
    {'D', 1,  74, 103, column_range_grid},
    {'D', 1, 103, 103, column_end},
    {'D', 1,  74,  74, column_back},

    {'E', 0,   0,   0, column_back},

    {'G', 0,   7,   7, invoice_total},
    {'G', 0,   9,   9, invoice_total},
    {'G', 0,  11,  11, invoice_total},
    {'G', 0,  13,  13, invoice_total},
    {'G', 0,  15,  15, invoice_total},
    {'G', 0,   6,   6, invoice_skip_blank},
    {'G', 0,   8,   8, invoice_skip_blank},
    {'G', 0,  10,  10, invoice_skip_blank},
    {'G', 0,  12,  12, invoice_skip_blank},
    {'G', 0,  14,  14, invoice_skip_blank},
    {'G', 0,  16,  17, invoice_tax},
    {'G', 0,  15,  19, invoice_due},

    {'J', 0,   3,   5, options_changed},

    {0,   0,   0,   0, no_action},  // terminator
};

// These rows sit on the line after each comparable's GLA field. Entering field 35 runs
// gla_adjust_enter, which passes Forced and the field being entered to gla_adjust_field; that
// takes field 34 as the GLA and prints the square-foot difference. The gla_adjust_exit rows on the
// same fields blank the message when the line is left, so the two tables have to name the same
// fields.
constexpr CalcEntry calc_enter_table[] = {
    // page scr  first last  handler
    {'B', 1,  35,  35, gla_adjust_enter},
    {'C', 1,  65,  65, gla_adjust_enter},
    {'D', 1,  95,  95, gla_adjust_enter},
    {0,   0,   0,   0, no_action},  // terminator
};

// One handler serves all eight rows because a page hook is given the screen and the page letter.
// Its signature differs from that of a field hook, so the terminator here is no_page_action and
// not no_action.
constexpr PageHook calc_page_table[] = {
    // page scr handler
    {'A', 0, all_comp_totals},
    {'A', 1, all_comp_totals},
    {'B', 0, all_comp_totals},
    {'B', 1, all_comp_totals},
    {'C', 0, all_comp_totals},
    {'C', 1, all_comp_totals},
    {'D', 0, all_comp_totals},
    {'D', 1, all_comp_totals},
    {0,   0, no_page_action},  // terminator
};
// clang-format on

static_assert(sizeof calc_exit_table / sizeof calc_exit_table[0] ==
                  5 + 5 + 6 + 12 + 7 + 6 + 12 + 7 + 6 + 12 + 7 + 1 + 12 + 1 + 1,
              "exit table rows: A0 A1 B0 B1 C0 C1 D0 D1 E G J and the terminator");

// The GLA rows of each comparable sit on its GLA field and the line after it.
constexpr bool has_row(const CalcEntry* table, char letter, int field, FieldHook handler) {
  // The walk ends at the row whose page letter is 0. A table without its terminator would be read
  // past its end, which a constant expression does not allow, so the build would stop.
  for (; table->page_letter != 0; ++table) {
    // First and last must both equal the field, so a row widened to 34..35 does not count as a row
    // for 34.
    if (table->page_letter == letter && table->screen == x1007::kGridScreen &&
        table->first_field == field && table->last_field == field && table->handler == handler)
      return true;
  }
  return false;
}
// Ties the field numbers typed into the tables to kCompColumns. The GLA hooks work by position:
// gla_adjustment writes to the field after the GLA, and gla_adjust_field looks for the GLA one
// field before the line. A row that is off by one would still call its hook, but the hook would
// find no comparable's GLA there and adjust nothing.
constexpr bool gla_rows_agree() {
  for (int c = x1007::kFirstComp; c <= x1007::kLastComp; ++c) {
    const x1007::CompColumn& k = x1007::kCompColumns[c];
    if (!has_row(calc_exit_table, k.page_letter, k.gla, comp_gla_changed)) return false;
    if (!has_row(calc_exit_table, k.page_letter, k.gla + 1, gla_adjust_exit)) return false;
    // The same field needs a row in both tables: the enter row shows the difference, and the exit
    // row above handles what was typed.
    if (!has_row(calc_enter_table, k.page_letter, k.gla + 1, gla_adjust_enter)) return false;
  }
  // The subject needs only an exit row. It has no adjustment line of its own; a change of its GLA
  // recomputes the adjustments of the comparables.
  return has_row(calc_exit_table, 'A', x1007::kCompColumns[x1007::kSubjectColumn].gla,
                 subject_gla_changed);
}
// Checked while compiling, so moving a GLA field in kCompColumns without moving its rows stops the
// build. Only the presence of the rows is checked, not their order.
static_assert(gla_rows_agree());

// The count includes the terminator: 100 rows, of which 99 name a hook. sizeof needs the complete
// array, so the count is taken here where the rows are defined.
int calc_exit_table_size() { return sizeof calc_exit_table / sizeof calc_exit_table[0]; }
// Four: three hook rows and the terminator.
int calc_enter_table_size() { return sizeof calc_enter_table / sizeof calc_enter_table[0]; }
// Nine: eight hook rows and the terminator.
int calc_page_table_size() { return sizeof calc_page_table / sizeof calc_page_table[0]; }

}  // namespace form
