// The commands other parts of form1007 fill in: until then each does nothing.
#include "form/later_hooks.h"

namespace form {

void document_transfer_key(int, int) {}
bool document_key_in_field(int) { return true; }

}  // namespace form
