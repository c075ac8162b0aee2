// The editor commands of the addendum and the document keys: in this build
// each does nothing visible (no section, no spill, the key taken).
#include "form/editor_commands.h"

namespace form {

void document_transfer_key(int, int) {}
bool document_key_in_field(int) { return true; }

}  // namespace form
