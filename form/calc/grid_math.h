// Arithmetic of the market grid adjustments: percent or dollar entries, and
// rounding to the adjustment step.
#pragma once
#include <string_view>
#include "common/numfmt.h"

namespace form {

struct Adjustment {
  double amount = 0;   // dollars
  double percent = 0;  // of the comparable's rent
  bool is_percent = false;
  x1007::NumberFlags flags;  // of the number in the text
};

// An adjustment line's text against the comparable's rent: "5%" is a percent
// of the rent, anything else an amount. Text after the first character
// outside "1234567890+-/Kk.,%" is ignored for the percent test.
Adjustment parse_adjustment(std::string_view text, double rent);

// The multiple of step nearest to x; exact halves round away from zero.
double round_to_step(double x, double step);

}  // namespace form
