// Start and exit of k1007 (filled in by the print program work).
#include "print/program.h"

namespace print {

int run(int, char**) { return 0; }

}  // namespace print
