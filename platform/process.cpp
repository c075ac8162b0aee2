// Child programs and the command processor, run in the DOS current directory
// with the terminal handed over and the key script position shared.
#include "platform/process.h"

#include "platform/dosfs_internal.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/dosfs.h"
#include "platform/presenter.h"
#include "platform/session.h"
#include "platform/terminal_io.h"

extern char** environ;

namespace plat {
namespace {

constexpr int kStartFailed = 0xFF00;
constexpr int kAbnormalEnd = 0x100;

// The host directory of the current drive's current directory.
std::string host_cwd() {
  Resolved r = resolve_path(std::string(1, current_drive()) + ":\\" + current_directory(0));
  return r.kind == PathKind::file ? r.host : std::string();
}

// The folder of a host path ("/a/b" of "/a/b/c").
std::string folder_of(const std::string& host) {
  size_t slash = host.find_last_of('/');
  return slash == std::string::npos ? std::string() : host.substr(0, slash == 0 ? 1 : slash);
}

// The folder of the running program's own executable, links followed: the
// suite's programs are installed there side by side.
const std::string& own_program_folder() {
  static const std::string folder = [] {
    std::string real;
    return host_ops().real_path("/proc/self/exe", &real) == 0 ? folder_of(real) : std::string();
  }();
  return folder;
}

// The launcher links the suite's own programs into its program folder
// (C:\PROG\FORM1007.EXE is the host link prog/form1007 to the installed
// executable): such a link, the file itself and no folder on its way, is the
// one link out of the drives a program may run through.
bool link_to_suite_program(std::string_view dos_program, const std::string& host) {
  struct stat st {};
  if (::lstat(host.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return false;
  size_t cut = dos_program.find_last_of("\\/:");
  if (cut == std::string_view::npos) cut = 0;
  std::string folder(dos_program.substr(0, cut + 1));
  if (folder.empty()) folder = ".";
  Resolved inside = resolve_path(folder);
  std::string real;
  if (inside.kind != PathKind::file || host_ops().real_path(host.c_str(), &real) != 0) return false;
  return !own_program_folder().empty() && folder_of(real) == own_program_folder();
}

// A DOS program path as a runnable host file, under the rule of the files a
// program opens: nothing that leads out of the drives, but for the suite's
// own programs above. refused: set when the drives refused the path.
std::string runnable_file(std::string_view dos_program, std::string& refused) {
  HostStat st;
  Resolved r = detail::resolve(dos_program, false);
  if (r.kind != PathKind::file) {
    if (host_errno() != kRefusedName) return {};
    const std::string why = error_text();
    Resolved linked = detail::resolve(dos_program, true);
    if (linked.kind != PathKind::file || !link_to_suite_program(dos_program, linked.host)) {
      if (refused.empty()) refused = why;
      return {};
    }
    r = linked;
  }
  if (host_ops().stat(r.host.c_str(), &st) == 0 && st.regular) return r.host;
  return {};
}

// The host file of a DOS program path: the path itself, else the same name
// without its extension in lower case (C:\BIN\CMPDB.EXE -> bin/cmpdb). When
// the drives refused it, their reason is left in error_text().
std::string program_host_path(std::string_view dos_program) {
  std::string refused;
  std::string host = runnable_file(dos_program, refused);
  if (!host.empty()) return host;
  size_t cut = dos_program.find_last_of("\\/:");
  size_t start = cut == std::string_view::npos ? 0 : cut + 1;
  std::string name(dos_program.substr(start));
  size_t dot = name.find('.');
  if (dot != std::string::npos) name.erase(dot);
  if (!name.empty()) {
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    host = runnable_file(std::string(dos_program.substr(0, start)) + name, refused);
    if (!host.empty()) return host;
  }
  if (!refused.empty()) detail::fail_refused(refused);
  return {};
}

int dos_start_error(int err) {
  return err == ENOMEM || err == EAGAIN || err == E2BIG ? kErrNoMemory : kErrFileNotFound;
}

// What the launcher sets up for one of the suite's programs.
struct ChildSetup {
  int stderr_fd = -1;        // the child's standard error, when collected
  bool lent_screen = false;  // tell the child that the screen is lent to it
};

// Forks and execs argv in dir. Returns the exit status, or -1 with *start_err
// set when the child could not start. Exec failure comes back over a
// close-on-exec pipe: an empty read means the exec succeeded.
int spawn_and_wait(const std::vector<std::string>& args, const std::string& dir, int* start_err,
                   const ChildSetup& setup = {}) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    *start_err = errno;
    return -1;
  }
  pid_t pid = ::fork();
  if (pid < 0) {
    *start_err = errno;
    ::close(fds[0]);
    ::close(fds[1]);
    return -1;
  }
  if (pid == 0) {
    ::close(fds[0]);
    int err = 0;
    if (!dir.empty() && ::chdir(dir.c_str()) != 0) err = errno;
    if (err == 0) {
      // Ctrl-C is a key to our programs, not to the child: a command the
      // user runs can be interrupted as on any shell.
      ::signal(SIGINT, SIG_DFL);
      if (setup.stderr_fd >= 0 && ::dup2(setup.stderr_fd, 2) < 0) ::_exit(127);
      if (setup.lent_screen) {
        char parent[24];
        std::snprintf(parent, sizeof parent, "%ld", static_cast<long>(::getppid()));
        ::setenv(term::kLentScreenVariable, parent, 1);
      }
      ::execve(argv[0], argv.data(), environ);
      err = errno;
    }
    ssize_t ignored = ::write(fds[1], &err, sizeof err);
    (void)ignored;
    ::_exit(127);
  }
  ::close(fds[1]);
  int err = 0;
  ssize_t n;
  do n = ::read(fds[0], &err, sizeof err);
  while (n < 0 && errno == EINTR);
  ::close(fds[0]);
  int status = 0;
  pid_t waited;
  bool forwarded = false;
  for (;;) {
    // A termination request while the child runs goes on to the child (it
    // saves its own work); this program serves it once the child is done,
    // however long that takes.
    if (!forwarded && term::stop_signal() != 0) {
      ::kill(pid, term::stop_signal());
      term::cancel_stop_grace();
      forwarded = true;
    }
    waited = ::waitpid(pid, &status, WUNTRACED);
    if (waited == pid && WIFSTOPPED(status)) {
      // The child was stopped (kill -TSTP from another terminal: in raw
      // mode no key stops it). This program stops with it, so that the
      // shell whose job both are sees the job stopped and takes the
      // terminal back; continued (fg), it continues the child and waits on.
      ::raise(SIGTSTP);
      ::kill(pid, SIGCONT);
      continue;
    }
    if (waited >= 0 || errno != EINTR) break;
  }
  if (waited < 0) return 255;  // the status is lost: never report success
  if (n == static_cast<ssize_t>(sizeof err)) {
    *start_err = err != 0 ? err : ENOENT;
    return -1;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // An abnormal end, as DOS reports a CTRL-C or a hard error: above the
  // byte of an exit code, below the start failures.
  if (WIFSIGNALED(status)) return kAbnormalEnd + WTERMSIG(status);
  return 255;
}

// Around every child: the terminal and the key script go to the child and
// come back afterwards.
int run_handed_over(const std::vector<std::string>& args, int* start_err) {
  std::string dir = host_cwd();
  presenter_suspend();
  session_save_key_position();
  int rc = spawn_and_wait(args, dir, start_err);
  session_reload_key_position();
  presenter_resume();
  return rc;
}

// The program and its command tail split at blanks.
std::vector<std::string> program_args(const std::string& host, std::string_view tail) {
  std::vector<std::string> args{host};
  size_t i = 0;
  while (i < tail.size()) {
    auto blank = [&](size_t k) {
      char c = tail[k];
      return c == ' ' || c == '\t' || c == '\r' || c == '\n';
    };
    while (i < tail.size() && blank(i)) ++i;
    size_t j = i;
    while (j < tail.size() && !blank(j)) ++j;
    if (j > i) args.emplace_back(tail.substr(i, j - i));
    i = j;
  }
  return args;
}

// A file for the child's standard error that vanishes with its descriptor.
int message_file() {
  int fd = ::memfd_create("x1007-child-messages", MFD_CLOEXEC);
  if (fd >= 0) return fd;
  char name[] = "/tmp/x1007-messages-XXXXXX";
  fd = ::mkostemp(name, O_CLOEXEC);
  if (fd >= 0) ::unlink(name);
  return fd;
}

std::string read_messages(int fd) {
  constexpr size_t kMaxMessages = 64 * 1024;  // enough for any report of an end
  std::string text;
  if (::lseek(fd, 0, SEEK_SET) != 0) return text;
  char buf[4096];
  while (text.size() < kMaxMessages) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buf, static_cast<size_t>(n));
  }
  if (text.size() > kMaxMessages) text.resize(kMaxMessages);
  return text;
}

}  // namespace

