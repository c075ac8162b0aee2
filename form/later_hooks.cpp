// The commands other parts of form1007 fill in: until then each does nothing.
#include "form/later_hooks.h"

namespace form {

void sketch_menu_key() {}
void addendum_sections_key() {}
void extract_key(bool) {}
bool column_command_key(int) { return false; }
void clear_comp_column() {}
void column_shortcut(int, int, const x1007::TextArea&) {}
void addendum_key_in_field(const char*) {}
bool auto_spill_key(int) { return false; }
int addendum_section_of(const char*) { return -1; }
bool addendum_section_has_text(int) { return false; }

}  // namespace form
