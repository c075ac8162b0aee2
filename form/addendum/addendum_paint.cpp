// Painting the addendum editor's window.
#include "form/addendum/addendum_paint.h"

#include <algorithm>

#include "common/screen.h"
#include "common/text.h"
#include "common/window.h"
#include "form/addendum/editor_chain.h"
#include "form/editor/line_editor.h"

namespace form {

namespace cls = x1007::cls;
using lineflag::MARK_C;
using lineflag::MARK_M;
using lineflag::PARA_END;
using lineflag::RULER;

namespace aed {
namespace {

// Column 79 shows one mark, so the order of the tests is the precedence: a ruler's dot hides
// everything else, then MARK_C ('*' when the line also ends its paragraph, else '+'), then '<' for
// a paragraph end, then the plain frame bar. MARK_M changes only the attribute, and not on a
// ruler.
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

}  // namespace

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
      // Both ends are inclusive. With a block from column 5 of one line to column 10 two lines
      // down, the three rows get 5-78, 0-78 and 0-10; columns past a line's text stay underscores.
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

// Dots fill the columns past the ruler's text, or the whole row when ruler_for gives a negative
// line.
void show_ruler_bar(int line) {
  int r = ruler_for(line);
  for (int c = 0; c < kTextCols; ++c) {
    uint8_t ch = kRulerDot;
    if (r >= 0 && c < line_length(r)) ch = static_cast<uint8_t>(L(r).text[c]);
    x1007::put_char_at(13, 1 + c, ch, cls::label);
  }
}

void show_remaining() {
  // The fixed width lets a shorter number overwrite a longer one: 99 after 100 is padded with a
  // blank.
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

// The horizontal run also wipes the column counter, which stays blank until show_column is called
// again.
void paint_top_frame() {
  x1007::set_text_cursor(kWinTop, 1);
  x1007::put_repeat(78, x1007::box::horizontal, cls::frame);
  x1007::put_text(kWinTop, 34, " ADDENDUM ", cls::label);
  show_remaining();
}

}  // namespace aed

using namespace aed;

void settle_row(AddendumEditor& ed) {
  ed.row = std::clamp(ed.row, kFirstTextRow, kLastTextRow);
  // The text may not start below the first row: with two lines above the current one, row 20
  // becomes 16.
  ed.row = std::min(ed.row, kFirstTextRow + lines_above(ed.cur));
}

void repaint_window(AddendumEditor& ed) {
  settle_row(ed);
  int top = ed.cur;
  // Walks up one line per row above the cursor, leaving ed.cur alone; row 17 takes three steps.
  for (int r = ed.row; r > kFirstTextRow && prev_of(top) >= 0; --r) top = prev_of(top);
  int c = top;
  for (int r = kFirstTextRow; r <= kLastTextRow; ++r) {
    paint_line(ed, r, c);
    // Once c is -1 it stays so, and the rows left are painted empty.
    if (c >= 0) c = next_of(c);
  }
  show_ruler_bar(ed.cur);
  show_remaining();
}

void open_addendum_window() {
  // Saved before anything is drawn, as close_addendum_window puts this same rectangle back.
  x1007::save_window(kWinTop, 0, kWinBottom, 79);
  x1007::clear_rect(cls::underscore, kWinTop, 0, kWinBottom, 79);
  x1007::put_box(kWinTop, 0, kWinBottom, 79);
  x1007::put_text(kWinTop, 34, " ADDENDUM ", cls::label);
  x1007::put_text(kWinBottom, 26, " <F3>,<ESC> RETURN TO FORM ", cls::label);
  build_line_layout(kFirstTextRow, 1, kTextCols);
  // Set after build_line_layout, so that building the layout cannot replace it.
  g_line.layout.max_len = kAddendumLineMax;
}

void close_addendum_window() { x1007::restore_window(kWinTop, 0, kWinBottom, 79); }

}  // namespace form
