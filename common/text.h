// String helpers shared by both programs.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace x1007 {

constexpr char to_upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }
constexpr char to_lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }
constexpr bool is_printable(int c) { return c >= 32 && c <= 126; }
constexpr bool is_letter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool is_digit(int c) { return c >= '0' && c <= '9'; }
constexpr bool is_ascii(int c) { return c >= 0 && c < 128; }
constexpr bool is_white(int c) { return c == '\t' || c == '\n' || c == ' '; }

std::string upper(std::string_view s);
bool equals_nocase(std::string_view a, std::string_view b);
bool starts_with_nocase(std::string_view s, std::string_view prefix);
std::string_view skip_white(std::string_view s);  // leading tab, LF, blank
std::string_view trim_right(std::string_view s);  // trailing tab, LF, CR, blank
std::string_view trim(std::string_view s);
std::string_view cut_at_dot(std::string_view s);  // up to the first '.'
// The file name of a path: what follows its last '\\', '/' or ':'.
std::string_view file_name_of(std::string_view path);

// Copies a C text into a fixed buffer of cap bytes, always NUL-terminated.
void copy_text(char* dest, size_t cap, std::string_view src);

// printf into a std::string.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

}  // namespace x1007
