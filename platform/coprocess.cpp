// Helper programs on a pair of pipes.
#include "platform/coprocess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>

extern char** environ;

namespace plat {
namespace {

// The folder of this program's executable, links followed.
std::string own_folder() {
  char buf[PATH_MAX];
  // readlink writes no terminating zero, so the string below is built from the returned count.
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  std::string self(buf, static_cast<size_t>(n));
  size_t slash = self.rfind('/');
  return slash == std::string::npos ? std::string() : self.substr(0, slash);
}

// Setting fd to -1 makes a second close do nothing, so coprocess_stop can run again on the same
// Coprocess.
void close_fd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// Writes all of the bytes. A helper that has gone away must not end this
// program with SIGPIPE: the signal is held back for the write and a pending
// one taken away.
bool write_all(int fd, std::string_view bytes) {
  sigset_t pipe_only, old;
  sigemptyset(&pipe_only);
  sigaddset(&pipe_only, SIGPIPE);
  ::pthread_sigmask(SIG_BLOCK, &pipe_only, &old);
  bool ok = true;
  while (!bytes.empty()) {
    // A pipe may take only part of the bytes; the loop drops what was taken and writes the rest.
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  if (!ok) {
    // The pending SIGPIPE has to be taken before the old mask returns, or it would be delivered at
    // that moment. The zero timeout keeps sigtimedwait from waiting.
    sigset_t pending;
    sigpending(&pending);
    if (sigismember(&pending, SIGPIPE)) {
      timespec none{0, 0};
      sigtimedwait(&pipe_only, nullptr, &none);
    }
  }
  ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
  return ok;
}

}  // namespace

Coprocess::~Coprocess() { coprocess_stop(*this); }

bool coprocess_start(Coprocess& co, std::string_view name, const std::vector<std::string>& args) {
  // A Coprocess that still has a helper is stopped first, so its pipes and process are not lost
  // when the fields are overwritten.
  coprocess_stop(co);
  std::string folder = own_folder();
  if (folder.empty()) return false;
  std::string program = folder + "/" + std::string(name);
  std::vector<std::string> all = {program};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // argv points into the strings of all, which must stay unchanged until execve.
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  int in[2], out[2];
  // Close-on-exec covers the pipe's own descriptors; the copies dup2 makes as 0 and 1 do not
  // inherit the flag and stay open in the helper.
  if (::pipe2(in, O_CLOEXEC) != 0) return false;
  if (::pipe2(out, O_CLOEXEC) != 0) {
    ::close(in[0]);
    ::close(in[1]);
    return false;
  }
  int devnull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  pid_t pid = ::fork();
  if (pid == 0) {
    if (::dup2(in[0], 0) < 0 || ::dup2(out[1], 1) < 0 || (devnull >= 0 && ::dup2(devnull, 2) < 0))
      ::_exit(127);
    // Nothing else of this program's (the terminal above all) is held open
    // by the helper.
    long most = ::sysconf(_SC_OPEN_MAX);
    if (most < 0 || most > 65536) most = 65536;
    for (int fd = 3; fd < most; ++fd) ::close(fd);
    ::execve(argv[0], argv.data(), environ);
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  if (devnull >= 0) ::close(devnull);
  // The helper's ends are already closed here, fork failed or not. Holding on to out[1] would keep
  // reads from ever seeing the end of the helper's output.
  if (pid < 0) {
    ::close(in[1]);
    ::close(out[0]);
    return false;
  }
  co.pid = pid;
  co.to_child = in[1];
  co.from_child = out[0];
  co.pending.clear();
  return true;
}

bool coprocess_send(Coprocess& co, std::string_view line) {
  if (co.to_child < 0) return false;
  std::string bytes(line);
  bytes += '\n';
  return write_all(co.to_child, bytes);
}

// The timeout covers the whole line, not each read. After a timeout the part received stays in
// pending, and a later call goes on from it.
bool coprocess_read_line(Coprocess& co, std::string& line, size_t most, int timeout_ms) {
  line.clear();
  if (co.from_child < 0) return false;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    size_t nl = co.pending.find('\n');
    if (nl != std::string::npos) {
      // nl is also the line's length: with most at 10, a line of 10 bytes passes and one of 11 is
      // refused.
      if (nl > most) return false;
      line = co.pending.substr(0, nl);
      co.pending.erase(0, nl + 1);
      return true;
    }
    if (co.pending.size() > most) return false;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now())
                    .count();
    if (left <= 0) return false;
    pollfd p{co.from_child, POLLIN, 0};
    int r = ::poll(&p, 1, static_cast<int>(left));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    char buf[4096];
    ssize_t n = ::read(co.from_child, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    // One read may bring several lines; those after the first wait in pending for later calls.
    co.pending.append(buf, static_cast<size_t>(n));
  }
}

void coprocess_stop(Coprocess& co) {
  // Closing the helper's input comes before the wait, since that is what tells it to end.
  close_fd(co.to_child);
  close_fd(co.from_child);
  co.pending.clear();
  if (co.pid <= 0) return;
  // The helper ends at the end of its input; one that does not within a
  // moment is ended.
  int status = 0;
  // 100 tries with 2 ms pauses give the helper about 200 ms.
  for (int i = 0; i < 100; ++i) {
    pid_t w = ::waitpid(co.pid, &status, WNOHANG);
    // A result of 0 means it is still running; an error other than EINTR means there is nothing to
    // wait for.
    if (w == co.pid || (w < 0 && errno != EINTR)) {
      co.pid = -1;
      return;
    }
    timespec pause{0, 2 * 1000 * 1000};
    ::nanosleep(&pause, nullptr);
  }
  ::kill(co.pid, SIGKILL);
  // The killed helper is still waited for, so that no zombie remains.
  while (::waitpid(co.pid, &status, 0) < 0 && errno == EINTR) {}
  co.pid = -1;
}

}  // namespace plat
