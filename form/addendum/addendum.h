// The addendum beside the report, as the frame and the form editor call on
// it: loading with the report, writing with every save, and the section
// visit from the sections menu or a comment field.
#pragma once

namespace form {

// Empties the line pool and reads the open report's addendum (the DEFAULTS
// template when it has none).
void load_addendum_file();
// Writes it (or deletes it when no section holds text), with a retry prompt
// when the file cannot be written. A line being typed in the addendum
// editor is taken into its section first.
void write_addendum_file();
// The same without any prompt (a hang-up or termination): false when the
// file could not be written.
bool write_addendum_file_once();

// True from the moment a comment field hands its text to its section until
// the field has it back: the edit line then belongs to the addendum, not to
// the field being edited.
bool addendum_visit_active();

// The section visit: from_menu from the sections menu, else from the form
// field bound to the section (Alt-A or the automatic spill), whose text
// stands in the edit line.
void open_section(int section, bool from_menu);

}  // namespace form
