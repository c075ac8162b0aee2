// The column navigation of the comparable rent schedule: each column (Subject,
// Comparable No. 1..3) is read as its rent screen, then its adjustment grid;
// Tab and Shift-Tab move sideways between columns on the same screen.
#include "common/comp_columns.h"
#include "common/keyboard.h"
#include "common/screen.h"
#include "form/calc/calc.h"
#include "form/editor/state.h"

namespace form {

namespace {

using namespace x1007::key;

bool on_rent_schedule() { return g_ed.page_letter >= 'A' && g_ed.page_letter <= 'D'; }

// Column 1..4 and its page on the given screen.
void select_column(int column, int screen) {
  x1007::g_grid_column = column;
  g_ed.page_letter = static_cast<char>('A' + column - 1);
  g_ed.page_index = 2 * (column - 1) + screen;
}

bool is_up_key(int key) { return key == F5 || key == Up || key == ctrl('E') || key == -1; }
bool is_down_key(int key) { return key == Enter || key == F9 || key == Down || key == ctrl('X'); }

// The column that holds field next on a screen (fields after the last
// column, the totals, count as the last column).
int column_of(int next, int screen) {
  for (int c = x1007::kSubjectColumn; c < x1007::kLastComp; ++c) {
    if (next <= x1007::column_last(c, screen)) return c;
  }
  return x1007::kLastComp;
}

int16_t set_range(int16_t next, int16_t key, int screen) {
  int column = x1007::g_grid_column;
  if (column < x1007::kSubjectColumn || column > x1007::kLastComp) return next;
  int f = x1007::column_first(column, screen), l = x1007::column_last(column, screen);
  if (key != F10 && f <= next && next <= l + 1) return next;
  g_ed.start_field = -1;
  g_ed.resume_field = -1;
  g_ed.column_first = f;
  g_ed.field_bound = l + 1;
  return next;
}

int16_t select_sideways(int16_t next, int16_t key, int screen, int page_key, int page_key_column) {
  if (key == page_key) {
    select_column(page_key_column, screen);
    return next;
  }
  if (key != Tab && key != ShiftTab) return next;
  const int before = x1007::g_grid_column;
  show_column_heading(before, false);
  select_column(column_of(next, screen), screen);
  show_column_heading(x1007::g_grid_column, true);
  // A field of another column: the editor is confined to that column from
  // here on, so Enter goes down it and the end-of-page prompt waits for its
  // last field, exactly as after a page turn.
  if (x1007::g_grid_column != before) set_range(next, F10, screen);
  return next;
}

}  // namespace

void show_column_heading(int column, bool highlighted) {
  if (column < x1007::kSubjectColumn || column > x1007::kLastComp) return;
  const x1007::Page& p = x1007::page(g_ed.page_index);
  const x1007::Label& heading = p.labels[x1007::comp_column(column).heading_label];
  calc_print(heading.row, heading.col, heading.text,
             highlighted ? x1007::cls::highlight : heading.colour);
}

int16_t column_select_rent(int16_t next, int16_t key) {
  return select_sideways(next, key, 0, PgUp, 1);
}

int16_t column_select_grid(int16_t next, int16_t key) {
  return select_sideways(next, key, 1, PgDn, 4);
}

int16_t column_range_rent(int16_t next, int16_t key) {
  return set_range(next, key, x1007::kRentScreen);
}

int16_t column_range_grid(int16_t next, int16_t key) {
  return set_range(next, key, x1007::kGridScreen);
}

int16_t column_end(int16_t next, int16_t key) {
  if (g_ed.screen == 0) column_range_rent(next, F10);
  else column_range_grid(next, F10);
  return is_down_key(key) ? -1 : next;
}

int16_t column_back(int16_t next, int16_t key) {
  const bool page_e = g_ed.page_letter == 'E' && g_ed.screen == 0;
  if (!on_rent_schedule() && !page_e) return next;
  if (page_e && key == PgUp) {
    select_column(2, 0);
    return next;
  }
  if (!is_up_key(key)) return next;
  const int n = x1007::g_grid_column;
  if (page_e) {
    if (g_ed.current_field != 0) return next;
    // Back from the comments to Comparable No. 3's adjustment grid.
    g_ed.field_bound = x1007::column_last(x1007::kLastComp, x1007::kGridScreen);
    x1007::g_grid_column = 4;
    g_ed.screen = 1;
    g_ed.page_letter = 'D';
    --g_ed.page_index;
    return -2;
  }
  if (n < x1007::kSubjectColumn || n > x1007::kLastComp) return next;
  if (g_ed.screen == 0) {
    if (g_ed.current_field != x1007::column_first(n, x1007::kRentScreen)) return next;
    if (n == 1) {
      x1007::g_grid_column = 0;
      return -2;
    }
    // Back to the adjustment grid of the column before.
    g_ed.field_bound = x1007::column_last(n - 1, x1007::kGridScreen);
    x1007::g_grid_column = n - 1;
    --g_ed.page_letter;
    --g_ed.page_index;
    g_ed.screen = 1;
    return -2;
  }
  if (g_ed.current_field != x1007::column_first(n, x1007::kGridScreen)) return next;
  // Back to the rent screen of the same column.
  g_ed.field_bound = x1007::column_last(n, x1007::kRentScreen);
  g_ed.screen = 0;
  --g_ed.page_index;
  return -2;
}

void column_page_key(int key) {
  if (on_rent_schedule()) {
    if (g_ed.screen == 0) column_select_rent(-1, static_cast<int16_t>(key));
    else column_select_grid(-1, static_cast<int16_t>(key));
  } else if (g_ed.page_letter == 'E' && g_ed.screen == 0) {
    column_back(-1, static_cast<int16_t>(key));
  }
}

}  // namespace form
