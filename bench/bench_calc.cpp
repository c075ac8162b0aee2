// The calculations' speed: a calculator expression evaluated, and the totals
// of all three comparables recomputed as every showing of a grid page does.
#include <benchmark/benchmark.h>

#include "common/form_tables.h"
#include "common/keyboard.h"
#include "common/launcher.h"
#include "form/calc/calc.h"
#include "form/calc/calc_hooks.h"
#include "form/calc/expr.h"
#include "form/calc/market_grid.h"
#include "form/editor/state.h"

namespace {

// The text mixes nested parentheses, both x and * for times, a thousands comma, a K suffix and a
// minus before a parenthesis, so one evaluation meets many forms of input.
void BM_ExpressionEvaluate(benchmark::State& state) {
  const char* text = "((120+150)/2)x200 - 1,250.75/5 + 2K*(3-1.5) - -(4/2)";
  for (auto _ : state) benchmark::DoNotOptimize(form::expr_evaluate(text));
}
BENCHMARK(BM_ExpressionEvaluate);

void BM_AllComparableTotals(benchmark::State& state) {
  x1007::set_setting_byte(x1007::setting::LINELIMIT, 10);
  x1007::clear_values(true);
  const int rent = form::rent_table(), grid = form::grid_table();
  // Comparable k is reached by a fixed stride in each table: rent fields 17, 28 and 39, and grid
  // blocks starting at 14, 44 and 74.
  for (int k = 0; k < 3; ++k) {
    form::table_store_text(rent, 17 + 11 * k, "800");
    // Odd offsets only, 1 to 29, so comparable 0 gets grid fields 15, 17 and so on up to 43.
    for (int line = 1; line < 30; line += 2)
      form::table_store_text(grid, 14 + 30 * k + line, line % 4 ? "5%" : "-25");
  }
  // This flag is global to the process, so it goes back to true after the loop for whichever
  // benchmark runs next.
  form::g_screen_output = false;
  form::g_ed.page_index = 1;
  form::g_ed.page_letter = 'A';
  form::g_ed.screen = 1;
  for (auto _ : state) form::recompute_comparables(false);
  form::g_screen_output = true;
}
BENCHMARK(BM_AllComparableTotals);

}  // namespace
