// Writing to the text screen in colour classes, and the cursor.
#include "common/screen.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "common/launcher.h"
#include "platform/video.h"

namespace x1007 {

namespace {

// The text cursor variables: where put_char, put_repeat and put_underscores
// write. They follow the hardware cursor only through set_cursor and
// read_cursor.
struct TextCursor {
  int row = 0;
  int col = 0;
};
TextCursor g_text;

// Writes one cell at a linear cell index; indexes outside the screen are
// dropped, so running text never writes past video memory.
void put_at_index(long index, uint8_t ch, uint8_t attr) {
  if (index < 0 || index >= long(plat::kScreenRows) * plat::kScreenCols) return;
  plat::Cell& c = plat::video().cells[index];
  c.ch = ch;
  c.attr = attr;
}

long cell_index(int row, int col) { return long(row) * plat::kScreenCols + col; }

// Length of a text that may carry a NUL (a fixed buffer passed whole).
size_t text_length(std::string_view text) {
  size_t nul = text.find('\0');
  return nul == std::string_view::npos ? text.size() : nul;
}

}  // namespace

void put_text(int row, int col, std::string_view text, int colour_class) {
  put_text_attr(row, col, text, colour_attr(colour_class));
}

void put_text_attr(int row, int col, std::string_view text, uint8_t attr) {
  long index = cell_index(row, col);
  size_t n = text_length(text);
  const long cells = long(plat::kScreenRows) * plat::kScreenCols;
  plat::Cell* screen = plat::video().cells;
  for (size_t i = 0; i < n; ++i, ++index) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      // Line controls are no screen cells: they go to standard output, yet
      // the text still moves on by one cell.
      plat::console_out(&c, 1);
      continue;
    }
    if (index >= 0 && index < cells) screen[index] = plat::Cell{static_cast<uint8_t>(c), attr};
  }
}

void put_centered(int row, std::string_view text, int colour_class) {
  int len = static_cast<int>(text_length(text));
  put_text(row, (plat::kScreenCols - len) / 2, text, colour_class);
}

void put_char_at(int row, int col, uint8_t ch, int colour_class) {
  put_at_index(cell_index(row, col), ch, colour_attr(colour_class));
}

bool put_cells(int row, int col, const CellText* cells, int n) {
  if (row < 0 || row >= plat::kScreenRows) return false;
  int from = std::max(col, 0), to = std::min(col + n, plat::kScreenCols);
  if (from >= to) return false;
  static_assert(sizeof(CellText) == sizeof(plat::Cell) &&
                offsetof(plat::Cell, ch) == offsetof(CellText, ch) &&
                offsetof(plat::Cell, attr) == offsetof(CellText, attr));
  plat::Cell* screen = &plat::video().cells[cell_index(row, from)];
  const CellText* want = cells + (from - col);
  size_t bytes = static_cast<size_t>(to - from) * sizeof(CellText);
  if (std::memcmp(static_cast<const void*>(screen), want, bytes) == 0) return false;
  std::memcpy(static_cast<void*>(screen), want, bytes);
  return true;
}

void put_text_cut(int row, int col, std::string_view text, int colour_class, int n) {
  if (n <= 0) return;
  size_t len = text_length(text);
  if (static_cast<size_t>(n) < len) len = static_cast<size_t>(n);
  put_text(row, col, text.substr(0, len), colour_class);
}

void put_char(uint8_t ch, int colour_class) {
  put_char_at(g_text.row, g_text.col, ch, colour_class);
  ++g_text.col;
}

void put_repeat(int n, uint8_t ch, int colour_class) {
  uint8_t attr = colour_attr(colour_class);
  // the cells of the run that fall on the screen, written in one pass
  const long cells = long(plat::kScreenRows) * plat::kScreenCols;
  long from = std::max(cell_index(g_text.row, g_text.col), 0L);
  long to = std::min(cell_index(g_text.row, g_text.col) + std::max(n, 0), cells);
  plat::Cell* screen = plat::video().cells;
  for (long i = from; i < to; ++i) screen[i] = plat::Cell{ch, attr};
}

