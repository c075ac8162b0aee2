// Print formats 10..19, the thousands separators and the comma cleaner.
#include "print/page/print_format.h"

#include "common/launcher.h"
#include "common/numfmt.h"
#include "common/text.h"

namespace print {

namespace {

// Bits 4 and 5 of the kind byte, so 0..3; it picks one of four setting texts that lie 16 apart.
int style_k(const FieldFormat& f) { return (f.kind_byte >> 4) & 3; }
// The high four bits of the style byte, 0..15.
int decimals(const FieldFormat& f) { return f.style >> 4; }

std::string cut(std::string s) {
  if (s.size() > kFormatBuffer - 1) s.resize(kFormatBuffer - 1);
  return s;
}

// Pads only: text already as wide as the entry, or a width of 0 or less, keeps its full length.
std::string right_justify(std::string_view s, int width) {
  std::string t(s);
  if (width > 0 && static_cast<int>(t.size()) < width)
    t.insert(0, static_cast<size_t>(width) - t.size(), ' ');
  return cut(t);
}

// An odd blank goes to the right: four characters in a width of 9 leave 5 blanks, 2 before and 3
// after. Text that fills or exceeds the width comes back trimmed but not shortened to it.
std::string centre(std::string_view s, int width) {
  std::string t(x1007::trim(s));
  int room = width - static_cast<int>(t.size());
  if (room <= 0) return cut(t);
  int left = room / 2;
  return cut(std::string(static_cast<size_t>(left), ' ') + t +
             std::string(static_cast<size_t>(room - left), ' '));
}

// "0" stands for the number 0 with the field's decimals.
std::string value_of_zero_text(const std::string& z, const FieldFormat& f) {
  // With 2 decimals "0" becomes "0.00"; a decimals value above 8 is taken as none. Other texts
  // pass unchanged.
  if (z == "0") return x1007::format("%.*f", decimals(f) > 8 ? 0 : decimals(f), 0.0);
  return z;
}

bool valid_number(std::string_view text) {
  return x1007::parse_number(text, static_cast<int>(text.size())).flags.valid;
}

// Takes the place of a blank where it can, so that the text keeps its length: the blank after the
// last digit first, then a leading one. Only without either does the text grow by one character.
// Text that is not a number is returned as it is.
std::string percent(std::string_view text) {
  std::string t(text);
  if (!valid_number(t)) return t;
  size_t last = t.find_last_of("0123456789");
  if (last == std::string::npos) return t;
  if (last + 1 < t.size() && t[last + 1] == ' ') {
    t[last + 1] = '%';
  } else if (!t.empty() && t[0] == ' ') {
    t.erase(0, 1);  // the number moves left by one
    // The erase moved the last digit to last - 1, so last is now the place just after it: " 14.4"
    // becomes "14.4%".
    t.insert(last, "%");
  } else if (t.size() < kFormatBuffer - 1) {
    t.insert(last + 1, "%");
  }
  return cut(t);
}

std::string dollar(std::string_view text) {
  std::string t(text);
  if (!valid_number(t)) return t;
  size_t first = t.find_first_of("0123456789");
  if (first == std::string::npos) return t;
  // "  250" becomes " $250" at the same length; with no blank before the first digit the sign is
  // inserted there, so "-5" becomes "-$5".
  if (first > 0 && t[first - 1] == ' ') t[first - 1] = '$';
  else if (t.size() < kFormatBuffer - 1) t.insert(first, "$");
  return cut(t);
}

std::string number_code(std::string_view text, int width, const FieldFormat& f, bool left) {
  std::string pz = print_zero_value(f);
  // A value that already reads as the print-zero text is left alone, neither grouped nor justified
  // again.
  if (x1007::equals_nocase(x1007::skip_white(text), x1007::skip_white(pz)))
    return std::string(text);
  std::string t = insert_thousands(text, width, f);
  if (left) return std::string(x1007::skip_white(t));
  return right_justify(x1007::trim(t), width);
}

}  // namespace

std::string zero_value(const FieldFormat& f) {
  return value_of_zero_text(x1007::setting_text(x1007::setting::ZEROTEXT + 16 * style_k(f), 8), f);
}

std::string print_zero_value(const FieldFormat& f) {
  return value_of_zero_text(x1007::setting_text(x1007::setting::PRINTZERO + 16 * style_k(f), 8), f);
}

std::string insert_thousands(std::string_view text, int entry_width, const FieldFormat& f) {
  const x1007::Number read = x1007::parse_number(text, static_cast<int>(text.size()));
  const double value = read.value;
  const x1007::NumberFlags flags = read.flags;
  if (!flags.valid) return std::string(text);
  std::string source(text);
  if (flags.thousands) {
    // Written out in full first: 12K becomes 12000.
    char buf[kFormatBuffer] = {};
    // A width outside 1..kFormatBuffer - 1 falls back to 20, which keeps the number within buf.
    int w = entry_width > 0 && entry_width < static_cast<int>(kFormatBuffer) ? entry_width : 20;
    x1007::format_number(value, buf, w, static_cast<uint8_t>(f.style & 0xF0), f.kind_byte);
    source = buf;
  }
  // Without a usable width, or when the number is already too long, the ungrouped text is
  // returned.
  if (entry_width < 1 || entry_width > 127 || static_cast<int>(source.size()) > entry_width) {
    return source;
  }
  std::string t(x1007::trim(source));
  std::string sign;
  if (!t.empty() && (t[0] == '-' || t[0] == '+')) {
    sign = t.substr(0, 1);
    t.erase(0, 1);
  }
  // Grouping stops at the decimal point or a K; what follows is put back unchanged.
  size_t int_end = t.find_first_of(".Kk");
  std::string integer = t.substr(0, int_end);
  std::string rest = int_end == std::string::npos ? "" : t.substr(int_end);
  std::string grouped;
  int digits = 0;
  // Runs from the right and counts digits only, so 1234567.5 becomes 1,234,567.5.
  for (size_t i = integer.size(); i-- > 0;) {
    if (x1007::is_digit(integer[i])) {
      if (digits > 0 && digits % 3 == 0) grouped.insert(0, ",");
      ++digits;
    }
    grouped.insert(0, 1, integer[i]);
  }
  std::string result = sign + grouped + rest;
  // Separators are given up before the width is: 1234567 needs 9 characters grouped, so in a width
  // of 8 it stays plain.
  if (static_cast<int>(result.size()) > entry_width) return source;
  return result;
}

std::string apply_format(std::string_view text, int code, int entry_width, const FieldFormat& f,
                         char check_char) {
  // Empty text goes on only for print_zero, where it can match a blank zero text and still print
  // the print-zero text.
  if (text.empty() && code != pfmt::print_zero) return {};
  switch (code) {
    case pfmt::centred: return centre(text, entry_width);
    case pfmt::check_mark: return text == "X" ? std::string(1, check_char) : std::string(text);
    case pfmt::number: return number_code(text, entry_width, f, false);
    case pfmt::print_zero: {
      std::string z = zero_value(f);
      if (x1007::equals_nocase(x1007::skip_white(text), x1007::skip_white(z)) ||
          (x1007::trim(text).empty() && x1007::trim(z).empty())) {
        std::string pz(x1007::skip_white(print_zero_value(f)));
        if (pz.empty()) return {};  // an empty print-zero text prints nothing
        return right_justify(pz, entry_width);
      }
      return std::string(text);
    }
    case pfmt::percent: return percent(text);
    case pfmt::dollar: return dollar(text);
    case pfmt::left: return std::string(x1007::skip_white(text));
    // Blanks before the text are kept and count towards the width; only the trailing ones go.
    case pfmt::right: return right_justify(x1007::trim_right(text), entry_width);
    case pfmt::area:
      if (x1007::equals_nocase(x1007::trim(text), "a"))
        return centre(x1007::setting_byte(x1007::setting::UPCASE) ? "AREA" : "Area", entry_width);
      return centre(text, entry_width);
    case pfmt::number_left: return number_code(text, entry_width, f, true);
    default: return std::string(text);
  }
}

// Closes the gaps that empty parts leave in a joined line: "Main St, , Springfield" becomes "Main
// St, Springfield".
std::string comma_clean(std::string_view text) {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c != ',') {
      out += c;
      ++i;
      continue;
    }
    // A run of commas and blanks: one comma, then the blanks after the last comma.
    size_t j = i;
    // A run starts at a comma, so blanks ahead of its first comma have already been copied.
    size_t last_comma = i;
    while (j < text.size() && (text[j] == ',' || text[j] == ' ')) {
      if (text[j] == ',') last_comma = j;
      ++j;
    }
    out += ',';
    out.append(text.substr(last_comma + 1, j - last_comma - 1));
    i = j;
  }
  // Leading and trailing blanks and commas.
  size_t b = out.find_first_not_of(", ");
  // Text of nothing but commas and blanks gives an empty result.
  if (b == std::string::npos) return {};
  size_t e = out.find_last_not_of(", ");
  return out.substr(b, e - b + 1);
}

}  // namespace print
