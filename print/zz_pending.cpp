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
#include "common/screen.h"
#include "common/text.h"
#include "common/window.h"
#include "platform/dosfs.h"
#include "platform/keys.h"
#include "platform/presenter.h"
#include "platform/session.h"
#include "platform/video.h"

namespace x1007 {
// Puts simple keyboard, screen, window and text calls on top of the plat layer. Keys on g_stack
// are read before the real keyboard, and text and blanks are drawn through put_cell. g_text_row
// and g_text_col hold a copy of the cursor, which set_cursor and read_cursor bring in line with
// the video cursor.
ReportState g_report;
static int g_stack[kKeyStackSize];
static int g_depth = 0;
static int g_text_row = 0, g_text_col = 0;
void beep() { plat::presenter_bell(); }
void check_launcher(uint8_t) {
  if (!have_block()) fatal_exit(kExitFormat, "MUST RUN WITH XSHELL");
}
void clear_keys() { g_depth = 0; }
void clear_rect(int c, int t, int l, int b, int r) {
  for (int y = t; y <= b; ++y)
    for (int x = l; x <= r; ++x) put_cell(y, x, ' ', colour_attr(c));
}
void clear_screen(int c) { clear_rect(c, 0, 0, 24, 79); }
// Without a dot, find gives npos and the whole text comes back. The result is a view into the
// caller's text and must not outlive it.
std::string_view cut_at_dot(std::string_view s) { return s.substr(0, s.find('.')); }
bool equals_nocase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (to_upper(a[i]) != to_upper(b[i])) return false;
  return true;
}
ExitHooks& exit_hooks() { static ExitHooks h; return h; }
void fatal_exit(int code, std::string_view m) {
  // The hook runs before the message is drawn, so nothing it does to the screen can cover the
  // text.
  if (exit_hooks().on_exit != nullptr) exit_hooks().on_exit();
  if (!m.empty()) put_text(23, 0, m, 9);
  std::string text(m);
  plat::session_exit(code, text.c_str());
}
std::string format(const char* fmt, ...) {
  va_list a, b;
  va_start(a, fmt);
  // The first vsnprintf only measures and uses up its argument list, so the second needs a copy.
  // The string has one extra character for the terminator, cut off afterwards; a failed
  // measurement gives an empty string.
  va_copy(b, a);
  int n = std::vsnprintf(nullptr, 0, fmt, a);
  std::string s(size_t(n > 0 ? n : 0) + 1, '\0');
  std::vsnprintf(s.data(), s.size(), fmt, b);
  s.resize(size_t(n > 0 ? n : 0));
  va_end(a);
  va_end(b);
  return s;
}
void get_text_cursor(int& r, int& c) { r = g_text_row; c = g_text_col; }
bool key_waiting() { return g_depth > 0 || plat::key_ready(); }
void load_customisation() {}
void push_keys(const int* codes) {
  int n = 0;
  while (codes[n] != 0) ++n;
  // Stored last to first so that read_key, which takes from the top, returns them in list order:
  // 5, 6, 0 is read as 5, then 6. They come before keys already waiting.
  for (int i = n - 1; i >= 0 && g_depth < kKeyStackSize; --i) g_stack[g_depth++] = codes[i];
}
void put_cell(int row, int col, uint8_t ch, uint8_t attr) {
  plat::Cell* c = plat::cell_at(row, col);
  if (c != nullptr) *c = plat::Cell{ch, attr};
}
void put_text(int row, int col, std::string_view t, int c) {
  for (size_t i = 0; i < t.size(); ++i)
    put_cell(row, col + int(i), static_cast<uint8_t>(t[i]), colour_attr(c));
}
// An odd remainder goes to the right: 11 characters start at column 34 and leave 35 after them.
void put_centered(int row, std::string_view t, int c) { put_text(row, (80 - int(t.size())) / 2, t, c); }
void put_char_at(int row, int col, uint8_t ch, int c) { put_cell(row, col, ch, colour_attr(c)); }
void put_text_cut(int row, int col, std::string_view t, int c, int n) {
  put_text(row, col, t.substr(0, size_t(n)), c);
}
void read_cursor() {
  g_text_row = plat::video().cursor_row;
  g_text_col = plat::video().cursor_col;
}
int read_key() { return g_depth > 0 ? g_stack[--g_depth] : plat::key_wait(); }
int read_report(std::string_view path) {
  std::string bytes;
  if (!plat::read_whole_file(path, bytes)) return 1;
  // The size is tested first so that byte 6 exists. On failure g_report keeps its former contents.
  if (bytes.size() < 129 || bytes[6] != 5) return 1;
  for (int i = 0; i < kHeaderSize; ++i) g_report.header[i] = uint8_t(bytes[size_t(i)]);
  g_report.checksum = 0;
  return 0;
}
static plat::Cell g_saved[4][25 * 80];
static int g_level = -1;
// The coordinates are not used: the whole 25 by 80 screen is kept, on a stack of four. Each save
// needs its own restore_window, in reverse order.
void save_window(int, int, int, int) {
  if (g_level < 3) {
    ++g_level;
    for (int i = 0; i < 25 * 80; ++i) g_saved[g_level][i] = plat::video().cells[i];
  }
}
void restore_window(int, int, int, int) {
  if (g_level >= 0) {
    for (int i = 0; i < 25 * 80; ++i) plat::video().cells[i] = g_saved[g_level][i];
    --g_level;
  }
}
void scroll_rect(int t, int l, int b, int r, int n, uint8_t a) { plat::video_scroll(t, l, b, r, n, a); }
void set_cursor(int r, int c) {
  g_text_row = r;
  g_text_col = c;
  plat::video_set_cursor(r, c);
}
}  // namespace x1007
