/*
 * Gives tests scratch folders, whole-file reading and writing, and child processes with captured
 * output. Folders come from make_temp_dir, on which both temp_drive_c and run_program build.
 * Failed setup steps in the parent process throw std::runtime_error, so a test stops there instead
 * of going on with wrong data. Before any of this, a static initialiser removes environment
 * variables that would point the program at a real installation.
 */
#include "tests/support/test_support.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/dosfs.h"

namespace {

// A developer's shell may name a real installation (its launcher block, its
// drives, a key script); no test may read or write it: each makes its own.
[[maybe_unused]] const bool g_installation_unset = [] {
  // Runs as part of initialising the constant, so no test has to call it.
  for (const char* name : {"XSHELL_BLOCK", "XSHELL_DRIVES", "X1007_KEYS", "X1007_SCREEN"})
    ::unsetenv(name);
  return true;
}();

}  // namespace

namespace testsupport {

static std::string base_dir() {
  const char* env = std::getenv("X1007_TEST_TMP");
  // An empty variable counts as unset. The mkdir result is ignored because the folder usually
  // exists already; if it cannot be made, the mkdir in make_temp_dir fails and throws.
  std::string base = (env && *env) ? env : "/tmp/x1007-test";
  ::mkdir(base.c_str(), 0777);
  return base;
}

std::string make_temp_dir(const std::string& tag) {
  // The process id separates test programs running at once, the counter separates calls within
  // one: tag "run" in process 4242 gives run-4242-0, then run-4242-1.
  static std::atomic<int> counter{0};
  std::string dir =
      base_dir() + "/" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  // Process ids are reused, so an earlier run may have left a folder of this name, and mkdir would
  // fail on it.
  std::string cmd = "rm -rf '" + dir + "'";
  if (std::system(cmd.c_str()) != 0) throw std::runtime_error("rm failed");
  if (::mkdir(dir.c_str(), 0777) != 0) throw std::runtime_error("mkdir " + dir);
  return dir;
}

std::string temp_drive_c(const std::string& tag) {
  std::string dir = make_temp_dir(tag);
  if (!plat::drives_init(("C=" + dir).c_str(), dir.c_str()))
    throw std::runtime_error("drive C: " + dir);
  return dir;
}

WorkingDirectory::WorkingDirectory(const std::string& dir) {
  char buf[4096] = {};
  if (::getcwd(buf, sizeof buf) == nullptr) throw std::runtime_error("getcwd");
  // Saved before the move. If the constructor throws, the destructor does not run, and the
  // directory has not changed.
  previous = buf;
  if (::chdir(dir.c_str()) != 0) throw std::runtime_error("chdir " + dir);
}

WorkingDirectory::~WorkingDirectory() {
  // A destructor must not throw, so a failure is only printed.
  if (::chdir(previous.c_str()) != 0) std::perror("chdir back");
}

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // One check covers the open as well: a stream that failed to open stays failed through the
  // write.
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A missing file is a failure of the test, never an empty text that every
  // check of "contains" would pass.
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream ss;
  // An empty file sets the fail bit of ss, but str() still returns the empty text.
  ss << in.rdbuf();
  return ss.str();
}

bool file_exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

static std::string slurp_fd(int fd) {
  std::string out;
  char buf[4096];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    // A signal interrupted the read before any data came, which is not the end of the file.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  return out;
}

RunResult run_program(const std::string& program, const std::vector<std::string>& args,
                      const std::vector<std::string>& env, const std::string& cwd) {
  // Output goes to files rather than pipes, so the child cannot block on a full pipe while the
  // parent waits for it.
  std::string out_path = make_temp_dir("run");
  std::string so = out_path + "/stdout", se = out_path + "/stderr";
  pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork");
  if (pid == 0) {
    // The child leaves through _exit, which runs none of the exit handlers and flushes none of the
    // buffers copied from the parent. Code 126 means the folder could not be entered, 127 that the
    // program could not be started.
    if (!cwd.empty() && ::chdir(cwd.c_str()) != 0) _exit(126);
    int in = ::open("/dev/null", O_RDONLY);
    int o = ::open(so.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    int e = ::open(se.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    ::dup2(in, 0);
    ::dup2(o, 1);
    ::dup2(e, 2);
    // putenv keeps the pointer instead of copying, which works because env outlives the execv.
    for (const auto& kv : env) ::putenv(const_cast<char*>(kv.c_str()));
    // The program's own path comes first and a null pointer ends the list. execv does not search
    // PATH, and a relative path is resolved from cwd, which has been entered by now.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
  RunResult r;
  // Death by a signal is reported as a shell does it: SIGABRT (6) gives 134.
  r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  int fo = ::open(so.c_str(), O_RDONLY);
  int fe = ::open(se.c_str(), O_RDONLY);
  r.stdout_text = slurp_fd(fo);
  r.stderr_text = slurp_fd(fe);
  ::close(fo);
  ::close(fe);
  return r;
}

}  // namespace testsupport
