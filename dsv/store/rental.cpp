// Rental values: column names, the address key, amounts and dates.
#include "dsv/store/rental.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/text.h"

namespace dsv {

// Ignores case and returns the index into kColumns, or -1 for an unknown name. That -1 must be
// checked before it is used as an index.
int column_of_name(std::string_view name) {
  for (int c = 0; c < kColCount; ++c)
    if (x1007::equals_nocase(kColumns[c].name, name)) return c;
  return -1;
}

namespace {

struct Short {
  const char* word;
  const char* short_form;
};
// clang-format off
constexpr Short kShortWords[] = {
    {"STREET", "ST"},   {"AVENUE", "AVE"},  {"AV", "AVE"},       {"ROAD", "RD"},
    {"DRIVE", "DR"},    {"LANE", "LN"},     {"COURT", "CT"},     {"PLACE", "PL"},
    {"BOULEVARD", "BLVD"}, {"CIRCLE", "CIR"}, {"TERRACE", "TER"}, {"PARKWAY", "PKWY"},
    {"HIGHWAY", "HWY"}, {"NORTH", "N"},     {"SOUTH", "S"},      {"EAST", "E"},
    {"WEST", "W"},      {"APARTMENT", "APT"}, {"UNIT", "APT"},    {"SUITE", "STE"},
};
// clang-format on

}  // namespace

// Brings different spellings of an address to one form: "12 North Main Street, Unit 4" becomes "12
// N MAIN ST APT 4". A change to these rules or to kShortWords yields keys that no longer equal
// those already stored.
std::string address_key(std::string_view address) {
  std::string key, word;
  auto flush = [&] {
    if (word.empty()) return;
    // The search does not stop at a match, so no short form may itself be a long word further down
    // the table.
    for (const Short& s : kShortWords)
      if (word == s.word) word = s.short_form;
    if (!key.empty()) key += ' ';
    key += word;
    word.clear();
  };
  for (char ch : address) {
    // Bytes from 0x80 up count as part of a word, so an accented letter does not split a name.
    if (x1007::is_digit(ch) || x1007::is_letter(ch) || static_cast<unsigned char>(ch) >= 0x80)
      word += x1007::to_upper(ch);
    else if (ch != '\'') flush();  // "O'Neil" stays one word
  }
  // The last word has no separator after it to trigger the flush.
  flush();
  return key;
}

// Accepts "$1,250.00" as 1250 and negative values such as longitudes. On false, out may already
// hold a partial number: "5-3" stores 5 before it is refused.
bool parse_amount(std::string_view text, double& out) {
  char digits[32];
  size_t n = 0;
  text = x1007::trim(text);
  if (!text.empty() && text[0] == '$') text.remove_prefix(1);
  for (char ch : text) {
    if (ch == ',') continue;
    // Keeps the text within the buffer; commas do not count towards the 30 characters.
    if (n == 30) return false;
    digits[n++] = ch;
  }
  if (n == 0) return false;
  // from_chars alone would also take "inf", "nan" and exponents such as 1e5.
  for (size_t i = 0; i < n; ++i)
    if (!((digits[i] >= '0' && digits[i] <= '9') || digits[i] == '.' || digits[i] == '-'))
      return false;
  const char* last = digits + n;
  auto r = std::from_chars(digits, last, out);
  return r.ec == std::errc() && r.ptr == last && std::isfinite(out);
}

std::string plain_number(double value) {
  char buf[64];
  // Every imported number passes here (twice): to_chars, not printf.
  if (value == std::floor(value) && std::fabs(value) < 1e15) {
    // The bound of 1e15 ensures that the value fits a long long.
    auto end = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(value)).ptr;
    return std::string(buf, end);
  }
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 6);
  std::string s = r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("0");
  while (!s.empty() && s.back() == '0') s.pop_back();
  // The zeros are stripped only as far as the point: 0.5 goes from "0.500000" to "0.5", and
  // 0.0000001 from "0.000000" through "0." to "0".
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

