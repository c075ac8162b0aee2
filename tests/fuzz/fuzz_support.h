// What the fuzz targets share: a folder of the run's own as drive C:, and
// the way a target ends its input when the key stack runs dry.
#pragma once
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "common/launcher.h"
#include "platform/dosfs.h"

namespace fuzz {

// The host folder mapped as drive C:, made on the first call.
inline const std::string& drive_c() {
  static const std::string dir = [] {
    char dir_template[] = "/tmp/x1007-fuzz-XXXXXX";
    const char* made = ::mkdtemp(dir_template);
    if (made == nullptr) std::abort();
    plat::drives_init((std::string("C=") + made).c_str(), made);
    return std::string(made);
  }();
  return dir;
}

// The document libraries go to drive C: as well.
inline void documents_on_drive_c() {
  x1007::set_setting_byte(x1007::setting::DOCPATH, 'C');
  x1007::set_setting_byte(x1007::setting::DOCPATH + 1, ':');
}

// When the stack runs dry the key reader serves the print-screen request
// first; this handler unwinds back to the target, so no input ever reaches
// the keyboard.
struct KeysRanOut {};
inline void keys_ran_out() { throw KeysRanOut{}; }

}  // namespace fuzz
