// Files and installations the benchmarks build for the programs they time.
#pragma once
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/launcher.h"

namespace benchfiles {

// The temporary folders a run made, removed when it ends.
inline std::vector<std::string>& made_dirs() {
  static std::vector<std::string> dirs;
  return dirs;
}
inline std::string make_temp_dir(std::string tmpl) {
  const char* dir = ::mkdtemp(tmpl.data());
  if (dir == nullptr) return {};
  made_dirs().push_back(dir);
  return dir;
}
inline void remove_made_dirs() {
  std::error_code ec;
  for (const std::string& d : made_dirs()) std::filesystem::remove_all(d, ec);
  made_dirs().clear();
}

inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The folder of the running benchmark, where the programs are built too.
inline std::string bin_dir() {
  char buf[PATH_MAX] = {};
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  std::string self = n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string("./x");
  return self.substr(0, self.rfind('/'));
}

// How a run of a program ended: its exit status (128 + the signal when one
// ended it) and its peak memory.
struct Ran {
  int status = -1;
  long max_rss_kb = 0;
};

// Runs argv in cwd (the current folder when empty) with env added, its
// input and output on /dev/null.
inline Ran run_quiet(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                     const std::string& cwd) {
  pid_t pid = ::fork();
  if (pid == 0) {
    if (!cwd.empty() && ::chdir(cwd.c_str()) != 0) ::_exit(126);
    int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::dup2(null, 2);
    for (const std::string& kv : env) ::putenv(const_cast<char*>(kv.c_str()));
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  int status = 0;
  struct rusage use {};
  ::wait4(pid, &status, 0, &use);
  return Ran{WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), use.ru_maxrss};
}

// The checkout this file belongs to (for data/).
inline std::string source_root() {
  std::string f = __FILE__;
  size_t at = f.rfind("/bench/");
  return at == std::string::npos ? std::string(".") : f.substr(0, at);
}

inline void put_pair(std::string& block, int offset, const std::string& drive,
                     const std::string& dir) {
  int at = x1007::kSettingsBase + offset;
  block.replace(static_cast<size_t>(at), drive.size(), drive);
  block.replace(static_cast<size_t>(at + x1007::setting::kPathDriveSize), dir.size(), dir);
}

// A print-queue installation: a temporary folder with drive C: in c/ (with
// DATA and PAK) and a launcher block naming them.
struct QueueInstall {
  std::string dir, root, block, keys, out;
};

inline QueueInstall make_queue_install(const char* name) {
  QueueInstall q;
  q.dir = make_temp_dir(std::string("/tmp/") + name + "-XXXXXX");
  q.root = q.dir + "/c";
  ::mkdir(q.root.c_str(), 0777);
  ::mkdir((q.root + "/DATA").c_str(), 0777);
  ::mkdir((q.root + "/PAK").c_str(), 0777);
  std::string block(2048, '\0');
  block[x1007::kSignature] = static_cast<char>(x1007::kSignatureValue);
  block[x1007::kClassByte] = static_cast<char>(x1007::kProgramClass);
  block.replace(static_cast<size_t>(x1007::kSettingsBase + x1007::setting::RPTEXT), 3, "RNT");
  put_pair(block, x1007::setting::MASPATH, "C:", "\\");
  put_pair(block, x1007::setting::DATPATH, "C:", "\\DATA\\");
  put_pair(block, x1007::setting::DEFPATH, "C:", "\\DATA\\");
  put_pair(block, x1007::setting::PAKPATH, "C:", "\\PAK\\");
  q.block = q.dir + "/block.bin";
  write_file(q.block, block);
  q.keys = q.dir + "/keys.txt";
  write_file(q.keys, "");
  return q;
}

// The installation's print scripts, printer configuration and form
// backgrounds in PAK\ (the first printer writes to C:\DATA\PRINTOUT.TXT).
inline void install_print_files(const QueueInstall& q) {
  std::string data = source_root() + "/data/pak/";
  if (DIR* d = ::opendir(data.c_str())) {
    while (dirent* e = ::readdir(d)) {
      if (e->d_name[0] != '.')
        write_file(q.root + "/PAK/" + e->d_name, read_file(data + e->d_name));
    }
    ::closedir(d);
  }
}

// Reports REP0..REPn-1 in DATA\, listed in the queue file DATA\JOBS.Q.
inline void write_queued_reports(const QueueInstall& q, int reports) {
  std::string queue;
  for (int i = 0; i < reports; ++i) {
    std::string header(128, '\0');
    header.replace(0, 4, "CRS:");
    header[6] = 5;
    std::string report = header + "\x1A";
    for (int v = 0; v < 394; ++v)
      report += "VALUE " + std::to_string(v % 50) + std::string(1, '\0');
    std::string name = "REP" + std::to_string(i);
    write_file(q.root + "/DATA/" + name + ".RNT", report);
    queue += name + "\r\n";
  }
  write_file(q.root + "/DATA/JOBS.Q", queue);
}

}  // namespace benchfiles
