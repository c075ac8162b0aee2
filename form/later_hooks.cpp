// The commands other parts of form1007 fill in: until then each does nothing.
#include "form/later_hooks.h"

namespace form {

void addendum_sections_key() {}
void addendum_key_in_field(const char*) {}
bool auto_spill_key(int) { return false; }
int addendum_section_of(const char*) { return -1; }
bool addendum_section_has_text(int) { return false; }

}  // namespace form
