// THROW-AWAY stand-ins for the report file and the form tables, so that
// form1007 links until the real pieces arrive from main. Delete this file
// then.
#include "common/form_tables.h"
#include "common/report.h"

namespace x1007 {

ReportState g_report;
int open_report(std::string_view, ResumePosition&, bool& resumed) {
  resumed = false;
  return 0;
}
int read_report(std::string_view) { return 0; }
bool save_with_retry(std::string_view, const ResumePosition&, std::string_view) { return true; }

int g_grid_column = 0;
void load_customisation() {}

}  // namespace x1007
