// Photo variables of the second replacement stage: &PHOTOk& writes the photo
// data file of extra photo page k and tells whether it was written,
// &PHOTOBGk& and &PHOTOFGk& are the page's background and foreground codes.
#include "print/pak/photo_vars.h"

#include "print/start/print_data.h"
#include "print/start/report_paths.h"

namespace print {

bool photo_variable(std::string_view name, std::string& value) {
  for (int k = 1; k <= 3; ++k) {
    std::string digit(1, char('0' + k));
    if (name == "PHOTO" + digit) {
      value = photo_variable_value(k, report_companion_path('!'));
      return true;
    }
    if (name == "PHOTOBG" + digit) {
      value = photo_background_code(k);
      return true;
    }
    if (name == "PHOTOFG" + digit) {
      value = photo_foreground_code(k);
      return true;
    }
  }
  return false;
}

}  // namespace print
