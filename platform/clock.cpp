// Today's date for the date insertion and the custom PAK title.
#include "platform/clock.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace plat {

// Yields the date in X1007_TODAY when that text parses completely and its parts are in range,
// otherwise the local date of the host clock.
static bool parse_iso_date(const char* text, Date& out) {
  int y = 0, m = 0, d = 0;
  char tail = 0;
  // The %c catches trailing text: 2024-05-06 converts three items, 2024-05-06x four and is
  // refused.
  if (std::sscanf(text, "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3) return false;
  if (y < 1900 || y > 9999 || m < 1 || m > 12 || d < 1 || d > 31) return false;
  out = Date{y, m, d};
  return true;
}

Date today() {
  Date date;
  const char* fixed = std::getenv("X1007_TODAY");
  if (fixed && *fixed && parse_iso_date(fixed, date)) return date;
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace plat
