// The review file of a report ("SMITH.$R$" beside "SMITH.RNT"): what the
// report check found, one finding a line, written by check1007 and read back
// by the print program's list of findings.
//
// A line is the severity ("error" or "warning"), the field's position tag
// ("B-2-19": page letter, screen, field, as the form program shows it), the
// rule's identifier and the message, separated by blanks; the first three
// never hold a blank, so the message is the rest of the line.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace x1007::review {

enum class Severity { error, warning };

struct Finding {
  Severity severity = Severity::error;
  std::string tag;      // "B-2-19"
  std::string rule;     // "adjust-word"
  std::string message;  // in the appraiser's words
};

// The review file of a report path: cut at the first '.' of the file name,
// then ".$R$".
std::string review_path(std::string_view report_path);

std::string_view severity_name(Severity s);
// One line, without its line end.
std::string format_line(const Finding& f);
// False for a line that is no finding (blank, or of another shape).
bool parse_line(std::string_view line, Finding& out);
// Every finding of a review file's text; lines of another shape are skipped.
std::vector<Finding> parse_text(std::string_view text);
int error_count(const std::vector<Finding>& findings);

// The page letter and screen (from 1) of a position tag; false when the tag
// is not of the form "L-S-F".
bool tag_page(std::string_view tag, char& letter, int& screen);

}  // namespace x1007::review
