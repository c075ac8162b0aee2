// THROW-AWAY stand-ins so that the form model links before the screen,
// keyboard, text and exit library arrives from main. Delete this file then.
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/exit.h"
#include "common/keyboard.h"
#include "common/screen.h"
#include "common/text.h"

namespace x1007 {
namespace {
// Stands in for the shared library: the text helpers and the key stack work, while the screen
// calls and beep do nothing. The key functions share g_depth, the number of codes held and the
// index of the next free slot. Codes come back last in, first out: after pushing 'B' and then 'C',
// get_choice_key returns 'C' first.
int g_keys[kKeyStackSize];
int g_depth = 0;
}  // namespace
std::string_view skip_white(std::string_view s) {
  while (!s.empty() && is_white(s.front())) s.remove_prefix(1);
  return s;
}
std::string_view trim_right(std::string_view s) {
  while (!s.empty() && (is_white(s.back()) || s.back() == '\r')) s.remove_suffix(1);
  return s;
}
std::string_view trim(std::string_view s) { return trim_right(skip_white(s)); }
bool equals_nocase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (to_upper(a[i]) != to_upper(b[i])) return false;
  return true;
}
void copy_text(char* dest, size_t cap, std::string_view src) {
  if (cap == 0) return;
  size_t n = std::min(cap - 1, src.size());
  std::memcpy(dest, src.data(), n);
  dest[n] = '\0';
}
void put_text(int, int, std::string_view, int) {}
void put_line(int, int, int, int) {}
void set_cursor(int, int) {}
int push_key(int code) {
  // A full stack refuses the code with 1 and keeps what it holds.
  if (g_depth == kKeyStackSize) return 1;
  g_keys[g_depth++] = code;
  return 0;
}
void clear_keys() { g_depth = 0; }
int key_stack_depth() { return g_depth; }
// An empty stack answers 'A' at once instead of waiting for a key.
int get_choice_key(std::string_view, bool) { return g_depth > 0 ? g_keys[--g_depth] : 'A'; }
void beep() {}
[[noreturn]] void fatal_exit(int code, std::string_view) { std::exit(code); }
}  // namespace x1007
