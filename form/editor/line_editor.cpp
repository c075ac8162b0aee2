// The text line editor: the edit line, field layouts, painting with word wrap
// and the keys that work inside a text.
#include "form/editor/line_editor.h"

#include <algorithm>
#include <cstring>

#include "common/exit.h"
#include "common/keyboard.h"
#include "common/launcher.h"
#include "common/screen.h"
#include "common/text.h"
#include "common/window.h"
#include "form/editor/editor_commands.h"
#include "form/spelling/spell_check.h"
#include "platform/clock.h"

namespace form {

LineEditor g_line;
LineEditorHooks g_line_hooks;

namespace {

using namespace x1007::key;
namespace cls = x1007::cls;

constexpr uint8_t kRulerDot = 0xF9;  // an empty ruler position
constexpr int kWrapLook = 10;        // a row breaks at a blank within its last 10 columns

// ---- Placing the text on the segments ----

struct Placement {
  TextPlace at[kEditLineSize + 1] = {};
  int seg_start[2 * kLayoutPairs] = {};  // first text index on each segment
  int seg_len[2 * kLayoutPairs] = {};    // characters shown on each segment
  bool cut[2 * kLayoutPairs] = {};       // a word was cut at the row's end
  int used = 0;                          // segments holding text
  bool fits = true;
};
Placement g_place;

bool breakable(char c) { return c == ' ' || c == '-'; }

void place_all(const FieldLayout& layout, const char* text, int len, Placement& p) {
  p.fits = true;
  p.used = 0;
  // The cells of the segments after each one: a row breaks early only while
  // the rest of the text still has room below it.
  int room_after[2 * kLayoutPairs] = {};
  for (int s = layout.count - 1, room = 0; s >= 0; --s) {
    room_after[s] = room;
    room += std::max(layout.seg[s].width, 0);
  }
  int at = 0;
  for (int s = 0; s < layout.count; ++s) {
    int w = layout.seg[s].width;
    p.seg_start[s] = at;
    p.cut[s] = false;
    int n = std::min(w, len - at);
    // The text goes on past this row and a word straddles its end: break
    // before the word, or cut it when no blank is near. Breaking must not
    // push text beyond the last segment (a blank deleted can join two words
    // into one that no longer wraps as before): then the word is cut too.
    if (len - at > w && !breakable(text[at + w - 1]) && text[at + w] != ' ') {
      int j = at + w - 1;
      int stop = std::max(at, at + w - kWrapLook);
      while (j >= stop && !breakable(text[j])) --j;
      if (j >= stop && len - (j + 1) <= room_after[s]) {
        n = j - at + 1;
      } else {
        p.cut[s] = true;
      }
    }
    for (int i = 0; i < n; ++i) p.at[at + i] = TextPlace{s, i};
    p.seg_len[s] = n;
    at += n;
    // A row filled to its end by a word keeps the blank after it, as the
    // printed page does: it stands just past the row, unseen, and the next
    // row starts with the next word.
    if (n == w && len - at > 0 && text[at] == ' ' && s + 1 < layout.count) {
      p.at[at] = TextPlace{s, w};
      ++at;
    }
    if (n > 0) p.used = s + 1;
    if (at >= len) {
      for (int r = s + 1; r < layout.count; ++r) {
        p.seg_start[r] = len;
        p.seg_len[r] = 0;
        p.cut[r] = false;
      }
      break;
    }
  }
  if (at < len) {
    p.fits = false;
    for (int i = at; i <= len; ++i) p.at[i] = TextPlace{layout.count, 0};
    return;
  }
  // The cursor position after the text: after the last character, or the
  // start of the next segment when that row is full.
  if (len == 0) {
    p.at[0] = TextPlace{0, 0};
  } else {
    TextPlace last = p.at[len - 1];
    if (last.col + 1 < layout.seg[last.seg].width) p.at[len] = TextPlace{last.seg, last.col + 1};
    else p.at[len] = TextPlace{last.seg + 1, 0};  // count when the field is full
  }
}

void place_current() { place_all(g_line.layout, g_line.line, g_line.len, g_place); }

bool fits_current() {
  place_current();
  return g_place.fits;
}

// ---- The edit line ----

void set_text(std::string_view text) {
  size_t n = std::min(text.size(), static_cast<size_t>(kEditLineSize - 1));
  std::memcpy(g_line.line, text.data(), n);
  g_line.line[n] = '\0';
  g_line.len = static_cast<int>(n);
  g_line.cursor = std::min(g_line.cursor, g_line.len);
}

void erase(int at, int n) {
  n = std::min(n, g_line.len - at);
  if (n <= 0) return;
  std::memmove(g_line.line + at, g_line.line + at + n,
               static_cast<size_t>(g_line.len - at - n + 1));
  g_line.len -= n;
}

// Inserts one character at the cursor; false (nothing changed) when the
// cursor stands at the limit.
bool insert_at_cursor(char c) {
  if (g_line.cursor >= kTextLimit) return false;
  // A full edit line gives up its last character to make room.
  if (g_line.len >= kTextLimit) {
    g_line.len = kTextLimit - 1;
    g_line.line[g_line.len] = '\0';
  }
  int at = g_line.cursor;
  std::memmove(g_line.line + at + 1, g_line.line + at, static_cast<size_t>(g_line.len - at + 1));
  g_line.line[at] = c;
  ++g_line.len;
  ++g_line.cursor;
  return true;
}

// Typing one character with the insert flag in force; a text that no longer
// fits the field is taken back with the bell.
void type_char(char c) {
  char saved[kEditLineSize];
  std::memcpy(saved, g_line.line, static_cast<size_t>(g_line.len + 1));
  int saved_len = g_line.len, saved_cursor = g_line.cursor;
  bool ok = true;
  if (insert_mode() || g_line.cursor >= g_line.len) {
    ok = insert_at_cursor(c);
  } else {
    g_line.line[g_line.cursor++] = c;
  }
  if (ok && !fits_current()) ok = false;
  if (!ok) {
    std::memcpy(g_line.line, saved, static_cast<size_t>(saved_len + 1));
    g_line.len = saved_len;
    g_line.cursor = saved_cursor;
    x1007::beep();
  }
}

void insert_string(std::string_view s) {
  for (char c : s) {
    int before = g_line.len;
    bool ins = insert_mode();
    set_insert_mode(true);
    type_char(c);
    set_insert_mode(ins);
    if (g_line.len == before) break;
  }
}

// ---- Aligned typing ----

void show_align_tag() {
  x1007::put_text(24, 70, g_line.align_decimal ? "Decimal" : "Right", cls::label);
}

void end_aligned() {
  if (g_line.align_count <= 0) return;
  g_line.align_count = -1;
  x1007::set_text_cursor(24, 70);
  x1007::put_repeat(7, x1007::box::horizontal, cls::frame);
}

// A character typed while aligned typing runs: true when it was taken.
bool aligned_char(char c) {
  if (g_line.align_count <= 0) return false;
  int stop = g_line.cursor;
  if (c == '.' && g_line.align_decimal) {
    end_aligned();
    return false;  // the point is typed at the stop as usual
  }
  int from = stop - g_line.align_count;
  if (from < 0 || from >= g_line.len || g_line.line[from] != ' ') {
    end_aligned();
    return false;
  }
  std::memmove(g_line.line + from, g_line.line + from + 1, static_cast<size_t>(stop - 1 - from));
  g_line.line[stop - 1] = c;
  ++g_line.align_count;
  return true;
}

// Backspace while aligned typing runs: the last aligned character goes and
// a blank comes back on the left.
bool aligned_backspace() {
  if (g_line.align_count <= 1) return false;
  int stop = g_line.cursor;
  int first = stop - g_line.align_count + 1;  // first aligned character
  std::memmove(g_line.line + first + 1, g_line.line + first, static_cast<size_t>(stop - 1 - first));
  g_line.line[first] = ' ';
  --g_line.align_count;
  return true;
}

// ---- Cursor moves ----

// One row up or down at the same column; false when there is no such row.
bool move_row(int delta) {
  place_current();
  TextPlace here = g_place.at[g_line.cursor];
  int s = here.seg + delta;
  if (s < 0 || s >= g_line.layout.count) return false;
  if (delta > 0 && g_place.seg_start[s] >= g_line.len && g_place.seg_len[s] == 0) return false;
  int col = std::min(here.col, g_place.seg_len[s]);
  g_line.cursor = std::min(g_place.seg_start[s] + col, g_line.len);
  return true;
}

void word_right() {
  int i = g_line.cursor;
  while (i < g_line.len && g_line.line[i] != ' ') ++i;
  while (i < g_line.len && g_line.line[i] == ' ') ++i;
  g_line.cursor = i;
}

void word_left() {
  int i = g_line.cursor;
  while (i > 0 && g_line.line[i - 1] == ' ') --i;
  while (i > 0 && g_line.line[i - 1] != ' ') --i;
  g_line.cursor = i;
}

void delete_word() {
  int i = g_line.cursor;
  while (i < g_line.len && g_line.line[i] != ' ') ++i;
  while (i < g_line.len && g_line.line[i] == ' ') ++i;
  erase(g_line.cursor, i - g_line.cursor);
}

void insert_date() {
  plat::Date d = plat::today();
  char year[8];
  std::snprintf(year, sizeof year, "%02d", d.year % 100);
  std::string date = x1007::format("%2d/%2d/%2s", d.month, d.day, year);
  // An addendum line never grows past its 78 characters: the date is cut
  // to the room left.
  if (g_line.addendum_mode)
    date.resize(static_cast<size_t>(std::clamp(kAddendumLineMax - g_line.len, 0, 8)));
  insert_string(date);
}

// Keys that always end editing and go back to the caller.
bool always_returned(int k) {
  switch (k) {
    // clang-format off
    case Tab: case ShiftTab: case Esc: case PgUp: case PgDn: case F1: case F2: case F3:
    case F4: case F10: case ShiftF1: case AltE: case AltR: case AltO: case AltX: case AltZ:
      // clang-format on
      return true;
    default: break;
  }
  if (k == x1007::key::ctrl('C') || k == x1007::key::ctrl('R')) return true;
  if (k >= CtrlF1 && k <= CtrlF6) return true;
  if (k >= Alt1 && k <= Alt1 + 0x500) return (k & 0xFF) == 0;
  return false;
}

// The addendum editor's own keys.
bool addendum_key(int k) {
  switch (k) {
    // clang-format off
    case AltC: case AltM: case F6: case ShiftF6: case AltI: case CtrlEnd: case CtrlPgDn:
    case CtrlHome: case CtrlPgUp:
      // clang-format on
      return true;
    default:
      return k == x1007::key::ctrl('B') || k == x1007::key::ctrl('N') ||
             k == x1007::key::ctrl('K') || k == x1007::key::ctrl('Q');
  }
}

enum class Act { stay, end };

Act on_printable(int k) {
  char c = static_cast<char>(k);
  if (g_line.ruler) {
    char u = x1007::to_upper(c);
    if (u == 'L' || u == 'D' || u == 'R') {
      if (g_line.cursor < g_line.len) g_line.line[g_line.cursor++] = u;
      else type_char(u);
    }
    return Act::stay;
  }
  if (aligned_char(c)) return Act::stay;
  // A full field may spill into its addendum section.
  if (!g_line.prompt && !g_line.addendum_mode) {
    place_current();
    // The text then stands in the section and the field shows what came back.
    if (g_place.at[g_line.cursor].seg >= g_line.layout.count && auto_spill_key(k)) return Act::stay;
  }
  type_char(c);
  if (g_line.addendum_mode && g_line.len >= kAddendumLineMax) {
    g_line.reached_line_end = true;
    return Act::end;
  }
  return Act::stay;
}

Act on_key(int k) {
  const bool field = !g_line.prompt && !g_line.addendum_mode;
  const bool addendum = g_line.addendum_mode;
  if (k != Right && k != Backspace && !x1007::is_printable(k)) end_aligned();

  if (x1007::is_printable(k)) return on_printable(k);
  if (always_returned(k)) return Act::end;
  if (k == Left || k == x1007::key::ctrl('S') || k == F7) {
    if (g_line.cursor == 0) return Act::end;
    --g_line.cursor;
    return Act::stay;
  }
  if (k == Right || k == x1007::key::ctrl('D') || k == F8) {
    if (g_line.align_count > 0) {
      end_aligned();
      return Act::stay;
    }
    if (g_line.cursor >= g_line.len) return Act::end;
    ++g_line.cursor;
    return Act::stay;
  }
  if (k == Up || k == x1007::key::ctrl('E') || k == F5) {
    if (addendum || g_line.cursor == 0) return Act::end;
    return move_row(-1) ? Act::stay : Act::end;
  }
  if (k == Down || k == x1007::key::ctrl('X') || k == F9) {
    if (addendum) return Act::end;
    return move_row(+1) ? Act::stay : Act::end;
  }
  if (k == Home) {
    g_line.cursor = 0;
    return Act::stay;
  }
  if (k == End) {
    g_line.cursor = g_line.len;
    return Act::stay;
  }
  if (k == x1007::key::ctrl('F') || k == CtrlRight) {
    if (addendum && g_line.cursor >= g_line.len) return Act::end;
    word_right();
    return Act::stay;
  }
  if (k == x1007::key::ctrl('A') || k == CtrlLeft) {
    if (addendum && g_line.cursor == 0) return Act::end;
    word_left();
    return Act::stay;
  }
  if (k == Backspace) {
    if (aligned_backspace()) return Act::stay;
    end_aligned();
    if (g_line.cursor == 0) return Act::stay;
    --g_line.cursor;
    if (g_line.ruler) g_line.line[g_line.cursor] = static_cast<char>(kRulerDot);
    else erase(g_line.cursor, 1);
    return Act::stay;
  }
  if (k == Del || k == x1007::key::ctrl('G')) {
    if (g_line.ruler) {
      if (g_line.cursor < g_line.len) g_line.line[g_line.cursor] = static_cast<char>(kRulerDot);
      return Act::stay;
    }
    erase(g_line.cursor, 1);
    return addendum ? Act::end : Act::stay;
  }
  if (k == x1007::key::ctrl('T')) {
    if (g_line.ruler) return Act::stay;
    delete_word();
    return addendum ? Act::end : Act::stay;
  }
  if (k == x1007::key::ctrl('V') || k == Ins) {
    set_insert_mode(!insert_mode());
    if (!g_line.prompt) show_insert_mode();
    return Act::stay;
  }
  if (k == x1007::key::ctrl('Y')) {
    if (addendum) return Act::end;
    set_text("");
    g_line.cursor = 0;
    return Act::stay;
  }
  if (k == AltT) {
    if (g_line.ruler) return Act::stay;
    insert_date();
    if (addendum && g_line.len >= kAddendumLineMax) {
      g_line.reached_line_end = true;
      return Act::end;
    }
    return Act::stay;
  }
  if (k == AltA) {
    // Only a field bound to an addendum section opens it.
    if (field && addendum_section_of(g_line.field_id) >= 0) addendum_key_in_field(g_line.field_id);
    return Act::stay;
  }
  if (k == AltH) {
    if (g_line.prompt) {
      x1007::beep();
      return Act::stay;
    }
    x1007::show_help("FORM.HLP", addendum ? 4 : g_line.help_topic);
    return Act::stay;
  }
  if (k == Enter) {
    // A single blank typed into a form field empties it.
    if (field && g_line.len > 0 && g_line.line[0] == ' ' && g_line.cursor == 1) set_text("");
    return Act::end;
  }
  if (k == AltEquals) {
    if (field) return Act::end;
    x1007::beep();
    return Act::stay;
  }
  if (k == x1007::key::ctrl('Q') && !addendum) {
    // ^Q L: the spelling of the field's text.
    int next = field ? x1007::read_key() : 0;
    if (next == 'L' || next == 'l' || next == x1007::key::ctrl('L')) check_field_spelling();
    else x1007::beep();
    return Act::stay;
  }
  if (addendum_key(k)) {
    if (addendum) {
      bool ruler_refused = g_line.ruler && (k == AltC || k == AltM || k == x1007::key::ctrl('B') ||
                                            k == x1007::key::ctrl('N'));
      if (!ruler_refused) return Act::end;
      x1007::beep();
      return Act::stay;
    }
    if (k == AltC || k == AltM) return Act::end;
    x1007::beep();
    if (k == x1007::key::ctrl('K') || k == AltI || k == CtrlEnd || k == CtrlPgDn || k == CtrlHome ||
        k == CtrlPgUp)
      x1007::beep();
    return Act::stay;
  }
  x1007::beep();
  return Act::stay;
}

// Cells left blank before a right-aligned text.
int right_offset() {
  const FieldLayout& l = g_line.layout;
  if (!l.right || l.count != 1 || !g_place.fits || g_line.len == 0) return 0;
  return std::max(0, l.seg[0].width - g_place.seg_len[0]);
}

// A view keeps the cursor inside it, off the edge cell that marks hidden
// text.
void follow_cursor() {
  const FieldLayout& l = g_line.layout;
  int& s = g_line.scroll;
  s = std::clamp(s, 0, std::max(0, g_line.len));
  for (int guard = 0; guard < kEditLineSize; ++guard) {
    int at = g_line.cursor - s;
    bool left = s > 0, right = g_line.len > s + l.view;
    if (left && at < 1) --s;
    else if (at > l.view - 1 - (right ? 1 : 0) && s < g_line.cursor) ++s;
    else break;
  }
}

void paint_view() {
  const FieldLayout& l = g_line.layout;
  follow_cursor();
  const uint8_t value = x1007::colour_attr(cls::value);
  const uint8_t outline = x1007::colour_attr(cls::underscore);
  const uint8_t mark = x1007::colour_attr(cls::highlight);
  int width = std::clamp(l.view, 0, 80);
  x1007::CellText row[81];
  for (int i = 0; i < width; ++i) {
    int at = g_line.scroll + i;
    row[i] = at < g_line.len ? x1007::CellText{static_cast<uint8_t>(g_line.line[at]), value}
                             : x1007::CellText{'_', outline};
  }
  if (g_line.scroll > 0) row[0] = x1007::CellText{x1007::kHiddenLeft, mark};
  if (g_line.len > g_line.scroll + width && width > 0)
    row[width - 1] = x1007::CellText{x1007::kHiddenRight, mark};
  x1007::put_cells(l.seg[0].row, l.seg[0].col, row, width);
}

void place_cursor() {
  place_current();
  TextPlace at = g_place.at[g_line.cursor];
  const FieldLayout& l = g_line.layout;
  if (l.count == 0) return;
  if (l.view > 0) {
    follow_cursor();
    x1007::set_cursor(l.seg[0].row, l.seg[0].col + g_line.cursor - g_line.scroll);
    return;
  }
  if (int lead = right_offset(); lead > 0) {
    x1007::set_cursor(l.seg[0].row, l.seg[0].col + lead + g_line.cursor);
    return;
  }
  if (at.seg >= l.count) {
    const Segment& last = l.seg[l.count - 1];
    x1007::set_cursor(last.row, std::min(last.col + last.width, 79));
    return;
  }
  x1007::set_cursor(l.seg[at.seg].row, l.seg[at.seg].col + at.col);
}

}  // namespace

bool place_text(const FieldLayout& layout, const char* text, int len, TextPlace* places) {
  static Placement p;
  len = std::clamp(len, 0, kEditLineSize - 1);
  place_all(layout, text, len, p);
  if (places != nullptr) std::copy(p.at, p.at + len + 1, places);
  return p.fits;
}

void build_field_layout(const x1007::TextArea& area, bool grid_page) {
  FieldLayout& l = g_line.layout;
  // Only the first count segments are ever read: the rest stay as they are.
  l.count = 0;
  l.max_len = 0;
  l.view = 0;
  g_line.scroll = 0;
  l.marks = !grid_page;
  l.right = false;
  int remaining = area.total;
  l.max_len = area.total;
  int row = area.row;
  int pairs = 0;
  bool first = true;
  while (remaining > 0) {
    int line_len = std::min<int>(first ? area.first_len : area.next_len, remaining);
    int width = first ? area.first_width : area.next_width;
    int col = first ? area.col : (grid_page ? area.col : area.col2);
    if (line_len <= 0 || width <= 0) break;
    if (++pairs >= kLayoutPairs)
      x1007::fatal_exit(x1007::kExitFormat, "SCREEN_CONVERT: Text field too large");
    int w1 = std::min(line_len, width);
    l.seg[l.count++] = Segment{row++, col, w1};
    if (line_len > w1) {
      int c2 = grid_page ? area.col : area.col2;
      l.seg[l.count++] = Segment{row++, c2, line_len - w1};
    }
    remaining -= line_len;
    first = false;
  }
}

void build_line_layout(int row, int col, int width) {
  FieldLayout& l = g_line.layout;
  l = FieldLayout{};
  g_line.scroll = 0;
  l.marks = false;
  l.max_len = width;
  if (width > 0) l.seg[l.count++] = Segment{row, col, width};
}

void scroll_layout(int shown) {
  FieldLayout& l = g_line.layout;
  g_line.scroll = 0;
  if (l.count == 1 && shown > 0 && shown < l.seg[0].width) l.view = shown;
}

void load_field_text(const char* text) {
  size_t n = text == nullptr ? 0 : std::strlen(text);
  if (n > static_cast<size_t>(kLoadLimit))
    x1007::fatal_exit(x1007::kExitFormat, "INIT_TEXT: String too long");
  g_line.cursor = 0;
  g_line.scrap_mark[0] = g_line.scrap_mark[1] = -1;
  set_text(text == nullptr ? "" : std::string_view(text, n));
  paint_field();
}

void paint_field(bool) {
  place_current();
  const FieldLayout& l = g_line.layout;
  if (l.view > 0 && l.count == 1) {
    paint_view();
    return;
  }
  int last_row_with_text = g_place.used - 1;
  // Each row is built whole and written only where it differs from the
  // screen: typing repaints the row it changes, not the whole field.
  const uint8_t value = x1007::colour_attr(cls::value);
  const uint8_t outline = x1007::colour_attr(cls::underscore);
  const uint8_t mark = x1007::colour_attr(cls::highlight);
  x1007::CellText row[81];
  if (int lead = right_offset(); lead > 0) {
    // A right-aligned number: blanks, then the text against the right end.
    const Segment& seg = l.seg[0];
    int width = std::clamp(seg.width, 0, 80);
    for (int i = 0; i < width; ++i)
      row[i] = i < lead ? x1007::CellText{' ', value}
                        : x1007::CellText{static_cast<uint8_t>(g_line.line[i - lead]), value};
    x1007::put_cells(seg.row, seg.col, row, width);
    return;
  }
  for (int s = 0; s < l.count; ++s) {
    const Segment& seg = l.seg[s];
    int width = std::clamp(seg.width, 0, 80);
    int n = std::min(g_place.seg_len[s], width);
    for (int i = 0; i < n; ++i) {
      int at = g_place.seg_start[s] + i;
      bool marked = at == g_line.scrap_mark[0] || at == g_line.scrap_mark[1];
      row[i] = x1007::CellText{static_cast<uint8_t>(g_line.line[at]), marked ? mark : value};
    }
    // A row ended early by the wrap is blank to its end; after the text the
    // outline shows.
    bool wrapped = s < last_row_with_text;
    for (int i = n; i < width; ++i)
      row[i] = wrapped ? x1007::CellText{' ', value} : x1007::CellText{'_', outline};
    int cells = width;
    if (g_place.cut[s] && seg.col + width < 80) row[cells++] = x1007::CellText{'-', outline};
    x1007::put_cells(seg.row, seg.col, row, cells);
  }
}

const char* edit_text(int start, bool prompt) {
  g_line.prompt = prompt;
  // Aligned typing set up by the addendum editor's Tab carries into the
  // line it edits next; a form field always starts without it.
  if (!g_line.addendum_mode) g_line.align_count = 0;
  g_line.reached_line_end = false;
  g_line.cursor = std::clamp(start, 0, g_line.len);
  if (!prompt) show_insert_mode();
  const bool field = !prompt && !g_line.addendum_mode;
  if (field && g_line_hooks.field_edit != nullptr) g_line_hooks.field_edit(true);
  for (;;) {
    paint_field();
    place_cursor();
    if (g_line_hooks.before_key != nullptr) g_line_hooks.before_key(g_line.cursor);
    int k = x1007::read_key();
    Act act = Act::stay;
    HookAct hook = HookAct::pass;
    if (field && g_line_hooks.field_key != nullptr) hook = g_line_hooks.field_key(k);
    if (hook == HookAct::end) act = Act::end;
    else if (hook == HookAct::pass) act = on_key(k);
    if (act == Act::end) {
      if (field && g_line_hooks.field_edit != nullptr) g_line_hooks.field_edit(false);
      paint_field();
      if (!g_line.reached_line_end) x1007::push_key(k);
      return g_line.line;
    }
  }
}

bool insert_text_at(int at, std::string_view text) {
  if (at < 0 || at > g_line.len || g_line.len + static_cast<int>(text.size()) > kTextLimit)
    return false;
  char saved[kEditLineSize];
  std::memcpy(saved, g_line.line, static_cast<size_t>(g_line.len + 1));
  int saved_len = g_line.len;
  std::memmove(g_line.line + at + text.size(), g_line.line + at,
               static_cast<size_t>(g_line.len - at + 1));
  std::memcpy(g_line.line + at, text.data(), text.size());
  g_line.len += static_cast<int>(text.size());
  if (!fits_current()) {
    std::memcpy(g_line.line, saved, static_cast<size_t>(saved_len + 1));
    g_line.len = saved_len;
    return false;
  }
  if (g_line.cursor >= at) g_line.cursor += static_cast<int>(text.size());
  return true;
}

void erase_text(int at, int n) {
  if (at < 0 || at >= g_line.len || n <= 0) return;
  n = std::min(n, g_line.len - at);
  erase(at, n);
  if (g_line.cursor > at + n) g_line.cursor -= n;
  else if (g_line.cursor > at) g_line.cursor = at;
}

void show_area_text(const x1007::TextArea& area, bool grid_page, const char* text) {
  build_field_layout(area, grid_page);
  size_t n = text == nullptr ? 0 : strnlen(text, kEditLineSize - 1);
  g_line.cursor = 0;
  g_line.scrap_mark[0] = g_line.scrap_mark[1] = -1;
  set_text(std::string_view(text == nullptr ? "" : text, n));
  paint_field();
}

bool insert_mode() { return x1007::setting_byte(x1007::setting::INSERTMODE) != 0; }

void set_insert_mode(bool on) { x1007::set_setting_byte(x1007::setting::INSERTMODE, on ? 1 : 0); }

void show_insert_mode() {
  x1007::put_text(24, 1, insert_mode() ? " INSERT  " : "OVERTYPE ", cls::label);
}

void start_aligned_typing(bool decimal) {
  g_line.align_count = 1;
  g_line.align_decimal = decimal;
  show_align_tag();
}

const char* prompt_input(int row, int col, int width, const char* text) {
  build_line_layout(row, col, width);
  load_field_text(text);
  return edit_text(0, true);
}

}  // namespace form
