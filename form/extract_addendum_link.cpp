// The addendum side of extracting a section. Placeholder: no addendum
// section is taken along until the addendum part fills this in.
#include "form/extract_addendum_link.h"

namespace form {

void extract_addendum_link(const char*, AddendumLink&) {}

}  // namespace form
