// The ANSI writer: the bytes that take a terminal from the last frame sent to
// the current one. It remembers what the terminal holds besides the cells
// (cursor position, colour, cursor look) so that a frame sends only the
// changed runs, the colour parameters that changed and the shortest cursor
// moves: a character typed at the cursor in the field's colour is one byte.
#include <algorithm>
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

// A short escape sequence built in place: moves and colour changes are a
// dozen bytes, and a frame weighs several spellings of each before it sends
// one, so none of them costs an allocation.
struct Seq {
  char b[32];
  int len = 0;
  void add(char c) { b[len++] = c; }
  void add(const Seq& s) {
    std::memcpy(b + len, s.b, static_cast<size_t>(s.len));
    len += s.len;
  }
  void number(int n) {
    if (n >= 0 && n < 100) {  // every screen position and colour code
      if (n >= 10) add(static_cast<char>('0' + n / 10));
      add(static_cast<char>('0' + n % 10));
      return;
    }
    if (n < 0) {
      add('-');
      n = -n;
    }
    char digits[12];
    int d = 0;
    do {
      digits[d++] = static_cast<char>('0' + n % 10);
      n /= 10;
    } while (n != 0);
    while (d > 0) add(digits[--d]);
  }
};

// The bytes of a frame, gathered in a block before they go to the string:
// most are appended a byte at a time. room() before a cell makes sure its
// colour change and glyph fit, so the bytes themselves are stored unchecked.
struct Out {
  std::string& s;
  char block[2048];
  size_t used = 0;
  explicit Out(std::string& to) : s(to) {}
  Out(const Out&) = delete;
  Out& operator=(const Out&) = delete;
  ~Out() { flush(); }
  void flush() {
    if (used > 0) s.append(block, used);
    used = 0;
  }
  void room(size_t len) {
    if (used + len > sizeof block) flush();
  }
  void put(char c) { block[used++] = c; }
  void add(const char* p, size_t len) {
    room(len);
    std::memcpy(block + used, p, len);
    used += len;
  }
  void add(const Seq& q) { add(q.b, static_cast<size_t>(q.len)); }
};

// Decimal digits of a count or a position (never negative).
int digits(int n) {
  if (n < 10) return 1;
  if (n < 100) return 2;
  int d = 3;
  for (n /= 1000; n > 0; n /= 10) ++d;
  return d;
}

// Lengths of the spellings below, to choose one before it is built.
int csi_count_len(int n) { return 3 + (n != 1 ? digits(n) : 0); }
int absolute_len(int row, int col) {
  return 3 + ((row != 0 || col != 0) ? digits(row + 1) : 0) + (col != 0 ? 1 + digits(col + 1) : 0);
}
int column_move_len(int from, int to) {
  if (from == to) return 0;
  if (to == 0 || to == from - 1) return 1;
  return std::min(csi_count_len(to > from ? to - from : from - to), csi_count_len(to + 1));
}
// -1 when there is no relative move (the row is unknown).
int relative_len(const TermState& t, int row, int col) {
  if (t.row < 0) return -1;
  if (col == 0 && row == t.row + 1) return 2;
  int len = 0;
  if (row > t.row) len += csi_count_len(row - t.row);
  if (row < t.row) len += csi_count_len(t.row - row);
  if (t.col >= 0) {
    len += column_move_len(t.col, col);
  } else if (col == 0) {
    len += 1;
  } else {
    len += csi_count_len(col + 1);
  }
  return len;
}
// What the move to (row, col) costs; 0 when the cursor is there.
int move_len(const TermState& t, int row, int col) {
  if (t.row == row && t.col == col) return 0;
  int absolute = absolute_len(row, col);
  int relative = relative_len(t, row, col);
  return relative >= 0 && relative < absolute ? relative : absolute;
}

// CSI n final, with n left out when it is 1 (the default of every move).
void add_csi_count(Seq& out, int n, char final) {
  out.add('\x1b');
  out.add('[');
  if (n != 1) out.number(n);
  out.add(final);
}

