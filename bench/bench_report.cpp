// Loading and saving a full report, and the number writer.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/form_tables.h"
#include "common/launcher.h"
#include "common/numfmt.h"
#include "common/report.h"
#include "platform/dosfs.h"

namespace {

// A report with every field filled to its width, in a scratch drive C.
void set_up_full_report() {
  // Saving and loading both call this, so the flag keeps one scratch drive and one filled report
  // for the whole process.
  static bool done = false;
  if (done) return;
  done = true;
  char dir_template[] = "/tmp/x1007-bench-XXXXXX";
  const char* dir = ::mkdtemp(dir_template);
  if (dir == nullptr) std::abort();
  plat::drives_init((std::string("C=") + dir).c_str(), dir);
  const char ext[4] = {'R', 'N', 'T', '\0'};
  // The extension is stored a byte at a time in consecutive settings, its closing zero included.
  for (int i = 0; i < 4; ++i) x1007::set_setting_byte(x1007::setting::RPTEXT + i, uint8_t(ext[i]));
  x1007::set_setting_byte(x1007::setting::ZEROTEXT, '0');
  // The report-wide number n is turned into a table and field to find the width. The letters start
  // at n % 26, so field 27 begins with B and neighbouring fields differ. The closing zero goes at
  // v[width], so each value needs width + 1 bytes.
  for (int n = 0; n < x1007::kFieldCount; ++n) {
    int t, f;
    x1007::locate_report_field(n, t, f);
    int width = x1007::field_width(t, f);
    char* v = x1007::report_value(n);
    for (int i = 0; i < width; ++i) v[i] = char('A' + (n + i) % 26);
    v[width] = '\0';
  }
}

void BM_SaveFullReport(benchmark::State& state) {
  set_up_full_report();
  for (auto _ : state) {
    // Each pass writes the same file again, so after the first one this times replacing a report
    // rather than creating it.
    bool rc = x1007::save_report("C:\\BENCH.RNT", x1007::ResumePosition{'A', 0, 0}, "").ok;
    benchmark::DoNotOptimize(rc);
  }
}
BENCHMARK(BM_SaveFullReport);

void BM_LoadFullReport(benchmark::State& state) {
  set_up_full_report();
  // Saved here as well, so that loading works when this benchmark is run by itself.
  x1007::save_report("C:\\BENCH.RNT", x1007::ResumePosition{'A', 0, 0}, "");
  for (auto _ : state) {
    x1007::ResumePosition at;
    bool resumed = false;
    int rc = x1007::open_report("C:\\BENCH.RNT", at, resumed);
    benchmark::DoNotOptimize(rc);
  }
}
BENCHMARK(BM_LoadFullReport);

void BM_FormatNumber(benchmark::State& state) {
  x1007::set_setting_byte(x1007::setting::ZEROTEXT, '0');
  const double values[] = {0, 12.5, -1234.56, 98765.4321, 1234567.891, 37.5};
  // Six values in five styles make the 30 numbers per pass that are counted as items below.
  const uint8_t styles[] = {0x06, 0x26, 0x36, 0x90, 0xB0};
  char out[32];
  for (auto _ : state) {
    for (double v : values) {
      for (uint8_t s : styles) {
        x1007::format_number(v, out, 7, s, 0);
        benchmark::DoNotOptimize(out);
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * 30);
}
BENCHMARK(BM_FormatNumber);

void BM_ParseNumber(benchmark::State& state) {
  // Covers a decimal, a sign with a K suffix, a thousands comma, leading blanks, a trailing unit
  // and a plus sign. The item count below must follow the length of this list.
  const char* texts[] = {"12.5", "-3K", "1,200", "  1234.56", "12 ft", "+99"};
  for (auto _ : state) {
    for (const char* t : texts) benchmark::DoNotOptimize(x1007::parse_number(t, 10).value);
  }
  state.SetItemsProcessed(state.iterations() * 6);
}
BENCHMARK(BM_ParseNumber);

}  // namespace
