// The report check's rules over a full report: every field filled to its
// width with digits and blanks, so that every rule reads all it can and the
// number rule finds a fault in every number field.
#include <benchmark/benchmark.h>

#include "check/rules/rules.h"
#include "common/form_tables.h"

namespace {

void fill_full_report() {
  for (int n = 0; n < x1007::kFieldCount; ++n) {
    int t = 0, f = 0;
    x1007::locate_report_field(n, t, f);
    int width = x1007::field_width(t, f);
    char* v = x1007::report_value(n);
    for (int i = 0; i < width; ++i) v[i] = char(i % 7 == 6 ? ' ' : '1' + (n + i) % 9);
    v[width] = '\0';
  }
}

void BM_CheckFullReport(benchmark::State& state) {
  fill_full_report();
  check::Thresholds limits;
  check::ReportFacts facts;
  facts.have_date = true;
  facts.date = {2027, 1, 4};
  size_t findings = 0;
  for (auto _ : state) {
    std::vector<check::Finding> out = check::check_report({limits, facts});
    findings = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["findings"] = double(findings);
}
BENCHMARK(BM_CheckFullReport);

}  // namespace
