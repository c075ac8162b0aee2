// The ANSI writer: the bytes that take a terminal from the last frame sent to
// the current one. It remembers what the terminal holds besides the cells
// (cursor position, colour, cursor look) so that a frame sends only the
// changed runs, the colour parameters that changed and the shortest cursor
// moves: a character typed at the cursor in the field's colour is one byte.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/cp437.h"
#include "platform/presenter.h"

namespace plat {
namespace {

// Cursor looks as TermState::look holds them.
constexpr int kHidden = 0, kBlock = 1, kUnderline = 2;

int cursor_look(const Video& v) {
  // BIOS: bit 5 of the start line, or a start below the end, hides it
  if ((v.shape_start & 0x20) != 0 || v.shape_start > v.shape_end) return kHidden;
  return v.shape_start >= 5 ? kUnderline : kBlock;
}

// BIOS colours are BGR, ANSI's RGB.
int ansi_colour(int bios) { return ((bios & 1) << 2) | (bios & 2) | ((bios & 4) >> 2); }
int fg_code(uint8_t attr) { return ((attr & 8) ? 90 : 30) + ansi_colour(attr & 7); }
int bg_code(uint8_t attr) { return 40 + ansi_colour((attr >> 4) & 7); }

void append_number(std::string& out, int n) {
  char buf[12];
  int len = std::snprintf(buf, sizeof buf, "%d", n);
  out.append(buf, static_cast<size_t>(len));
}

// CSI n final, with n left out when it is 1 (the default of every move).
void append_csi_count(std::string& out, int n, char final) {
  out += "\x1b[";
  if (n != 1) append_number(out, n);
  out += final;
}

// The absolute move, its shortest spelling.
std::string absolute_move(int row, int col) {
  std::string s = "\x1b[";
  if (row != 0 || col != 0) append_number(s, row + 1);
  if (col != 0) {
    s += ';';
    append_number(s, col + 1);
  }
  s += 'H';
  return s;
}

// Within the row: none, a backspace, CR, a relative move or the column.
std::string column_move(int from, int to) {
  std::string best;
  if (from == to) return best;
  if (to == 0) return "\r";
  if (to == from - 1) return "\b";
  if (to > from) {
    append_csi_count(best, to - from, 'C');
  } else {
    append_csi_count(best, from - to, 'D');
  }
  std::string column;
  append_csi_count(column, to + 1, 'G');
  if (column.size() < best.size()) best = column;
  return best;
}

// Moves the terminal's cursor to (row, col) of the terminal by the shortest
// of the absolute move and the relative ones (the column may be unknown
// after the last column was written; the row never is then).
void move_to(std::string& out, TermState& t, int row, int col) {
  if (t.row == row && t.col == col) return;
  std::string best = absolute_move(row, col);
  if (t.row >= 0) {
    std::string relative;
    if (col == 0 && row == t.row + 1) {
      relative = "\r\n";  // CR first: right also where LF starts the line itself
    } else {
      if (row > t.row) append_csi_count(relative, row - t.row, 'B');
      if (row < t.row) append_csi_count(relative, t.row - row, 'A');
      if (t.col >= 0) {
        relative += column_move(t.col, col);
      } else if (col == 0) {
        relative += '\r';
      } else {
        append_csi_count(relative, col + 1, 'G');
      }
    }
    if (relative.size() < best.size()) best = relative;
  }
  out += best;
  t.row = row;
  t.col = col;
}

// The colour change from what the terminal writes with: only the parameters
// that changed, or the whole attribute when that is shorter or nothing is
// known.
void colour_to(std::string& out, TermState& t, uint8_t attr) {
  if (t.attr == attr) return;
  std::string full = attribute_sgr(attr);
  if (t.attr < 0) {
    out += full;
  } else {
    uint8_t was = static_cast<uint8_t>(t.attr);
    std::string delta = "\x1b[";
    auto param = [&](int n) {
      if (delta.size() > 2) delta += ';';
      append_number(delta, n);
    };
    if ((was & 0x80) != (attr & 0x80)) param((attr & 0x80) ? 5 : 25);
    if ((was & 0x0F) != (attr & 0x0F)) param(fg_code(attr));
    if ((was & 0x70) != (attr & 0x70)) param(bg_code(attr));
    delta += 'm';
    out += delta.size() < full.size() ? delta : full;
  }
  t.attr = attr;
}

// A blank shows only its background: its foreground (and blink) is not
// worth a colour change.
bool blank(uint8_t ch) { return ch == ' ' || ch == 0x00 || ch == 0xFF; }

void put_cells(std::string& out, TermState& t, const Cell* cells, int from, int to) {
  for (int c = from; c < to; ++c) {
    bool background_right = t.attr >= 0 && ((t.attr ^ cells[c].attr) & 0x70) == 0;
    if (!(blank(cells[c].ch) && background_right)) colour_to(out, t, cells[c].attr);
    out += cp437_utf8(cells[c].ch);
  }
  // Without auto-wrap the cursor stays on the last column after writing it
  // (some terminals keep a pending wrap there): not relied on.
  t.col = to < kScreenCols ? to : -1;
}

bool cursor_shown(const Video& v, const TermView& view) {
  int visible = std::min(view.rows, kScreenRows);
  return cursor_look(v) != kHidden && v.cursor_row >= view.top &&
         v.cursor_row < view.top + visible && v.cursor_col >= 0 && v.cursor_col < kScreenCols;
}

void widen_request(std::string& out, const TermView& view) {
  out += "\x1b[0m\x1b[?25l\x1b[H\x1b[2J";
  static const char* const kLines[] = {"Please widen", "this terminal", "to 80 columns."};
  int row = std::max(0, view.rows / 2 - 1);
  for (const char* line : kLines) {
    int width = static_cast<int>(std::strlen(line));
    out += absolute_move(row++, std::max(0, (view.cols - width) / 2));
    out += line;
  }
}

// Two cells that look the same on the terminal: the same glyph in the same
// colours, or two blanks on the same background.
bool same(const Cell& a, const Cell& b) {
  if (blank(a.ch) && blank(b.ch)) return ((a.attr ^ b.attr) & 0x70) == 0;
  return a.ch == b.ch && a.attr == b.attr;
}

// What writing cells from..to costs from the terminal state t.
size_t cells_cost(const TermState& t, const Cell* cells, int from, int to) {
  std::string scratch;
  TermState copy = t;
  put_cells(scratch, copy, cells, from, to);
  return scratch.size();
}

// The changed cells of the frame, run by run, with the cursor moves between
// them; the terminal state follows every byte.
std::string changed_cells(const Video& previous, const Video& next, const TermView& view,
                          TermState& t, int& moves) {
  std::string cells;
  int visible = std::min(std::max(view.rows, 1), kScreenRows);
  for (int r = view.top; r < view.top + visible && r < kScreenRows; ++r) {
    const Cell* row = &next.cells[r * kScreenCols];
    const Cell* old = &previous.cells[r * kScreenCols];
    int c = 0;
    while (c < kScreenCols) {
      if (same(row[c], old[c])) {
        ++c;
        continue;
      }
      if (t.row != r - view.top || t.col != c) ++moves;
      move_to(cells, t, r - view.top, c);
      // the run goes on over unchanged cells as long as sending them again
      // is cheaper than moving over them
      for (;;) {
        int end = c + 1;
        while (end < kScreenCols && !same(row[end], old[end])) ++end;
        put_cells(cells, t, row, c, end);
        int next_changed = end;
        while (next_changed < kScreenCols && same(row[next_changed], old[next_changed]))
          ++next_changed;
        c = next_changed;
        if (next_changed >= kScreenCols) break;
        std::string hop;
        TermState at = t;
        move_to(hop, at, r - view.top, next_changed);
        if (cells_cost(t, row, end, next_changed) > hop.size()) break;
        put_cells(cells, t, row, end, next_changed);
      }
    }
  }
  return cells;
}

// The background most blanks of the frame have: a full repaint clears the
// terminal with it and leaves those blanks alone.
uint8_t clearing_attr(const Video& next, const TermView& view) {
  int count[8] = {};
  int visible = std::min(std::max(view.rows, 1), kScreenRows);
  for (int r = view.top; r < view.top + visible && r < kScreenRows; ++r) {
    for (int c = 0; c < kScreenCols; ++c) {
      const Cell& cell = next.cells[r * kScreenCols + c];
      if (blank(cell.ch)) ++count[(cell.attr >> 4) & 7];
    }
  }
  int best = 0;
  for (int bg = 1; bg < 8; ++bg) {
    if (count[bg] > count[best]) best = bg;
  }
  return static_cast<uint8_t>((best << 4) | 0x07);
}

}  // namespace

std::string attribute_sgr(uint8_t attr) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "\x1b[0;%s%d;%dm", (attr & 0x80) ? "5;" : "", fg_code(attr),
                bg_code(attr));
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

