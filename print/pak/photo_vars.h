// Photo variables of the second replacement stage (&PHOTO1&, &PHOTOBG1&,
// &PHOTOFG1& ...), filled in by the print data formatting.
#pragma once
#include <string>
#include <string_view>

namespace print {

// True when name (without ampersands) is a photo variable; value gets its
// text. Evaluating &PHOTOk& writes that page's photo data file.
bool photo_variable(std::string_view name, std::string& value);

}  // namespace print
