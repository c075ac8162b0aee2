// Where the loaded report and its companion files are: the report path of a
// name on the command line or in a queue, and the files named after it.
#pragma once
#include <string>
#include <string_view>

namespace print {

// DOS path of the loaded report.
extern std::string g_report_path;
// The report path with the last character of its extension replaced
// ('S' print data file, '!' photo data file, 'A' addendum file).
std::string report_companion_path(char last);

// DOS path of a report named on the command line or in a queue: the defaults
// directory for DEFAULTS, else the data directory, with the report extension.
std::string report_path(std::string_view name);
// True when the path names a queue file (its last character is 'Q').
bool is_queue_path(std::string_view path);

}  // namespace print