namespace {

// Empty text is refused, so a missing part as in "3//2024" is no date.
bool all_digits(std::string_view s) {
  if (s.empty()) return false;
  for (char ch : s)
    if (ch < '0' || ch > '9') return false;
  return true;
}

// month must be 1 to 12, as it indexes the table. 2000 is a leap year, 1900 is not.
int days_in_month(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

std::string make_date(int y, int m, int d) {
  // The month is tested before days_in_month uses it. An impossible date such as February 30 gives
  // an empty string.
  if (y < 1800 || y > 2200 || m < 1 || m > 12 || d < 1 || d > days_in_month(y, m)) return {};
  // YYYY-MM-DD, written out by hand: every imported lease passes here.
  char buf[10] = {char('0' + y / 1000),
                  char('0' + y / 100 % 10),
                  char('0' + y / 10 % 10),
                  char('0' + y % 10),
                  '-',
                  char('0' + m / 10),
                  char('0' + m % 10),
                  '-',
                  char('0' + d / 10),
                  char('0' + d % 10)};
  return std::string(buf, sizeof buf);
}

}  // namespace

std::string iso_date(std::string_view text) {
  text = x1007::trim(text);
  if (text.size() >= 10 && text[4] == '-' && text[7] == '-') {
    std::string_view y = text.substr(0, 4), m = text.substr(5, 2), d = text.substr(8, 2);
    if (!all_digits(y) || !all_digits(m) || !all_digits(d)) return {};
    // A time may follow the day after a T or a blank and is dropped; "2024-03-015" is refused.
    if (text.size() > 10 && text[10] != 'T' && text[10] != ' ') return {};
    return make_date(std::atoi(std::string(y).c_str()), std::atoi(std::string(m).c_str()),
                     std::atoi(std::string(d).c_str()));
  }
  // M/D/YYYY or M/D/YY
  size_t a = text.find('/');
  // A missing first slash carries over into b, so one test covers both.
  size_t b = a == std::string_view::npos ? a : text.find('/', a + 1);
  if (b == std::string_view::npos) return {};
  std::string_view m = text.substr(0, a), d = text.substr(a + 1, b - a - 1), y = text.substr(b + 1);
  if (!all_digits(m) || !all_digits(d) || !all_digits(y) || m.size() > 2 || d.size() > 2) return {};
  int year = std::atoi(std::string(y).c_str());
  // Two-digit years from 70 belong to the 1900s: 69 is 2069, 70 is 1970.
  if (y.size() == 2) year += year < 70 ? 2000 : 1900;
  else if (y.size() != 4) return {};
  return make_date(year, std::atoi(std::string(m).c_str()), std::atoi(std::string(d).c_str()));
}

// Expects a date as iso_date returns it; months may be negative.
std::string add_months(std::string_view iso, int months) {
  if (iso.size() != 10) return {};
  int y = std::atoi(std::string(iso.substr(0, 4)).c_str());
  int m = std::atoi(std::string(iso.substr(5, 2)).c_str());
  int d = std::atoi(std::string(iso.substr(8, 2)).c_str());
  // Months are counted from year 0, so a step across a year needs no special case: 2024-01-15 less
  // one month is 24287, which is 2023 and remainder 11, December.
  int total = y * 12 + (m - 1) + months;
  y = total / 12;
  m = total % 12 + 1;
  // The day is held to the month's end: 2024-01-31 plus one month is 2024-02-29.
  if (d > days_in_month(y, m)) d = days_in_month(y, m);
  return make_date(y, m, d);
}

std::string report_date(std::string_view iso) {
  // Text of another length, such as an empty date, is returned unchanged.
  if (iso.size() != 10) return std::string(iso);
  return std::string(iso.substr(5, 2)) + "/" + std::string(iso.substr(8, 2)) + "/" +
         std::string(iso.substr(0, 4));
}

}  // namespace dsv
