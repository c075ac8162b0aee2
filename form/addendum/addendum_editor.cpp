// The addendum editor: window, painting, the main loop and its key table,
// Enter and ^Y, rulers and tabs, paragraph marks, reset, and the ^K block
// commands with block files.
#include "form/addendum/addendum_editor.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "common/keyboard.h"
#include "common/launcher.h"
#include "common/screen.h"
#include "common/text.h"
#include "common/window.h"
#include "form/addendum/addendum_file.h"
#include "form/addendum/block_file.h"
#include "form/documents/doc_insert.h"
#include "form/editor/line_editor.h"
#include "form/editor/page_editor.h"
#include "form/extract/extract_addendum.h"
#include "form/menus/file_picker.h"
#include "platform/dosfs.h"
#include "platform/process.h"
#include "platform/safe_write.h"

namespace form {

AddendumEditor g_aed;
AddendumEditorHooks g_addendum_hooks;

namespace {

using namespace x1007::key;
namespace cls = x1007::cls;
using lineflag::MARK_C;
using lineflag::MARK_M;
using lineflag::PARA_END;
using lineflag::RULER;

constexpr int kInfoTop = 9, kInfoLeft = 13, kInfoBottom = 15, kInfoRight = 67;
constexpr int kZapLeft = 20, kZapTop = 8, kZapRight = 59, kZapBottom = 14;

AddendumLine& L(int i) { return line_at(i); }
uint8_t& flags(int i) { return line_at(i).flags; }
int next_of(int i) { return i < 0 ? -1 : line_at(i).next; }
int prev_of(int i) { return i < 0 ? -1 : line_at(i).prev; }

// ---- Positions in the chain ----

int position_of(int section, int line) {
  int n = 0;
  for (int c = g_pool.head[section]; c >= 0 && n <= kPoolLines; c = next_of(c), ++n)
    if (c == line) return n;
  return -1;
}

int lines_above(int line) {
  int n = 0;
  for (int c = prev_of(line); c >= 0 && n < kPoolLines; c = prev_of(c)) ++n;
  return n;
}

// The ruler in force for a line: the nearest ruler at or above it.
int ruler_for(int line) {
  for (int c = line; c >= 0; c = prev_of(c))
    if (is_ruler(c)) return c;
  return -1;
}

bool in_block(const AddendumEditor& ed, int line, int col) {
  if (ed.block_state != BlockState::shown || ed.marks.begin_line < 0 || ed.marks.end_line < 0)
    return false;
  int p = position_of(ed.section, line);
  int b = position_of(ed.section, ed.marks.begin_line);
  int e = position_of(ed.section, ed.marks.end_line);
  if (p < b || p > e) return false;
  if (p == b && col < ed.marks.begin_col) return false;
  if (p == e && col > ed.marks.end_col) return false;
  return true;
}

void order_marks(AddendumEditor& ed) {
  BlockMarks& m = ed.marks;
  if (m.begin_line < 0 || m.end_line < 0) return;
  int b = position_of(ed.section, m.begin_line);
  int e = position_of(ed.section, m.end_line);
  if (e < b || (e == b && m.end_col < m.begin_col)) {
    std::swap(m.begin_line, m.end_line);
    std::swap(m.begin_col, m.end_col);
  }
}

void drop_block(AddendumEditor& ed) {
  ed.block_state = BlockState::none;
  ed.marks = BlockMarks{};
}

// ---- Painting ----

void margin_marker(int row, int line) {
  if (line < 0) {
    x1007::put_char_at(row, 79, x1007::box::vertical, cls::frame);
    return;
  }
  uint8_t f = flags(line);
  int marked = (f & MARK_M) != 0 ? 2 : 1;
  if ((f & RULER) != 0) x1007::put_char_at(row, 79, kRulerDot, 1);
  else if ((f & MARK_C) != 0) x1007::put_char_at(row, 79, (f & PARA_END) != 0 ? '*' : '+', marked);
  else if ((f & PARA_END) != 0) x1007::put_char_at(row, 79, '<', marked);
  else x1007::put_char_at(row, 79, x1007::box::vertical, (f & MARK_M) != 0 ? 2 : 3);
}

void paint_line(const AddendumEditor& ed, int row, int line) {
  if (line < 0) {
    x1007::clear_rect(cls::underscore, row, 1, row, kTextCols);
    margin_marker(row, -1);
    return;
  }
  const char* t = L(line).text;
  int n = line_length(line);
  // The columns of this line inside a shown block: from..to.
  int from = kTextCols, to = -1;
  if (ed.block_state == BlockState::shown && ed.marks.begin_line >= 0 && ed.marks.end_line >= 0) {
    int p = position_of(ed.section, line);
    int b = position_of(ed.section, ed.marks.begin_line);
    int e = position_of(ed.section, ed.marks.end_line);
    if (p >= b && p <= e) {
      from = p == b ? ed.marks.begin_col : 0;
      to = p == e ? ed.marks.end_col : kTextCols;
    }
  }
  for (int c = 0; c < kTextCols; ++c) {
    if (c < n)
      x1007::put_char_at(row, 1 + c, static_cast<uint8_t>(t[c]),
                         c >= from && c <= to ? cls::message : cls::value);
    else x1007::put_char_at(row, 1 + c, '_', cls::underscore);
  }
  margin_marker(row, line);
}

void show_ruler_bar(int line) {
  int r = ruler_for(line);
  for (int c = 0; c < kTextCols; ++c) {
    uint8_t ch = kRulerDot;
    if (r >= 0 && c < line_length(r)) ch = static_cast<uint8_t>(L(r).text[c]);
    x1007::put_char_at(13, 1 + c, ch, cls::label);
  }
}

void show_remaining() {
  x1007::put_text(kWinTop, 54, x1007::format("Remaining Lines: %3d", g_pool.free_count),
                  cls::label);
}

void show_column(int col) {
  x1007::put_text(kWinTop, 5, x1007::format("Column: %2d", col), cls::label);
}

// The whole bottom row, corners included: a save blanks the row's start for
// its "Saving..." message.
void paint_bottom_frame() {
  x1007::put_char_at(kWinBottom, 0, x1007::box::bottom_left, cls::frame);
  x1007::set_text_cursor(kWinBottom, 1);
  x1007::put_repeat(78, x1007::box::horizontal, cls::frame);
  x1007::put_char_at(kWinBottom, 79, x1007::box::bottom_right, cls::frame);
  x1007::put_text(kWinBottom, 26, " <F3>,<ESC> RETURN TO FORM ", cls::label);
  show_insert_mode();
}

void paint_top_frame() {
  x1007::set_text_cursor(kWinTop, 1);
  x1007::put_repeat(78, x1007::box::horizontal, cls::frame);
  x1007::put_text(kWinTop, 34, " ADDENDUM ", cls::label);
  show_remaining();
}

}  // namespace

void settle_row(AddendumEditor& ed) {
  ed.row = std::clamp(ed.row, kFirstTextRow, kLastTextRow);
  ed.row = std::min(ed.row, kFirstTextRow + lines_above(ed.cur));
}

void repaint_window(AddendumEditor& ed) {
  settle_row(ed);
  int top = ed.cur;
  for (int r = ed.row; r > kFirstTextRow && prev_of(top) >= 0; --r) top = prev_of(top);
  int c = top;
  for (int r = kFirstTextRow; r <= kLastTextRow; ++r) {
    paint_line(ed, r, c);
    if (c >= 0) c = next_of(c);
  }
  show_ruler_bar(ed.cur);
  show_remaining();
}

void open_addendum_window() {
  x1007::save_window(kWinTop, 0, kWinBottom, 79);
  x1007::clear_rect(cls::underscore, kWinTop, 0, kWinBottom, 79);
  x1007::put_box(kWinTop, 0, kWinBottom, 79);
  x1007::put_text(kWinTop, 34, " ADDENDUM ", cls::label);
  x1007::put_text(kWinBottom, 26, " <F3>,<ESC> RETURN TO FORM ", cls::label);
  build_line_layout(kFirstTextRow, 1, kTextCols);
  g_line.layout.max_len = kAddendumLineMax;
}

void close_addendum_window() { x1007::restore_window(kWinTop, 0, kWinBottom, 79); }

namespace {

// ---- Moving ----

void clamp_col(AddendumEditor& ed) { ed.col = std::clamp(ed.col, 0, line_length(ed.cur)); }

void to_line(AddendumEditor& ed, int line, int row_delta) {
  if (line < 0) return;
  ed.cur = line;
  ed.row += row_delta;
  settle_row(ed);
}

void key_up(AddendumEditor& ed, int) {
  if (prev_of(ed.cur) < 0) {
    ed.col = 0;
    return;
  }
  to_line(ed, prev_of(ed.cur), -1);
  clamp_col(ed);
}

void key_down(AddendumEditor& ed, int) {
  if (next_of(ed.cur) < 0) {
    ed.col = line_length(ed.cur);
    return;
  }
  to_line(ed, next_of(ed.cur), +1);
  clamp_col(ed);
}

bool block_moves(const AddendumEditor& ed) { return ed.block_state != BlockState::none; }

void key_left(AddendumEditor& ed, int k) {
  if (block_moves(ed) && ed.col > 0) {
    if (k == Left || k == F7) {
      --ed.col;
    } else {
      const char* t = L(ed.cur).text;
      int i = std::min(ed.col, line_length(ed.cur));
      while (i > 0 && t[i - 1] == ' ') --i;
      while (i > 0 && t[i - 1] != ' ') --i;
      ed.col = i;
    }
    return;
  }
  if (prev_of(ed.cur) < 0) return;
  to_line(ed, prev_of(ed.cur), -1);
  ed.col = line_length(ed.cur);
}

void key_right(AddendumEditor& ed, int k) {
  int len = line_length(ed.cur);
  if (block_moves(ed) && ed.col < len - 1) {
    if (k == Right || k == F8) {
      ++ed.col;
    } else {
      const char* t = L(ed.cur).text;
      int i = ed.col;
      while (i < len && t[i] != ' ') ++i;
      while (i < len && t[i] == ' ') ++i;
      ed.col = std::min(i, len - 1);
    }
    return;
  }
  if (next_of(ed.cur) < 0) return;
  to_line(ed, next_of(ed.cur), +1);
  ed.col = 0;
}

void key_home_end(AddendumEditor& ed, int k) {
  // Only reached while a block is marked or shown: the line editor keeps
  // Home and End inside the line otherwise.
  ed.col = k == Home ? 0 : std::min(line_length(ed.cur), kTextCols - 1);
}

void key_page_up(AddendumEditor& ed, int) {
  int c = ed.cur;
  for (int i = 0; i < 10 && prev_of(c) >= 0; ++i) c = prev_of(c);
  if (prev_of(c) < 0) {
    ed.cur = c;
    ed.row = kFirstTextRow;
  } else {
    ed.cur = c;
  }
  settle_row(ed);
  clamp_col(ed);
}

void key_page_down(AddendumEditor& ed, int) {
  int c = ed.cur;
  int moved = 0;
  for (; moved < 10 && next_of(c) >= 0; ++moved) c = next_of(c);
  ed.cur = c;
  if (moved < 10) ed.row = std::min(ed.row + moved, kLastTextRow);
  settle_row(ed);
  clamp_col(ed);
}

bool starts_paragraph(int line) {
  int p = prev_of(line);
  return p < 0 || (flags(p) & PARA_END) != 0 || is_ruler(p) || is_ruler(line);
}

int paragraph_start(int line) {
  int c = line;
  while (!starts_paragraph(c)) c = prev_of(c);
  return c;
}

void jump(AddendumEditor& ed, int line) {
  int from = position_of(ed.section, ed.cur);
  int to = position_of(ed.section, line);
  ed.cur = line;
  ed.row += to - from;
  settle_row(ed);
}

void key_para_up(AddendumEditor& ed, int) {
  int s = paragraph_start(ed.cur);
  if (s == ed.cur && prev_of(s) >= 0) s = paragraph_start(prev_of(s));
  jump(ed, s);
  ed.col = 0;
}

void key_para_down(AddendumEditor& ed, int) {
  int c = ed.cur;
  while (next_of(c) >= 0 && (flags(c) & PARA_END) == 0) c = next_of(c);
  if (next_of(c) >= 0) c = next_of(c);
  jump(ed, c);
  ed.col = 0;
}

void key_top(AddendumEditor& ed, int) {
  jump(ed, g_pool.head[ed.section]);
  ed.col = 0;
}

void key_bottom(AddendumEditor& ed, int) {
  jump(ed, last_line(ed.section));
  ed.col = line_length(ed.cur);
}

void key_nothing(AddendumEditor&, int) {}

// ---- Enter, delete, ^Y ----

void clear_marks_on(AddendumEditor& ed, int line) {
  if (ed.marks.begin_line == line || ed.marks.end_line == line) drop_block(ed);
}

void key_enter(AddendumEditor& ed, int) {
  int n = alloc_line();
  if (n < 0) {
    x1007::beep();
    return;
  }
  int c = ed.cur;
  if (is_ruler(c)) {
    if (ed.col == 0) {
      flags(n) = PARA_END;
      link_before(ed.section, c, n);
      ++ed.row;  // the ruler stays current one row lower
    } else {
      link_after(ed.section, c, n);
      if (is_ruler(next_of(n))) flags(n) = PARA_END;
      to_line(ed, n, +1);
    }
    ed.col = 0;
    settle_row(ed);
    return;
  }
  clear_marks_on(ed, c);
  int len = line_length(c);
  int at = std::min(ed.col, len);
  flags(n) = flags(c);
  if (at >= len) flags(n) &= static_cast<uint8_t>(~(MARK_M | MARK_C));
  flags(c) |= PARA_END;
  x1007::copy_text(L(n).text, kLineTextSize,
                   std::string_view(L(c).text + at, static_cast<size_t>(len - at)));
  L(c).text[at] = '\0';
  link_after(ed.section, c, n);
  to_line(ed, n, +1);
  ed.col = 0;
}

// The length of the edit line before the key the line editor read last:
// a delete key that took nothing stood at the line's end.
int g_len_before_key = -1;

void key_delete(AddendumEditor& ed, int) {
  int c = ed.cur;
  int n = next_of(c);
  bool at_end = line_length(c) == 0 || line_length(c) == g_len_before_key;
  if (at_end && n >= 0 && !is_ruler(n) && !is_ruler(c)) flags(c) &= static_cast<uint8_t>(~PARA_END);
  ed.cur = reflow_paragraph(ed.section, c, 1, &ed.marks);
  if (ed.marks.begin_line < 0) ed.block_state = BlockState::none;
  clamp_col(ed);
}

void key_delete_line(AddendumEditor& ed, int) {
  int c = ed.cur;
  clear_marks_on(ed, c);
  if (next_of(c) < 0) {
    L(c).text[0] = '\0';
    flags(c) &= static_cast<uint8_t>(~(PARA_END | MARK_M | MARK_C | RULER));
    ed.col = 0;
    return;
  }
  int n = next_of(c);
  unlink_line(ed.section, c);
  free_line(c);
  ed.cur = n;
  if (is_ruler(n) && prev_of(n) >= 0 && !is_ruler(prev_of(n))) flags(prev_of(n)) |= PARA_END;
  settle_row(ed);
  clamp_col(ed);
}

// ---- Tabs, rulers, marks ----

void key_tab(AddendumEditor& ed, int) {
  if (is_ruler(ed.cur)) {
    x1007::beep();
    return;
  }
  int r = ruler_for(ed.cur);
  if (r < 0) return;  // no ruler: the bar holds no stop
  const char* rt = L(r).text;
  int rlen = line_length(r);
  int stop = -1;
  for (int i = ed.col + 1; i < rlen; ++i)
    if (static_cast<uint8_t>(rt[i]) != kRulerDot) {
      stop = i;
      break;
    }
  if (stop < 0) return;
  char kind = rt[stop];
  AddendumLine& l = L(ed.cur);
  int len = line_length(ed.cur);
  int at = std::min(ed.col, len);
  int add = std::min(stop - at, kLineKeep - len);
  if (add > 0) {
    std::memmove(l.text + at + add, l.text + at, static_cast<size_t>(len - at + 1));
    std::memset(l.text + at, ' ', static_cast<size_t>(add));
  }
  ed.col = at + std::max(add, 0);
  if (prev_of(ed.cur) >= 0 && !is_ruler(prev_of(ed.cur))) flags(prev_of(ed.cur)) |= PARA_END;
  if (line_length(ed.cur) > kReflowWidth)
    ed.cur = reflow_paragraph(ed.section, ed.cur, 1, &ed.marks);
  if (kind == 'R' || kind == 'D') start_aligned_typing(kind == 'D');
}

void key_insert_ruler(AddendumEditor& ed, int) {
  int n = alloc_line();
  if (n < 0) {
    x1007::beep();
    return;
  }
  std::memset(L(n).text, kRulerDot, kLineKeep);
  L(n).text[kLineKeep] = '\0';
  flags(n) = RULER;
  link_before(ed.section, ed.cur, n);
  if (prev_of(n) >= 0 && !is_ruler(prev_of(n))) flags(prev_of(n)) |= PARA_END;
  ed.cur = n;
  ed.col = std::min(ed.col, kLineKeep - 1);
}

void toggle_mark(AddendumEditor& ed, uint8_t mark) {
  int s = paragraph_start(ed.cur);
  bool clear = (flags(ed.cur) & mark) != 0;
  for (int c = s; c >= 0 && !is_ruler(c); c = next_of(c)) {
    if (clear) flags(c) &= static_cast<uint8_t>(~mark);
    else flags(c) |= mark;
    if ((flags(c) & PARA_END) != 0) break;
  }
}

void key_mark_m(AddendumEditor& ed, int) { toggle_mark(ed, MARK_M); }
void key_mark_c(AddendumEditor& ed, int) { toggle_mark(ed, MARK_C); }

bool take_lines(int count, std::vector<int>& out);

bool g_bottom_row_dirty = false;  // a message on row 24 waits for the next key

// Documents (F6) or scraps (Shift-F6) of the section's library at the
// cursor: the texts chosen are filled into the line and new lines after it,
// every line taken before any is linked.
bool insert_library_text(AddendumEditor& ed, bool scraps) {
  std::string text = choose_documents(scraps, g_sections[ed.section].id, kWinBottom, ed.row);
  if (text.empty()) {
    // What the prompt left on the bottom row stays until the next key.
    g_bottom_row_dirty = true;
    return false;
  }
  paint_bottom_frame();
  int c = ed.cur;
  FilledLines f = fill_lines(L(c).text, std::min(ed.col, line_length(c)), text, g_pool.free_count);
  if (f.lines.empty()) return false;
  std::vector<int> fresh;
  if (!take_lines(static_cast<int>(f.lines.size()) - 1, fresh)) {
    x1007::beep();
    return false;
  }
  uint8_t para = flags(c) & PARA_END;
  uint8_t others = flags(c) & static_cast<uint8_t>(~PARA_END);
  x1007::copy_text(L(c).text, kLineTextSize, std::string_view(f.lines[0]).substr(0, kLineKeep));
  int at = c;
  std::vector<int> all = {c};
  for (size_t i = 0; i < fresh.size(); ++i) {
    int n = fresh[i];
    x1007::copy_text(L(n).text, kLineTextSize,
                     std::string_view(f.lines[i + 1]).substr(0, kLineKeep));
    flags(n) = others;
    link_after(ed.section, at, n);
    at = n;
    all.push_back(n);
  }
  if (!fresh.empty()) {
    flags(c) &= static_cast<uint8_t>(~PARA_END);
    flags(at) |= para;
  }
  int line =
      all[static_cast<size_t>(std::clamp(f.cursor_line, 0, static_cast<int>(all.size()) - 1))];
  jump(ed, line);
  ed.col = f.cursor_col;
  clamp_col(ed);
  if (f.stopped) x1007::beep();
  return true;
}

void key_documents(AddendumEditor& ed, int k) {
  if (is_ruler(ed.cur)) {
    x1007::beep();
    return;
  }
  bool scraps = k == ShiftF6;
  bool changed = g_addendum_hooks.insert_documents != nullptr
                     ? g_addendum_hooks.insert_documents(ed, scraps)
                     : insert_library_text(ed, scraps);
  if (changed) {
    ed.cur = reflow_paragraph(ed.section, ed.cur, -1, &ed.marks);
    if (ed.marks.begin_line < 0) ed.block_state = BlockState::none;
    clamp_col(ed);
  }
}

void key_extract(AddendumEditor& ed, int) {
  int line = ed.cur, col = ed.col;
  if (extract_addendum(ed.section, line, col) != 0) {
    drop_block(ed);
    if (!line_at(ed.cur).taken) {
      ed.cur = g_pool.head[ed.section];
      ed.row = kFirstTextRow;
    }
    jump(ed, line);
    ed.col = col;
    clamp_col(ed);
  }
}

// The ZAP question over the common dialog box; true on Y.
bool zap_addendum_prompt() {
  x1007::save_window(kZapTop, kZapLeft, kZapBottom + 1, kZapRight + 1);
  x1007::put_dialog(kZapLeft, kZapTop, kZapRight, kZapBottom, "", cls::dialog);
  x1007::put_text(11, 29, "ZAP Addendum <Y/N>? N", cls::dialog);
  x1007::set_cursor(11, 49);
  bool yes = false;
  for (;;) {
    int c = x1007::read_key();
    if (c == Enter || c == 'N' || c == 'n' || c == Esc) break;
    if (c == 'Y' || c == 'y') {
      yes = true;
      break;
    }
  }
  x1007::restore_window(kZapTop, kZapLeft, kZapBottom + 1, kZapRight + 1);
  return yes;
}

void key_zap(AddendumEditor& ed, int) {
  if (zap_addendum_prompt()) reset_section(ed);
}

void key_save(AddendumEditor&, int) {
  save_once();
  paint_bottom_frame();
}

void key_escape(AddendumEditor& ed, int) {
  // The marks stay: ^K H shows the block again.
  if (ed.block_state != BlockState::none) {
    ed.block_state = BlockState::none;
    return;
  }
  ed.leave = true;
}

void key_leave(AddendumEditor& ed, int) { ed.leave = true; }

void block_command(AddendumEditor& ed, int);

// ---- The key table ----

// clang-format off
constexpr AddendumKey kKeys[] = {
    // key          action             in block  leaves the line vertically
    {Up,           key_up,            true,  true},
    {ctrl('E'),    key_up,            true,  true},
    {F5,           key_up,            true,  true},
    {Down,         key_down,          true,  true},
    {ctrl('X'),    key_down,          true,  true},
    {F9,           key_down,          true,  true},
    {Left,         key_left,          true,  false},
    {F7,           key_left,          true,  false},
    {ctrl('S'),    key_left,          true,  false},
    {ctrl('A'),    key_left,          true,  false},
    {CtrlLeft,     key_left,          true,  false},
    {Right,        key_right,         true,  false},
    {F8,           key_right,         true,  false},
    {ctrl('D'),    key_right,         true,  false},
    {ctrl('F'),    key_right,         true,  false},
    {CtrlRight,    key_right,         true,  false},
    {Home,         key_home_end,      true,  true},
    {End,          key_home_end,      true,  true},
    {PgUp,         key_page_up,       true,  true},
    {ctrl('R'),    key_page_up,       true,  true},
    {PgDn,         key_page_down,     true,  true},
    {ctrl('C'),    key_page_down,     true,  true},
    {CtrlPgUp,     key_para_up,       true,  true},
    {CtrlPgDn,     key_para_down,     true,  true},
    {CtrlHome,     key_top,           true,  true},
    {CtrlEnd,      key_bottom,        true,  true},
    {ctrl('B'),    key_nothing,       true,  true},  // the reflow before dispatch is its work
    {Enter,        key_enter,         false, false},
    {Del,          key_delete,        false, false},
    {ctrl('G'),    key_delete,        false, false},
    {ctrl('T'),    key_delete,        false, false},
    {ctrl('Y'),    key_delete_line,   false, false},
    {Tab,          key_tab,           false, false},
    {ctrl('N'),    key_nothing,       true,  false},
    {AltI,         key_insert_ruler,  false, false},
    {AltM,         key_mark_m,        false, false},
    {AltC,         key_mark_c,        false, false},
    {F6,           key_documents,     false, false},
    {ShiftF6,      key_documents,     false, false},
    {AltX,         key_extract,       false, false},
    {AltZ,         key_zap,           false, false},
    {F2,           key_save,          true,  false},
    {Esc,          key_escape,        true,  false},
    {F3,           key_leave,         true,  false},
    {ctrl('K'),    block_command,     true,  false},
};
// clang-format on

const AddendumKey* find_key(int k) {
  for (const AddendumKey& e : kKeys)
    if (e.key == k) return &e;
  return nullptr;
}

// ---- Blocks ----

struct Piece {
  std::string text;
  uint8_t flags;
};

// The block's characters line by line.
std::vector<Piece> block_pieces(const AddendumEditor& ed, bool with_rulers) {
  std::vector<Piece> out;
  const BlockMarks& m = ed.marks;
  for (int c = m.begin_line; c >= 0; c = next_of(c)) {
    int len = line_length(c);
    int from = c == m.begin_line ? std::min(m.begin_col, len) : 0;
    int to = c == m.end_line ? std::min(m.end_col + 1, len) : len;
    // A block that stops short of its line's end does not take the line's
    // paragraph end with it.
    uint8_t f = flags(c);
    if (to < len) f &= static_cast<uint8_t>(~PARA_END);
    if (with_rulers || !is_ruler(c))
      out.push_back(
          Piece{std::string(L(c).text + from, static_cast<size_t>(std::max(to - from, 0))), f});
    if (c == m.end_line) break;
  }
  return out;
}

// Links new lines (already allocated, texts set) in at the cursor: splitting
// the current line when the cursor stands at column 1 or more (split holds
// the allocated remainder line), else before it.
void link_at_cursor(AddendumEditor& ed, const std::vector<int>& lines, int split) {
  int c = ed.cur;
  int after = -1;  // the line the new ones follow (-1: they go before c)
  if (split >= 0 && ed.col >= line_length(c) && !lines.empty()) {
    // At the line's end there is no remainder to split off: the new lines
    // follow the line and the last of them closes its paragraph.
    free_line(split);
    split = -1;
    if ((flags(c) & PARA_END) != 0) flags(lines.back()) |= PARA_END;
    flags(c) &= static_cast<uint8_t>(~PARA_END);
    after = c;
  }
  if (split >= 0) {
    int len = line_length(c);
    int at = std::min(ed.col, len);
    x1007::copy_text(L(split).text, kLineTextSize,
                     std::string_view(L(c).text + at, static_cast<size_t>(len - at)));
    flags(split) = flags(c);
    L(c).text[at] = '\0';
    flags(c) &= static_cast<uint8_t>(~PARA_END);
    link_after(ed.section, c, split);
    after = c;
  }
  for (int n : lines) {
    if (after >= 0) link_after(ed.section, after, n);
    else link_before(ed.section, c, n);
    after = n;
  }
  // A ruler beside the new lines closes the paragraph next to it.
  if (!lines.empty()) {
    int first = lines.front(), last = lines.back();
    if (is_ruler(next_of(last)) && !is_ruler(last)) flags(last) |= PARA_END;
    if (is_ruler(first) && prev_of(first) >= 0 && !is_ruler(prev_of(first)))
      flags(prev_of(first)) |= PARA_END;
  }
}

// Takes count lines from the pool, all or none.
bool take_lines(int count, std::vector<int>& out) {
  out.clear();
  for (int i = 0; i < count; ++i) {
    int n = alloc_line();
    if (n < 0) {
      for (int m : out) free_line(m);
      out.clear();
      return false;
    }
    out.push_back(n);
  }
  return true;
}

// Removes the block's text; the beginning line keeps what stands before the
// block and takes what follows it on the end line (and its paragraph end).
void remove_block_text(AddendumEditor& ed) {
  BlockMarks m = ed.marks;
  int b = m.begin_line, e = m.end_line;
  int blen = line_length(b);
  int bc = std::min(m.begin_col, blen);
  std::string tail;
  {
    int elen = line_length(e);
    int ec = std::min(m.end_col + 1, elen);
    tail.assign(L(e).text + ec, static_cast<size_t>(elen - ec));
  }
  uint8_t end_para = flags(e) & PARA_END;
  if (b != e) {
    for (int c = next_of(b); c >= 0;) {
      int n = next_of(c);
      bool last = c == e;
      unlink_line(ed.section, c);
      free_line(c);
      if (last) break;
      c = n;
    }
    flags(b) = static_cast<uint8_t>((flags(b) & ~PARA_END) | end_para);
  }
  std::string joined = std::string(L(b).text, static_cast<size_t>(bc)) + tail;
  if (static_cast<int>(joined.size()) > kLineKeep) {
    // A joined line longer than a line: the rest goes on a line of its own
    // (the block's lines were freed above, so one is at hand).
    int n = alloc_line();
    if (n >= 0) {
      x1007::copy_text(L(n).text, kLineTextSize, std::string_view(joined).substr(kLineKeep));
      flags(n) = flags(b);
      flags(b) &= static_cast<uint8_t>(~PARA_END);
      link_after(ed.section, b, n);
    }
    joined.resize(kLineKeep);
  }
  x1007::copy_text(L(b).text, kLineTextSize, joined);
  drop_block(ed);
  ed.cur = b;
  ed.col = bc;
}

}  // namespace

namespace {

// The marks name two lines of the section, the beginning first.
bool marks_usable(const AddendumEditor& ed) {
  const BlockMarks& m = ed.marks;
  if (ed.block_state != BlockState::shown || m.begin_line < 0 || m.end_line < 0) return false;
  int b = position_of(ed.section, m.begin_line), e = position_of(ed.section, m.end_line);
  return b >= 0 && e >= b;
}

// Where the cursor stands once the block's text is gone.
void cursor_after_removal(AddendumEditor& ed, const BlockMarks& m, int cur, int col) {
  bool single = m.begin_line == m.end_line;
  if (cur == m.end_line && col > m.end_col) {
    ed.cur = m.begin_line;
    ed.col = single ? col - (m.end_col - m.begin_col + 1) : m.begin_col + (col - m.end_col - 1);
  } else if (line_at(cur).taken) {
    ed.cur = cur;
    ed.col = col;
  } else {
    ed.cur = m.begin_line;
    ed.col = m.begin_col;
  }
  ed.col = std::clamp(ed.col, 0, line_length(ed.cur));
}

}  // namespace

bool copy_block(AddendumEditor& ed, bool move) {
  if (!marks_usable(ed)) return false;
  if (in_block(ed, ed.cur, ed.col)) return false;
  std::vector<Piece> pieces = block_pieces(ed, true);
  if (pieces.empty()) return false;
  // Every line the copy needs, the split line included, is taken before any
  // is linked: a pool running out changes nothing.
  std::vector<int> lines;
  if (!take_lines(static_cast<int>(pieces.size()) + 1, lines)) {
    x1007::beep();
    return false;
  }
  int split_line = lines.back();
  lines.pop_back();
  for (size_t i = 0; i < lines.size(); ++i) {
    x1007::copy_text(L(lines[i]).text, kLineTextSize, pieces[i].text);
    flags(lines[i]) = pieces[i].flags;
  }
  if (move) {
    BlockMarks m = ed.marks;
    int cur = ed.cur, col = ed.col;
    remove_block_text(ed);
    cursor_after_removal(ed, m, cur, col);
  }
  bool split = ed.col >= 1 && !is_ruler(ed.cur);
  if (!split) {
    free_line(split_line);
    split_line = -1;
  }
  link_at_cursor(ed, lines, split_line);
  ed.marks = BlockMarks{lines.front(), 0, lines.back(), std::max(line_length(lines.back()) - 1, 0)};
  ed.block_state = BlockState::none;
  if (!split) ed.cur = lines.front();
  settle_row(ed);
  return true;
}

bool delete_block(AddendumEditor& ed) {
  if (!marks_usable(ed)) return false;
  BlockMarks m = ed.marks;
  int cur = ed.cur, col = ed.col;
  bool inside = in_block(ed, cur, col);
  remove_block_text(ed);
  if (inside) {
    ed.cur = m.begin_line;
    ed.col = m.begin_col;
  } else {
    cursor_after_removal(ed, m, cur, col);
  }
  if (line_length(m.begin_line) > kReflowWidth) {
    int first = reflow_paragraph(ed.section, m.begin_line, 1, nullptr);
    if (ed.cur == m.begin_line || !line_at(ed.cur).taken) ed.cur = first;
  }
  settle_row(ed);
  clamp_col(ed);
  return true;
}

bool write_block_file(AddendumEditor& ed, const char* dos_path) {
  std::vector<BlockLine> lines;
  for (const Piece& p : block_pieces(ed, false))
    lines.push_back(BlockLine{p.text, (p.flags & PARA_END) != 0});
  return plat::write_file_safely(dos_path, encode_block(lines)).ok;
}

bool read_block_file(AddendumEditor& ed, const char* dos_path) {
  std::string bytes;
  if (!plat::file_exists(dos_path) || !plat::read_whole_file(dos_path, bytes, 1u << 20))
    return false;
  std::vector<BlockLine> lines;
  if (!decode_block(bytes, lines) || lines.empty()) return false;
  bool split = ed.col >= 1 && !is_ruler(ed.cur);
  int split_line = -1;
  if (split && (split_line = alloc_line()) < 0) return false;
  // The text is laid into the hidden chain first, reflowed to the page, so
  // that a pool running out leaves the section as it was.
  free_chain(kHiddenSection);
  bool ok = true;
  for (const BlockLine& bl : lines) {
    int n = append_empty_line(kHiddenSection);
    if (n < 0) {
      ok = false;
      break;
    }
    for (char ch : bl.text) {
      int len = line_length(n);
      L(n).text[len] = ch;
      L(n).text[len + 1] = '\0';
      if (len + 1 >= kLineKeep) {
        int before = chain_length(kHiddenSection);
        reflow_paragraph(kHiddenSection, n, 1, nullptr);
        if (chain_length(kHiddenSection) == before) {
          ok = false;  // no line for the rest of the paragraph
          break;
        }
        n = last_line(kHiddenSection);
      }
    }
    if (!ok) break;
    if (bl.para_end) flags(n) |= PARA_END;
  }
  if (!ok) {
    free_chain(kHiddenSection);
    if (split_line >= 0) free_line(split_line);
    x1007::beep();
    return false;
  }
  std::vector<int> chain;
  for (int c = g_pool.head[kHiddenSection]; c >= 0; c = next_of(c)) chain.push_back(c);
  for (int c : chain) L(c).prev = L(c).next = -1;
  g_pool.head[kHiddenSection] = -1;
  link_at_cursor(ed, chain, split_line);
  ed.marks = BlockMarks{chain.front(), 0, chain.back(), std::max(line_length(chain.back()) - 1, 0)};
  ed.block_state = BlockState::none;
  if (!split) ed.cur = chain.front();
  settle_row(ed);
  return true;
}

void reset_section(AddendumEditor& ed) {
  free_chain(ed.section);
  read_addendum(kReadExplicit, ed.section, nullptr);
  if (chain_length(ed.section) > 1) {
    int c = g_pool.head[ed.section];
    while (c >= 0 && (flags(c) & PARA_END) == 0) c = next_of(c);
    if (c >= 0) {
      for (int d = next_of(c); d >= 0;) {
        int n = next_of(d);
        unlink_line(ed.section, d);
        free_line(d);
        d = n;
      }
      int e = alloc_line();
      if (e >= 0) link_after(ed.section, c, e);
    }
  }
  drop_block(ed);
  ed.cur = last_line(ed.section);
  ed.col = 0;
  ed.row = kLastTextRow;
  settle_row(ed);
}

namespace {

void print_block_file(const char* name) {
  x1007::save_window(0, 0, 24, 79);
  std::string program = x1007::build_path(x1007::setting::PRINTPATH, "doc_prnt.com");
  int rc = plat::run_program(program, name);
  x1007::restore_window(0, 0, 24, 79);
  // Not started, or started and the block file not printed: both are said.
  if (rc != 0) {
    x1007::save_window(10, 20, 15, 61);
    x1007::put_dialog(20, 10, 60, 14, "", cls::dialog);
    x1007::put_text(11, 23,
                    rc >= 0xFF00 ? "Error...Cannot Spawn DOC_PRNT.COM"
                                 : "Error...DOC_PRNT.COM could not print",
                    cls::dialog);
    x1007::put_text(13, 23, "Press any key to continue", cls::dialog);
    x1007::read_key();
    x1007::restore_window(10, 20, 15, 61);
  }
}

void information_box(AddendumEditor& ed) {
  x1007::save_window(kInfoTop, kInfoLeft, kInfoBottom + 1, kInfoRight + 1);
  x1007::put_dialog(kInfoLeft, kInfoTop, kInfoRight, kInfoBottom, "", cls::dialog);
  x1007::put_text(
      10, 15, x1007::format("Current Section Uses %d Buffer Lines.", buffer_line_count(ed.section)),
      cls::dialog);
  x1007::put_text(13, 15, "This Section will be Printed on Separate Sheet.", cls::dialog);
  x1007::put_text(
      14, 15,
      x1007::format("Current Section Contains %d Print Lines.", print_line_count(ed.section)),
      cls::dialog);
  x1007::read_key();
  x1007::restore_window(kInfoTop, kInfoLeft, kInfoBottom + 1, kInfoRight + 1);
}

void block_command(AddendumEditor& ed, int) {
  x1007::put_text(kWinTop, 2, "^K ", cls::message);
  x1007::set_cursor(kWinTop, 4);
  int k = x1007::read_key();
  int letter = k >= 1 && k <= 26 ? 'A' + k - 1
                                 : (k > 0 && k < 128 ? x1007::to_upper(static_cast<char>(k)) : 0);
  if (letter != 0) x1007::put_char_at(kWinTop, 4, static_cast<uint8_t>(letter), cls::message);
  char name[kPickResultSize] = {};
  const bool shown = ed.block_state == BlockState::shown;
  switch (letter) {
    case 'B':
      ed.marks.begin_line = ed.cur;
      ed.marks.begin_col = is_ruler(ed.cur) && ed.col > 0 ? kLineKeep : ed.col;
      if (ed.block_state == BlockState::none) {
        ed.block_state = BlockState::marking;
        ed.marks.end_line = ed.marks.end_col = -1;
      }
      order_marks(ed);
      break;
    case 'K':
      if (ed.block_state == BlockState::none) {
        x1007::beep();
        break;
      }
      ed.marks.end_line = ed.cur;
      ed.marks.end_col = ed.col;
      ed.block_state = BlockState::shown;
      order_marks(ed);
      break;
    case 'H':
      if (shown) ed.block_state = BlockState::none;
      else if (ed.marks.begin_line >= 0 && ed.marks.end_line >= 0)
        ed.block_state = BlockState::shown;
      break;
    case 'C':
    case 'V':
      if (!shown) {
        x1007::beep();
        break;
      }
      copy_block(ed, letter == 'V');
      break;
    case 'Y':
      if (!shown) {
        x1007::beep();
        break;
      }
      delete_block(ed);
      break;
    case 'W':
      if (!shown) {
        x1007::beep();
        break;
      }
      if (pick_file(name, "Write Block Name:", true) > 0 && !write_block_file(ed, name)) {
        x1007::beep();
        x1007::show_notice("Error...Cannot write the block file " + std::string(name));
      }
      ed.block_state = BlockState::none;
      break;
    case 'R':
      if (pick_file(name, "Read Block Name:", false) > 0) read_block_file(ed, name);
      ed.block_state = BlockState::none;
      break;
    case 'J':
      if (pick_file(name, "Delete Block Name:", true) > 0) plat::file_delete(name);
      break;
    case 'P':
      if (pick_file(name, "Print Block Name:", false) > 0) print_block_file(name);
      break;
    case '?': information_box(ed); break;
    default: x1007::beep(); break;
  }
  paint_top_frame();
  paint_bottom_frame();
}

// Before each key of the line editor: the cursor column on row 12, and
// while a ruler is edited the ruler bar as it stands.
void show_column_hook(int cursor) {
  show_column(cursor);
  g_len_before_key = g_line.len;
  if (!g_line.ruler) return;
  for (int c = 0; c < kTextCols; ++c) {
    uint8_t ch = c < g_line.len ? static_cast<uint8_t>(g_line.line[c]) : kRulerDot;
    x1007::put_char_at(13, 1 + c, ch, cls::label);
  }
}

// The keys that move within a line while a block is marked or shown.
void block_line_pass(AddendumEditor& ed) {
  show_column(ed.col);
  x1007::set_cursor(ed.row, 1 + std::min(ed.col, kTextCols - 1));
  x1007::push_key(x1007::read_key());
}

// The line reached its full width as it was typed: the paragraph is wrapped
// and the cursor follows the character it stood on (a blank typed at the end
// moves it to the start of the next line).
void wrap_full_line(AddendumEditor& ed) {
  int c = ed.cur;
  std::string before(L(c).text);
  int at = ed.col;
  int first = reflow_paragraph(ed.section, c, 1, &ed.marks);
  if (ed.marks.begin_line < 0) ed.block_state = BlockState::none;
  int flen = line_length(first);
  // What went to the next line starts after the first line's text and
  // the blank dropped at the break.
  int consumed =
      flen +
      (flen < static_cast<int>(before.size()) && before[static_cast<size_t>(flen)] == ' ' ? 1 : 0);
  const bool typed_blank =
      at == static_cast<int>(before.size()) && !before.empty() && before.back() == ' ';
  if (typed_blank && at > flen) {
    // A blank typed at the end of a full line: the next word starts on
    // the next line of the paragraph (a new one when there is none).
    int n = next_of(first);
    if (n < 0 || (flags(first) & PARA_END) != 0 || is_ruler(n)) {
      n = alloc_line();
      if (n >= 0) {
        flags(n) = flags(first) & static_cast<uint8_t>(~(MARK_M | MARK_C));
        flags(n) |= flags(first) & (MARK_M | MARK_C);
        flags(first) &= static_cast<uint8_t>(~PARA_END);
        link_after(ed.section, first, n);
      }
    }
    ed.cur = n >= 0 ? n : first;
    ed.col = n >= 0 ? 0 : flen;
    if (n >= 0) ed.row = std::min(ed.row + 1, kLastTextRow);
  } else if (at > flen && next_of(first) >= 0 && first != c) {
    ed.cur = next_of(first);
    ed.col = std::clamp(at - consumed, 0, line_length(ed.cur));
    ed.row = std::min(ed.row + 1, kLastTextRow);
  } else {
    ed.cur = first;
    ed.col = std::min(at, flen);
  }
}

// The edit line in addendum mode while the editor runs: on every way out
// the line editor is back to form entry and the editor is no longer on.
struct AddendumLineMode {
  AddendumEditor& ed;
  explicit AddendumLineMode(AddendumEditor& e) : ed(e) { g_line.addendum_mode = true; }
  AddendumLineMode(const AddendumLineMode&) = delete;
  AddendumLineMode& operator=(const AddendumLineMode&) = delete;
  ~AddendumLineMode() {
    g_line.addendum_mode = false;
    g_line.ruler = false;
    g_line.align_count = 0;
    ed.running = false;
  }
};

// The hooks of the text under the editor, with the column shown before
// each key.
LineEditorHooks column_hooks() {
  LineEditorHooks hooks = g_line_hooks;
  hooks.before_key = show_column_hook;
  return hooks;
}

}  // namespace

void commit_addendum_line_in_edit() {
  AddendumEditor& ed = g_aed;
  if (!ed.running || !g_line.addendum_mode || ed.block_state != BlockState::none ||
      !line_at(ed.cur).taken)
    return;
  x1007::copy_text(L(ed.cur).text, static_cast<size_t>(kLineKeep + 1),
                   std::string_view(g_line.line, static_cast<size_t>(g_line.len)));
}

void run_editor(int section, int line, int col) {
  AddendumEditor& ed = g_aed;
  ed = AddendumEditor{};
  ed.running = true;
  ed.section = section;
  ed.cur = line;
  ed.col = col;
  ed.row = kFirstTextRow + std::min(lines_above(line), kLastTextRow - kFirstTextRow);
  count_free_lines();
  AddendumLineMode line_mode(ed);
  ScopedLineHooks hooks(column_hooks());
  repaint_window(ed);
  while (!ed.leave) {
    settle_row(ed);
    AddendumLine& l = L(ed.cur);
    g_line.ruler = is_ruler(ed.cur);
    show_remaining();
    show_ruler_bar(ed.cur);
    paint_line(ed, ed.row, ed.cur);
    if (ed.block_state != BlockState::none) {
      block_line_pass(ed);
    } else {
      build_line_layout(ed.row, 1, kTextCols);
      g_line.layout.max_len = kAddendumLineMax;
      g_line.cursor = 0;
      load_field_text(l.text);
      const char* t = edit_text(std::min(ed.col, line_length(ed.cur)), false);
      x1007::copy_text(l.text, static_cast<size_t>(kLineKeep + 1), t);
      ed.col = g_line.cursor;
      if (g_line.reached_line_end) {
        wrap_full_line(ed);
        repaint_window(ed);
        continue;
      }
    }
    int k = x1007::read_key();
    if (g_bottom_row_dirty) {
      paint_bottom_frame();
      g_bottom_row_dirty = false;
    }
    const AddendumKey* e = find_key(k);
    // A key that leaves the line up or down reflows its paragraph first.
    if (ed.block_state == BlockState::none && e != nullptr && e->leaves_line) {
      ed.cur = reflow_paragraph(ed.section, ed.cur, -1, &ed.marks);
      clamp_col(ed);
    }
    if (e == nullptr || (!e->in_block && ed.block_state != BlockState::none)) {
      x1007::beep();
    } else {
      e->run(ed, k);
    }
    if (ed.cur < 0) ed.cur = section_first_line(ed.section, false);
    if (ed.cur < 0) ed.cur = append_empty_line(ed.section);
    if (ed.cur < 0) break;
    repaint_window(ed);
  }
}

}  // namespace form
