// Whole-program time of k1007 printing a queue of many reports to a printer
// device that is mapped to a host file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/bench_files.h"

namespace {

using namespace benchfiles;

// An installation with reports REP0..REPn-1 listed in the queue file JOBS.Q;
// the first printer is the system printer.
QueueInstall make_setup(int reports) {
  QueueInstall s = make_queue_install("x1007-bench-queue");
  install_print_files(s);
  std::string pcd = read_file(s.root + "/PAK/morv.pcd");
  const std::string file_device = "T C:\\DATA\\PRINTOUT.TXT\n";
  size_t at = pcd.find(file_device);
  if (at != std::string::npos) pcd.replace(at, file_device.size(), "T PRN\n");
  write_file(s.root + "/PAK/morv.pcd", pcd);
  write_queued_reports(s, reports);
  s.out = s.dir + "/prn.out";
  return s;
}

void BM_PrintQueueToDevice(benchmark::State& state) {
  static QueueInstall s = make_setup(40);
  std::string cmd = "cd '" + s.root + "' && XSHELL_BLOCK='" + s.block +
                    "' XSHELL_DRIVES='C=" + s.root + "' X1007_KEYS='" + s.keys +
                    "' X1007_DEVICES='PRN=" + s.out + "' '" + bin_dir() +
                    "/k1007' JOBS.Q >/dev/null 2>&1";
  for (auto _ : state) {
    write_file(s.out, "");
    std::remove((s.keys + ".pos").c_str());
    int rc = std::system(cmd.c_str());
    if (rc != 0) {
      state.SkipWithError("k1007 failed");
      break;
    }
  }
  state.counters["reports"] = 40;
  state.counters["bytes"] = double(read_file(s.out).size());
}
BENCHMARK(BM_PrintQueueToDevice)->Unit(benchmark::kMillisecond);

}  // namespace
