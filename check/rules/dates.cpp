// The date reader of the report check.
#include "check/rules/dates.h"

#include <string>
#include <vector>

#include "common/text.h"

namespace check {

namespace {

using x1007::is_digit;
using x1007::is_letter;
using x1007::to_lower;

constexpr const char* kMonths[12] = {"jan", "feb", "mar", "apr", "may", "jun",
                                     "jul", "aug", "sep", "oct", "nov", "dec"};

// A word of the text: a run of digits or a run of letters.
struct Word {
  bool number = false;
  std::string text;
};

// Characters other than digits and letters only separate, so "12/31/2025" and "12-31-2025" give
// the same three words. A change from digits to letters also ends a word: "31Dec2025" gives three.
std::vector<Word> words_of(std::string_view s) {
  std::vector<Word> out;
  size_t i = 0;
  while (i < s.size()) {
    char c = s[i];
    if (is_digit(c) || is_letter(c)) {
      bool number = is_digit(c);
      size_t j = i;
      while (j < s.size() && (number ? is_digit(s[j]) : is_letter(s[j]))) ++j;
      out.push_back({number, std::string(s.substr(i, j - i))});
      i = j;
    } else {
      ++i;
    }
  }
  return out;
}

// 1..12 for a month's name or its first three letters and more, else 0.
int month_of_name(const std::string& w) {
  if (w.size() < 3) return 0;
  std::string low;
  for (char c : w) low += to_lower(c);
  static constexpr const char* kFull[12] = {"january",   "february", "march",    "april",
                                            "may",       "june",     "july",     "august",
                                            "september", "october",  "november", "december"};
  for (int m = 0; m < 12; ++m) {
    std::string_view full = kFull[m];
    // The whole word must begin the full name, not just its first three letters: "decem" is
    // December, "decent" is no month.
    if (low.compare(0, 3, kMonths[m]) == 0 && full.substr(0, low.size()) == low) return m + 1;
  }
  // "Sept" is "September" too.
  return low == "sept" ? 9 : 0;
}

// "96" gives 1996 and "25" gives 2025. Lengths other than two and four give 0, which finish
// refuses. The digits must not be empty, or stoi throws.
int year_of(const std::string& digits) {
  int y = std::stoi(digits.substr(0, 4));
  if (digits.size() == 2) return y >= 70 ? 1900 + y : 2000 + y;
  return digits.size() == 4 ? y : 0;
}

bool valid(const Day& d) {
  return d.year >= 1900 && d.year <= 2200 && d.month >= 1 && d.month <= 12 && d.day >= 1 &&
         d.day <= days_in_month(d.year, d.month);
}

// Writes out only on success, so a caller's date is untouched by a failed read. Without a day,
// February 2024 becomes the 29th.
bool finish(Day d, bool have_day, Day& out) {
  if (d.month < 1 || d.month > 12 || d.year == 0) return false;
  if (!have_day) d.day = days_in_month(d.year, d.month);
  if (!valid(d)) return false;
  out = d;
  return true;
}

}  // namespace

int days_in_month(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

bool parse_date(std::string_view text, Day& out) {
  std::vector<Word> w = words_of(text);
  if (w.empty() || w.size() > 3) return false;
  // Four digits at most keeps every later stoi in range and refuses run-together dates such as
  // "12312025".
  for (const Word& x : w)
    if (x.number && x.text.size() > 4) return false;
  auto num = [&](size_t i) { return std::stoi(w[i].text); };
  auto is_year = [&](size_t i) {
    return w[i].number && (w[i].text.size() == 4 || w[i].text.size() == 2);
  };
  Day d;
  if (!w[0].number) {
    // December 31, 2025 / Dec 2025
    d.month = month_of_name(w[0].text);
    if (d.month == 0) return false;
    if (w.size() == 3 && w[1].number && is_year(2) && w[1].text.size() <= 2) {
      d.day = num(1);
      d.year = year_of(w[2].text);
      return finish(d, true, out);
    }
    // Without a day the year needs four digits here: in "Dec 25" the number could be a day or a
    // year, so it is refused.
    if (w.size() == 2 && w[1].number && w[1].text.size() == 4) {
      d.year = year_of(w[1].text);
      return finish(d, false, out);
    }
    return false;
  }
  if (w.size() == 3 && w[0].text.size() <= 2 && !w[1].number && is_year(2)) {
    // 31 Dec 2025
    d.day = num(0);
    d.month = month_of_name(w[1].text);
    d.year = year_of(w[2].text);
    return finish(d, true, out);
  }
  for (const Word& x : w)
    if (!x.number) return false;
  // A first word of four digits can only be a year, so this form is settled before the month-first
  // one below.
  if (w.size() == 3 && w[0].text.size() == 4) {
    // 2025-12-31
    d.year = year_of(w[0].text);
    d.month = num(1);
    d.day = num(2);
    return finish(d, true, out);
  }
  // Month comes first and is never swapped with the day: "31/12/2025" fails in finish because 31
  // is no month.
  if (w.size() == 3 && is_year(2)) {
    // 12/31/2025, 12/31/25
    d.month = num(0);
    d.day = num(1);
    d.year = year_of(w[2].text);
    return finish(d, true, out);
  }
  // Two numbers are month and year, so "12/25" is 31 December 2025, not a day in December.
  if (w.size() == 2 && w[0].text.size() <= 2 && is_year(1)) {
    // 12/2025, 12/25
    d.month = num(0);
    d.year = year_of(w[1].text);
    return finish(d, false, out);
  }
  return false;
}

long day_number(const Day& d) {
  // Days since 1 March of year 0 (proleptic Gregorian).
  int y = d.month <= 2 ? d.year - 1 : d.year;
  // The year is counted from March (0) to February (11), which puts the leap day at its end.
  int m = d.month <= 2 ? d.month + 9 : d.month - 3;
  long era_days = 365L * y + y / 4 - y / 100 + y / 400;
  // (153 * m + 2) / 5 is the number of days before month m: 31 for April (m = 1), 61 for May (m =
  // 2). The integer division is part of the formula.
  return era_days + (153 * m + 2) / 5 + d.day - 1;
}

Day add_months(const Day& d, int months) {
  // Counts months from 0 so that division and remainder carry over years. 31 January 2024 plus 1
  // gives 24289, that is year 2024, month 2, and the day is cut to 29.
  int total = d.year * 12 + (d.month - 1) + months;
  Day r;
  r.year = total / 12;
  r.month = total % 12 + 1;
  int last = days_in_month(r.year, r.month);
  r.day = d.day < last ? d.day : last;
  return r;
}

}  // namespace check
