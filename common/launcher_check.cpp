// The check at start that the program runs under the launcher, as one of
// this suite's programs.
#include "common/exit.h"
#include "common/launcher.h"

namespace x1007 {

void check_launcher(uint8_t program_class) {
  // Without a block (or with one that lacks its signature) nothing else of
  // the launcher settings can be trusted.
  if (!have_block() || block_bytes()[kSignature] != kSignatureValue)
    fatal_exit(kExitFormat, "MUST RUN WITH XSHELL");
  if (block_bytes()[kClassByte] != program_class) fatal_exit(kExitFormat, "Improper Logon");
}

}  // namespace x1007
