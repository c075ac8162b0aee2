// Dispatch over the calculation tables, the field operations of the hooks on
// the current page and the screen output gate.
#include "common/scratch.h"
#include "common/screen.h"
#include "form/calc/calc.h"
#include "form/calc/market_grid.h"
#include "form/editor/state.h"

namespace form {

bool g_screen_output = true;

namespace {

const CalcEntry* g_exit = calc_exit_table;
const CalcEntry* g_enter = calc_enter_table;
const PageHook* g_page = calc_page_table;

// An answer the editor can use: a field up to the bound, -1 or -2.
bool answer_in_range(int answer) { return answer >= -2 && answer <= g_ed.field_bound; }

// Runs every entry of the table that matches the page, screen and field
// taken at the start; each hook sees the answer of the ones before it.
int run_field_table(const CalcEntry* table, int field, int next_field, int key) {
  const char letter = g_ed.page_letter;
  const int screen = g_ed.screen;
  int result = next_field;
  for (const CalcEntry* e = table;; ++e) {
    if (e->page_letter == letter && e->screen == screen && e->first_field <= field &&
        field <= e->last_field) {
      x1007::reset_buf();
      int answer = e->handler(static_cast<int16_t>(result), static_cast<int16_t>(key));
      // An answer out of range is ignored: the cursor goes where the
      // editor meant it to go.
      result = answer_in_range(answer) ? answer : next_field;
    }
    if (e->page_letter == 0) break;
  }
  return result;
}

}  // namespace

int16_t no_action(int16_t next_field, int16_t) { return next_field; }
void no_page_action(int, char) {}

void set_calc_tables(const CalcEntry* exit_table, const CalcEntry* enter_table,
                     const PageHook* page_table) {
  g_exit = exit_table;
  g_enter = enter_table;
  g_page = page_table;
}

void reset_calc_tables() { set_calc_tables(calc_exit_table, calc_enter_table, calc_page_table); }

int calc_field_exit(int next_field, int key) {
  return run_field_table(g_exit, g_ed.current_field, next_field, key);
}

int calc_field_enter(int target_field, int key) {
  return run_field_table(g_enter, target_field, target_field, key);
}

void calc_page_shown(int screen, char page_letter) {
  const char letter = g_ed.page_letter;
  const int current_screen = g_ed.screen;
  for (const PageHook* e = g_page;; ++e) {
    if (e->page_letter == letter && e->screen == current_screen) {
      x1007::reset_buf();
      e->handler(screen, page_letter);
    }
    if (e->page_letter == 0) break;
  }
}

int current_table() { return x1007::page(g_ed.page_index).table; }

// The current page's table through the one set of field operations.
double field_value(int field) { return table_value(current_table(), field); }
void field_store_number(int field, double value) {
  table_store_number(current_table(), field, value);
}
void field_store_text(int field, const char* text) {
  table_store_text(current_table(), field, text);
}
void field_show(int field) { table_show(current_table(), field); }

void calc_print(int row, int col, const char* text, int colour_class) {
  if (g_screen_output) x1007::put_text(row, col, text, colour_class);
}

}  // namespace form