void put_underscores(int n) {
  if (n > 0) put_repeat(n, '_', cls::underscore);
}

void put_box(int top, int left, int bottom, int right) {
  if (top == 0 && left == 0 && bottom == 0 && right == 0) return;
  for (int c = left + 1; c < right; ++c) {
    put_char_at(top, c, box::horizontal, cls::frame);
    put_char_at(bottom, c, box::horizontal, cls::frame);
  }
  for (int r = top + 1; r < bottom; ++r) {
    put_char_at(r, left, box::vertical, cls::frame);
    put_char_at(r, right, box::vertical, cls::frame);
  }
  put_char_at(top, left, box::top_left, cls::frame);
  put_char_at(top, right, box::top_right, cls::frame);
  put_char_at(bottom, left, box::bottom_left, cls::frame);
  put_char_at(bottom, right, box::bottom_right, cls::frame);
}

void put_line(int row, int col, int orientation, int length) {
  if (orientation == 1) {
    // A line of length n runs from its left tee over n - 1 dashes and ends
    // with its right tee on the frame at column + n.
    put_char_at(row, col, box::tee_right, cls::frame);
    for (int c = col + 1; c < col + length; ++c) put_char_at(row, c, box::horizontal, cls::frame);
    put_char_at(row, col + length, box::tee_left, cls::frame);
  } else {
    put_char_at(row, col, box::tee_down, cls::frame);
    int r = row + 1;
    for (; r < row + length - 1; ++r) put_char_at(r, col, box::vertical, cls::frame);
    put_char_at(r, col, box::tee_up, cls::frame);
  }
}

void put_dialog(int left, int top, int right, int bottom, std::string_view title,
                int colour_class) {
  clear_rect(colour_class, top, left, bottom, right);
  put_box(top, left, bottom, right);
  if (dialog_has_shadow(bottom, right)) {
    // The shadow: the frame colour with foreground and background exchanged,
    // never blinking.
    uint8_t a = colour_attr(cls::frame);
    uint8_t shadow = static_cast<uint8_t>(((a & 0x0F) << 4) | (a >> 4)) & 0x7F;
    for (int c = left + 1; c <= right; ++c) put_cell(bottom + 1, c, ' ', shadow);
    for (int r = top + 1; r <= bottom + 1; ++r) put_cell(r, right + 1, ' ', shadow);
  }
  int len = static_cast<int>(text_length(title));
  if (len > 0) put_text(top + 1, (left + right + 1 - len) / 2, title, cls::heading);
}

void clear_screen(int colour_class) {
  clear_rect(colour_class, 0, 0, plat::kScreenRows - 1, plat::kScreenCols - 1);
  set_cursor(0, 0);
}

void clear_rect(int colour_class, int top, int left, int bottom, int right) {
  uint8_t attr = colour_attr(colour_class);
  plat::video_set_border(static_cast<uint8_t>((attr >> 4) & 0x0F));
  plat::video_scroll(top, left, bottom, right, 0, attr);
}

void scroll_rect(int top, int left, int bottom, int right, int lines, uint8_t attr) {
  plat::video_scroll(top, left, bottom, right, lines, attr);
}

void put_cell(int row, int col, uint8_t ch, uint8_t attr) {
  put_at_index(cell_index(row, col), ch, attr);
}

void set_cursor(int row, int col) {
  plat::video_set_cursor(row, col);
  g_text.row = row;
  g_text.col = col;
}

void set_text_cursor(int row, int col) {
  g_text.row = row;
  g_text.col = col;
}

void get_text_cursor(int& row, int& col) {
  row = g_text.row;
  col = g_text.col;
}

void read_cursor() {
  g_text.row = plat::video().cursor_row;
  g_text.col = plat::video().cursor_col;
}

void set_cursor_shape(int start, int end) { plat::video_set_cursor_shape(start, end); }

void get_cursor_shape(int& start, int& end) {
  start = plat::video().shape_start;
  end = plat::video().shape_end;
}

}  // namespace x1007
