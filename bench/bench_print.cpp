// Pages of a filled report composed and sent to a printer that is a host
// file, and the composition alone.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/form_tables.h"
#include "common/launcher.h"
#include "platform/dosfs.h"
#include "platform/keys.h"
#include "print/output/output.h"
#include "print/page/page_print.h"
#include "print/page/placement.h"
#include "print/printers/config.h"
#include "print/start/state.h"

namespace {

std::string g_dir;

// Every field filled with letters to its width, number fields with numbers;
// one printer on PRN, which goes to a host file in a scratch drive C.
void set_up() {
  if (!g_dir.empty()) return;
  char dir_template[] = "/tmp/x1007-bench-print-XXXXXX";
  const char* dir = ::mkdtemp(dir_template);
  if (dir == nullptr) std::abort();
  g_dir = dir;
  plat::drives_init(("C=" + g_dir).c_str(), g_dir.c_str());
  // No key is ever waiting: the stop test finds the keyboard quiet.
  std::string keys = g_dir + "/keys.txt";
  if (std::FILE* f = std::fopen(keys.c_str(), "w")) std::fclose(f);
  std::string error;
  if (!plat::key_script_load(keys.c_str(), error)) std::abort();
  std::string devices = "PRN=" + g_dir + "/prn.txt";
  ::setenv("X1007_DEVICES", devices.c_str(), 1);
  x1007::set_setting_byte(x1007::setting::ZEROTEXT, '0');
  x1007::set_setting_byte(x1007::setting::PRINTZERO, '0');
  for (int t = 0; t < x1007::kTableCount; ++t) {
    for (int f = 0; f < x1007::table(t).count; ++f) {
      const x1007::Field& d = x1007::field_def(t, f);
      int kind = x1007::field_kind(d);
      bool number = kind == 5 || kind == 6 || kind == 9 || kind == 13;
      std::string v = number ? std::to_string(1000 + 37 * f) : std::string();
      for (int i = 0; !number && i < d.width; ++i)
        v += (i % 7 == 6) ? ' ' : char('a' + (f + i) % 26);
      if (static_cast<int>(v.size()) > d.width) v.resize(static_cast<size_t>(d.width));
      std::strcpy(x1007::field_text(t, f), v.c_str());
    }
  }
  print::g_pcd = print::PrinterConfig{};
  print::g_pcd.count = 1;
  print::g_pcd.printers[1].definition = 1;
  print::g_pcd.printers[1].device = "PRN";
  print::g_pcd.loaded.commands[5] = "C\r\n";
  print::g_pcd.loaded.numbers[0] = 'X';
  print::g_print_state.queuing = {false, false};
  print::g_print_state.printer = 1;
}

void BM_ComposePage(benchmark::State& state) {
  set_up();
  static print::PageImage image;
  for (auto _ : state) {
    print::MapResult r = print::mappage(image, 1, 'X');
    benchmark::DoNotOptimize(r);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ComposePage);

void BM_ComposeAndSendPage(benchmark::State& state) {
  set_up();
  std::string file = g_dir + "/prn.txt";
  print::prtopen();
  int pages = 0;
  for (auto _ : state) {
    print::print_page(1, 0);
    if (++pages % 512 == 0) {
      // Keep the host file small: start it again now and then.
      state.PauseTiming();
      print::prtclose();
      std::remove(file.c_str());
      print::prtopen();
      state.ResumeTiming();
    }
  }
  print::prtclose();
  std::remove(file.c_str());
  state.SetItemsProcessed(state.iterations());
  state.counters["pages/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ComposeAndSendPage);

}  // namespace
