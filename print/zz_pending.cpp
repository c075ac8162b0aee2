// Throw-away stand-ins for shared code that has not reached main yet; deleted
// as soon as the real library is merged.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "common/exit.h"
#include "common/form_tables.h"
#include "common/keyboard.h"
#include "common/launcher.h"
#include "common/report.h"
#include "common/report_name.h"
#include "common/screen.h"
#include "common/text.h"
#include "common/window.h"
#include "platform/dosfs.h"
#include "platform/process.h"
#include "platform/session.h"

namespace plat {
File::~File() {}
char current_drive() { return 'C'; }
bool file_close(File&) { return true; }
bool file_delete(std::string_view) { return false; }
bool file_exists(std::string_view) { return false; }
File file_open(std::string_view, OpenMode) { return File{}; }
long file_read(File&, void*, size_t) { return -1; }
bool file_seek(File&, long, int) { return false; }
long long file_size(std::string_view) { return -1; }
long file_tell(File&) { return 0; }
bool file_write(File&, const void*, size_t) { return false; }
long long free_space(char) { return -1; }
bool read_whole_file(std::string_view, std::string&, size_t) { return false; }
int run_command(std::string_view) { return -1; }
void session_start(int, char**) {}
}  // namespace plat

namespace x1007 {
ReportState g_report;
static uint8_t g_block[2048];
void beep() {}
std::string build_path(int, std::string_view f) { return std::string(f); }
void check_launcher(uint8_t) {}
std::string check_queue_name(std::string_view) { return {}; }
std::string check_report_name(std::string_view, std::string_view) { return {}; }
void clear_keys() {}
void clear_rect(int, int, int, int, int) {}
void clear_screen(int) {}
uint8_t colour_attr(int) { return 7; }
std::string_view cut_at_dot(std::string_view s) { return s.substr(0, s.find('.')); }
std::string derived_extension(char last) { return std::string("RN") + last; }
bool equals_nocase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (to_upper(a[i]) != to_upper(b[i])) return false;
  return true;
}
ExitHooks& exit_hooks() { static ExitHooks h; return h; }
void fatal_exit(int code, std::string_view m) {
  std::fprintf(stderr, "%.*s\n", int(m.size()), m.data());
  std::exit(code);
}
std::string format(const char* fmt, ...) {
  va_list a, b;
  va_start(a, fmt);
  va_copy(b, a);
  int n = std::vsnprintf(nullptr, 0, fmt, a);
  std::string s(size_t(n > 0 ? n : 0) + 1, '\0');
  std::vsnprintf(s.data(), s.size(), fmt, b);
  s.resize(size_t(n > 0 ? n : 0));
  va_end(a);
  va_end(b);
  return s;
}
std::string get_return_command() { return {}; }
void get_text_cursor(int& r, int& c) { r = c = 0; }
bool key_waiting() { return false; }
void load_customisation() {}
std::string pair_drive(int) { return {}; }
void push_keys(const int*) {}
void put_centered(int, std::string_view, int) {}
void put_char_at(int, int, uint8_t, int) {}
void put_text(int, int, std::string_view, int) {}
void put_text_cut(int, int, std::string_view, int, int) {}
void read_cursor() {}
int read_key() { return key::Enter; }
int read_report(std::string_view) { return 1; }
std::string report_extension() { return "RNT"; }
int report_pair(std::string_view) { return setting::DATPATH; }
void restore_window(int, int, int, int) {}
void save_window(int, int, int, int) {}
void scroll_rect(int, int, int, int, int, uint8_t) {}
void set_class_byte(uint8_t v) { g_block[kClassByte] = v; }
void set_cursor(int, int) {}
void set_next_command(std::string_view) {}
void set_return_command(std::string_view) {}
void set_setting_byte(int o, uint8_t v) { g_block[kSettingsBase + o] = v; }
}  // namespace x1007
