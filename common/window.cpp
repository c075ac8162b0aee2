// The window stack: four saved screen areas with their cursor, and notices.
#include "common/window.h"

#include <algorithm>
#include <string>

#include "common/exit.h"
#include "common/keyboard.h"
#include "common/screen.h"
#include "platform/video.h"

namespace x1007 {

namespace {

constexpr int kCellsPerScreen = plat::kScreenRows * plat::kScreenCols;

// One saved level: the cells of its rectangle, row by row, and the hardware
// cursor at the time of the save.
struct SavedWindow {
  plat::Cell cells[kCellsPerScreen];
  int cursor_row = 0;
  int cursor_col = 0;
};

struct WindowStack {
  SavedWindow levels[kWindowLevels];
  int level = -1;  // -1 when nothing is saved
};
WindowStack g_windows;

// The rectangle limited to the screen; false when nothing of it is left.
bool clip(int& top, int& left, int& bottom, int& right) {
  top = std::max(top, 0);
  left = std::max(left, 0);
  bottom = std::min(bottom, plat::kScreenRows - 1);
  right = std::min(right, plat::kScreenCols - 1);
  return top <= bottom && left <= right;
}

}  // namespace

void save_window(int top, int left, int bottom, int right) {
  if (g_windows.level + 1 >= kWindowLevels) fatal_exit(kExitFormat, "Window Buffer Exceeded");
  SavedWindow& w = g_windows.levels[++g_windows.level];
  w.cursor_row = plat::video().cursor_row;
  w.cursor_col = plat::video().cursor_col;
  if (!clip(top, left, bottom, right)) return;
  int n = 0;
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) w.cells[n++] = *plat::cell_at(r, c);
}

void restore_window(int top, int left, int bottom, int right) {
  // A restore without a save has nothing to put back.
  if (g_windows.level < 0) return;
  SavedWindow& w = g_windows.levels[g_windows.level--];
  if (clip(top, left, bottom, right)) {
    int n = 0;
    for (int r = top; r <= bottom; ++r)
      for (int c = left; c <= right; ++c) *plat::cell_at(r, c) = w.cells[n++];
  }
  set_cursor(w.cursor_row, w.cursor_col);
}

int window_level() { return g_windows.level; }

Dialog open_dialog(int left, int top, int right, int bottom, std::string_view title,
                   int colour_class) {
  const int shadow = dialog_has_shadow(bottom, right) ? 1 : 0;
  Dialog d{top, left, bottom + shadow, right + shadow};
  save_window(d.top, d.left, d.bottom, d.right);
  put_dialog(left, top, right, bottom, title, colour_class);
  return d;
}

void close_dialog(const Dialog& dialog) {
  restore_window(dialog.top, dialog.left, dialog.bottom, dialog.right);
}

void show_notice(std::string_view text) {
  constexpr int kRow = plat::kScreenRows - 1;
  save_window(kRow, 0, kRow, plat::kScreenCols - 1);
  // The row is blanked up to the kind tag in its last six columns, which
  // stays readable while the notice waits.
  put_text(kRow, 0, std::string(74, ' '), cls::message);
  put_text(kRow, 0, text, cls::message);
  read_key();
  restore_window(kRow, 0, kRow, plat::kScreenCols - 1);
}

}  // namespace x1007
