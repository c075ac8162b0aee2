// The document keys of the editor commands: in this build each does nothing
// visible (the key is taken). The addendum commands live in
// addendum_sections.cpp.
#include "form/editor_commands.h"

namespace form {

void document_transfer_key(int, int) {}
bool document_key_in_field(int) { return true; }

}  // namespace form
