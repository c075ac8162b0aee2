// The addendum file beside the report. Placeholders: loading and writing
// keep nothing until the addendum work fills them in.
#include "form/addendum.h"

namespace form {

void load_addendum_file() {}
void write_addendum_file() {}

}  // namespace form
