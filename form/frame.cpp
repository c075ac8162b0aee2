// Start and end of form1007 (filled in by the foundation work).
#include "form/frame.h"

namespace form {

int run(int, char**) { return 0; }

}  // namespace form
