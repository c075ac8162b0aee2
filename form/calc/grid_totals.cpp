// Adjusted monthly rents and the adjustment totals of the comparables: net
// and gross adjustment, both as percent of the rent, the rent after
// adjustments, and the marks of lines and totals over the launcher's limits.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "common/comp_columns.h"
#include "common/form_tables.h"
#include "common/keyboard.h"
#include "common/launcher.h"
#include "common/numfmt.h"
#include "common/scratch.h"
#include "form/calc/calc.h"
#include "form/calc/calc_hooks.h"
#include "form/calc/grid_math.h"
#include "form/calc/market_grid.h"
#include "form/editor/state.h"

namespace form {

namespace {

using x1007::key::Forced;

// A limit setting: a signed percent of the rent.
double limit_of(int setting, double rent) {
  return static_cast<int8_t>(x1007::setting_byte(setting)) / 100.0 * rent;
}

bool is_adjust(int table, int field) {
  if (field < 0 || field >= x1007::table(table).count) return false;
  return x1007::field_kind(table, field) == x1007::kind::adjust;
}

// The fourteen adjustment lines of a comparable: every odd field of its
// grid column except the bedroom count.
int adjustment_line(int grid_base, int i) {
  int offset = 1 + 2 * i;  // 1, 3, ..., 27
  if (offset >= 17) offset += 2;
  return grid_base + offset;
}
constexpr int kAdjustmentLines = 14;

// One adjustment line read as the line shows it: the amount, whether it was
// typed as a percent, the amount written in the line's width and style.
struct LineAmount {
  double amount = 0;
  bool is_percent = false;
  char text[81] = {};
};

// What each adjustment line came to, kept with everything it came from (its
// text, the rent, the sign setting, its zero text): a line is read and
// written again only when one of them changed, so an adjustment or a page
// shown does not redo the lines nobody touched.
// Sized for the grid's own lines (a comparable's column is 21 wide): a
// longer text is simply read again each time. The table stays small, so a
// report's first grid takes few fresh pages of memory.
struct LineMemo {
  bool valid = false;
  bool sign = false;
  bool is_percent = false;
  char typed[29] = {};
  char zero[9] = {};
  char text[29] = {};
  double rent = 0;
  double amount = 0;
};
constexpr int kMemoLines = 256;
LineMemo g_memo[kMemoLines];

// Copies a text known to fit (checked by the caller) with its NUL.
template <size_t N>
void keep_text(char (&to)[N], const char* from) {
  size_t n = std::strlen(from);
  if (n >= N) n = N - 1;
  std::memcpy(to, from, n);
  to[n] = '\0';
}

bool memo_matches(const LineMemo& m, const char* typed, double rent, bool sign, const char* zero) {
  return m.valid && m.rent == rent && m.sign == sign && std::strcmp(m.typed, typed) == 0 &&
         std::strcmp(m.zero, zero) == 0;
}

// The zero texts of the four number styles, read once for a column.
struct ZeroTexts {
  const char* of[4];
  ZeroTexts() {
    for (int k = 0; k < 4; ++k) of[k] = x1007::zero_text(k);
  }
  const char* for_field(const x1007::Field& f) const {
    int k = f.kind_byte >> 4;
    return k >= 0 && k < 4 ? of[k] : x1007::zero_text(k);
  }
};

LineAmount line_amount(int grid_t, int i, double rent, const ZeroTexts& zeros) {
  const x1007::Field& f = x1007::field_def(grid_t, i);
  const char* typed = x1007::field_text(grid_t, i);
  if (typed == nullptr) typed = "";
  const bool sign = x1007::setting_byte(x1007::setting::SIGNADJ) != 0;
  const char* zero = zeros.for_field(f);
  const bool memo_fits = i >= 0 && i < kMemoLines && std::strlen(typed) < sizeof LineMemo{}.typed &&
                         std::strlen(zero) < sizeof LineMemo{}.zero;
  LineAmount r;
  if (memo_fits && memo_matches(g_memo[i], typed, rent, sign, zero)) {
    const LineMemo& m = g_memo[i];
    r.amount = m.amount;
    r.is_percent = m.is_percent;
    keep_text(r.text, m.text);
    return r;
  }
  Adjustment a = parse_adjustment(typed, rent);
  // The amount as the line shows it: the line's own decimals, a K entry
  // kept in thousands, the explicit sign when the launcher asks for it.
  x1007::NumberFlags shown = a.flags;
  shown.sign = sign;
  const int width = f.width < 80 ? f.width : 80;
  x1007::format_number(a.amount, r.text, width, f.style, f.kind_byte, shown);
  r.amount = x1007::parse_number(r.text, static_cast<int>(std::strlen(r.text))).value;
  r.is_percent = a.is_percent;
  if (memo_fits && std::strlen(r.text) < sizeof LineMemo{}.text) {
    LineMemo& m = g_memo[i];
    m.valid = true;
    keep_text(m.typed, typed);
    m.rent = rent;
    m.sign = sign;
    keep_text(m.zero, zero);
    m.amount = r.amount;
    m.is_percent = r.is_percent;
    keep_text(m.text, r.text);
  }
  return r;
}

// A total written into its field only when it differs from what the field
// already holds: the same value in the same zero text writes the same text.
struct TotalMemo {
  bool valid = false;
  char zero[9] = {};
  char text[29] = {};  // a total's field is at most 21 wide; a longer text is not kept
  double value = 0;
};
TotalMemo g_total_memo[kMemoLines];

void store_total(int grid_t, int field, double value, const ZeroTexts& zeros) {
  const x1007::Field& f = x1007::field_def(grid_t, field);
  const char* zero = zeros.for_field(f);
  const char* now = x1007::field_text(grid_t, field);
  const bool fits = field >= 0 && field < kMemoLines && now != nullptr &&
                    std::strlen(zero) < sizeof TotalMemo{}.zero &&
                    std::strlen(now) < sizeof TotalMemo{}.text;
  if (fits) {
    const TotalMemo& m = g_total_memo[field];
    if (m.valid && m.value == value && std::strcmp(m.zero, zero) == 0 &&
        std::strcmp(m.text, now) == 0)
      return;
  }
  table_store_number(grid_t, field, value);
  now = x1007::field_text(grid_t, field);
  if (fits && now != nullptr && std::strlen(now) < sizeof TotalMemo{}.text) {
    TotalMemo& m = g_total_memo[field];
    m.valid = true;
    m.value = value;
    keep_text(m.zero, zero);
    keep_text(m.text, now);
  }
}

}  // namespace

int16_t adjusted_rent(int16_t next, int16_t) {
  if (!current_field_changed()) return next;
  const int column = x1007::column_of_letter(g_ed.page_letter);
  if (column == x1007::kNoColumn) return next;
  const int base = x1007::kCompColumns[column].rent_monthly;
  int t = rent_table();
  table_store_number(t, base + 2, table_value(t, base) - table_value(t, base + 1));
  table_show(t, base + 2);
  return next;
}

int16_t comp_totals(int16_t next, int16_t key) { return grid_totals(next, key, true); }

namespace {

// Totals of one comparable column. cur is the field being left (-1 when the
// totals are recomputed for no field); key Forced counts and marks every line.
int16_t column_totals(const x1007::CompColumn& c, int cur, int16_t next, int16_t key, bool show) {
  const bool forced = key == Forced;
  const int rent_t = rent_table(), grid_t = grid_table();
  const bool on_rent = current_table() == rent_t;
  const bool on_grid = current_table() == grid_t;
  if (!on_rent && !on_grid && !forced) return next;

  // Only the rent, the utilities and the adjustment lines matter.
  if (!forced) {
    bool rent_field = on_rent && cur >= c.rent_monthly && cur <= c.rent_monthly + 2;
    if (!rent_field && !is_adjust(current_table(), cur)) return next;
  }

  const double rent = table_value(rent_t, c.rent_monthly + 2);  // the adjusted monthly rent
  const double line_limit = limit_of(x1007::setting::LINELIMIT, rent);
  show = show && on_grid;

  if (!forced && !current_field_changed()) {
    // Nothing typed: a line over the limit is marked again as it is left.
    if (!show) return next;
    if (std::fabs(table_value(grid_t, cur)) > line_limit) {
      table_show_in(grid_t, cur, kLimitColour);
      x1007::beep();
    }
    return next;
  }

  double net = 0, gross = 0;
  bool bell = false;
  const ZeroTexts zeros;
  for (int n = 0; n < kAdjustmentLines; ++n) {
    const int i = adjustment_line(c.grid_first, n);
    const x1007::Field& f = x1007::field_def(grid_t, i);
    const LineAmount line = line_amount(grid_t, i, rent, zeros);
    const char* text = line.text;
    const double amount = line.amount;
    const int width = f.width < 80 ? f.width : 80;
    if (line.is_percent && rent != 0) {
      // A percent entry becomes its dollar amount, right-aligned. Without a
      // rent there is nothing to take the percent of: the entry stays as
      // typed (counting 0) until the rent is known.
      char aligned[81] = {};
      std::snprintf(aligned, sizeof aligned, "%*s", width, text);
      table_store_text(grid_t, i, aligned);
      if (show) table_show(grid_t, i);
    }
    net += amount;
    gross += std::fabs(amount);
    if (std::fabs(amount) > line_limit) {
      if (on_grid && i == cur) bell = true;
      if (show && (i == cur || forced)) table_show_in(grid_t, i, kLimitColour);
    }
  }

  store_total(grid_t, c.totals, net, zeros);
  store_total(grid_t, c.totals + 3, net + rent, zeros);
  const bool gross_over = gross > limit_of(x1007::setting::GROSSLIMIT, rent);
  const bool net_over = std::fabs(net) > limit_of(x1007::setting::NETLIMIT, rent);
  if (bell) x1007::beep();
  double gross_pct = 0, net_pct = 0;
  if (rent != 0) {
    gross_pct = gross / rent * 100;
    net_pct = net / rent * 100;
  }
  store_total(grid_t, c.totals + 1, gross_pct, zeros);
  store_total(grid_t, c.totals + 2, net_pct, zeros);
  if (show) {
    auto own = [&](int field) { return x1007::field_def(grid_t, field).style & 0x0F; };
    table_show(grid_t, c.totals);
    table_show_in(grid_t, c.totals + 1, gross_over ? kLimitColour : own(c.totals + 1));
    table_show_in(grid_t, c.totals + 2, net_over ? kLimitColour : own(c.totals + 2));
    table_show(grid_t, c.totals + 3);
  }
  return next;
}

}  // namespace

int16_t grid_totals(int16_t next, int16_t key, bool show) {
  const x1007::CompColumn* comp = comp_of_letter(g_ed.page_letter);
  if (comp == nullptr) return next;
  return column_totals(*comp, g_ed.current_field, next, key, show);
}

void forget_grid_amounts() {
  for (LineMemo& m : g_memo) m.valid = false;
  for (TotalMemo& m : g_total_memo) m.valid = false;
}

void recompute_comparables(bool show) {
  for (int c = x1007::kFirstComp; c <= x1007::kLastComp; ++c)
    column_totals(x1007::kCompColumns[c], -1, 0, Forced, show);
}

// The page hook of the rent schedule pages.
void all_comp_totals(int, char) { recompute_comparables(true); }

}  // namespace form