// The absolute move, its shortest spelling.
Seq absolute_move(int row, int col) {
  Seq s;
  s.add('\x1b');
  s.add('[');
  if (row != 0 || col != 0) s.number(row + 1);
  if (col != 0) {
    s.add(';');
    s.number(col + 1);
  }
  s.add('H');
  return s;
}

// Within the row: none, a backspace, CR, a relative move or the column.
Seq column_move(int from, int to) {
  Seq best;
  if (from == to) return best;
  if (to == 0) {
    best.add('\r');
    return best;
  }
  if (to == from - 1) {
    best.add('\b');
    return best;
  }
  if (to > from) {
    add_csi_count(best, to - from, 'C');
  } else {
    add_csi_count(best, from - to, 'D');
  }
  Seq column;
  add_csi_count(column, to + 1, 'G');
  if (column.len < best.len) best = column;
  return best;
}

// The shortest of the absolute move and the relative ones from the
// terminal's cursor to (row, col) of the terminal (the column may be
// unknown after the last column was written; the row never is then).
Seq move_from(const TermState& t, int row, int col) {
  int relative_bytes = relative_len(t, row, col);
  if (relative_bytes < 0 || relative_bytes >= absolute_len(row, col))
    return absolute_move(row, col);
  Seq relative;
  if (col == 0 && row == t.row + 1) {
    relative.add('\r');  // CR first: right also where LF starts the line itself
    relative.add('\n');
  } else {
    if (row > t.row) add_csi_count(relative, row - t.row, 'B');
    if (row < t.row) add_csi_count(relative, t.row - row, 'A');
    if (t.col >= 0) {
      relative.add(column_move(t.col, col));
    } else if (col == 0) {
      relative.add('\r');
    } else {
      add_csi_count(relative, col + 1, 'G');
    }
  }
  return relative;
}

// Moves the terminal's cursor to (row, col).
void move_to(Out& out, TermState& t, int row, int col) {
  if (t.row == row && t.col == col) return;
  out.add(move_from(t, row, col));
  t.row = row;
  t.col = col;
}

void move_to(std::string& out, TermState& t, int row, int col) {
  Out o(out);
  move_to(o, t, row, col);
}

// The whole attribute: reset, blink, foreground, background.
Seq full_sgr(uint8_t attr) {
  Seq s;
  s.add('\x1b');
  s.add('[');
  s.add('0');
  s.add(';');
  if (attr & 0x80) {
    s.add('5');
    s.add(';');
  }
  s.number(fg_code(attr));
  s.add(';');
  s.number(bg_code(attr));
  s.add('m');
  return s;
}

// The length of the colour change from what the terminal writes with
// (from, -1 unknown) to attr, and whether it is the delta (only the
// parameters that changed) rather than the whole attribute.
int colour_len(int from, uint8_t attr, bool& delta) {
  // the whole attribute: ESC [ 0 ; [5 ;] fg ; bg m
  const int full_len = (attr & 0x80) ? 12 : 10;
  delta = false;
  if (from < 0) return full_len;
  const uint8_t was = static_cast<uint8_t>(from);
  int len = 3;  // ESC [ ... m
  int params = 0;
  if ((was & 0x80) != (attr & 0x80)) {
    len += (attr & 0x80) ? 1 : 2;  // 5 or 25
    ++params;
  }
  if ((was & 0x0F) != (attr & 0x0F)) {
    len += 2;
    ++params;
  }
  if ((was & 0x70) != (attr & 0x70)) {
    len += 2;
    ++params;
  }
  if (params > 1) len += params - 1;
  if (len >= full_len) return full_len;
  delta = true;
  return len;
}

// A blank shows only its background: its foreground (and blink) is not
// worth a colour change.
constexpr bool blank(uint8_t ch) { return ch == ' ' || ch == 0x00 || ch == 0xFF; }

// Two cells that look the same on the terminal: the same glyph in the same
// colours, or two blanks on the same background.
bool same(const Cell& a, const Cell& b) {
  uint16_t x, y;
  std::memcpy(&x, &a, sizeof x);
  std::memcpy(&y, &b, sizeof y);
  if (x == y) return true;
  return blank(a.ch) && blank(b.ch) && ((a.attr ^ b.attr) & 0x70) == 0;
}

