// Fuzz target: checking a state line and restoring the print state from it,
// then building it again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "print/start/state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string line(reinterpret_cast<const char*>(data), size);
  (void)print::check_stateline(line);
  print::PrintState s;
  if (print::restore_stateline(s, line).empty()) {
    std::string again;
    s.menu = (size & 1) ? print::kMainMenu : print::kSinglePageMenu;
    (void)print::make_stateline(s, 'J', again);
  }
  return 0;
}
