// PAK run: loading is in place; running the commands comes with the PAK run work.
#include "print/pak_run.h"

#include "print/pak.h"

namespace print {

void run_pak(std::string_view pak_path, int mode, bool, int, int) {
  if (mode == 0 || mode == -1) loadpak(pak_path);
}

}  // namespace print
