// The launcher's report selector: a full-screen list of the reports in the
// data folder.
#pragma once
#include <string>
#include <vector>

#include "tools/xshell/install.h"

namespace xshell {

struct ReportEntry {
  std::string name;  // "SMITH.RNT"
  long long size = 0;
  long mtime = 0;
  bool conflict = false;  // two host files of this name, differing in case
};

// Reports in the DATPATH folder, sorted by name.
std::vector<ReportEntry> list_reports(const Installation& inst);

// Shows the list and returns the report chosen (an existing one, or a new
// name the user typed, with the report extension added), or "" when the user
// leaves the suite with Esc.
std::string run_selector(const Installation& inst);

}  // namespace xshell
