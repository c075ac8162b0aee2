// Print data file: the writer comes with the print formatting; deleting it
// belongs to the end of every report.
#include "print/print_data.h"

#include "platform/dosfs.h"
#include "print/program.h"

namespace print {

bool write_print_data() { return true; }

void delete_print_data() {
  std::string path = report_companion_path('S');
  if (plat::file_exists(path)) plat::file_delete(path);
}

}  // namespace print
