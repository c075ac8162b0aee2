// The check every report name passes before it reaches a file name or a
// command line: up to 8 letters, digits, '_' or '-', then nothing or '.' and
// the report extension in any case. The print program also takes queue file
// names (up to 8 such characters, '.', up to 3 more, the last one 'Q').
#pragma once
#include <string>
#include <string_view>

namespace x1007 {

// Empty when the name is acceptable, else the message to show.
std::string check_report_name(std::string_view name, std::string_view rptext);
// The rule in a few words ("1 to 8 letters, ... with or without .RNT"), for
// screens that show the refused name elsewhere.
std::string report_name_rule(std::string_view rptext);
std::string check_queue_name(std::string_view name);
// Why a name of the right form is still no name ("NUL is a device name", a
// leading '-'), or empty.
std::string refused_name_reason(std::string_view name);
// Empty when RPTEXT is usable: three characters, the last not one of the
// letters derived files put there (K, A, D, $, S, P, !), in either case.
std::string check_rptext(std::string_view rptext);

}  // namespace x1007
