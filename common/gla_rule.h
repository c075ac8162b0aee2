// The Gross Living Area adjustment of a comparable: the square-foot
// difference to the subject times the factor of the grid options, rounded
// to the options' step. One rule for every program that fills a grid.
#pragma once
#include <cmath>

namespace x1007 {

// x rounded to the nearest multiple of step, halves away from zero.
inline double round_to_step(double x, double step) {
  const bool negative = x < 0;
  const double y = std::fabs(x) / step;
  double n = std::floor(y);
  if (y - n >= 0.5) n += 1;
  const double result = n * step;
  return negative ? -result : result;
}

// The adjustment line of a comparable whose GLA is comp_gla; a step of 0
// rounds to whole dollars.
inline double gla_adjustment(double subject_gla, double comp_gla, double factor, double step) {
  return round_to_step((subject_gla - comp_gla) * factor, step == 0 ? 1 : step);
}

}  // namespace x1007
