// The critical-error screen that answers device errors with retry, fail or quit.
#pragma once

namespace print {

// Installs the screen for the print menus and runs.
void install_critical_error();

}  // namespace print
