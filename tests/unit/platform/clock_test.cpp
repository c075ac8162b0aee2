/*
 * Steers plat::today through the X1007_TODAY environment variable, which both tests unset again at
 * the end so the setting does not leak into later tests.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/clock.h"

TEST(Clock, FixedDateFromEnvironment) {
  ::setenv("X1007_TODAY", "2026-03-07", 1);
  plat::Date d = plat::today();
  EXPECT_EQ(d.year, 2026);
  EXPECT_EQ(d.month, 3);
  EXPECT_EQ(d.day, 7);
  ::unsetenv("X1007_TODAY");
}

TEST(Clock, MalformedDateFallsBackToHostDate) {
  ::setenv("X1007_TODAY", "2026-13-40", 1);
  plat::Date d = plat::today();
  EXPECT_GE(d.year, 2000);
  EXPECT_GE(d.month, 1);
  ::unsetenv("X1007_TODAY");
}
