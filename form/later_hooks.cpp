// The commands other parts of form1007 fill in: until then each does nothing.
#include "form/later_hooks.h"

namespace form {

void sketch_menu_key() {}
void extract_key(bool) {}
bool column_command_key(int) { return false; }
void clear_comp_column() {}
void column_shortcut(int, int, const x1007::TextArea&) {}
void document_transfer_key(int, int) {}
bool document_key_in_field(int) { return true; }

}  // namespace form
