// Photo variables: until photo pages are formatted for print, no page has a
// photo, so &PHOTOk& is "FALSE" and the colour codes are empty.
#include "print/photo_vars.h"

namespace print {

bool photo_variable(std::string_view name, std::string& value) {
  for (int k = 1; k <= 3; ++k) {
    std::string digit(1, char('0' + k));
    if (name == "PHOTO" + digit) {
      value = "FALSE";
      return true;
    }
    if (name == "PHOTOBG" + digit || name == "PHOTOFG" + digit) {
      value.clear();
      return true;
    }
  }
  return false;
}

}  // namespace print
