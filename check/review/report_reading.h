// Reading what the check looks at: the report file into the form's value
// buffers, its addendum file and the report's date.
#pragma once
#include <string>
#include <string_view>

#include "check/rules/rules.h"

namespace check {

// The DOS path of the report an argument names: a path as given; a bare
// name ("SMITH", "SMITH.RNT") in the report folder of the launcher settings
// (DATPATH, DEFPATH for DEFAULTS), with the report extension added when it
// has none. Empty when a bare name is no report name (why says so).
std::string report_path_of(std::string_view argument, std::string& why);
// The addendum beside a report: the report's extension with its last
// character replaced by 'A'.
std::string addendum_path_of(std::string_view report_path);

// Reads the report; false with why when it cannot be read whole.
bool load_report(std::string_view report_path, std::string& why);
// The facts of the loaded report: its addendum and its date.
ReportFacts report_facts(std::string_view report_path);
// The addendum's facts from the bytes of its file.
void take_addendum(std::string_view bytes, ReportFacts& facts);

}  // namespace check
