// The field operations of the calculations on a named data table (the
// field_* operations of the current page use them too), the comparable
// columns by page letter and the "changed since entered" test.
#include <algorithm>
#include <cstring>

#include "common/comp_columns.h"
#include "common/form_tables.h"
#include "common/numfmt.h"
#include "common/scratch.h"
#include "common/screen.h"
#include "form/calc/calc.h"
#include "form/calc/market_grid.h"
#include "form/editor/state.h"

namespace form {

namespace {

// Page indexes of the pages whose tables the calculations read.
constexpr int kRentPage = 0;      // A0
constexpr int kGridPage = 1;      // A1
constexpr int kInvoicePage = 11;  // G0
constexpr int kOptionsPage = 16;  // J0

bool valid_field(int table, int field) { return field >= 0 && field < x1007::table(table).count; }

}  // namespace

int rent_table() { return x1007::page(kRentPage).table; }
int grid_table() { return x1007::page(kGridPage).table; }
int screen_table(int screen) { return screen == x1007::kRentScreen ? rent_table() : grid_table(); }
int options_table() { return x1007::page(kOptionsPage).table; }
int invoice_table() { return x1007::page(kInvoicePage).table; }

const x1007::CompColumn* comp_of_letter(char page_letter) {
  const int c = x1007::column_of_letter(page_letter);
  return c >= x1007::kFirstComp ? &x1007::kCompColumns[c] : nullptr;
}

bool current_field_changed() {
  int f = g_ed.current_field;
  if (!valid_field(current_table(), f)) return false;
  const char* text = x1007::field_text(current_table(), f);
  // The copy holds at most 100 characters: a longer text counts as changed.
  return std::strncmp(text, g_ed.entry_copy, sizeof g_ed.entry_copy) != 0 ||
         std::strlen(text) >= sizeof g_ed.entry_copy;
}

x1007::Number table_number(int table, int field) {
  if (!valid_field(table, field)) return x1007::parse_number("", 0);
  return x1007::parse_number(x1007::field_text(table, field), x1007::field_def(table, field).width);
}

double table_value(int table, int field) {
  if (!valid_field(table, field)) return 0;
  return table_number(table, field).value;
}

void table_store_number(int table, int field, double value) {
  if (!valid_field(table, field)) return;
  const x1007::Field& f = x1007::field_def(table, field);
  char buf[81] = {};
  x1007::format_number(value, buf, std::min<int>(f.width, 80), f.style, f.kind_byte);
  table_store_text(table, field, buf);
}

void table_store_text(int table, int field, const char* text) {
  if (!valid_field(table, field)) return;
  char* dest = x1007::field_text(table, field);
  size_t n = std::min<size_t>(std::strlen(text), x1007::field_def(table, field).width);
  std::memmove(dest, text, n);
  dest[n] = '\0';
}

bool table_on_screen(int table) { return g_screen_output && current_table() == table; }

void table_show(int table, int field) {
  if (!valid_field(table, field)) return;
  int colour = x1007::field_def(table, field).style & 0x0F;
  table_show_in(table, field, colour);
}

void table_show_in(int table, int field, int colour_class) {
  if (!table_on_screen(table) || !valid_field(table, field)) return;
  const x1007::Field& f = x1007::field_def(table, field);
  x1007::set_text_cursor(f.row, f.col);
  x1007::put_repeat(x1007::shown_width(table, field), '_', colour_class);
  // An underscore-coloured field shows its text in the value colour.
  x1007::put_text(f.row, f.col,
                  x1007::shown_value(table, field, x1007::field_text(table, field)).c_str(),
                  colour_class == x1007::cls::underscore ? x1007::cls::value : colour_class);
}

}  // namespace form
