// The rules of the report check: one table, each rule an identifier, a
// severity, the field it points at, a message in the appraiser's words and
// the small function that tests it. The values come from the form's value
// buffers (common/form_tables) as the report file filled them.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "check/rules/dates.h"
#include "check/rules/thresholds.h"
#include "common/review_file.h"

namespace check {

using x1007::review::Finding;
using x1007::review::Severity;

// What the rules see besides the field values.
struct ReportFacts {
  bool addendum_empty = true;  // no section of the addendum holds text (or there is none)
  std::string addendum_text;   // every line of the addendum, one line each
  bool have_date = false;      // the report's date: the AS OF date, else today
  Day date;
};

struct Context {
  const Thresholds& limits;
  const ReportFacts& facts;
};

// Where a rule is tested.
enum class Scope {
  field,        // one field of the report
  comparable,   // a row of each comparable column (field = the row)
  comp_totals,  // a totals field of each comparable (field = offset from its totals)
  adjustments,  // every adjustment line of each comparable
  numbers,      // every number field of the report
};

// One place a rule looks at: a field of a data table, and the comparable
// column (2..4) it belongs to, 0 for none.
struct Place {
  int table = 0;
  int field = 0;
  int column = 0;
};

// What a test hands the message: "{text}", "{figure}" and "{limit}" in it
// become these; "{comp}" is the comparable ("Comparable No. 1"), "{line}"
// the field's label ("Location/View").
struct Detail {
  std::string text, figure, limit;
};

// True when the rule finds a fault at the place.
using Test = bool (*)(const Context& c, const Place& p, Detail& d);

struct Rule {
  const char* id;
  Severity severity;
  Scope scope;
  int table;  // the data table of field (for every scope but numbers)
  int field;
  const char* message;
  Test test;
};

extern const Rule* const kRules;  // the table, kRuleCount rows
extern const int kRuleCount;

// The places a rule is tested at, in order.
std::vector<Place> places_of(const Rule& r);
// The finding of a rule at a place (the message filled in).
Finding finding_at(const Rule& r, const Place& p, const Detail& d);
// The position tag of a place, as the form program shows it ("B-2-19").
std::string position_tag(const Place& p);
// Every finding of the loaded report, in the order of the form's pages and
// fields (the rules' order within a field).
std::vector<Finding> check_report(const Context& c);

}  // namespace check
