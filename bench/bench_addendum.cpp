// The addendum at its limits: reflowing a paragraph that fills the whole
// pool, and writing and reading back a full addendum file in memory.
#include <benchmark/benchmark.h>

#include <string>

#include "common/text.h"
#include "form/addendum/addendum_file.h"
#include "form/addendum/addendum_pool.h"

namespace {

// One section of short lines, one paragraph, as many as the pool holds.
void fill_with_short_lines() {
  form::alloc_pool();
  for (int s = 1; s < form::kSectionCount; ++s) form::append_empty_line(s);
  for (int n; (n = form::alloc_line()) >= 0;) {
    x1007::copy_text(form::line_at(n).text, form::kLineTextSize, "word word word");
    form::link_after(0, form::last_line(0), n);
  }
}

void BM_ReflowAFullPoolParagraph(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    fill_with_short_lines();
    state.ResumeTiming();
    benchmark::DoNotOptimize(form::reflow_paragraph(0, form::g_pool.head[0], -1, nullptr));
  }
}
BENCHMARK(BM_ReflowAFullPoolParagraph);

void BM_AddendumBytesRoundTrip(benchmark::State& state) {
  fill_with_short_lines();
  bool any = false;
  const std::string bytes = form::addendum_bytes(any);
  for (auto _ : state) {
    form::read_addendum_bytes(form::kReadExplicit, true, -1, bytes, true);
    benchmark::DoNotOptimize(form::addendum_bytes(any));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_AddendumBytesRoundTrip);

}  // namespace
