// Numbers as field texts: the reader with its four flags, the writer with its
// width-fitting cascade (fewer decimals, thousands with "K", dropping an
// explicit '+', asterisks), scaled styles and the per-style zero texts.
#include "common/numfmt.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/launcher.h"
#include "common/text.h"

namespace x1007 {

namespace {

constexpr std::string_view kNumberChars = "1234567890+-";
constexpr std::string_view kNumberExtras = " .Kk";
constexpr int kMaxPlaces = 8;

// Rounds to the given decimal places with exact halves going away from zero
// (37.5 -> 38, -0.125 -> -0.13), so that the shown figure never depends on
// the host's tie rule. Past 10^15 the value is left to the printer: no
// double there has digits below the places a field can show.
double round_half_away(double value, int places) {
  static constexpr long double kPow10[kMaxPlaces + 1] = {1.0L, 1e1L, 1e2L, 1e3L, 1e4L,
                                                         1e5L, 1e6L, 1e7L, 1e8L};
  if (!std::isfinite(value)) return value;
  long double scaled = static_cast<long double>(value) * kPow10[places];
  if (std::fabs(scaled) >= 1e15L) return value;
  return static_cast<double>(std::roundl(scaled) / kPow10[places]);
}

// printf into a string. A text longer than the buffer is longer than any
// field, so it comes back as that many asterisks and fails to fit.
template <typename... Args>
std::string print(const char* fmt, Args... args) {
  char buf[1400];
  int n = std::snprintf(buf, sizeof buf, fmt, args...);
  if (n < 0) return std::string();
  if (n >= int(sizeof buf)) return std::string(size_t(n), '*');
  return std::string(buf, size_t(n));
}

// "%*.*lf" of a whole number below 10^15 (every field's figure once
// rounded to no decimals, and zero), written without the formatter: the
// digits, the places as zeros, blanks in front up to the width. Anything
// else goes through printf.
std::string fixed(int width, int places, double value) {
  const double whole = std::trunc(value);
  if (whole != value || std::fabs(value) >= 1e15 || width < 0 || width > 1000 || places < 0 ||
      places > kMaxPlaces)
    return print("%*.*lf", width, places, value);
  char digits[32];
  const long long n = static_cast<long long>(std::fabs(value));
  const int len = static_cast<int>(std::to_chars(digits, digits + sizeof digits, n).ptr - digits);
  std::string text;
  text.reserve(static_cast<size_t>(std::max(width, len + places + 2)));
  if (std::signbit(value)) text += '-';
  text.append(digits, static_cast<size_t>(len));
  if (places > 0) {
    text += '.';
    text.append(static_cast<size_t>(places), '0');
  }
  if (static_cast<int>(text.size()) < width)
    text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
  return text;
}

void fill_asterisks(char* out, int width) {
  std::memset(out, '*', size_t(width));
  out[width] = '\0';
}

void copy_out(char* out, std::string_view text) {
  std::memcpy(out, text.data(), text.size());
  out[text.size()] = '\0';
}

double scale_down(double value, int steps) {
  for (int i = 0; i < steps; ++i) value /= 10.0;
  return value;
}
double scale_up(double value, int steps) {
  for (int i = 0; i < steps; ++i) value *= 10.0;
  return value;
}

// True for a value that is a whole number of thousands (0 included): its K
// form loses nothing. The reader's 1.45K comes out as 1450 up to the last bit.
bool whole_thousands(double value) {
  if (!std::isfinite(value)) return true;
  const double thousands = value / 1000.0;
  return std::fabs(thousands - std::round(thousands)) < 1e-9;
}

void format_into(double value, char* out, int width, uint8_t style, uint8_t kind_byte,
                 NumberFlags& flags);

}  // namespace

Number parse_number(std::string_view text, int width) {
  text = text.substr(0, std::min(text.find('\0'), text.size()));
  NumberFlags flags;
  flags.valid = true;
  for (char c : text) {
    if (kNumberChars.find(c) == std::string_view::npos &&
        kNumberExtras.find(c) == std::string_view::npos) {
      flags.valid = false;
      break;
    }
  }
  size_t n = text.size();
  size_t i = 0;
  while (i < n && !is_digit(text[i]) && text[i] != '+' && text[i] != '-') ++i;
  if (i > 0 && i <= n && text[i - 1] == '.') --i;

  double sign = 1.0;
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') sign = -1.0;
    flags.sign = true;
    ++i;
  }
  double value = 0.0;
  double divisor = 1.0;
  for (; i < n; ++i) {
    if (is_digit(text[i])) {
      value = value * 10.0 + (text[i] - '0');
    } else if (text[i] != ',') {
      break;
    }
  }
  if (i < n && text[i] == '.') {
    ++i;
    for (; i < n && is_digit(text[i]); ++i) {
      value = value * 10.0 + (text[i] - '0');
      divisor *= 10.0;
    }
  }
  if (i < n && (text[i] == 'K' || text[i] == 'k')) {
    ++i;
    flags.thousands = true;
    sign *= 1000.0;
  }
  while (i < n && long(i) < width && text[i] == ' ') ++i;
  if (i < n && long(i) < width) {
    flags.trailing = true;
    flags.valid = false;
  }
  return Number{sign * value / divisor, flags};
}

