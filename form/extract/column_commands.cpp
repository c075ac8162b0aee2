// The comparable column commands: shortcuts typed into a grid field, Alt-1..3
// to exchange comparables, the ZAP of a column, Ctrl-F1..F3 to jump.
#include "form/extract/column_commands.h"

#include <cstring>
#include <string>
#include <string_view>

#include "common/comp_columns.h"
#include "common/keyboard.h"
#include "common/launcher.h"
#include "common/numfmt.h"
#include "common/text.h"
#include "form/calc/calc.h"
#include "form/calc/calc_hooks.h"
#include "form/calc/market_grid.h"
#include "form/editor/editor_commands.h"
#include "form/editor/line_editor.h"
#include "form/editor/state.h"

namespace form {

namespace {

using namespace x1007::key;
namespace kind = x1007::kind;
namespace setting = x1007::setting;

constexpr int kAbbrevCount = 11;
constexpr int kAbbrevSize = 15;  // NUL-terminated: a key and 13 characters

using x1007::field_kind;
bool upcase_on() { return x1007::setting_byte(setting::UPCASE) != 0; }

void upcase(std::string& s) {
  for (char& c : s) c = x1007::to_upper(c);
}

std::string_view skip_blanks(std::string_view s) {
  size_t n = s.find_first_not_of(' ');
  return n == std::string_view::npos ? std::string_view() : s.substr(n);
}

// A text for a number field in that field's width and style, when it reads
// as a number; else the text as it was. The reader's flags (sign, K) carry
// over into the written form.
std::string as_number_of(int table, int field, std::string_view text) {
  // Nothing typed is no number: an empty subject value stays empty, as the
  // editor keeps an empty number field empty.
  if (text.empty()) return {};
  const x1007::Field& f = x1007::field_def(table, field);
  const x1007::Number n = x1007::parse_number(text, static_cast<int>(text.size()));
  if (!n.flags.valid) return std::string(text);
  char out[1001] = {};
  x1007::format_number(n.value, out, std::min<int>(f.width, 1000), f.style, f.kind_byte, n.flags);
  return out;
}

// Stores a value cut at the field's width and shows it when its screen is on
// display.
void put_value(int table, int field, const std::string& text) {
  table_store_text(table, field, text.c_str());
  if (field_kind(table, field) != kind::hidden) table_show(table, field);
}

// The abbreviation whose key is the typed character (folded to upper case);
// the lowest-numbered entry wins. False when none has that key.
bool abbreviation(char typed, std::string& out) {
  char key = x1007::to_upper(typed);
  for (int i = 0; i < kAbbrevCount; ++i) {
    std::string entry = x1007::setting_text(setting::ABBREVS + i * kAbbrevSize, kAbbrevSize - 1);
    if (!entry.empty() && entry[0] == key) {
      out = entry.substr(1);
      return true;
    }
  }
  return false;
}

// Fills every row of the current column on both screens: from the subject
// (source 0) or from Comparable No. source.
void fill_column(int target, int source) {
  for (int screen : {x1007::kRentScreen, x1007::kGridScreen}) {
    const int t = screen_table(screen);
    for (int r = 0; r < x1007::column_rows(screen); ++r) {
      const int to = x1007::column_field(target, screen, r);
      std::string text;
      if (source == 0) {
        const int from = x1007::subject_field(screen, r);
        if (from >= 0) {
          text = skip_blanks(x1007::field_text(t, from));
          if (field_kind(t, to) == kind::number) {
            text = as_number_of(t, to, text);
            if (upcase_on()) upcase(text);
          }
        }
      } else {
        text = x1007::field_text(t, x1007::column_field(source, screen, r));
        if (upcase_on()) upcase(text);
      }
      put_value(t, to, text);
    }
  }
  recompute_comparables(true);
}

}  // namespace

void column_shortcut(int table_index, int field, const x1007::TextArea& area) {
  const char* value = x1007::field_text(table_index, field);
  const std::string_view t = skip_blanks(value);
  const char letter = g_ed.page_letter;
  const int column = x1007::column_of_letter(letter);
  const bool comparable = column >= x1007::kFirstComp && column <= x1007::kLastComp;
  const int screen = g_ed.screen;
  const int row = x1007::column_row(screen, field);
  if (column == x1007::kNoColumn || row < 0) return;

  std::string r;
  if (t.size() == 1 && t != "=") {
    if (field_kind(table_index, field) != kind::text || !abbreviation(t[0], r)) return;
  } else if (!comparable || t.empty() || t[0] != '=') {
    return;
  } else if (t == "=") {
    const int from = x1007::subject_field(screen, row);
    if (from < 0) return;
    r = skip_blanks(x1007::field_text(table_index, from));
    if (field_kind(table_index, field) == kind::number) r = as_number_of(table_index, field, r);
  } else if (t.size() == 2 && t[1] >= '1' && t[1] <= '3') {
    const int source = x1007::kFirstComp + (t[1] - '1');
    r = x1007::field_text(table_index, x1007::column_field(source, screen, row));
  } else if (t == "==") {
    fill_column(column, 0);
    return;
  } else if (t.size() == 3 && t[1] == '=' && t[2] >= '1' && t[2] <= '3') {
    fill_column(column, x1007::kFirstComp + (t[2] - '1'));
    return;
  } else {
    return;
  }

  // The replacement is final: it is not looked at again as a shortcut.
  if (upcase_on()) upcase(r);
  table_store_text(table_index, field, r.c_str());
  build_field_layout(area, true);
  scroll_layout(x1007::shown_width(table_index, field));
  load_field_text(x1007::field_text(table_index, field));
}

void column_swap(int key) {
  const char letter = g_ed.page_letter;
  const int n = (key - Alt1) / 0x100 + 1;
  if (letter < 'B' || letter > 'D' || key < Alt1 || (key & 0xFF) != 0 || n < 1 || n > 3) {
    x1007::beep();
    return;
  }
  const int column = x1007::column_of_letter(letter);
  const int other = x1007::kFirstComp + n - 1;
  if (other == column) return;
  for (int screen : {x1007::kRentScreen, x1007::kGridScreen}) {
    const int t = screen_table(screen);
    for (int r = 0; r < x1007::column_rows(screen); ++r) {
      const int a = x1007::column_field(column, screen, r);
      const int b = x1007::column_field(other, screen, r);
      // Corresponding fields have equal widths: the texts change places whole.
      std::string va = x1007::field_text(t, a);
      std::string vb = x1007::field_text(t, b);
      put_value(t, a, vb);
      put_value(t, b, va);
    }
  }
  recompute_comparables(true);
}

void column_clear() {
  const int column = x1007::column_of_letter(g_ed.page_letter);
  if (column == x1007::kNoColumn) return;
  for (int screen : {x1007::kRentScreen, x1007::kGridScreen}) {
    const int t = screen_table(screen);
    for (int f = x1007::column_first(column, screen); f <= x1007::column_last(column, screen);
         ++f) {
      if (field_kind(t, f) == kind::computed) table_store_number(t, f, 0.0);
      else table_store_text(t, f, "");
    }
  }
  recompute_comparables(true);
}

int column_jump(int key) {
  if (key < CtrlF1 || key > CtrlF1 + 0x200) return 0;
  const char letter = static_cast<char>('B' + (key - CtrlF1) / 0x100);
  // A full key stack cannot carry the letter to the end-of-page prompt.
  if (x1007::push_key(letter) != 0) return 0;
  return letter;
}

// ---- Call points of the page editor and the dispatcher ----

bool column_command_key(int key) {
  if (key >= CtrlF1 && key <= CtrlF6) return column_jump(key) != 0;
  column_swap(key);
  return true;
}

void clear_comp_column() { column_clear(); }

}  // namespace form
