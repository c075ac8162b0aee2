// String helpers shared by both programs.
#include "common/text.h"

#include <cstdarg>
#include <cstdio>

namespace x1007 {

// Compares, trims and cuts text, and builds new strings only for upper-casing and printf output.
// Case folding goes through to_upper, which changes a to z alone, so bytes above 127 must match
// exactly. The trimming and cutting functions return views into their argument, so a result is
// valid only as long as the text it came from.
std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = to_upper(c);
  return out;
}

bool equals_nocase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (to_upper(a[i]) != to_upper(b[i])) return false;
  return true;
}

bool starts_with_nocase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && equals_nocase(s.substr(0, prefix.size()), prefix);
}

std::string_view skip_white(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && is_white(static_cast<unsigned char>(s[i]))) ++i;
  return s.substr(i);
}

std::string_view trim_right(std::string_view s) {
  size_t n = s.size();
  while (n > 0 && (s[n - 1] == '\t' || s[n - 1] == '\n' || s[n - 1] == '\r' || s[n - 1] == ' '))
    --n;
  return s.substr(0, n);
}

std::string_view trim(std::string_view s) { return trim_right(skip_white(s)); }

// Without a dot, find gives npos and substr returns the whole text.
std::string_view cut_at_dot(std::string_view s) { return s.substr(0, s.find('.')); }

std::string_view file_name_of(std::string_view path) {
  size_t cut = path.find_last_of("\\/:");
  return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

void copy_text(char* dest, size_t cap, std::string_view src) {
  if (dest == nullptr || cap == 0) return;
  size_t n = 0;
  // n + 1 < cap keeps the last byte for the NUL: with cap 4, "ABCDE" becomes "ABC".
  while (n < src.size() && n + 1 < cap && src[n] != '\0') {
    dest[n] = src[n];
    ++n;
  }
  dest[n] = '\0';
}

std::string format(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  va_list again;
  // The measuring pass uses up args, so the writing pass needs its own copy.
  va_copy(again, args);
  int n = std::vsnprintf(nullptr, 0, fmt, args);
  va_end(args);
  std::string out;
  if (n > 0) {
    out.resize(static_cast<size_t>(n) + 1);
    std::vsnprintf(out.data(), out.size(), fmt, again);
    out.resize(static_cast<size_t>(n));
  }
  va_end(again);
  return out;
}

}  // namespace x1007