NumberFlags format_number(double value, char* out, int width, uint8_t style, uint8_t kind_byte,
                          NumberFlags flags) {
  if (out == nullptr) return flags;
  if (width < 0) width = 0;
  // A typed "1.45K" is 1450: its K form would drop the hundreds, so it is
  // written in full. Whole thousands keep the K the appraiser typed; a number
  // too wide for its field still falls back to thousands below.
  if (flags.thousands && !whole_thousands(value)) flags.thousands = false;
  format_into(value, out, width, style, kind_byte, flags);
  return flags;
}

namespace {

void format_into(double value, char* out, int width, uint8_t style, uint8_t kind_byte,
                 NumberFlags& flags) {
  int code = style >> 4;
  const int W = flags.trailing ? 0 : width;
  bool scaled = code > kMaxPlaces;
  int steps = 0;
  int places = code;
  if (scaled) {
    if (flags.thousands) {
      if (code <= 10) {
        scaled = false;
      } else {
        steps = code - kMaxPlaces - 3;
      }
    } else {
      steps = code - kMaxPlaces;
    }
    value = scale_down(value, steps);
    places = 0;
  }
  // A number too large for any field (or not a number at all) cannot fit.
  if (!std::isfinite(value)) {
    fill_asterisks(out, width);
    return;
  }

  std::string text;
  if (value == 0.0) {
    std::string_view z = zero_text(kind_byte >> 4);
    if (z == "0") {
      text = fixed(W, places, 0.0);  // never "-0.00"
    } else if (!skip_white(z).empty()) {
      text = print("%*s", W, std::string(skip_white(z)).c_str());
    }
  } else {
    const bool k = flags.thousands;
    const bool sign = flags.sign;
    if (k && !sign) {
      text = print("%*.0lfK", W - 1, round_half_away(value / 1000.0, 0));
    } else if (sign && !k) {
      text = print("%+*.*lf", W, places, round_half_away(value, places));
    } else if (sign && k) {
      text = print("%+*.0lfK", W - 1, round_half_away(value / 1000.0, 0));
    } else {
      text = fixed(W, places, round_half_away(value, places));
    }
    if (scaled) {
      // The rounded figure, read back with the flags of its text, is
      // scaled up again and written without a style.
      Number back = parse_number(text, width);
      flags = back.flags;
      format_into(scale_up(back.value, steps), out, width, 0, kind_byte, flags);
      return;
    }
  }

  const int len = int(text.size());
  if (len <= width) {
    copy_out(out, text);
  } else if (!scaled && places >= 1) {
    format_into(value, out, width, uint8_t((places - 1) * 16), kind_byte, flags);
  } else if (!flags.thousands && (value > 999.0 || value < -999.0)) {
    flags.thousands = true;
    format_into(value, out, width, style, kind_byte, flags);
  } else if (flags.sign && len == width + 1 && text[0] == '+') {
    copy_out(out, std::string_view(text).substr(1));
  } else {
    fill_asterisks(out, width);
  }
}

}  // namespace

const char* zero_text(int style_k) {
  static char texts[4][9];
  if (style_k < 0 || style_k > 3) style_k = 0;
  copy_text(texts[style_k], sizeof texts[style_k],
            setting_text(setting::ZEROTEXT + 16 * style_k, 8));
  return texts[style_k];
}

int accept_zero_text(std::string_view text, uint8_t kind_byte, NumberFlags& flags) {
  std::string_view z = skip_white(zero_text(kind_byte >> 4));
  if (!equals_nocase(trim(text), z)) return 1;
  flags.valid = true;
  flags.trailing = false;
  return 0;
}

}  // namespace x1007
