// The launcher's report selector: a full-screen list of the reports in the
// data folder.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "tools/xshell/install.h"
#include "tools/xshell/report_summary.h"

namespace xshell {

struct ReportEntry {
  std::string name;  // "SMITH.RNT"
  long long size = 0;
  long mtime = 0;
  bool conflict = false;  // two host files of this name, differing in case
  // Why the programs would refuse the name (a device name, a leading '-', a
  // character that is no letter or digit); empty for a usable name.
  std::string unusable;
  ReportSummary summary;  // what the line shows of the report (not read for an unusable name)
};

// Reports in the DATPATH folder, sorted by name; the ones whose name the
// programs refuse are listed too, marked, and are never opened.
std::vector<ReportEntry> list_reports(const Installation& inst);

// The entries shown: those whose name, address, borrower or file number
// holds the filter (any case), sorted by name, or by date (the newest first).
std::vector<int> shown_reports(const std::vector<ReportEntry>& reports, std::string_view filter,
                               bool by_date);

// Shows the list and returns the report chosen (an existing one, or a new
// name the user typed, with the report extension added), or "" when the user
// leaves the suite with Esc.
std::string run_selector(const Installation& inst);

}  // namespace xshell
