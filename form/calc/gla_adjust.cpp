// The Gross Living Area adjustment of the comparables: computed from the
// square-foot difference to the subject and the factor of the grid options,
// or typed as "x" and a factor; the difference shown while the line is edited.
#include <cstdio>
#include <cstring>
#include <string>

#include "common/comp_columns.h"
#include "common/form_tables.h"
#include "common/gla_rule.h"
#include "common/keyboard.h"
#include "common/launcher.h"
#include "common/numfmt.h"
#include "common/scratch.h"
#include "common/screen.h"
#include "common/text.h"
#include "form/calc/calc.h"
#include "form/calc/calc_hooks.h"
#include "form/calc/grid_math.h"
#include "form/calc/market_grid.h"
#include "form/editor/state.h"

namespace form {

namespace {

using x1007::key::Forced;

constexpr int kMessageRow = 24, kMessageCol = 43, kMessageWidth = 28;

// The rounding step of the options page (1 when none is set).
double rounding_step() {
  double step = table_value(options_table(), kOptionRounding);
  return step == 0 ? 1 : step;
}

// A computed adjustment is written with the explicit sign when the launcher
// asks for it, and in no other form.
x1007::NumberFlags computed_adjustment_flags() {
  x1007::NumberFlags flags;
  flags.sign = x1007::setting_byte(x1007::setting::SIGNADJ) != 0;
  return flags;
}

// Formats the value with the grid field's width, style and kind straight
// into its text, in the forms the flags ask for.
void format_into_field(int field, double value, x1007::NumberFlags flags) {
  const int t = grid_table();
  const x1007::Field& f = x1007::field_def(t, field);
  char buf[81] = {};
  x1007::format_number(value, buf, f.width < 80 ? f.width : 80, f.style, f.kind_byte, flags);
  table_store_text(t, field, buf);
}

bool on_grid() { return current_table() == grid_table(); }

using x1007::is_comp_gla;

}  // namespace

int16_t gla_adjustment(int16_t next, int16_t key, bool show) {
  const int f = key == Forced ? next : g_ed.current_field;
  if (key != Forced && !current_field_changed()) return 0;
  // Only a comparable's GLA field has an adjustment line after it.
  if (!is_comp_gla(f)) return next;
  const int t = grid_table();
  if (x1007::field_text(t, f)[0] == '\0') return next;
  const double factor = table_value(options_table(), kOptionFactor);
  if (factor == 0) return next;
  const double adjustment = x1007::gla_adjustment(table_value(t, kSubjectGla), table_value(t, f),
                                                  factor, rounding_step());
  format_into_field(f + 1, adjustment, computed_adjustment_flags());
  if (show && on_grid()) table_show(t, f + 1);
  return 1;
}

int16_t comp_gla_changed(int16_t next, int16_t key) {
  if (gla_adjustment(next, key, true) != 0) {
    char letter = g_ed.page_letter;
    recompute_comparables(letter >= 'A' && letter <= 'D');
  }
  return next;
}

int16_t subject_gla_changed(int16_t next, int16_t) {
  if (!current_field_changed()) return next;
  for (int c = x1007::kFirstComp; c <= x1007::kLastComp; ++c)
    comp_gla_changed(static_cast<int16_t>(x1007::kCompColumns[c].gla), Forced);
  return next;
}

int16_t gla_adjust_enter(int16_t next, int16_t) {
  gla_adjust_field(next, Forced);
  return next;
}

int16_t gla_adjust_exit(int16_t next, int16_t key) { return gla_adjust_field(next, key); }

int16_t gla_adjust_field(int16_t next, int16_t key) {
  const int t = grid_table();
  if (key == Forced) {
    // Entering the line: the square-foot difference to the subject.
    if (!is_comp_gla(next - 1)) return next;
    const double difference = table_value(t, kSubjectGla) - table_value(t, next - 1);
    x1007::NumberFlags signed_difference;
    signed_difference.sign = true;
    char message[81] = {};
    int width = x1007::field_def(t, next - 1).width + 1;
    x1007::format_number(difference, message, width < 40 ? width : 39, 0, 0, signed_difference);
    std::strncat(message, " Sq. Ft. Difference", sizeof message - std::strlen(message) - 1);
    calc_print(kMessageRow, kMessageCol, message, kLimitColour);
    return next;
  }

  const int cur = g_ed.current_field;
  if (is_comp_gla(cur - 1)) {
    std::string_view text = x1007::skip_white(x1007::field_text(t, cur));
    if (!text.empty() && (text[0] == 'x' || text[0] == 'X' || text[0] == '*')) {
      // "x15": the difference times the factor typed.
      std::string_view rest = text.substr(1);
      const x1007::Number factor = x1007::parse_number(rest, static_cast<int>(rest.size()));
      if (factor.value != 0 && factor.flags.valid) {
        double adjustment = (table_value(t, kSubjectGla) - table_value(t, cur - 1)) * factor.value;
        const double step = rounding_step();
        format_into_field(cur, round_to_step(adjustment, step), computed_adjustment_flags());
        table_show(t, cur);
      }
    } else {
      // A typed amount is written again in the line's style; a "K" typed
      // with it stays.
      x1007::Number typed = table_number(t, cur);
      if (!typed.flags.valid && typed.value == 0)
        x1007::accept_zero_text(x1007::field_text(t, cur), x1007::field_def(t, cur).kind_byte,
                                typed.flags);
      if (typed.flags.valid && key == x1007::key::Enter) {
        typed.flags.sign = x1007::setting_byte(x1007::setting::SIGNADJ) != 0;
        format_into_field(cur, typed.value, typed.flags);
        table_show(t, cur);
      }
    }
  }
  calc_print(kMessageRow, kMessageCol, std::string(kMessageWidth, ' ').c_str(), x1007::cls::blank);
  return next;
}

}  // namespace form
