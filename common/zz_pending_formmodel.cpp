// THROW-AWAY stand-ins so that the form model links before the screen,
// keyboard, launcher and file layers arrive from main. Delete this file then.
#include <cstring>
#include <string>

#include "common/exit.h"
#include "common/keyboard.h"
#include "common/launcher.h"
#include "common/screen.h"
#include "common/text.h"
#include "platform/dosfs.h"

namespace x1007 {
namespace {
uint8_t g_block[2048];
}
uint8_t* block_bytes() { return g_block; }
uint8_t* settings() { return g_block + kSettingsBase; }
void set_setting_byte(int offset, uint8_t value) { g_block[kSettingsBase + offset] = value; }
uint8_t setting_byte(int offset) { return g_block[kSettingsBase + offset]; }
std::string setting_text(int offset, int max) {
  const char* p = reinterpret_cast<const char*>(g_block + kSettingsBase + offset);
  return std::string(p, strnlen(p, size_t(max)));
}
std::string report_extension() { return setting_text(setting::RPTEXT, 3); }
std::string derived_extension(char last) {
  std::string e = report_extension();
  if (!e.empty()) e.back() = last;
  return e;
}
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
int get_choice_key(std::string_view, bool) { return 'A'; }
void beep() {}
[[noreturn]] void fatal_exit(int code, std::string_view) { std::exit(code); }
}  // namespace x1007

namespace plat {
File::~File() {}
File plat_fail() { return File(); }
File file_open(std::string_view, OpenMode) { return File(); }
long file_read(File&, void*, size_t) { return -1; }
bool file_write(File&, const void*, size_t) { return false; }
bool file_sync(File&) { return false; }
bool file_close(File&) { return false; }
bool file_exists(std::string_view) { return false; }
long long file_size(std::string_view) { return -1; }
bool file_delete(std::string_view) { return false; }
bool file_rename(std::string_view, std::string_view) { return false; }
bool file_replace(std::string_view, std::string_view) { return false; }
long long free_space(char) { return -1; }
char current_drive() { return 'C'; }
bool reader_open(LineReader&, std::string_view) { return false; }
int reader_getc(LineReader&) { return -1; }
}  // namespace plat
