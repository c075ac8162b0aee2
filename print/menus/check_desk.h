// The report check from the print menu: the item "Check the report" runs
// its PAK (which starts the check program on the report), reads the review
// file it wrote and lists the findings; the Complete report runs the same
// check first and asks before it prints a report with errors.
#pragma once
#include <string_view>
#include <vector>

#include "common/review_file.h"

namespace print {

constexpr const char* kCheckTitle = "Check the report";

// The letter of the menu item whose PAK is the check, 0 when the
// installation has none.
char check_item_letter();
// True for the item that prints the whole report ("Complete report...").
bool is_complete_report(char item);

struct CheckResult {
  bool ran = false;  // the check wrote its review file
  std::vector<x1007::review::Finding> findings;
};

// Runs the check item's PAK on the loaded report, with nothing opened on the
// printer, the printer and the job's options left as they were.
CheckResult run_report_check();
// The list of findings: kind, position tag, the page to open in the form
// program, the message; the arrows move through it, Esc returns.
void show_findings(const CheckResult& result);
// The check before the Complete report: true when it may print (no errors,
// or the appraiser answered Y).
bool check_before_printing();

// The rows of the list: what the kind column, the page column and the fix
// line say about a finding.
std::string_view kind_text(x1007::review::Severity s);
std::string page_to_open(std::string_view tag);
std::string how_to_open(std::string_view tag);

}  // namespace print
