// The ANSI writer: the bytes that take a terminal from the last frame sent to
// the current one (changed runs of cells only, colours, cursor).
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/cp437.h"
#include "platform/presenter.h"

namespace plat {
namespace {

// Unchanged cells between two changed runs that are cheaper to send again
// than to jump over with a cursor move.
constexpr int kMergeGap = 4;

enum class CursorLook { hidden, block, underline };

CursorLook cursor_look(const Video& v) {
  // BIOS: bit 5 of the start line, or a start below the end, hides it
  if ((v.shape_start & 0x20) != 0 || v.shape_start > v.shape_end) return CursorLook::hidden;
  return v.shape_start >= 5 ? CursorLook::underline : CursorLook::block;
}

// BIOS colours are BGR, ANSI's RGB.
int ansi_colour(int bios) { return ((bios & 1) << 2) | (bios & 2) | ((bios & 4) >> 2); }

void move_to(std::string& out, int term_row, int col) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "\x1b[%d;%dH", term_row + 1, col + 1);
  out += buf;
}

void put_cells(std::string& out, const Cell* cells, int from, int to, int& current_attr) {
  for (int c = from; c < to; ++c) {
    if (cells[c].attr != current_attr) {
      out += attribute_sgr(cells[c].attr);
      current_attr = cells[c].attr;
    }
    out += cp437_utf8(cells[c].ch);
  }
}

bool cursor_shown(const Video& v, const TermView& view) {
  int visible = std::min(view.rows, kScreenRows);
  return cursor_look(v) != CursorLook::hidden && v.cursor_row >= view.top &&
         v.cursor_row < view.top + visible && v.cursor_col >= 0 && v.cursor_col < kScreenCols;
}

void widen_request(std::string& out, const TermView& view) {
  out += "\x1b[0m\x1b[?25l\x1b[H\x1b[2J";
  static const char* const kLines[] = {"Please widen", "this terminal", "to 80 columns."};
  int row = std::max(0, view.rows / 2 - 1);
  for (const char* line : kLines) {
    int width = static_cast<int>(std::strlen(line));
    move_to(out, row++, std::max(0, (view.cols - width) / 2));
    out += line;
  }
}

}  // namespace

std::string attribute_sgr(uint8_t attr) {
  int fg = attr & 0x0F;
  int bg = (attr >> 4) & 0x07;
  char buf[40];
  std::snprintf(buf, sizeof buf, "\x1b[0;%s%d;%dm", (attr & 0x80) ? "5;" : "",
                (fg & 8 ? 90 : 30) + ansi_colour(fg & 7), 40 + ansi_colour(bg));
  return buf;
}

int window_top(int previous_top, int cursor_row, int term_rows) {
  if (term_rows >= kScreenRows) return 0;
  int visible = std::max(term_rows, 1);
  int top = std::clamp(previous_top, 0, kScreenRows - visible);
  if (cursor_row < 0 || cursor_row >= kScreenRows) return top;  // parked off the screen
  int row = cursor_row;
  if (row < top) top = row;
  if (row >= top + visible) top = row - visible + 1;
  return top;
}

std::string frame_update(const Video* previous, const TermView& previous_view,
                         const Video& next, const TermView& view) {
  std::string out;
  bool full = previous == nullptr || previous_view.rows != view.rows ||
              previous_view.cols != view.cols || previous_view.top != view.top;
  if (view.cols < kScreenCols) {
    if (full) widen_request(out, view);
    return out;
  }

  int visible = std::min(std::max(view.rows, 1), kScreenRows);
  int current_attr = -1;
  std::string cells;
  for (int r = view.top; r < view.top + visible && r < kScreenRows; ++r) {
    const Cell* row = &next.cells[r * kScreenCols];
    const Cell* old = full ? nullptr : &previous->cells[r * kScreenCols];
    int c = 0;
    while (c < kScreenCols) {
      if (old != nullptr && row[c].ch == old[c].ch && row[c].attr == old[c].attr) {
        ++c;
        continue;
      }
      // a changed run: extend it over later changes at most kMergeGap apart
      int end = c + 1;
      if (old == nullptr) {
        end = kScreenCols;
      } else {
        int last_changed = c;
        for (int k = c + 1; k < kScreenCols && k - last_changed <= kMergeGap + 1; ++k) {
          if (row[k].ch != old[k].ch || row[k].attr != old[k].attr) last_changed = k;
        }
        end = last_changed + 1;
      }
      move_to(cells, r - view.top, c);
      put_cells(cells, row, c, end, current_attr);
      c = end;
    }
  }

  bool shown = cursor_shown(next, view);
  bool cursor_changed = full || next.cursor_row != previous->cursor_row ||
                        next.cursor_col != previous->cursor_col ||
                        cursor_look(next) != cursor_look(*previous) ||
                        shown != cursor_shown(*previous, previous_view);
  if (cells.empty() && !cursor_changed) return out;

  out += "\x1b[?25l";  // no cursor flicker while cells are painted
  if (full) out += "\x1b[0m\x1b[H\x1b[2J";
  out += cells;
  if (shown) {
    move_to(out, next.cursor_row - view.top, next.cursor_col);
    out += cursor_look(next) == CursorLook::block ? "\x1b[1 q" : "\x1b[3 q";
    out += "\x1b[?25h";
  }
  return out;
}

}  // namespace plat
