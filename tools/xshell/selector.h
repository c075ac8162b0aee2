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
  ReportSummary summary;  // what the line shows of the report
};

// Reports in the DATPATH folder, sorted by name.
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
