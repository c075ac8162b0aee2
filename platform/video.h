// Video memory: the 80 x 25 text screen every drawing routine writes, and the
// hardware cursor. Presenters (terminal or headless) show it; nothing above the
// platform layer talks to a terminal.
#pragma once
#include <cstddef>
#include <cstdint>

namespace plat {

constexpr int kScreenRows = 25;
constexpr int kScreenCols = 80;

// One cell as text memory holds it: a code page 437 character and an
// attribute (low nibble foreground, bits 4-6 background, bit 7 blink).
struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
};

struct Video {
  Cell cells[kScreenRows * kScreenCols];  // row-major, (row * 80 + col)
  int cursor_row = 0;                     // hardware cursor
  int cursor_col = 0;
  int shape_start = 6;  // cursor shape (start, end line)
  int shape_end = 7;
  uint8_t border = 0;  // overscan colour (not shown)
};

// The one screen of the program.
Video& video();

// Cell at (row, col); offsets beyond the screen wrap into nothing: callers
// pass a linear index, and writes past the last cell are dropped.
inline Cell* cell_at(int row, int col) {
  long index = static_cast<long>(row) * kScreenCols + col;
  if (index < 0 || index >= kScreenRows * kScreenCols) return nullptr;
  return &video().cells[index];
}

// BIOS scroll of a rectangle: lines > 0 up, lines < 0 down, 0 blanks it; the
// freed rows get blanks in attr. The rectangle is clipped to the screen.
void video_scroll(int top, int left, int bottom, int right, int lines, uint8_t attr);

void video_set_cursor(int row, int col);
void video_set_cursor_shape(int start, int end);
void video_set_border(uint8_t attr);

// Bytes a program writes to standard output (the CR and LF of put_text and
// diagnostic text): never on the screen; to stderr when stderr is not the
// terminal the presenter draws on, otherwise dropped.
void console_out(const char* bytes, size_t n);

}  // namespace plat
