// Today's date: X1007_TODAY (YYYY-MM-DD) when set, else the host's local date.
#pragma once

namespace plat {

struct Date {
  int year = 0;   // e.g. 2026
  int month = 0;  // 1..12
  int day = 0;    // 1..31
};

Date today();

}  // namespace plat
