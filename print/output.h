// Printer output: opening the device, writing, the stop test. Filled in by the
// printer output work; the device named by the last D command lives here.
#pragma once
#include <string>

namespace print {

struct OutputState {
  std::string d_device;  // device of the last D command, empty when none
};
extern OutputState g_output;

// The device &OUTDEV& names: the last D command's, else the current printer's.
std::string output_device();

}  // namespace print
