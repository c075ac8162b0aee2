// The three calculation tables (field exit, field entry, page shown), their
// dispatch, the column navigation of the comparable rent schedule and the
// field operations every hook shares.
#pragma once
#include <cstdint>

#include "common/form_tables.h"

namespace form {

using FieldHook = int16_t (*)(int16_t next_field, int16_t key);
using PageShownHook = void (*)(int screen, char page_letter);

struct CalcEntry {
  int8_t page_letter;  // 'A'..'K'; 0 ends the table
  int8_t screen;       // 0-based
  int8_t first_field;  // inclusive range of the field left or entered
  int8_t last_field;
  FieldHook handler;
};

struct PageHook {
  int8_t page_letter;
  int8_t screen;
  PageShownHook handler;
};

// The answer that says: nothing to add (the next field unchanged).
int16_t no_action(int16_t next_field, int16_t key);
void no_page_action(int screen, char page_letter);

// The tables, each ending with a terminator of page letter 0.
extern const CalcEntry calc_exit_table[];
extern const CalcEntry calc_enter_table[];
extern const PageHook calc_page_table[];
int calc_exit_table_size();
int calc_enter_table_size();
int calc_page_table_size();

// Tests: run the dispatch over other tables.
void set_calc_tables(const CalcEntry* exit_table, const CalcEntry* enter_table,
                     const PageHook* page_table);
void reset_calc_tables();

// Dispatch. A field answer: a field, -1 end of page, -2 the page, screen or
// column changed and the page must be shown again.
int calc_field_exit(int next_field, int key);
int calc_field_enter(int target_field, int key);
void calc_page_shown(int screen, char page_letter);

// Navigation hooks of the rent schedule (pages A..D, and page E's way back).
int16_t column_select_rent(int16_t next, int16_t key);
int16_t column_select_grid(int16_t next, int16_t key);
int16_t column_range_rent(int16_t next, int16_t key);
int16_t column_range_grid(int16_t next, int16_t key);
int16_t column_end(int16_t next, int16_t key);
int16_t column_back(int16_t next, int16_t key);
void column_page_key(int key);

// Shows the heading of a grid column (1..4) in class 5 or in its own class.
void show_column_heading(int column, bool highlighted);

// Field operations on field f of the current page's table: the table_*
// operations of form/calc/market_grid.h on current_table().
double field_value(int field);
void field_store_number(int field, double value);
void field_store_text(int field, const char* text);
void field_show(int field);
void calc_print(int row, int col, const char* text, int colour_class);
// The screen output gate: closed while an extracted report is recalculated.
extern bool g_screen_output;

// The table of the page being edited.
int current_table();

}  // namespace form
