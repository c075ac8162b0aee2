// Critical-error screen: installed at menu start; the screen itself comes with
// the printer output work.
#include "print/critical.h"

namespace print {

void install_critical_error() {}

}  // namespace print
