// The page editor: walks the fields of a shown page, edits each by its kind,
// validates and formats numbers, and acts on the key that ended the field.
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>

#include "common/keyboard.h"
#include "common/launcher.h"
#include "common/numfmt.h"
#include "common/screen.h"
#include "common/text.h"
#include "common/window.h"
#include "form/addendum/addendum.h"
#include "form/calc/calc.h"
#include "form/editor/editor_commands.h"
#include "form/editor/line_editor.h"
#include "form/editor/page_editor.h"
#include "form/editor/state.h"

namespace form {

namespace {

using namespace x1007::key;
namespace cls = x1007::cls;
namespace kind = x1007::kind;

// clang-format off
constexpr const char* kChoiceKeys[] = {
    "YNyn",     "12",      "123", "1234",  "12345",  "123456",
    "1234567", "12345678", "123456789", "12N", "1234N", "1234NUP",
};
// clang-format on

int kind_of(const x1007::Field& f) { return f.kind_byte & 0x0F; }
bool skipped_kind(int k) {
  return k == kind::continuation || k == kind::computed || k == 7 || k == kind::hidden;
}
bool is_text_kind(int k) {
  return k == kind::text || k == kind::number || k == kind::adjust || k == kind::rtext;
}
bool formats_on(int key) { return key == Enter || key == Tab || key == ShiftTab; }

struct PageCtx {
  int table = 0;
  const x1007::TextArea* areas = nullptr;
  int area_count = 0;
  bool menu_mode = false;
  bool grid = false;
  int count = 0;
};
PageCtx g_pg;

const x1007::Field& def(int f) { return x1007::field_def(g_pg.table, f); }
char* value(int f) { return x1007::field_text(g_pg.table, f); }
bool visitable(int f) { return f >= 0 && f < g_pg.count && !skipped_kind(kind_of(def(f))); }

int next_visitable(int f) {
  ++f;
  while (f < g_pg.count && !visitable(f)) ++f;
  return f;
}

int previous_visitable(int f) {
  --f;
  while (f >= 0 && !visitable(f)) --f;
  return f;  // -1 before the first
}

// Tab and Shift-Tab: the next visitable field on the same screen row, with
// wrap-around; the field itself when the row has no other.
int same_row_field(int f, int step) {
  int row = def(f).row;
  for (int n = 1; n < g_pg.count; ++n) {
    int g = ((f + step * n) % g_pg.count + g_pg.count) % g_pg.count;
    if (visitable(g) && def(g).row == row) return g;
  }
  return f;
}

// "B-2-17": shown at every field the cursor enters, so built without a
// formatted print.
std::string position_tag(int f) {
  std::string tag(1, g_ed.page_letter);
  tag += '-';
  tag += std::to_string(g_ed.screen + 1);
  tag += '-';
  tag += std::to_string(f + 1);
  return tag;
}

void show_position_tag(int f) {
  x1007::set_text_cursor(0, 0);
  x1007::put_repeat(10, ' ', cls::blank);
  x1007::put_text(0, 0, position_tag(f), cls::field_label);
}

void blank_row24(int col, int n) {
  x1007::set_text_cursor(24, col);
  x1007::put_repeat(n, ' ', cls::blank);
}

void show_kind_tag(int f) {
  int k = kind_of(def(f));
  const char* tag = "CHECK ";
  if (k == kind::text) tag = " TEXT ";
  if (k == kind::number) tag = "NUMBER";
  if (k == kind::adjust) tag = "ADJUST";
  if (k == kind::rtext) tag = " RTEXT";
  int colour = cls::label;
  int section = addendum_section_of(position_tag(f).c_str());
  if (section >= 0) {
    tag = "ADDEND";
    colour = addendum_section_has_text(section) ? cls::label : cls::empty_addendum;
  }
  x1007::put_text(24, 74, tag, colour);
  if (g_pg.menu_mode) x1007::put_text(24, 10, "MENU", cls::label);
}

void show_label(int f, int colour) {
  const x1007::Field& d = def(f);
  if (d.label != nullptr && d.label[0] != '\0')
    x1007::put_text(d.label_row, d.label_col, d.label, colour);
}

x1007::TextArea area_of(int f) {
  const x1007::Field& d = def(f);
  if (d.area == 0 || d.area >= g_pg.area_count || g_pg.areas == nullptr)
    return x1007::TextArea{d.width, d.row, d.col, d.width, d.width, d.row, d.col, 0, 0};
  return g_pg.areas[d.area];
}

void show_value(int f) {
  const x1007::Field& d = def(f);
  x1007::set_text_cursor(d.row, d.col);
  x1007::put_repeat(x1007::shown_width(g_pg.table, f), '_', cls::underscore);
  x1007::put_text(d.row, d.col, x1007::shown_value(g_pg.table, f, value(f)).c_str(), cls::value);
}

// ---- Editing by kind ----

// The field whose text is in the edit line (-1 none), and the table it
// belongs to: a hang-up takes it as if Enter had ended the editing.
int g_field_in_edit = -1;
int g_table_in_edit = -1;

// The edited text as the field keeps it when editing ends with key k.
std::string finished_text(const x1007::Field& d, std::string text, int k) {
  if (text.size() > d.width) text.resize(d.width);
  int kd = kind_of(d);
  if (kd == kind::number || kd == kind::adjust) return finish_number_text(text, d, k);
  if (kd == kind::rtext) return finish_rtext(text, d.width, k);
  return text;
}

// The leading blanks of a right-aligned number (none for a text, or for a
// value that is all blanks).
size_t number_padding(int kd, std::string_view stored) {
  if (kd != kind::number && kd != kind::adjust) return 0;
  size_t n = stored.find_first_not_of(' ');
  return n == std::string_view::npos ? 0 : n;
}

// A number edited without its padding, as the field keeps it when editing
// ends with key k: unchanged, exactly as it was stored; changed and left with
// a key that does not format it, right-aligned again as it was shown. A key
// that formats finishes it like any typed number.
std::string realigned_number(const std::string& edited, const std::string& stored, size_t padding,
                             int width, int k) {
  if (edited == stored.substr(padding)) return stored;
  std::string_view t = x1007::trim(edited);
  if (formats_on(k) || t.empty() || t.size() >= static_cast<size_t>(width)) return edited;
  return std::string(static_cast<size_t>(width) - t.size(), ' ') + std::string(t);
}

int edit_text_field(int f) {
  const x1007::Field& d = def(f);
  buildFieldLayout(area_of(f), g_pg.grid);
  scroll_layout(x1007::shown_width(g_pg.table, f));
  g_line.help_topic = 2;
  x1007::copy_text(g_line.field_id, sizeof g_line.field_id, position_tag(f));
  int kd = kind_of(d);
  // The blanks that right-align a number are not text the appraiser typed:
  // the number is edited from its first digit and stays shown aligned.
  const std::string stored(value(f));
  const size_t padding = number_padding(kd, stored);
  g_line.layout.right = padding > 0;
  loadFieldText(stored.c_str() + padding);
  g_field_in_edit = f;
  g_table_in_edit = g_pg.table;
  std::string text(editText(g_ed.start_offset, false));
  g_field_in_edit = -1;
  g_ed.start_offset = 0;
  if (text.size() > d.width) text.resize(d.width);
  blank_row24(1, 8);
  int k = x1007::peek_key();
  if (padding > 0) text = realigned_number(text, stored, padding, d.width, k);
  if (kd == kind::number || kd == kind::adjust) {
    bool valid = false;
    std::string done = finish_number_text(text, d, k, &valid);
    if (done != text || (valid && formats_on(k))) {
      text = done;
      x1007::copy_text(value(f), d.width + 1u, text);
      show_value(f);
    }
  } else if (kd == kind::rtext) {
    std::string done = finish_rtext(text, d.width, k);
    if (done != text) {
      text = done;
      x1007::copy_text(value(f), d.width + 1u, text);
      show_value(f);
    }
  }
  x1007::copy_text(value(f), d.width + 1u, text);
  // The field shows what it keeps; one that scrolled shows its beginning
  // again once it is left.
  if (padding > 0 || x1007::shown_width(g_pg.table, f) < d.width) show_value(f);
  return x1007::read_key();
}

int positions_of(int f) {
  int n = 1;
  while (f + n < g_pg.count && kind_of(def(f + n)) == kind::continuation) ++n;
  return n;
}

void set_position(int f, const char* text, int colour) {
  const x1007::Field& d = def(f);
  x1007::copy_text(value(f), d.width + 1u, text);
  if (text[0] == '\0') x1007::put_char_at(d.row, d.col, '_', cls::underscore);
  else x1007::put_text(d.row, d.col, text, colour);
}

void clear_group(int f, int n, bool numbers) {
  for (int i = 0; i < n; ++i) {
    set_position(f + i, "", cls::underscore);
    if (numbers) {
      const x1007::Field& d = def(f + i);
      x1007::put_char_at(d.row, d.col, static_cast<uint8_t>('1' + i), cls::underscore);
    }
  }
}

bool passes_silently(int k) {
  return k == ctrl('A') || k == ctrl('E') || k == ctrl('F') || k == Enter || k == ctrl('X') ||
         k == F5 || k == F7 || k == F8 || k == F9 || k == Up || k == Left || k == Right ||
         k == Down || k == CtrlLeft || k == CtrlRight;
}

// The check box and choice keys; true when the editor moves on past the field.
bool choice_handler(int f, int k) {
  const x1007::Field& d = def(f);
  if (kind_of(d) == kind::check) {
    if (x1007::is_printable(k)) {
      char v[2] = {static_cast<char>(k), '\0'};
      set_position(f, v, cls::value);
      return true;
    }
    if (!passes_silently(k)) x1007::beep();
    return false;
  }
  if (k == Enter || k == ctrl('X') || k == F9 || k == Down) return false;
  if (k == AltH) {
    x1007::show_help("FORM.HLP", g_pg.grid ? 2 : 0);
    return false;
  }
  int n = positions_of(f);
  const char* keys = choice_keys(d.area);
  const char* hit = (k > 0 && k < 128) ? std::strchr(keys, k) : nullptr;
  if (hit != nullptr && k != 0) {
    int h = static_cast<int>(hit - keys);  // "YNyn": y and n stand for Y and N
    if (keys[0] == 'Y') h %= 2;
    clear_group(f, n, false);
    if (h < n) set_position(f + h, "X", cls::value);
    return true;
  }
  if (k == ' ' || k == '0') {
    clear_group(f, n, k == '0');
    return false;
  }
  if (passes_silently(k)) return false;
  clear_group(f, n, true);
  x1007::beep();
  return false;
}

int edit_choice_field(int f) {
  const x1007::Field& d = def(f);
  x1007::set_cursor_shape(0, 7);
  x1007::set_cursor(d.row, d.col);
  return x1007::read_key();
}

bool in_list(std::string_view code, std::initializer_list<const char*> list) {
  for (const char* c : list)
    if (code == c) return true;
  return false;
}

// ---- Leaving a field ----

bool leaves_at_once(int k) {
  return k == F1 || k == ShiftF1 || k == F4 || k == -1 || k == PgUp || k == PgDn;
}

struct Step {
  bool leave = false;  // the page is left with key
  int field = -1;      // otherwise the field to go on with
  int key = 0;
};

Step leave_field(int f, int next, int key) {
  if (g_pg.grid && kind_of(def(f)) != kind::computed && def(f).label != nullptr &&
      def(f).label[0] != '\0') {
    x1007::set_text_cursor(def(f).label_row, 2);
    x1007::put_repeat(76, ' ', cls::blank);
  } else {
    show_label(f, cls::field_label);
  }
  int g = calc_field_exit(next, key);
  if (g == -2) {
    g = -1;
    key = -1;
  }
  if (g >= 0) return Step{false, g, key};
  if (leaves_at_once(key)) return Step{true, -1, key};
  int answer = end_of_page(key);
  if (answer >= 0) return Step{false, answer, key};
  return Step{true, -1, key};
}

// Form codes whose exchange keys work from inside a page.
constexpr std::initializer_list<const char*> kDataServiceForms = {
    "URA:", "1073:", "704:", "LFR:", "1025:", "CRS:", "RPUD:", "UPA:"};
constexpr std::initializer_list<const char*> kScanForms = {"URA:"};
constexpr std::initializer_list<const char*> kAnalysisForms = {"URA:", "1073:"};

// An exchange key ends the page so that the end-of-page prompt asks.
bool end_page_for_exchange(bool allowed, int& next) {
  if (!allowed) return false;
  g_ed.save_on_exit = true;
  next = -1;
  return true;
}

// The key table after a field's edit: true when the cursor leaves the field
// towards next (the key may be replaced), false to edit the field again.
bool act_on_key(int f, int& k, bool text_kind, int& next) {
  const bool leaving_key = k == F1 || k == F3 || k == F10 || k == PgUp || k == PgDn ||
                           k == ShiftF1 || k == AltZ || k == Esc || (k == F4 && g_pg.menu_mode);
  // The grid options menu keeps row 24 whole itself (it blanks the row for
  // the menu and puts it back afterwards).
  if (!leaving_key && k != AltO) {
    x1007::set_text_cursor(24, 50);
    x1007::put_repeat(22, ' ', cls::blank);
  }
  if (k == Enter || k == Down || k == F9 || k == ctrl('X')) {
    if (g_pg.grid && text_kind) column_shortcut(g_pg.table, f, area_of(f));
    if (!text_kind) choice_handler(f, k);
    next = next_visitable(f);
    return true;
  }
  if (k == Up || k == F5 || k == ctrl('E')) {
    next = previous_visitable(f);
    if (next < 0) k = -1;  // before the first field: towards the previous page
    return true;
  }
  if (k == Tab || k == ShiftTab) {
    next = same_row_field(f, k == Tab ? +1 : -1);
    return true;
  }
  if (leaving_key) {
    if (k == Esc) {
      // Leaving without saving is confirmed at the exit warning.
      g_ed.save_on_exit = false;
      k = F3;
    }
    next = -1;
    return true;
  }
  switch (k) {
    case Right:
    case F8:
    case ctrl('D'):
      if (!text_kind) choice_handler(f, k);
      return false;
    case F4: return false;
    case F2:
      save_once();
      blank_row24(0, 22);
      return false;
    case F6: document_transfer_key(g_pg.table, f); return false;
    case AltEquals: {
      char out[81] = {};
      if (calculator_key(g_pg.table, f, out, sizeof out)) {
        x1007::copy_text(value(f), def(f).width + 1u, out);
        show_value(f);
      }
      return false;
    }
    case AltO: grid_options_key(); return false;
    case AltX: extract_key(g_pg.grid); return false;
    case AltC:
    case AltE: return false;  // the comparables database runs as a child only for other forms
    case AltM:
      // The data service fills the grid's comparables and attaches the
      // photo pages' pictures.
      return end_page_for_exchange(in_list(report_form_code(), kDataServiceForms) &&
                                       (g_pg.grid || g_ed.page_letter == 'I'),
                                   next);
    case AltI: return end_page_for_exchange(in_list(report_form_code(), kScanForms), next);
    case AltR: return end_page_for_exchange(in_list(report_form_code(), kAnalysisForms), next);
    default: break;
  }
  if (k >= Alt1 && k <= Alt1 + 0x500 && (k & 0xFF) == 0) {
    if (g_pg.grid) column_command_key(k);
    return false;
  }
  if (k >= CtrlF1 && k <= CtrlF6) {
    // A column command that succeeded left a page letter on the key stack
    // for the end-of-page prompt.
    if (!g_pg.grid || !column_command_key(k)) return false;
    next = -1;
    return true;
  }
  if (!text_kind && choice_handler(f, k)) {
    next = next_visitable(f);
    k = Enter;
    return true;
  }
  return false;
}

}  // namespace

const char* choice_keys(int area_byte) {
  if (area_byte < 0 || area_byte >= static_cast<int>(std::size(kChoiceKeys))) return "";
  return kChoiceKeys[area_byte];
}

std::string finish_number_text(const std::string& typed, const x1007::Field& field, int key,
                               bool* valid) {
  x1007::Number read = x1007::parse_number(typed, field.width);
  x1007::NumberFlags& flags = read.flags;
  const double v = read.value;
  if (!flags.valid && v == 0.0 && x1007::accept_zero_text(typed, field.kind_byte, flags) == 0)
    flags.valid = true;
  if (valid != nullptr) *valid = flags.valid;
  if (!flags.valid || !formats_on(key)) return typed;
  // The typed forms ("+", "K") are written back; an adjustment takes the
  // explicit sign from the launcher instead.
  if (kind_of(field) == kind::adjust)
    flags.sign = x1007::setting_byte(x1007::setting::SIGNADJ) != 0;
  // A zero text (the style's word for nothing, or an empty field) stays as
  // typed; only a real number is written back in the field's style.
  bool zero_word = v == 0.0 && typed.find('0') == std::string::npos;
  if (zero_word) return typed;
  char out[1001] = {};
  int width = std::min<int>(field.width, 1000);
  x1007::format_number(v, out, width, field.style, field.kind_byte, flags);
  return std::string(out);
}

std::string finish_rtext(const std::string& typed, int width, int key) {
  std::string_view t = x1007::trim_right(typed);
  if (x1007::trim(typed).empty() || !formats_on(key)) return typed;
  std::string s(t.substr(0, static_cast<size_t>(width)));
  return std::string(static_cast<size_t>(width) - s.size(), ' ') + s;
}

int edit_page(int table_index, const x1007::TextArea* areas, int area_count, bool menu_mode) {
  g_pg = PageCtx{table_index,
                 areas,
                 area_count,
                 menu_mode,
                 x1007::g_grid_column != 0,
                 x1007::table(table_index).count};
  g_ed.page_editor_active = true;
  g_ed.menu_mode = menu_mode;
  int f = 0;
  if (g_ed.start_field >= 0) {
    f = g_ed.start_field;
    g_ed.start_field = -1;
  } else if (g_ed.current_field >= 0 && g_ed.resume_field >= 0) {
    f = g_ed.resume_field;
    g_ed.resume_field = -1;
  }
  g_ed.current_field = -1;
  int result = 0;
  // The field whose entry copy is held: a command that keeps the cursor in
  // the field (F2, Alt-=, Alt-O, ...) must not make typed text look unchanged.
  int copied = -1;
  for (;;) {
    // Entering field f.
    while (f >= 0 && f < g_pg.count && !visitable(f)) ++f;
    f = calc_field_enter(f, g_ed.last_key);
    show_position_tag(std::max(f, 0));
    bool at_end = f < 0 || f >= g_ed.last_field || (g_pg.grid && f > g_ed.field_bound);
    if (at_end) {
      // Past the last field: the end-of-page prompt decides.
      g_ed.current_field = std::min(f, g_pg.count - 1);
      int key = g_ed.last_key;
      if (leaves_at_once(key)) {
        result = key;
        break;
      }
      int answer = end_of_page(key);
      if (answer >= 0 && answer < g_pg.count) {
        f = answer;
        continue;
      }
      result = key;
      break;
    }
    if (g_ed.row24_message) {
      blank_row24(0, 22);
      g_ed.row24_message = false;
    }
    if (f != copied) x1007::copy_text(g_ed.entry_copy, sizeof g_ed.entry_copy, value(f));
    copied = f;
    const int k0 = kind_of(def(f));
    if (k0 == kind::choice) {
      int n = std::min(positions_of(f), static_cast<int>(sizeof g_ed.entry_choice));
      for (int i = 0; i < n; ++i) g_ed.entry_choice[i] = value(f + i)[0];
    }
    if (f != g_ed.current_field) g_ed.start_offset = 0;
    g_ed.current_field = f;
    show_label(f, cls::highlight);
    show_kind_tag(f);

    bool text_kind = is_text_kind(k0) || !(k0 == kind::check || k0 == kind::choice);
    int k = text_kind ? edit_text_field(f) : edit_choice_field(f);
    g_ed.last_key = k;

    // Act on the key.
    int next = f;
    if (!act_on_key(f, k, text_kind, next)) continue;
    copied = -1;
    Step s = leave_field(f, next, k);
    g_ed.last_key = s.key;
    if (s.leave) {
      result = s.key;
      break;
    }
    f = s.field;
  }
  g_ed.page_editor_active = false;
  g_ed.column_first = -1;
  return result;
}

void commit_field_in_edit() {
  if (g_field_in_edit < 0 || g_table_in_edit != g_pg.table) return;
  // The field's text went to its addendum section; the edit line holds
  // addendum text now.
  if (addendum_visit_active()) return;
  const int f = g_field_in_edit;
  g_field_in_edit = -1;
  const x1007::Field& d = def(f);
  std::string text =
      finished_text(d, std::string(g_line.line, size_t(std::max(g_line.len, 0))), Enter);
  x1007::copy_text(value(f), d.width + 1u, text);
}

}  // namespace form
