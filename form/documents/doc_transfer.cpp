// F6 in the page editor: a document recalled into a field or its field
// group, or the field (group) saved as a document; the browser's view of a
// field's library.
#include <algorithm>
#include <cstring>

#include "common/form_tables.h"
#include "common/keyboard.h"
#include "common/screen.h"
#include "common/text.h"
#include "form/documents/doc_keys.h"
#include "form/documents/doc_library.h"
#include "form/editor/editor_commands.h"
#include "form/editor/line_editor.h"
#include "form/editor/state.h"

namespace form {

namespace {

namespace cls = x1007::cls;

constexpr FieldGroup kFieldGroups[] = {
    // letter screen field strings
    {'F', 1, 4, 2},  // Appraiser(s): and its certification
    {'F', 1, 6, 2},  // Review Appraiser: and its certification
    {'H', 0, 1, 6},  // Attention: through Salutation:
    {'H', 0, 2, 4},  // Client Name: through Client CSZ:
};

constexpr int kMessageRow = 24, kMessageCol = 50;

// The text area a field is laid into (a single row when it has none).
x1007::TextArea area_of(int page_index, int table_index, int field) {
  const x1007::Page& p = x1007::page(page_index);
  const x1007::Field& d = x1007::field_def(table_index, field);
  if (d.area == 0 || d.area >= p.area_count || p.areas == nullptr)
    return x1007::TextArea{d.width, d.row, d.col, d.width, d.width, d.row, d.col, 0, 0};
  return p.areas[d.area];
}

int area_rows(const x1007::TextArea& a) {
  if (a.total <= a.first_len || a.next_len == 0) return a.first_len > a.first_width ? 2 : 1;
  int rest = a.total - a.first_len;
  int lines = 1 + (rest + a.next_len - 1) / a.next_len;
  return lines * (a.next_len > a.next_width ? 2 : 1);
}

// The fields of the group headed by field, within the page's table.
int group_size(int page_index, int field) {
  const x1007::Page& p = x1007::page(page_index);
  int n = group_strings(p.letter, p.screen, field);
  return std::clamp(n, 1, std::max(1, x1007::table(p.table).count - field));
}

std::string position_tag(int page_index, int field) {
  const x1007::Page& p = x1007::page(page_index);
  return x1007::format("%c-%d-%d", p.letter, p.screen + 1, field + 1);
}

void show_field(int table_index, int field) {
  int shown = x1007::shown_width(table_index, field);
  if (shown < x1007::field_width(table_index, field)) {
    // A field wider than its place shows the columns it has.
    const x1007::Field& d = x1007::field_def(table_index, field);
    x1007::set_text_cursor(d.row, d.col);
    x1007::put_repeat(shown, '_', x1007::cls::underscore);
    x1007::put_text(
        d.row, d.col,
        x1007::shown_value(table_index, field, x1007::field_text(table_index, field)).c_str(),
        x1007::cls::value);
    return;
  }
  x1007::TextArea a = area_of(g_ed.page_index, table_index, field);
  show_area_text(a, x1007::is_grid_page(g_ed.page_index), x1007::field_text(table_index, field));
}

void recall_into_fields(int table_index, int field, int number, int cursor) {
  std::optional<Document> d =
      read_document(library_path(position_tag(g_ed.page_index, field)), number);
  if (!d || is_deleted(*d)) {
    x1007::beep();
    return;
  }
  // A document with fewer strings than the group empties the rest of it.
  int n = group_size(g_ed.page_index, field);
  for (int i = 0; i < n; ++i) {
    const std::string& text =
        i < static_cast<int>(d->size()) ? (*d)[static_cast<size_t>(i)] : std::string();
    int width = x1007::field_width(table_index, field + i);
    x1007::copy_text(x1007::field_text(table_index, field + i), static_cast<size_t>(width) + 1,
                     text);
    show_field(table_index, field + i);
  }
  // Editing goes on where the cursor stood.
  g_ed.start_offset =
      std::min(cursor, static_cast<int>(std::strlen(x1007::field_text(table_index, field))));
}

void save_fields(int table_index, int field, int number, int cursor) {
  const std::string lib = library_path(position_tag(g_ed.page_index, field));
  if (!show_library_state(lib, false)) {
    x1007::beep();  // another program has the library open
    return;
  }
  Document d;
  for (int i = 0; i < group_size(g_ed.page_index, field); ++i)
    d.emplace_back(x1007::field_text(table_index, field + i));
  int at = write_document(lib, d, number);
  if (at < 0) {
    x1007::beep();
    return;
  }
  clear_library_state();
  x1007::put_text(kMessageRow, kMessageCol, x1007::format("<Document saved as %d>", at + 1),
                  cls::underscore);
  g_ed.start_offset = cursor;
}

}  // namespace

int group_strings(char letter, int screen, int field) {
  for (const FieldGroup& g : kFieldGroups)
    if (g.letter == letter && g.screen == screen && g.field == field) return g.strings;
  return 1;
}

BrowseView field_view(int page_index, int table_index, int field) {
  BrowseView v;
  v.id = position_tag(page_index, field);
  v.library = library_path(v.id);
  int n = group_size(page_index, field);
  v.avoid_top = 24;
  v.avoid_bottom = 0;
  for (int i = 0; i < n; ++i) {
    x1007::TextArea a = area_of(page_index, table_index, field + i);
    int row_width = a.total > a.first_width ? (a.next_width > 0 ? a.next_width : a.first_width) : 0;
    v.parts.push_back(field_part(a.total, row_width));
    v.avoid_top = std::min<int>(v.avoid_top, a.row);
    v.avoid_bottom = std::max<int>(v.avoid_bottom, a.row + area_rows(a) - 1);
  }
  return v;
}

void document_transfer_key(int table_index, int field) {
  DocRequest r = g_doc_request;
  g_doc_request = DocRequest{};
  if (!r.pending || field < 0) return;
  if (r.save) save_fields(table_index, field, r.number, r.cursor);
  else recall_into_fields(table_index, field, r.number, r.cursor);
  release_library_claims();
}

}  // namespace form
