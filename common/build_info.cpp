// The build date text shown on the information screens.
#include "common/build_info.h"

namespace x1007 {

const char* compile_version() { return __DATE__; }

}  // namespace x1007
