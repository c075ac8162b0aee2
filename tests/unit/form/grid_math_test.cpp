#include <gtest/gtest.h>

#include "form/calc/grid_math.h"

namespace {

TEST(GridMath, RoundToStep) {
  struct {
    double x, step, want;
  } cases[] = {
      {12.5, 1, 13},    {-12.5, 1, -13},  {12.4, 1, 12},  // halves away from zero
      {1230, 25, 1225}, {1240, 25, 1250}, {3000, 25, 3000},
      {3195, 25, 3200}, {2250, 1, 2250},  {0, 25, 0},
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(form::round_to_step(c.x, c.step), c.want) << c.x << " / " << c.step;
}

TEST(GridMath, PercentEntriesAreShareOfTheRent) {
  form::Adjustment a = form::parse_adjustment("5%", 750);
  EXPECT_TRUE(a.is_percent);
  EXPECT_DOUBLE_EQ(a.amount, 37.5);
  EXPECT_DOUBLE_EQ(a.percent, 5);

  form::Adjustment b = form::parse_adjustment("  -75", 750);
  EXPECT_FALSE(b.is_percent);
  EXPECT_DOUBLE_EQ(b.amount, -75);
  EXPECT_DOUBLE_EQ(b.percent, -10);

  // A '%' after text that is not part of the number does not count.
  EXPECT_FALSE(form::parse_adjustment("50 ft 5%", 750).is_percent);
  // A zero rent gives no percentage and no amount for percent entries.
  EXPECT_DOUBLE_EQ(form::parse_adjustment("40", 0).percent, 0);
  EXPECT_DOUBLE_EQ(form::parse_adjustment("5%", 0).amount, 0);
}

}  // namespace
