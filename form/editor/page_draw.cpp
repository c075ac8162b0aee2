// Page drawing: frame, lines, labels, every field's value or outline, and the
// page-shown calculations.
#include <algorithm>
#include <cstring>

#include "common/comp_columns.h"
#include "common/screen.h"
#include "form/calc/calc.h"
#include "form/editor/line_editor.h"
#include "form/editor/page_editor.h"
#include "form/editor/state.h"
#include "platform/video.h"

namespace form {

namespace {

namespace cls = x1007::cls;
namespace kind = x1007::kind;

bool g_grid_outline = false;  // the page being painted is a grid page

using x1007::field_kind;

bool skipped_kind(int k) {
  return k == kind::continuation || k == kind::computed || k == 7 || k == kind::hidden;
}

void mark(int row, int col, char m) {
  if (!g_grid_outline && col > 0)
    x1007::put_char_at(row, col - 1, static_cast<uint8_t>(m), cls::underscore);
}

void underscores(int row, int col, int n) {
  x1007::set_text_cursor(row, col);
  x1007::put_repeat(n, '_', cls::underscore);
}

// True when showing the text of the area writes every cell its outline
// does: one row on a grid page (no continuation marks), the text row laid
// over the outline's cells from the same column.
bool covers_its_outline(const x1007::TextArea& a) {
  return g_grid_outline && a.total > 0 && a.total <= 80 && a.first_len >= a.total &&
         a.first_width >= a.total;
}

void paint_field_value(int table_index, int i, const x1007::TextArea* areas, int area_count) {
  const x1007::Field& f = x1007::field_def(table_index, i);
  const char* value = x1007::field_text(table_index, i);
  switch (field_kind(f)) {
    case kind::check:
    case kind::continuation:
    case kind::choice:
      if (value != nullptr && value[0] != '\0') x1007::put_text(f.row, f.col, value, cls::value);
      else x1007::put_char_at(f.row, f.col, '_', cls::underscore);
      return;
    case kind::computed: {
      int colour = f.style & 0x0F;
      x1007::set_text_cursor(f.row, f.col);
      x1007::put_repeat(f.width, '_', colour);
      if (value != nullptr) x1007::put_text(f.row, f.col, value, colour);
      return;
    }
    case kind::hidden: return;
    case 12:
    case 14:
    case 15: {
      static const char kBad[] = "Error - draw_page/ftype bad.";
      plat::console_out(kBad, sizeof kBad - 1);
      return;
    }
    default: break;
  }
  int shown = x1007::shown_width(table_index, i);
  if (shown < f.width) {
    // A text wider than its place: the columns it has, the rest marked.
    x1007::set_text_cursor(f.row, f.col);
    x1007::put_repeat(shown, '_', cls::underscore);
    if (value != nullptr)
      x1007::put_text(f.row, f.col, x1007::shown_value(table_index, i, value).c_str(), cls::value);
    return;
  }
  x1007::TextArea area{};
  if (f.area == 0 || f.area >= area_count || areas == nullptr) {
    area = x1007::TextArea{f.width, f.row, f.col, f.width, f.width, f.row, f.col, 0, 0};
  } else {
    area = areas[f.area];
  }
  if (value != nullptr && value[0] == '\0' && covers_its_outline(area)) {
    // An empty text shows as the outline alone: nothing to lay out. The
    // line editor lays out the field again when it is edited.
    outline_area(area);
    return;
  }
  if (value != nullptr && covers_its_outline(area)) {
    // The text row is written cell for cell over the outline: the outline
    // is left out, the text cursor left where the outline would leave it.
    x1007::set_text_cursor(area.row, area.col);
  } else {
    outline_area(area);
  }
  if (value != nullptr) show_area_text(area, g_grid_outline, value);
}

}  // namespace

bool is_grid_page(int page_index) { return page_index >= 0 && page_index < 8; }

int last_visitable_field(int table_index) {
  const x1007::Table& t = x1007::table(table_index);
  int last = t.count;
  while (last > 0 && skipped_kind(field_kind(x1007::field_def(table_index, last - 1)))) --last;
  return last;
}

void outline_area(const x1007::TextArea& a) {
  int row = a.row;
  int first = std::min<int>(a.first_len, a.total);
  int w1 = std::min<int>(first, a.first_width);
  int col2 = g_grid_outline ? a.col : a.col2;
  underscores(row++, a.col, w1);
  if (first > w1) {
    mark(row, col2, '+');
    underscores(row++, col2, first - w1);
  }
  int rest = a.total - first;
  while (rest > 0 && a.next_width > 0) {
    int line = std::min<int>(rest, a.next_len > 0 ? a.next_len : a.next_width);
    bool new_line = true;
    while (line > 0) {
      int n = std::min<int>(line, a.next_width);
      mark(row, col2, new_line ? '-' : '+');
      underscores(row++, col2, n);
      line -= n;
      rest -= n;
      new_line = false;
    }
  }
}

void paint_page(const x1007::Label* labels, int table_index, const x1007::TextArea* areas,
                int area_count) {
  x1007::set_cursor_shape(15, 0);
  const x1007::Table& t = x1007::table(table_index);
  g_ed.last_field = last_visitable_field(table_index);
  // The report name without its extension, right-aligned on row 0.
  std::string name = g_ed.report_name.substr(0, g_ed.report_name.find('.'));
  x1007::put_text(0, 80 - static_cast<int>(name.size()), name, cls::highlight);
  for (const x1007::Label* l = labels; l != nullptr && l->colour != 0xFE; ++l)
    x1007::put_text(l->row, l->col, l->text, l->colour);
  const bool grid = x1007::g_grid_column != 0;
  g_grid_outline = grid;
  for (int i = 0; i < t.count; ++i) {
    const x1007::Field& f = x1007::field_def(table_index, i);
    if (!grid && f.label != nullptr && f.label[0] != '\0')
      x1007::put_text(f.label_row, f.label_col, f.label, cls::field_label);
    paint_field_value(table_index, i, areas, area_count);
  }
  calc_page_shown(g_ed.screen, g_ed.page_letter);
  x1007::set_cursor_shape(0, 7);
}

void repaint_field(int page_index, int field) {
  const x1007::Page& p = x1007::page(page_index);
  if (field < 0 || field >= x1007::table(p.table).count) return;
  g_grid_outline = is_grid_page(page_index) && x1007::g_grid_column != 0;
  paint_field_value(p.table, field, p.areas, p.area_count);
}

void show_page(int page_index) {
  const x1007::Page& p = x1007::page(page_index);
  x1007::clear_screen(cls::blank);
  if (p.frame.top != 0 || p.frame.left != 0 || p.frame.bottom != 0 || p.frame.right != 0)
    x1007::put_box(p.frame.top, p.frame.left, p.frame.bottom, p.frame.right);
  x1007::bind_page(page_index);
  if (is_grid_page(page_index)) {
    // The column of the page letter, started at its first field.
    int column = x1007::g_grid_column;
    if (column >= 1 && column <= 4) g_ed.start_field = x1007::column_first(column, p.screen);
  }
  paint_page(p.labels, p.table, p.areas, p.area_count);
  g_ed.field_bound = g_ed.last_field;
  x1007::unbind_page(page_index);
}

}  // namespace form
