// Adjustment entries and rounding of the market grid.
#include "form/calc/grid_math.h"

#include <cmath>
#include <string>

#include "common/gla_rule.h"
#include "common/numfmt.h"
#include "common/text.h"

namespace form {

Adjustment parse_adjustment(std::string_view text, double rent) {
  Adjustment a;
  const x1007::Number read = x1007::parse_number(text, static_cast<int>(text.size()));
  const double value = read.value;
  a.flags = read.flags;
  std::string_view copy = x1007::skip_white(text);
  static constexpr std::string_view kKept = "1234567890+-/Kk.,%";
  size_t cut = 0;
  while (cut < copy.size() && kKept.find(copy[cut]) != std::string_view::npos) ++cut;
  // The '%' must come before the first character outside kKept: "5%" counts as a percent, but in
  // "5 %" the blank ends the search and the entry is an amount.
  if (copy.substr(0, cut).find('%') != std::string_view::npos) {
    a.is_percent = true;
    a.percent = value;
    a.amount = value / 100 * rent;
  } else {
    a.amount = value;
    // Both forms fill both fields: with a rent of 800, "5%" and "40" each give amount 40 and
    // percent 5.
    a.percent = rent != 0 ? value / rent * 100 : 0;
  }
  return a;
}

double round_to_step(double x, double step) { return x1007::round_to_step(x, step); }

}  // namespace form
