// The addendum file beside the report (filled in by the addendum work; until
// then loading and writing keep nothing).
#pragma once

namespace form {

void load_addendum_file();
void write_addendum_file();

}  // namespace form