// A colour code (always two digits) written at p.
char* put_code(char* p, int code) {
  *p++ = static_cast<char>('0' + code / 10);
  *p++ = static_cast<char>('0' + code % 10);
  return p;
}

// The colour change from what the terminal writes with (from, -1 unknown):
// only the parameters that changed, or the whole attribute when that is
// shorter or nothing is known, written straight into the frame's bytes at
// p. Returns the end.
char* put_colour(char* p, int from, uint8_t attr) {
  bool delta = false;
  colour_len(from, attr, delta);
  *p++ = '\x1b';
  *p++ = '[';
  if (!delta) {
    *p++ = '0';
    *p++ = ';';
    if (attr & 0x80) {
      *p++ = '5';
      *p++ = ';';
    }
    p = put_code(p, fg_code(attr));
    *p++ = ';';
    p = put_code(p, bg_code(attr));
    *p++ = 'm';
    return p;
  }
  const uint8_t was = static_cast<uint8_t>(from);
  bool first = true;
  if ((was & 0x80) != (attr & 0x80)) {
    if (attr & 0x80) {
      *p++ = '5';
    } else {
      *p++ = '2';
      *p++ = '5';
    }
    first = false;
  }
  if ((was & 0x0F) != (attr & 0x0F)) {
    if (!first) *p++ = ';';
    p = put_code(p, fg_code(attr));
    first = false;
  }
  if ((was & 0x70) != (attr & 0x70)) {
    if (!first) *p++ = ';';
    p = put_code(p, bg_code(attr));
  }
  *p++ = 'm';
  return p;
}

// The biggest colour change and glyph of one cell.
constexpr size_t kCellBytes = 12 + 4;  // a glyph is written as 4 bytes, 1 to 3 kept

// Writes the cells from `from` on: up to `to`, or with old given, on from
// the changed cell at `from` for as long as the cells differ from old (the
// run of changed cells, found while it is written). Returns where it ended.
template <bool kRunOfChanges>
int put_cells_until(Out& out, TermState& t, const Cell* cells, const Cell* old, int from, int to) {
  static_assert(kScreenCols * kCellBytes <= sizeof Out::block, "a row fits the block");
  out.room(static_cast<size_t>(to - from) * kCellBytes);  // a row at most: fits the block
  // Written through a local pointer with the colour in a local: a store
  // through a char pointer could alias anything the loop reads otherwise.
  char* p = out.block + out.used;
  int current = t.attr;
  int c = from;
  for (; c < to; ++c) {
    if constexpr (kRunOfChanges) {
      if (c > from && same(cells[c], old[c])) break;
    }
    const uint8_t ch = cells[c].ch;
    const uint8_t attr = cells[c].attr;
    if (current != attr) {
      bool background_right = current >= 0 && ((current ^ attr) & 0x70) == 0;
      if (!(blank(ch) && background_right)) {
        p = put_colour(p, current, attr);
        current = attr;
      }
    }
    if (ch >= 0x20 && ch < 0x7F) {
      *p++ = static_cast<char>(ch);  // printable ASCII is its own glyph
    } else {
      p += cp437_utf8_to(ch, p);
    }
  }
  out.used = static_cast<size_t>(p - out.block);
  t.attr = current;
  // Without auto-wrap the cursor stays on the last column after writing it
  // (some terminals keep a pending wrap there): not relied on.
  t.col = c < kScreenCols ? c : -1;
  return c;
}

void put_cells(Out& out, TermState& t, const Cell* cells, int from, int to) {
  put_cells_until<false>(out, t, cells, nullptr, from, to);
}

// The run of changed cells that begins at `from`, written; its end.
int put_changed_run(Out& out, TermState& t, const Cell* cells, const Cell* old, int from) {
  return put_cells_until<true>(out, t, cells, old, from, kScreenCols);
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
    Seq move = absolute_move(row++, std::max(0, (view.cols - width) / 2));
    out.append(move.b, static_cast<size_t>(move.len));
    out += line;
  }
}

