// The market grid options: the Alt-O menu of the rent schedule, its dialogs
// for the GLA factor, the rounding step and the percentages switch, and the
// recalculation when the options change on page J.
#include "form/calc/grid_options.h"

#include <cstring>
#include <string>

#include "common/comp_columns.h"
#include "common/form_tables.h"
#include "common/keyboard.h"
#include "common/numfmt.h"
#include "common/screen.h"
#include "common/window.h"
#include "form/calc/calc.h"
#include "form/calc/calc_hooks.h"
#include "form/calc/market_grid.h"
#include "form/editor/editor_commands.h"
#include "form/editor/line_editor.h"
#include "form/editor/state.h"
#include "form/menus/popup_menu.h"

namespace form {

namespace {

using namespace x1007::key;
namespace cls = x1007::cls;

constexpr int kTop = 5, kLeft = 19, kBottom = 9, kRight = 59;
constexpr int kEntryRow = 7;

struct Dialog {
  int field;  // option field of page J
  const char* label;
  int entry_col;
  const char* indicator;
};

constexpr Dialog kFactor{kOptionFactor, "GLA Adjustment Factor:", 45, "NUMBER"};
constexpr Dialog kRounding{kOptionRounding, "Auto Adjustment Rounding:", 47, "NUMBER"};
constexpr Dialog kPercentages{kOptionPercentages, "Print Adjustment Percentages (y/n):", 57,
                              "CHECK"};

bool yes_no(char c) { return c == 'N' || c == 'n' || c == 'Y' || c == 'y'; }

// The GLA adjustments of the three comparables, then all totals.
void recompute_gla() {
  for (int c = x1007::kFirstComp; c <= x1007::kLastComp; ++c)
    comp_gla_changed(static_cast<int16_t>(x1007::kCompColumns[c].gla), Forced);
}

// Shows the dialog, edits the option and stores it on Enter. Returns true
// when the option's text changed.
bool run_dialog(const Dialog& d) {
  const int t = options_table();
  const x1007::Field& f = x1007::field_def(t, d.field);
  const int width = f.width;
  char* text = x1007::field_text(t, d.field);
  const std::string before(text);

  const x1007::Dialog box = x1007::open_dialog(kLeft, kTop, kRight, kBottom, "", cls::blank);
  x1007::put_text(kEntryRow, 21, d.label, cls::highlight);
  if (d.field == kOptionFactor) {
    x1007::put_text(kEntryRow, 44, "$", cls::label);
    x1007::put_text(kEntryRow, 51, "/SF", cls::label);
  }
  x1007::set_text_cursor(kEntryRow, d.entry_col);
  x1007::put_repeat(width, '_', cls::underscore);
  x1007::put_text(kEntryRow, d.entry_col, text, cls::value);
  x1007::put_text(24, 74, d.indicator, cls::label);

  // The menu hid the cursor; the entry shows it.
  x1007::set_cursor_shape(0, 7);
  // Only Enter and Esc end the dialog; other keys that leave the line go
  // back to editing it.
  std::string typed = before;
  int key = 0;
  for (;;) {
    build_line_layout(kEntryRow, d.entry_col, width);
    load_field_text(typed.c_str());
    typed = edit_text(0, true);
    key = x1007::read_key();
    if (key == Enter || key == Esc) break;
  }
  if (typed.size() > static_cast<size_t>(width)) typed.resize(static_cast<size_t>(width));
  if (key == Enter) {
    if (d.field == kOptionPercentages) {
      if (typed.empty() || !yes_no(typed[0])) typed.clear();
      table_store_text(t, d.field, typed.c_str());
    } else {
      table_store_number(t, d.field, x1007::parse_number(typed, width).value);
    }
  }
  x1007::set_text_cursor(24, 74);
  x1007::put_repeat(8, ' ', cls::blank);
  x1007::close_dialog(box);
  return before != text;
}

}  // namespace

bool edit_gla_factor() {
  // A factor of 0 turns the automatic adjustment off and recomputes nothing.
  if (!run_dialog(kFactor) || table_value(options_table(), kOptionFactor) == 0) return false;
  recompute_gla();
  return true;
}

bool edit_rounding() {
  if (!run_dialog(kRounding)) return false;
  recompute_gla();
  return true;
}

bool edit_print_percentages() {
  run_dialog(kPercentages);
  return false;
}

void grid_options_menu() {
  x1007::set_cursor_shape(15, 0);
  if (g_ed.page_letter >= 'A' && g_ed.page_letter <= 'D') {
    static const char* const kItems[] = {"GGLA Adjustment Factor", "AAuto Adjustment Rounding",
                                         "PPrint Adjustment Percentages", ""};
    int bar = 0;
    bool recomputed = false;
    // Row 24 holds the editor's messages and tags for the field being
    // edited; none of them applies while the menu is open.
    x1007::save_window(24, 0, 24, 79);
    x1007::set_text_cursor(24, 0);
    x1007::put_repeat(80, ' ', cls::blank);
    for (;;) {
      int choice = popup_menu(24, 4, 55, 11, "Market Grid Options", kItems, bar);
      if (choice < 0) break;
      bar = choice;
      if (choice == 0) recomputed |= edit_gla_factor();
      if (choice == 1) recomputed |= edit_rounding();
      if (choice == 2) edit_print_percentages();
      x1007::set_cursor_shape(15, 0);
    }
    x1007::restore_window(24, 0, 24, 79);
    // The menu put back the screen it covered as it was before: show the
    // recomputed lines and totals again.
    if (recomputed) recompute_gla();
  }
  x1007::set_cursor_shape(0, 7);
}

void grid_options_key() { grid_options_menu(); }

int16_t options_changed(int16_t next, int16_t) {
  if (current_table() != options_table() || !current_field_changed()) return next;
  const int cur = g_ed.current_field;
  if (cur == kOptionFactor || cur == kOptionRounding) {
    if (field_value(cur) != 0) recompute_gla();
  } else if (cur == kOptionPercentages) {
    char* text = x1007::field_text(options_table(), cur);
    if (!yes_no(text[0])) {
      text[0] = '\0';
      const x1007::Field& f = x1007::field_def(options_table(), cur);
      if (g_screen_output) {
        x1007::set_text_cursor(f.row, f.col);
        x1007::put_repeat(f.width, '_', cls::underscore);
      }
    }
  }
  return next;
}

}  // namespace form
