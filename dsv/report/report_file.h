// The report the data service works on: found as form1007 finds it,
// claimed for as long as the program runs (a form1007 that still has it
// open keeps it: nothing is written then), read, and written whole through
// the safe writer with the page the appraiser left kept in its header.
#pragma once
#include <string>

#include "common/report.h"

namespace dsv {

struct ReportFile {
  std::string name;  // SMITH.RNT
  std::string path;  // C:\DATA\SMITH.RNT
  bool claimed = false;
  bool loaded = false;
  x1007::ResumePosition resume;
  std::string problem;  // why it cannot be written (or read)
};

// Checks the name, claims and reads the report. problem tells what stands
// in the way: a bad name, the report in use, missing or unreadable.
ReportFile open_report_file(const std::string& name);
// Writes the values in memory; false with problem set. Nothing is written
// without the claim.
bool save_report_file(ReportFile& report);

}  // namespace dsv
