// Printer output state (the device writer follows with the printer output work).
#include "print/output.h"

#include "print/config.h"
#include "print/state.h"

namespace print {

OutputState g_output;

std::string output_device() {
  if (!g_output.d_device.empty()) return g_output.d_device;
  if (st.printer >= 1 && st.printer <= kPrintersMax) return g_pcd.printers[st.printer].device;
  return {};
}

}  // namespace print
