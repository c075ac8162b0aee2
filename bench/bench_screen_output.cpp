// The cost of showing the screen: the ANSI writer's diff (one field typed,
// a full page painted) and a headless snapshot.
#include <benchmark/benchmark.h>

#include "platform/presenter.h"
#include "platform/video.h"

namespace {

// Characters run from 0x20 to 0xE7 and attributes from 0 to 127. Neighbouring cells never share an
// attribute, so a page painted from this has a colour change at every cell.
plat::Video page() {
  plat::Video v;
  for (int i = 0; i < plat::kScreenRows * plat::kScreenCols; ++i) {
    v.cells[i] = plat::Cell{static_cast<uint8_t>(0x20 + i % 200), static_cast<uint8_t>(i % 128)};
  }
  return v;
}

void BM_DiffOneField(benchmark::State& state) {
  plat::Video before = page();
  plat::Video after = before;
  // Twelve cells of row 10, columns 30 to 41, all in one colour. Each differs from the cell it
  // replaces in both character and attribute.
  for (int c = 30; c < 42; ++c) after.cells[10 * 80 + c] = plat::Cell{'7', 0x1F};
  plat::TermView view;
  for (auto _ : state) benchmark::DoNotOptimize(plat::frame_update(&before, view, after, view));
}
BENCHMARK(BM_DiffOneField);

void BM_DiffUnchanged(benchmark::State& state) {
  plat::Video v = page();
  plat::TermView view;
  // The same frame on both sides leaves only the cost of comparing.
  for (auto _ : state) benchmark::DoNotOptimize(plat::frame_update(&v, view, v, view));
}
BENCHMARK(BM_DiffUnchanged);

void BM_FullRedraw(benchmark::State& state) {
  plat::Video v = page();
  plat::TermView view;
  // With no earlier frame there is nothing to compare with, so the whole page is written.
  for (auto _ : state) benchmark::DoNotOptimize(plat::frame_update(nullptr, view, v, view));
}
BENCHMARK(BM_FullRedraw);

void BM_Snapshot(benchmark::State& state) {
  plat::Video v = page();
  for (auto _ : state) benchmark::DoNotOptimize(plat::snapshot_text(v, 1, "snap", 0));
}
BENCHMARK(BM_Snapshot);

}  // namespace
