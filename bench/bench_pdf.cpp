// A print job as a PDF: the pages of a full rent schedule on plain paper
// (the form's rules on every line) rendered by the PDF printer, and the same
// job made into text for the print queue.
#include <benchmark/benchmark.h>

#include <string>

#include "print/output/pdf_output.h"
#include "print/output/queue_job.h"

namespace {

// n pages of 71 lines of 96 columns, box characters and text mixed as on
// the form.
std::string job(int pages) {
  std::string line;
  for (int c = 0; c < 96; ++c) line += (c % 13 == 12) ? '\xB3' : (c % 7 == 0 ? '\xC4' : 'x');
  std::string out;
  for (int p = 0; p < pages; ++p) {
    for (int l = 0; l < 71; ++l) out += line + "\r\n";
    out += '\f';
  }
  return out;
}

void BM_RenderPdf(benchmark::State& state) {
  std::string bytes = job(static_cast<int>(state.range(0)));
  std::vector<print::TextPage> pages = print::text_pages(bytes);
  std::string pdf, error;
  for (auto _ : state) {
    bool ok = print::render_pdf(pages, "BENCH", pdf, error);
    benchmark::DoNotOptimize(ok);
  }
  state.counters["pdf_bytes"] = static_cast<double>(pdf.size());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RenderPdf)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

void BM_TextForQueue(benchmark::State& state) {
  std::string bytes = job(10);
  for (auto _ : state) benchmark::DoNotOptimize(print::text_for_queue(bytes));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_TextForQueue);

}  // namespace
