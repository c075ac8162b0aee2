// Printer configuration: the reader of "morv.pcd" comes with the printer
// output work; until then no printer is configured and every block matches.
#include "print/config.h"

namespace print {

PrinterConfig g_pcd;

void read_configuration() {}

void loadpt(int) {}

bool config_ok(int) { return true; }

}  // namespace print
