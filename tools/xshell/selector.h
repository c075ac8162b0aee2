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
  // Why the programs would refuse the name (a device name, a leading '-', a
  // character that is no letter or digit); empty for a usable name.
  std::string unusable;
};

// Reports in the DATPATH folder, sorted by name; the ones whose name the
// programs refuse are listed too, marked, and are never opened.
std::vector<ReportEntry> list_reports(const Installation& inst);

// Shows the list and returns the report chosen (an existing one, or a new
// name the user typed, with the report extension added), or "" when the user
// leaves the suite with Esc.
std::string run_selector(const Installation& inst);

}  // namespace xshell
