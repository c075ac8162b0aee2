// Dates as appraisers type them in the form: "12/31/2025", "12/31/25",
// "12-2025", "2025-12-31", "December 31, 2025", "Dec 2025", "31 Dec 2025".
#pragma once
#include <string_view>

namespace check {

struct Day {
  int year = 0;
  int month = 0;  // 1..12
  int day = 0;    // 1..31; a date typed without its day counts as the month's last
};

// False when the text holds no date this reader is sure of. Two-digit years
// are 19xx from 70 on, else 20xx.
bool parse_date(std::string_view text, Day& out);
// The day count since a fixed origin, for comparing and subtracting dates.
long day_number(const Day& d);
// The date n months later (the day kept, or the month's last when shorter).
Day add_months(const Day& d, int months);
int days_in_month(int year, int month);

}  // namespace check
