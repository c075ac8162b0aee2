// The reports of the report check's tests: a clean, full report, and the
// same report with one fault of each rule, written as the form's position
// tags ("B-1-16") and values.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/e2e_support.h"

namespace e2e {

using TaggedValues = std::vector<std::pair<std::string, std::string>>;

// A filled-in report that passes every rule.
const TaggedValues& clean_report_values();
// Changes to it that give one finding each.
const TaggedValues& faulty_report_changes();
// The clean report with only the estimated market rent left empty (its
// field also carries the rule of a market rent outside the comparables').
const TaggedValues& no_market_rent_changes();

// The bytes of a report file of the values (the changes applied in order),
// its checksum right.
std::string tagged_report(const TaggedValues& values, const TaggedValues& changes = {});

// The launcher settings of an installation whose adjustment limits are the
// shipped ones (gross 25 %, net 15 %, line 10 %).
BlockSettings check_settings();
// The installation's report check: its print item in PAK\ and the program
// in the programs' folder.
void install_check(const Install& inst);

}  // namespace e2e
