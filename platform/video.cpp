// Video memory: the 80 x 25 cells, the hardware cursor, the BIOS scroll, and
// where the programs' standard-output bytes go.
#include "platform/video.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/presenter.h"
#include "platform/terminal_io.h"

namespace plat {

// Keeps the one screen as a static made on the first call and changes it in place; nothing here
// tells a presenter about a change. console_out bypasses the screen and writes to descriptor 2.
Video& video() {
  static Video screen;
  return screen;
}

void video_scroll(int top, int left, int bottom, int right, int lines, uint8_t attr) {
  top = std::max(top, 0);
  left = std::max(left, 0);
  bottom = std::min(bottom, kScreenRows - 1);
  right = std::min(right, kScreenCols - 1);
  if (top > bottom || left > right) return;
  Video& v = video();
  int height = bottom - top + 1;
  int width = right - left + 1;
  int n = lines < 0 ? -lines : lines;
  if (lines == 0 || n >= height) n = height;  // blank the whole rectangle
  auto row_ptr = [&](int r) { return &v.cells[r * kScreenCols + left]; };
  if (lines > 0) {
    // Runs top down, so a row is copied before it is overwritten; the downward scroll runs bottom
    // up for the same reason.
    for (int r = top; r + n <= bottom; ++r) std::copy_n(row_ptr(r + n), width, row_ptr(r));
    for (int r = bottom - n + 1; r <= bottom; ++r) std::fill_n(row_ptr(r), width, Cell{' ', attr});
  } else {
    for (int r = bottom; r - n >= top; --r) std::copy_n(row_ptr(r - n), width, row_ptr(r));
    for (int r = top; r < top + n; ++r) std::fill_n(row_ptr(r), width, Cell{' ', attr});
  }
}

void video_set_cursor(int row, int col) {
  Video& v = video();
  // Limited to a byte, not to the screen: row 25 is kept as a position below the last row.
  v.cursor_row = std::clamp(row, 0, 255);
  v.cursor_col = std::clamp(col, 0, 255);
}

void video_set_cursor_shape(int start, int end) {
  Video& v = video();
  v.shape_start = start & 0xFF;
  v.shape_end = end & 0xFF;
}

void video_set_border(uint8_t attr) { video().border = attr; }

void console_out(const char* bytes, size_t n) {
  if (n == 0 || bytes == nullptr) return;
  if (presenter_kind() == PresenterKind::terminal && term::owns_stderr()) return;
  while (n > 0) {
    ssize_t w = ::write(2, bytes, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    bytes += w;
    n -= static_cast<size_t>(w);
  }
}

}  // namespace plat