bool program_exists(std::string_view dos_program) {
  return !program_host_path(dos_program).empty();
}

int run_program(std::string_view dos_program, std::string_view tail) {
  std::string host = program_host_path(dos_program);
  if (host.empty()) return kStartFailed + kErrFileNotFound;
  std::vector<std::string> args = program_args(host, tail);
  int err = 0;
  int rc = run_handed_over(args, &err);
  if (rc < 0) return kStartFailed + dos_start_error(err);
  return rc;
}

namespace {

// Runs a program with its standard error collected into messages. lend:
// the screen is lent to it (the suite's own programs draw on it as they
// find it); else the terminal is handed over the ordinary way.
int run_with_messages(std::string_view dos_program, std::string_view tail, std::string& messages,
                      bool lend) {
  messages.clear();
  std::string host = program_host_path(dos_program);
  if (host.empty()) return kStartFailed + kErrFileNotFound;
  std::vector<std::string> args = program_args(host, tail);
  ChildSetup setup;
  setup.lent_screen = lend;
  setup.stderr_fd = message_file();
  // Without a file for its messages the child would write them over the
  // screen: it gets the terminal the ordinary way then.
  if (setup.stderr_fd < 0) return run_program(dos_program, tail);
  if (!lend) {
    presenter_suspend();
  } else if (!presenter_lend()) {
    ::close(setup.stderr_fd);
    return run_program(dos_program, tail);
  }
  std::string dir = host_cwd();
  session_save_key_position();
  int err = 0;
  int rc = spawn_and_wait(args, dir, &err, setup);
  session_reload_key_position();
  if (lend) presenter_take_back();
  else presenter_resume();
  messages = read_messages(setup.stderr_fd);
  ::close(setup.stderr_fd);
  if (rc < 0) return kStartFailed + dos_start_error(err);
  return rc;
}

}  // namespace

int run_program_collecting(std::string_view dos_program, std::string_view tail,
                           std::string& messages) {
  return run_with_messages(dos_program, tail, messages, false);
}

int run_suite_program(std::string_view dos_program, std::string_view tail, std::string& messages) {
  return run_with_messages(dos_program, tail, messages, true);
}

int run_command(std::string_view command) {
  std::vector<std::string> args{"/bin/sh", "-c", std::string(command)};
  int err = 0;
  return run_handed_over(args, &err);
}

}  // namespace plat
