// Reading rents, adjustments, distances and comments out of a report.
#include "check/rules/measures.h"

#include <cmath>
#include <cstdlib>

#include "common/comp_columns.h"
#include "common/form_tables.h"
#include "common/numfmt.h"
#include "common/text.h"

namespace check {

namespace {

using namespace x1007;

double number_value(int table, int field) {
  std::string_view v = value_of(table, field);
  return parse_number(v, field_width(table, field)).value;
}

std::string lower(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) out += to_lower(c);
  return out;
}

}  // namespace

std::string_view value_of(int table, int field) {
  // A string_view must not be made from a null pointer; a field without text reads as empty
  // instead.
  const char* t = field_text(table, field);
  return t != nullptr ? std::string_view(t) : std::string_view();
}

bool is_blank(std::string_view text) { return trim(text).empty(); }

std::string label_of(int table, int field) {
  // Stars go first, at both ends, because a colon may stand inside them: "*** Rent: ***" becomes
  // "Rent".
  std::string_view l = trim(field_def(table, field).label);
  while (!l.empty() && l.front() == '*') l = trim(l.substr(1));
  while (!l.empty() && l.back() == '*') l = trim(l.substr(0, l.size() - 1));
  while (!l.empty() && l.back() == ':') l = l.substr(0, l.size() - 1);
  return std::string(l);
}

std::string comp_name(int column) {
  // finding_at relies on the empty name to tell that a place belongs to no comparable.
  if (column < kFirstComp || column > kLastComp) return {};
  return "Comparable No. " + std::to_string(column - kFirstComp + 1);
}

double comp_rent(int column) {
  const CompColumn& c = comp_column(column);
  double adjusted = number_value(kRentScreen, c.rent_monthly + 2);
  return adjusted != 0 ? adjusted : number_value(kRentScreen, c.rent_monthly);
}

bool is_zero_text(int table, int field) {
  std::string_view v = value_of(table, field);
  // Blank is ruled out first, so an empty field is not taken for a typed zero.
  if (is_blank(v)) return false;
  NumberFlags flags;
  return accept_zero_text(v, field_def(table, field).kind_byte, flags) == 0;
}

double adjustment_amount(int grid_field, double rent) {
  std::string_view v = value_of(kGridScreen, grid_field);
  if (is_blank(v) || is_zero_text(kGridScreen, grid_field)) return 0;
  // The percent test looks at the text up to its first character that is
  // no part of a number.
  std::string_view head = trim(v);
  // In "5% superior" the test sees "5%"; in "10 (5%)" it sees only "10", so the later percent sign
  // does not count. With no such character end is npos and the whole text is looked at.
  size_t end = head.find_first_not_of("1234567890+-/Kk.,%");
  bool percent = head.substr(0, end).find('%') != std::string_view::npos;
  double value = parse_number(v, field_width(kGridScreen, grid_field)).value;
  // "5%" at a rent of 1200 is 60.
  return percent ? value / 100.0 * rent : value;
}

Adjustments comp_adjustments(int column) {
  Adjustments a;
  const double rent = comp_rent(column);
  const CompColumn& c = comp_column(column);
  for (int f = c.grid_first; f <= c.grid_last; ++f) {
    if (field_kind(kGridScreen, f) != kind::adjust) continue;
    double amount = adjustment_amount(f, rent);
    // Lines of +100 and -60 give a net of 40 but a gross of 160: opposite signs cancel in the net
    // only.
    a.net += amount;
    a.gross += std::fabs(amount);
  }
  return a;
}

bool read_miles(std::string_view text, double& miles) {
  std::string s = lower(trim(text));
  // Starts at the first digit or point, so words before the number do no harm: "about 2 miles" is
  // 2.
  size_t i = s.find_first_of("0123456789.");
  if (i == std::string::npos) return false;
  char* end = nullptr;
  double v = std::strtod(s.c_str() + i, &end);
  if (end == s.c_str() + i) return false;
  size_t at = size_t(end - s.c_str());
  if (at < s.size() && s[at] == '/') {
    // "1/2 mile"
    char* end2 = nullptr;
    double d = std::strtod(s.c_str() + at + 1, &end2);
    // Refuses a slash with no number after it, and a zero below it, before the division.
    if (end2 == s.c_str() + at + 1 || d == 0) return false;
    v /= d;
    at = size_t(end2 - s.c_str());
  }
  std::string_view unit = skip_white(std::string_view(s).substr(at));
  auto unit_is = [&](std::string_view u) { return unit.substr(0, u.size()) == u; };
  // Units are matched by their beginning, so "blocks" and "ft." count too: 800 ft is about 0.15
  // miles, 3 blocks are 0.3. No unit means miles, and so does a compass direction of up to three
  // letters ("1.5 NE"). Another word makes the text no distance.
  if (unit_is("ft") || unit_is("feet") || unit_is("foot")) v /= 5280.0;
  else if (unit_is("km")) v *= 0.621371;
  else if (unit_is("block") || unit_is("blk")) v /= 10.0;
  else if (!unit.empty() && !unit_is("mi") && is_letter(unit[0]) &&
           !(unit.size() <= 3 && unit.find_first_not_of("nsew") == std::string_view::npos))
    return false;
  miles = v;
  return true;
}

bool names_comparable(std::string_view text, int n) {
  std::string s = lower(text);
  // Tries each "comp" in turn, so a mention of another comparable does not end the search.
  for (size_t at = s.find("comp"); at != std::string::npos; at = s.find("comp", at + 1)) {
    size_t i = at + 4;
    while (i < s.size() && is_letter(s[i])) ++i;  // "comparable", "comps"
    for (;;) {
      while (i < s.size() && (s[i] == ' ' || s[i] == '.' || s[i] == '#')) ++i;
      // "no" counts only as a word of its own, not as the start of "north". The loop then goes
      // round again for the point and blanks after it.
      if (s.compare(i, 2, "no") == 0 && (i + 2 >= s.size() || !is_letter(s[i + 2]))) {
        i += 2;
        continue;
      }
      break;
    }
    // The digit must stand alone: "comp 12" is no mention of comparable 1. n must be a single
    // digit.
    if (i < s.size() && s[i] == char('0' + n) && (i + 1 >= s.size() || !is_digit(s[i + 1])))
      return true;
  }
  return false;
}

std::string figure(double v) {
  // Rounds before choosing the format, so 30.96 shows as "31" and not "31.0".
  double r = std::round(v * 10) / 10;
  if (r == std::floor(r)) return format("%.0f", r);
  return format("%.1f", r);
}

std::string dollars(double v) {
  long whole = std::lround(std::fabs(v));
  std::string digits = std::to_string(whole);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes where a multiple of three digits is left: in 1600 that is before the 6, giving
    // "1,600".
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return std::string(v < 0 ? "-$" : "$") + out;
}

}  // namespace check
