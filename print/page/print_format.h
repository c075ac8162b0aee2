// Print formats: how a form value becomes the text placed on paper (check
// character, thousands separators, dollar and percent signs, zero and
// print-zero texts, centring and justification), and the comma cleaner of
// joined lines.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace print {

constexpr size_t kFormatBuffer = 103;  // work buffer of one formatted value

// What a format needs to know of the form field that supplies the value.
struct FieldFormat {
  uint8_t kind_byte = 0;  // high nibble: number style
  uint8_t style = 0;      // high nibble: decimals
  int width = 0;          // the field's own width
};

// The print format codes of a placement entry.
namespace pfmt {
constexpr int plain = 0;
constexpr int centred = 10;      // centred in the entry
constexpr int check_mark = 11;   // "X" printed as the check character
constexpr int number = 12;       // a number with thousands separators, right-aligned
constexpr int print_zero = 13;   // the zero text printed as the print-zero text
constexpr int percent = 14;      // '%' after the number
constexpr int dollar = 15;       // '$' before the number
constexpr int left = 16;         // leading blanks dropped
constexpr int right = 17;        // right-aligned
constexpr int area = 18;         // "a" printed as "Area", centred
constexpr int number_left = 19;  // a number with thousands separators, left-aligned
// The page composer's own codes.
constexpr int sign_box_first = 51,
              sign_box_last = 53;  // net adjustment sign boxes, Comparable No. 1..3
constexpr int gross_percent = 59, net_percent = 60;  // "Gross:"/"Net:" percent, when asked for
}  // namespace pfmt

// Codes 10..19 on a value; entry_width is the placement entry's width. An
// empty text stays empty except with code 13. Codes 50..60 are the page
// composer's (they look at other fields or write into the page image).
std::string apply_format(std::string_view text, int code, int entry_width, const FieldFormat& f,
                         char check_char);

// Inserts ',' after every three digits of the integer part of a number text;
// unchanged when it is not a number or the result would not fit entry_width.
std::string insert_thousands(std::string_view text, int entry_width, const FieldFormat& f);

// The zero value and the print-zero value of a field's number style ("0"
// stands for 0 written with the field's decimals).
std::string zero_value(const FieldFormat& f);
std::string print_zero_value(const FieldFormat& f);

// Joined lines: leading and trailing blanks and commas removed; a comma
// followed only by blanks and further commas keeps one comma and the blanks
// after the last one; two commas in a row become one.
std::string comma_clean(std::string_view text);

}  // namespace print
