// Page drawing, the page editor and the pieces of the main loop they call:
// the end-of-page prompt and the confirmation dialogues.
#pragma once
#include <string>

#include "common/form_tables.h"

namespace form {

// ---- Page drawing ----

// Clears the screen, draws the frame, binds the page (grid column, start
// field), paints it and runs the page-shown calculations.
void show_page(int page_index);
void paint_page(const x1007::Label* labels, int table_index, const x1007::TextArea* areas,
                int area_count);
// The underscore outline of a text area; continuation rows get '+' (the line
// goes on) or '-' (a new line) left of the area, except on the grid pages.
void outline_area(const x1007::TextArea& area);
// One past the last field the cursor may reach: trailing computed, hidden
// and continuation fields do not count.
int last_visitable_field(int table_index);
bool is_grid_page(int page_index);
// Shows one field of a page again as the page drawing shows it.
void repaint_field(int page_index, int field);

// ---- Page editor ----

// Walks the fields of the shown page; returns the key that left the page,
// -1 for the previous page.
int edit_page(int table_index, const x1007::TextArea* areas, int area_count, bool menu_mode);

// A typed number text made final: the text as the field keeps it after the
// entry ended with key (reformatted only for a valid number ended with Enter,
// Tab or Shift-Tab); valid, when given, receives whether the text counts as
// a number (a zero text does).
std::string finish_number_text(const std::string& typed, const x1007::Field& field, int key,
                               bool* valid = nullptr);
// A right-aligned text made final in the same way.
std::string finish_rtext(const std::string& typed, int width, int key);

// The option keys of a choice field, by its area byte.
const char* choice_keys(int area_byte);

// ---- Main loop pieces ----

int index_screen();
int dispatch_pages(int start_letter, bool extra, bool menu_mode);
// Next field, or -1 to leave the page (the key may be replaced).
int end_of_page(int& key);
int exit_warning();
int exchange_prompt(int key);
int review_screen();
int zap_prompt();

// Saves the addendum file and the report once (no retry).
void save_once();
// The text field being edited keeps its edit line as if Enter had ended the
// editing (a hang-up saves it); nothing when no field is being edited.
void commit_field_in_edit();
// The form code the report carries ("CRS:").
std::string report_form_code();

}  // namespace form
