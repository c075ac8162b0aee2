// The comparables database run as a child process from the grid pages, and
// the report read back when it returns.
#include <string>

#include "common/exit.h"
#include "common/keyboard.h"
#include "common/report.h"
#include "common/screen.h"
#include "common/text.h"
#include "form/editor/frame.h"
#include "form/editor/state.h"
#include "platform/dosfs.h"
#include "platform/process.h"

namespace form {

void run_comps_database(bool export_mode) {
  std::string tail = g_ed.report_name;
  if (export_mode) tail += " -A";
  plat::run_program("cmpdb.exe", tail);
  // The database may have asked for another disk: the report must be back
  // before it can be read again.
  while (!plat::file_exists(g_ed.report_path)) {
    x1007::put_centered(12, "Please Re-Insert Data Disk and", x1007::cls::message);
    x1007::put_centered(13, "Strike a Key When Ready...", x1007::cls::message);
    x1007::read_key();
  }
  if (x1007::read_report(g_ed.report_path) != x1007::ReadResult::whole)
    x1007::fatal_exit(x1007::kExitReload,
                      x1007::format("Unable to reload report file:  %s", g_ed.report_path.c_str()));
}

}  // namespace form
