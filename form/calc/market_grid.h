// The market grid calculations shared by the rent schedule hooks, the grid
// options and the extraction: totals of a comparable, GLA adjustments, and
// field operations on a named table (the rent screen, the adjustment grid,
// the options page) whichever page is on the screen.
#pragma once
#include <cstdint>

#include "common/comp_columns.h"
#include "common/numfmt.h"

namespace form {

// Data tables of the pages the calculations read.
int rent_table();  // rent screen of pages A..D
int grid_table();  // adjustment grid of pages A..D
// The data table of a screen of the rent schedule (the rent screen or the
// adjustment grid).
int screen_table(int screen);
int options_table();  // page J
int invoice_table();  // page G

// The column of a comparable's page letter (B, C or D); nullptr for any
// other letter.
const x1007::CompColumn* comp_of_letter(char page_letter);

// Grid fields of the subject and of the options page.
constexpr int kSubjectGla = x1007::kCompColumns[x1007::kSubjectColumn].gla;
constexpr int kOptionFactor = 3;
constexpr int kOptionRounding = 4;
constexpr int kOptionPercentages = 5;

// The colour class of values over their limit.
constexpr int kLimitColour = 9;

// The current field's text differs from the copy taken when the cursor
// entered it.
bool current_field_changed();

// Field operations on a named table; showing happens only when that table is
// the one on the screen and the screen output gate is open.
double table_value(int table, int field);
// The value with the flags of the field's text.
x1007::Number table_number(int table, int field);
void table_store_number(int table, int field, double value);
void table_store_text(int table, int field, const char* text);
bool table_on_screen(int table);
void table_show(int table, int field);
// Fills the field's width with '_' and prints its text, both in the class.
void table_show_in(int table, int field, int colour_class);

// Totals of the comparable of the current page letter (B, C or D). Each
// adjustment line is worked out again only when its text, the rent or the
// settings it is written with changed since it was last worked out.
int16_t grid_totals(int16_t next, int16_t key, bool show);
// Forgets the lines and totals worked out so far (the next totals work
// every line out afresh).
void forget_grid_amounts();
// Totals of all three comparables after values changed in more than one
// field; shown only when show is set and the grid is on the screen. The
// editor's page and field are not touched.
void recompute_comparables(bool show);
// GLA adjustment of one comparable: 0 when nothing was typed, 1 when the
// adjustment was computed, next when it could not be.
int16_t gla_adjustment(int16_t next, int16_t key, bool show);
// A GLA adjustment field entered (key Forced) or left.
int16_t gla_adjust_field(int16_t next, int16_t key);

}  // namespace form
