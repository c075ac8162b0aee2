// What the rules measure in a report: field texts, the comparables' rents
// and adjustments read as the form program reads them, distances and the
// way comments name a comparable.
#pragma once
#include <string>
#include <string_view>

#include "check/rules/rules.h"

namespace check {

std::string_view value_of(int table, int field);
bool is_blank(std::string_view text);
// The field's label without its stars ("*** Monthly Rental ***" is "Monthly Rental").
std::string label_of(int table, int field);
// "Comparable No. 1" for column 2, and so on; empty for another column.
std::string comp_name(int column);

// The rent the comparable's adjustments are measured against: its adjusted
// monthly rent, or its monthly rental while that is empty.
double comp_rent(int column);
// One adjustment line as the grid totals count it: a percent of the rent
// when typed with '%', else the number the text begins with; the zero text
// counts 0.
double adjustment_amount(int grid_field, double rent);
// True when an adjustment or number text is the style's zero text.
bool is_zero_text(int table, int field);
// The net and gross of a comparable's adjustment lines.
struct Adjustments {
  double net = 0, gross = 0;
};
Adjustments comp_adjustments(int column);

// Miles in a proximity text ("1.5 miles NE", "0.3 mi", "1/2 mile", "800 ft",
// "2 km"); false when it holds no distance.
bool read_miles(std::string_view text, double& miles);
// True when a text talks about comparable n ("Comparable No. 2", "comp #2",
// "Comp. 2").
bool names_comparable(std::string_view text, int n);

// Numbers as the messages show them: "31" or "31.3"; "$1,600".
std::string figure(double v);
std::string dollars(double v);

}  // namespace check
