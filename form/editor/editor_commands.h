// The editor's command keys whose work is done by other parts of form1007
// (the sketch menu, the addendum sections, extraction, the grid options, the
// calculator, the document keys, the comparable column commands). Each is one
// function, called from the one place that offers the key and defined by the
// part that does the work.
#pragma once
#include "common/form_tables.h"

namespace form {

// Index screen.
void sketch_menu_key();        // Alt-D
void addendum_sections_key();  // Alt-A

// Page editor.
void extract_key(bool grid_page);  // Alt-X: a comparable (grid) or a section
void grid_options_key();           // Alt-O
// Alt-=: the calculator over the field; true with a result text in out.
bool calculator_key(int table_index, int field, char* out, int cap);
// Alt-1..Alt-6, Ctrl-F1..Ctrl-F6 on the grid pages: true when the command
// succeeded (Ctrl-F keys then leave a page letter on the key stack).
bool column_command_key(int key);
// Alt-Z on a grid page: empties the comparable column of the page.
void clear_comp_column();
// After a grid field is left with Enter, Down, F9 or Ctrl-X, before the
// field-exit hooks run.
void column_shortcut(int table_index, int field, const x1007::TextArea& area);
// F6 after the line editor handed back a document request.
void document_transfer_key(int table_index, int field);

// Line editor, form fields.
// Alt-A in a form field bound to an addendum section.
void addendum_key_in_field(const char* field_id);
// A printable key typed into a full field: true when the text spilled into
// the field's addendum section.
bool auto_spill_key(int ch);

// The addendum section whose identifier is the position tag ("E-1-1"), -1
// when the field is bound to none; and whether that section holds text.
int addendum_section_of(const char* position_tag);
bool addendum_section_has_text(int section);

}  // namespace form
