// Texts that describe this build.
#pragma once

namespace x1007 {

// The compiler's build date ("Dec 22 2026"), the "Compile version" text.
const char* compile_version();

}  // namespace x1007
