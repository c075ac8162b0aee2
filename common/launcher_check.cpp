// The check at start that the program runs under the launcher, as one of
// this suite's programs.
#include <string>

#include "common/exit.h"
#include "common/launcher.h"
#include "platform/block.h"

namespace x1007 {

void check_launcher(uint8_t program_class) {
  // Without a block (or with one that lacks its signature) nothing else of
  // the launcher settings can be trusted.
  if (!have_block() || block_bytes()[kSignature] != kSignatureValue) {
    // A block file that is there but unusable says what is wrong with it.
    std::string problem = plat::launcher_block_problem();
    fatal_exit(kExitFormat, problem.empty() ? std::string("MUST RUN WITH XSHELL")
                                            : "MUST RUN WITH XSHELL: " + problem);
  }
  if (block_bytes()[kClassByte] != program_class) fatal_exit(kExitFormat, "Improper Logon");
}

}  // namespace x1007
