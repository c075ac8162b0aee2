// Whole-program time of k1007 printing a queue of many reports to a printer
// device that is mapped to a host file.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "common/launcher.h"

namespace {

std::string source_root() {
  std::string f = __FILE__;
  size_t at = f.rfind("/bench/");
  return at == std::string::npos ? std::string(".") : f.substr(0, at);
}

std::string bin_dir() {
  char buf[PATH_MAX] = {};
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  std::string self = n > 0 ? std::string(buf, size_t(n)) : std::string("./x");
  return self.substr(0, self.rfind('/'));
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
}

void put_pair(std::string& block, int offset, const std::string& drive, const std::string& dir) {
  int at = x1007::kSettingsBase + offset;
  block.replace(size_t(at), drive.size(), drive);
  block.replace(size_t(at + x1007::setting::kPathDriveSize), dir.size(), dir);
}

struct Setup {
  std::string dir, root, block, keys, out;
};

// An installation with reports REP0..REPn-1 listed in the queue file JOBS.Q;
// the first printer is the system printer.
Setup make_setup(int reports) {
  Setup s;
  char tmpl[] = "/tmp/x1007-bench-queue-XXXXXX";
  s.dir = ::mkdtemp(tmpl);
  s.root = s.dir + "/c";
  ::mkdir(s.root.c_str(), 0777);
  ::mkdir((s.root + "/DATA").c_str(), 0777);
  ::mkdir((s.root + "/PAK").c_str(), 0777);
  std::string block(2048, '\0');
  block[x1007::kSignature] = char(x1007::kSignatureValue);
  block[x1007::kClassByte] = char(x1007::kProgramClass);
  block.replace(size_t(x1007::kSettingsBase + x1007::setting::RPTEXT), 3, "RNT");
  put_pair(block, x1007::setting::MASPATH, "C:", "\\");
  put_pair(block, x1007::setting::DATPATH, "C:", "\\DATA\\");
  put_pair(block, x1007::setting::DEFPATH, "C:", "\\DATA\\");
  put_pair(block, x1007::setting::PAKPATH, "C:", "\\PAK\\");
  s.block = s.dir + "/block.bin";
  write_file(s.block, block);
  std::string data = source_root() + "/data/pak/";
  std::string pcd = read_file(data + "morv.pcd");
  const std::string file_device = "T C:\\DATA\\PRINTOUT.TXT\n";
  size_t at = pcd.find(file_device);
  if (at != std::string::npos) pcd.replace(at, file_device.size(), "T PRN\n");
  write_file(s.root + "/PAK/morv.pcd", pcd);
  for (const char* p : {"1007-A.PAK", "1007-C.PAK", "1007-Q.PAK"})
    write_file(s.root + "/PAK/" + p, read_file(data + p));
  std::string queue;
  for (int i = 0; i < reports; ++i) {
    std::string header(128, '\0');
    header.replace(0, 4, "CRS:");
    header[6] = 5;
    std::string report = header + "\x1A";
    for (int v = 0; v < 394; ++v)
      report += "VALUE " + std::to_string(v % 50) + std::string(1, '\0');
    std::string name = "REP" + std::to_string(i);
    write_file(s.root + "/DATA/" + name + ".RNT", report);
    queue += name + "\r\n";
  }
  write_file(s.root + "/DATA/JOBS.Q", queue);
  s.keys = s.dir + "/keys.txt";
  write_file(s.keys, "");
  s.out = s.dir + "/prn.out";
  return s;
}

void BM_PrintQueueToDevice(benchmark::State& state) {
  static Setup s = make_setup(40);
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
