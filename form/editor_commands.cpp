// The editor commands of the addendum and the document keys: in this build
// each does nothing visible (no section, no spill, the key taken).
#include "form/editor_commands.h"

namespace form {

void addendum_sections_key() {}
void document_transfer_key(int, int) {}
bool document_key_in_field(int) { return true; }
void addendum_key_in_field(const char*) {}
bool auto_spill_key(int) { return false; }
int addendum_section_of(const char*) { return -1; }
bool addendum_section_has_text(int) { return false; }

}  // namespace form