// The first cell from c on that does not look the same as before
// (kScreenCols when none): equal bytes are passed four cells at a time.
int next_difference(const Cell* row, const Cell* old, int c) {
  static_assert(sizeof(uint64_t) == 4 * sizeof(Cell), "four cells are compared as one word");
  while (c < kScreenCols) {
    if (c + 4 <= kScreenCols) {
      uint64_t a, b;
      std::memcpy(&a, row + c, sizeof a);
      std::memcpy(&b, old + c, sizeof b);
      if (a == b) {
        c += 4;
        continue;
      }
    }
    if (!same(row[c], old[c])) return c;
    ++c;
  }
  return c;
}

// What writing cells from..to costs from the terminal state t (as
// put_cells would write them), or a figure above limit as soon as it is sure
// to exceed it.
size_t cells_cost(const TermState& t, const Cell* cells, int from, int to, size_t limit) {
  // every glyph is at least one byte
  if (static_cast<size_t>(to - from) > limit) return static_cast<size_t>(to - from);
  size_t cost = 0;
  int current = t.attr;
  for (int c = from; c < to; ++c) {
    const uint8_t ch = cells[c].ch;
    const uint8_t attr = cells[c].attr;
    if (current != attr) {
      bool background_right = current >= 0 && ((current ^ attr) & 0x70) == 0;
      if (!(blank(ch) && background_right)) {
        bool delta = false;
        cost += static_cast<size_t>(colour_len(current, attr, delta));
        current = attr;
      }
    }
    cost += (ch >= 0x20 && ch < 0x7F) ? 1 : cp437_utf8(ch).size();
  }
  return cost;
}

// The changed cells of the frame, run by run, with the cursor moves between
// them; the terminal state follows every byte. A row equal to what the
// terminal shows is passed over whole.
std::string changed_cells(const Video& previous, const Video& next, const TermView& view,
                          TermState& t, int& moves, uint32_t& equal_rows) {
  std::string cells;
  Out out(cells);
  int visible = std::min(std::max(view.rows, 1), kScreenRows);
  for (int r = view.top; r < view.top + visible && r < kScreenRows; ++r) {
    const Cell* row = &next.cells[r * kScreenCols];
    const Cell* old = &previous.cells[r * kScreenCols];
    static_assert(sizeof(Cell) == 2, "a row of cells is compared as bytes");
    if (std::memcmp(row, old, sizeof(Cell) * kScreenCols) == 0) {
      equal_rows |= 1u << r;
      continue;
    }
    int c = 0;
    while (c < kScreenCols) {
      c = next_difference(row, old, c);
      if (c >= kScreenCols) break;
      if (t.row != r - view.top || t.col != c) ++moves;
      move_to(out, t, r - view.top, c);
      // the run goes on over unchanged cells as long as sending them again
      // is cheaper than moving over them
      for (;;) {
        int end = put_changed_run(out, t, row, old, c);
        int next_changed = next_difference(row, old, end);
        c = next_changed;
        if (next_changed >= kScreenCols) break;
        size_t hop = static_cast<size_t>(move_len(t, r - view.top, next_changed));
        if (cells_cost(t, row, end, next_changed, hop) > hop) break;
        put_cells(out, t, row, end, next_changed);
      }
    }
  }
  out.flush();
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
  Seq s = full_sgr(attr);
  return std::string(s.b, static_cast<size_t>(s.len));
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
                         const TermView& view, TermState& t, uint32_t* unchanged_rows) {
  if (unchanged_rows != nullptr) *unchanged_rows = 0;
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
  // the cleared terminal a full repaint starts from (made only for one)
  static Video cleared;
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
  uint32_t equal_rows = 0;
  std::string cells =
      changed_cells(full ? cleared : *previous, next, view, painted, moves, equal_rows);
  if (unchanged_rows != nullptr) *unchanged_rows = full ? 0 : equal_rows;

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
