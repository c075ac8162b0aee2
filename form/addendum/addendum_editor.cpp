// The addendum editor: the main loop and its key table, moving, Enter and
// ^Y, rulers and tabs, paragraph marks, inserts from the libraries,
// extraction and reset. Painting is in addendum_paint.cpp, the ^K block
// commands in addendum_blocks.cpp.
#include "form/addendum/addendum_editor.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "common/keyboard.h"
#include "common/screen.h"
#include "common/text.h"
#include "common/window.h"
#include "form/addendum/addendum_blocks.h"
#include "form/addendum/addendum_file.h"
#include "form/addendum/addendum_paint.h"
#include "form/addendum/editor_chain.h"
#include "form/documents/doc_insert.h"
#include "form/editor/line_editor.h"
#include "form/editor/page_editor.h"
#include "form/extract/extract_addendum.h"
#include "form/spelling/spell_check.h"

namespace form {

AddendumEditor g_aed;
AddendumEditorHooks g_addendum_hooks;

namespace {

using namespace x1007::key;
using namespace aed;
namespace cls = x1007::cls;
using lineflag::MARK_C;
using lineflag::MARK_M;
using lineflag::PARA_END;
using lineflag::RULER;

constexpr int kZapLeft = 20, kZapTop = 8, kZapRight = 59, kZapBottom = 14;

// ---- Moving ----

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
  const int taken = extract_addendum(ed.section, line, col);
  // The questions wrote their kind tag over the frame.
  paint_bottom_frame();
  if (taken != 0) {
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

// ^Q and a letter: L checks the section's spelling.
void quick_command(AddendumEditor& ed, int) {
  int k = x1007::read_key();
  if (k == 'L' || k == 'l' || k == ctrl('L')) check_section_spelling(ed);
  else x1007::beep();
}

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
    {ctrl('Q'),    quick_command,     false, false},
};
// clang-format on

const AddendumKey* find_key(int k) {
  for (const AddendumKey& e : kKeys)
    if (e.key == k) return &e;
  return nullptr;
}

}  // namespace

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