std::string frame_update(const Video* previous, const TermView& previous_view, const Video& next,
                         const TermView& view, TermState& t) {
  std::string out;
  bool full = previous == nullptr || previous_view.rows != view.rows ||
              previous_view.cols != view.cols || previous_view.top != view.top;
  if (view.cols < kScreenCols) {
    if (full) {
      widen_request(out, view);
      t = TermState{};
      t.visible = 0;
    }
    return out;
  }

  std::string start;
  Video cleared;
  if (full) {
    // A full repaint trusts nothing remembered. A terminal that erases in
    // the current background is cleared with the commonest one of the
    // frame, and those blanks need not be sent; on the others the cleared
    // screen's colours are unknown and every cell is sent.
    t = TermState{};
    if (view.erases_in_colour) {
      uint8_t attr = clearing_attr(next, view);
      start = attribute_sgr(attr) + "\x1b[H\x1b[2J";
      t.attr = attr;
      for (Cell& c : cleared.cells) c = Cell{' ', attr};
    } else {
      start = "\x1b[0m\x1b[H\x1b[2J";
      for (Cell& c : cleared.cells) c = Cell{'?', 0xFF};  // nothing matches: all sent
    }
    t.row = 0;
    t.col = 0;
  }
  TermState painted = t;
  int moves = 0;
  std::string cells = changed_cells(full ? cleared : *previous, next, view, painted, moves);

  bool shown = cursor_shown(next, view);
  int look = shown ? cursor_look(next) : kHidden;
  int row = next.cursor_row - view.top;
  int col = next.cursor_col;
  // A cursor in view while cells are painted elsewhere would wander over
  // the screen: it is hidden first, unless the cells are written right where
  // it stands (typing), where it only walks along.
  bool hide_first = !cells.empty() && t.visible != 0 && (full || moves > 0);
  if (!shown && t.visible != 0) hide_first = true;
  if (cells.empty() && !hide_first &&
      (!shown || (t.visible == 1 && t.look == look && t.row == row && t.col == col))) {
    return out;
  }
  if (hide_first) {
    out += "\x1b[?25l";
    t.visible = 0;
  }
  out += start;
  out += cells;
  t.row = painted.row;
  t.col = painted.col;
  t.attr = painted.attr;
  if (shown) {
    move_to(out, t, row, col);
    if (t.look != look) {
      out += look == kBlock ? "\x1b[1 q" : "\x1b[3 q";
      t.look = look;
    }
    if (t.visible != 1) {
      out += "\x1b[?25h";
      t.visible = 1;
    }
  }
  return out;
}

std::string frame_update(const Video* previous, const TermView& previous_view, const Video& next,
                         const TermView& view) {
  // The terminal shows previous with its cursor; its colour is not known.
  TermState t;
  if (previous != nullptr) {
    bool shown = cursor_shown(*previous, previous_view);
    t.visible = shown ? 1 : 0;
    if (shown) {
      t.row = previous->cursor_row - previous_view.top;
      t.col = previous->cursor_col;
      t.look = cursor_look(*previous);
    }
  }
  return frame_update(previous, previous_view, next, view, t);
}

}  // namespace plat
