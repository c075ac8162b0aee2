// Printer devices mapped to host files and commands.
#include "platform/printer_device.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/dosfs.h"

namespace plat {

namespace {

// Results shared by the whole file. fail() sets the errno and the detail together; a successful
// call does not reset the errno, so it means something only after a call that failed. The notice
// belongs to the last job run: run_job() clears it and check_queue_of() may fill it. The folder
// and the lp arguments are settings, read when a target is chosen and when a job runs.
int g_device_errno = 0;
std::string g_device_detail;
std::string g_device_notice;
std::string g_device_folder;
std::vector<std::string> g_lp_arguments;

// The command text of the unmapped lp route; it runs lp itself, with the
// job's arguments, not through a shell.
constexpr const char* kLpRoute = "lp";

// Cuts at the first dot or colon, as DOS does with device names: "lpt1:" gives "LPT1" and
// "prn.out" gives "PRN". Only ASCII letters are raised.
std::string upper_device(std::string_view name) {
  std::string s;
  for (char c : name) {
    if (c == '.' || c == ':') break;
    s += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
  }
  return s;
}

// The folder part has to go before upper_device() cuts at a colon: "C:\OUT\LPT1" would otherwise
// end as "C" and not "LPT1".
std::string device_of(std::string_view name) {
  size_t cut = name.find_last_of("\\/");
  return upper_device(cut == std::string_view::npos ? name : name.substr(cut + 1));
}

// Without a detail the earlier one is erased, so an old message never stands beside a new errno.
void fail(int err, std::string detail = {}) {
  g_device_errno = err;
  g_device_detail = std::move(detail);
}

// The first word of a command, for messages ("lp", "false").
std::string command_word(const std::string& command) {
  size_t start = command.find_first_not_of(" \t");
  if (start == std::string::npos) return "command";
  size_t end = command.find_first_of(" \t;|&<>", start);
  std::string w = command.substr(start, end == std::string::npos ? std::string::npos : end - start);
  size_t slash = w.rfind('/');
  return slash == std::string::npos ? w : w.substr(slash + 1);
}

// What the command wrote into a scratch file, up to a few kilobytes.
std::string whole_text(int fd) {
  // The child wrote through the same open file, which moved the shared offset to the end of its
  // output; hence the seek back to the start.
  std::string text;
  char buf[512];
  ::lseek(fd, 0, SEEK_SET);
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    // The size is tested before the append, so the text can reach 8192 + 512 = 8704 bytes.
    if (n <= 0 || text.size() > 8192) break;
    text.append(buf, static_cast<size_t>(n));
  }
  return text;
}

// The first line of what the command wrote to its error output.
std::string first_error_line(int fd) {
  std::string text = whole_text(fd);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    std::string line =
        text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    std::string shown;
    // Control characters become spaces, so that escape sequences in the message cannot act on the
    // terminal.
    for (char c : line) shown += (static_cast<unsigned char>(c) < 32) ? ' ' : c;
    if (!shown.empty()) return shown;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return {};
}

// An unlinked scratch file for the command's error output: a pipe could
// fill while we are still writing the job.
int scratch_file() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/x1007-lp-XXXXXX";
  // mkstemp writes the chosen name into its argument, which must be a writable, NUL-terminated
  // buffer. The file is unlinked at once and lives until its last descriptor closes. Close-on-exec
  // keeps it out of unrelated children; the copies dup2 makes on 1 and 2 do not carry that flag.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int fd = ::mkstemp(name.data());
  if (fd >= 0) {
    ::unlink(name.data());
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  return fd;
}

// What a program prints on its standard output (its error output dropped).
std::string output_of(const std::vector<std::string>& args) {
  int out_fd = scratch_file();
  if (out_fd < 0) return {};
  std::vector<std::string> a = args;
  std::vector<char*> argv;
  for (std::string& s : a) argv.push_back(s.data());
  argv.push_back(nullptr);
  pid_t pid = ::fork();
  if (pid == 0) {
    int devnull = ::open("/dev/null", O_RDWR);
    if (devnull >= 0) {
      ::dup2(devnull, 0);
      ::dup2(devnull, 2);
    }
    ::dup2(out_fd, 1);
    ::execvp(argv[0], argv.data());
    // _exit, not exit: the child must not run the parent's exit handlers or flush its copied stdio
    // buffers.
    _exit(127);
  }
  if (pid > 0)
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {}
  std::string text = whole_text(out_fd);
  ::close(out_fd);
  return text;
}

// After lp took a job ("request id is office-12 (1 file(s))"): a queue that
// is paused keeps it, and the user is told.
void check_queue_of(const std::string& lp_said) {
  const std::string kId = "request id is ";
  size_t at = lp_said.find(kId);
  if (at == std::string::npos) return;
  size_t start = at + kId.size();
  size_t end = lp_said.find_first_of(" \n", start);
  std::string id =
      lp_said.substr(start, end == std::string::npos ? std::string::npos : end - start);
  // The last dash separates the job number, since a queue name may hold dashes itself:
  // "front-office-12" gives the queue "front-office".
  size_t dash = id.rfind('-');
  if (dash == std::string::npos || dash == 0) return;
  std::string queue = id.substr(0, dash);
  std::string state = output_of({"lpstat", "-p", queue});
  if (state.find(" disabled") == std::string::npos) return;
  // The reason the queue was paused stands on the indented lines below its
  // own ("printer office disabled since ... -"); the default one says
  // nothing more than "paused".
  std::string reason;
  size_t line = state.find('\n');
  // line is the index of the newline before the text being read. Indented lines are joined with ";
  // " until the first line that is empty or not indented, where the next entry would begin.
  while (line != std::string::npos && line + 1 < state.size()) {
    size_t next = state.find('\n', line + 1);
    std::string text =
        state.substr(line + 1, next == std::string::npos ? std::string::npos : next - line - 1);
    line = next;
    if (text.empty() || (text[0] != ' ' && text[0] != '\t')) break;
    size_t a = text.find_first_not_of(" \t"), b = text.find_last_not_of(" \t\r");
    if (a == std::string::npos) continue;
    text = text.substr(a, b - a + 1);
    if (text == "Paused" || text == "reason unknown") continue;
    reason += (reason.empty() ? "" : "; ") + text;
  }
  if (reason.size() > 60) reason.resize(60);
  g_device_notice = "the print queue " + queue + " is paused" +
                    (reason.empty() ? std::string() : " (" + reason + ")") +
                    ": the job waits in it";
}

// The print service's scheduler does not answer: lp's own words for that
// ("No default destination") send the appraiser looking in the wrong place.
bool print_service_down() {
  return output_of({"lpstat", "-r"}).find("not running") != std::string::npos;
}

// Runs the command with the job on its standard input. False with the
// device error set when it could not take it or failed.
bool run_job(const Device& d) {
  std::string word = d.command == kLpRoute ? std::string("lp") : command_word(d.command);
  g_device_notice.clear();
  // Without a scratch file (-1) the child's stream goes to /dev/null: the job still runs, but its
  // message or request id is lost.
  int err_fd = scratch_file();
  int out_fd = d.command == kLpRoute ? scratch_file() : -1;
  int fds[2];
  // Close-on-exec matters for the write end: a copy left open in the command would keep it from
  // ever seeing the end of its input.
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    int e = errno;
    if (err_fd >= 0) ::close(err_fd);
    if (out_fd >= 0) ::close(out_fd);
    fail(e, word + " failed: " + std::strerror(e));
    return false;
  }
  std::vector<std::string> args;
  if (d.command == kLpRoute) {
    args.push_back("lp");
    for (const std::string& a : g_lp_arguments) args.push_back(a);
  } else {
    args = {"sh", "-c", d.command};
  }
  std::vector<char*> argv;
  // argv points into the strings of args, so args must not change from here to the exec.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = ::fork();
  if (pid < 0) {
    int e = errno;
    ::close(fds[0]);
    ::close(fds[1]);
    if (err_fd >= 0) ::close(err_fd);
    if (out_fd >= 0) ::close(out_fd);
    fail(e, word + " failed: " + std::strerror(e));
    return false;
  }
  // Ignored signals stay ignored across exec, so SIGPIPE, which device_open() and queue_open()
  // ignore, is set back to its default for the command, and SIGINT with it.
  if (pid == 0) {
    ::dup2(fds[0], 0);
    int devnull = ::open("/dev/null", O_WRONLY);
    // The command must not draw on the screen; lp's request id is read.
    if (out_fd >= 0) ::dup2(out_fd, 1);
    else if (devnull >= 0) ::dup2(devnull, 1);
    ::dup2(err_fd >= 0 ? err_fd : devnull, 2);
    ::signal(SIGPIPE, SIG_DFL);
    ::signal(SIGINT, SIG_DFL);
    if (d.command == kLpRoute) ::execvp("lp", argv.data());
    else ::execv("/bin/sh", argv.data());
    _exit(127);
  }
  ::close(fds[0]);
  // True means that the pipe accepted every byte, not that the command read them: a short job can
  // sit in the pipe's buffer while the command exits.
  bool all_taken = true;
  const char* p = d.job.data();
  size_t n = d.job.size();
  while (n > 0) {
    ssize_t w = ::write(fds[1], p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      all_taken = false;
      break;
    }
    p += w;
    n -= static_cast<size_t>(w);
  }
  ::close(fds[1]);
  // The write end is closed before this wait; a command that reads to the end of its input would
  // otherwise never finish.
  int status = 0;
  pid_t waited;
  do waited = ::waitpid(pid, &status, 0);
  while (waited < 0 && errno == EINTR);
  std::string said = err_fd >= 0 ? first_error_line(err_fd) : std::string();
  if (err_fd >= 0) ::close(err_fd);
  bool exited_ok = waited == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  std::string lp_said = out_fd >= 0 ? whole_text(out_fd) : std::string();
  if (out_fd >= 0) ::close(out_fd);
  // Exit status 0 is not enough: a command that closed its input before the whole job was written
  // counts as failed.
  if (exited_ok && all_taken) {
    if (d.command == kLpRoute) check_queue_of(lp_said);
    return true;
  }
  std::string why = said;
  // Asked only after a failed lp job, and then it replaces lp's own message. For other commands
  // the first error line wins, and the exit status is used only when that is empty.
  if (d.command == kLpRoute && print_service_down())
    why = "The print service (CUPS) is not running";
  if (why.empty()) {
    if (waited == pid && WIFSIGNALED(status))
      why = "ended by signal " + std::to_string(WTERMSIG(status));
    else if (waited == pid && WIFEXITED(status) && WEXITSTATUS(status) == 127)
      why = "command not found";
    else if (waited == pid && WIFEXITED(status) && WEXITSTATUS(status) != 0)
      why = "exit status " + std::to_string(WEXITSTATUS(status));
    else why = "the job was not read to its end";
  }
  // The errno is EPIPE whatever the cause; the detail tells the cases apart, for example "lpr
  // failed: exit status 1".
  fail(EPIPE, word + " failed: " + why);
  return false;
}

}  // namespace

bool lp_on_path() {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::string p(path);
  size_t start = 0;
  while (start <= p.size()) {
    size_t end = p.find(':', start);
    std::string dir = p.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // Empty PATH entries, which a shell takes as the current directory, are skipped.
    if (!dir.empty() && ::access((dir + "/lp").c_str(), X_OK) == 0) return true;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return false;
}

void set_device_folder(std::string_view dos_folder) { g_device_folder = std::string(dos_folder); }

void set_lp_arguments(const std::string* args, int count) {
  // Copies the strings, so the caller's array may go away. A count of zero or less clears the
  // list.
  g_lp_arguments.assign(args, args + (count > 0 ? count : 0));
}

bool is_printer_device(std::string_view name) {
  // The last component decides: "C:\OUT\LPT1" is the device too.
  std::string d = device_of(name);
  static const char* const kDevices[] = {"PRN",  "CON",  "AUX",  "LPT1",
                                         "LPT2", "LPT3", "COM1", "COM2"};
  for (const char* k : kDevices)
    if (d == k) return true;
  return false;
}

// Decides in order: an X1007_DEVICES entry, then lp for PRN and LPT1 when it is on the PATH, then
// a file such as COM1.OUT.
DeviceTarget device_target(std::string_view device) {
  std::string d = device_of(device);
  const char* map = std::getenv("X1007_DEVICES");
  if (map && *map) {
    std::string m(map);
    size_t start = 0;
    // With "LPT1=|lpr -P office;PRN=/tmp/p.txt", LPT1 goes to the command "lpr -P office" and PRN
    // to the file. The first matching entry wins. Entries split at ";", so a mapped command cannot
    // contain one; only the first "=" separates, so a target may hold more.
    while (start < m.size()) {
      size_t end = m.find(';', start);
      std::string entry =
          m.substr(start, end == std::string::npos ? std::string::npos : end - start);
      size_t eq = entry.find('=');
      if (eq != std::string::npos && upper_device(entry.substr(0, eq)) == d) {
        std::string target = entry.substr(eq + 1);
        if (!target.empty() && target[0] == '|')
          return DeviceTarget{true, target.substr(1), target.substr(1)};
        return DeviceTarget{false, target, target};
      }
      if (end == std::string::npos) break;
      start = end + 1;
    }
  }
  if ((d == "PRN" || d == "LPT1") && lp_on_path()) return DeviceTarget{true, kLpRoute, "lp"};
  std::string file = d + ".OUT";
  // Without a folder the name is relative and opens in the process's current directory.
  if (g_device_folder.empty()) return DeviceTarget{false, file, file};
  // The folder is resolved, not the whole name: "PRN.OUT" is itself a
  // device name to DOS.
  std::string dos = g_device_folder;
  while (dos.size() > 3 && (dos.back() == '\\' || dos.back() == '/')) dos.pop_back();
  // The folder "C:\OUT\" is resolved as "C:\OUT"; "C:\" keeps its backslash because trimming stops
  // at three characters. The target then gets the host path, and the last value the DOS one,
  // "C:\OUT\LPT1.OUT".
  Resolved r = resolve_path(dos);
  if (r.kind != PathKind::file) return DeviceTarget{false, file, file};
  if (dos.back() != '\\' && dos.back() != '/') dos += '\\';
  std::string host = r.host;
  if (host.empty() || host.back() != '/') host += '/';
  return DeviceTarget{false, host + file, dos + file};
}

Device::Device(Device&& o) noexcept
    : fd(o.fd),
      regular(o.regular),
      pipe(o.pipe),
      command(std::move(o.command)),
      job(std::move(o.job)),
      name(std::move(o.name)) {
  // The source gives up the descriptor; otherwise its destructor would close the one now held
  // here.
  o.fd = -1;
  o.pipe = false;
}

Device& Device::operator=(Device&& o) noexcept {
  // Assigning to itself must do nothing, since the discard would close the very descriptor to be
  // kept. A job still held by the target is dropped, not run.
  if (this != &o) {
    device_discard(*this);
    fd = o.fd;
    regular = o.regular;
    pipe = o.pipe;
    command = std::move(o.command);
    job = std::move(o.job);
    name = std::move(o.name);
    o.fd = -1;
    o.pipe = false;
  }
  return *this;
}

// A job that was never passed to device_close() is dropped here without being printed.
Device::~Device() { device_discard(*this); }

// A file is opened at once and appended to, so earlier output stays; on failure fd is -1 and the
// errno is set. A command is only noted: it starts in device_close(), so a wrong command shows up
// there and not here.
Device device_open(std::string_view device) {
  Device d;
  d.name = upper_device(device);
  DeviceTarget t = device_target(device);
  g_device_detail.clear();
  if (!t.pipe) {
    d.fd = ::open(t.target.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (d.fd < 0) fail(errno);
    struct stat sb {};
    d.regular = d.fd >= 0 && ::fstat(d.fd, &sb) == 0 && S_ISREG(sb.st_mode);
    return d;
  }
  // A command that stops reading must be a write error, not the end of
  // the program.
  ::signal(SIGPIPE, SIG_IGN);
  d.pipe = true;
  d.command = t.target;
  return d;
}

// Goes straight to lp, without looking at X1007_DEVICES or the PATH. A missing lp shows as a
// failed device_close().
Device queue_open() {
  Device d;
  d.name = "lp";
  g_device_detail.clear();
  ::signal(SIGPIPE, SIG_IGN);
  d.pipe = true;
  d.command = kLpRoute;
  return d;
}

// Also true for a device mapped to exactly "|lp", since its command text equals kLpRoute.
bool device_is_queue(const Device& d) { return d.pipe && d.command == kLpRoute; }

bool device_write(Device& d, const void* bytes, size_t n) {
  if (d.pipe) {
    // A piece that would pass the limit is refused whole; what was collected before stays in the
    // job.
    if (d.job.size() + n > kPipeJobMax) {
      fail(EFBIG);
      return false;
    }
    d.job.append(static_cast<const char*>(bytes), n);
    return true;
  }
  if (d.fd < 0) {
    fail(EBADF);
    return false;
  }
  const char* p = static_cast<const char*>(bytes);
  while (n > 0) {
    ssize_t w = ::write(d.fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      // A write that takes nothing sets no errno, so it is reported as a full disk. Bytes written
      // by earlier rounds remain in the file.
      fail(w < 0 ? errno : ENOSPC);
      return false;
    }
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

bool device_close(Device& d) {
  if (d.pipe) {
    // On failure the device keeps its command and job, so the caller can close it again for
    // another try or discard it.
    if (!run_job(d)) return false;
    device_discard(d);
    return true;
  }
  // Closing a device that is not open, or was closed before, counts as success.
  if (d.fd < 0) return true;
  bool ok = ::close(d.fd) == 0;
  if (!ok) fail(errno);
  d.fd = -1;
  return ok;
}

// Can be called repeatedly, as the destructor does after an explicit close. The name is kept.
// shrink_to_fit asks for the job's memory back, which clear alone would leave allocated.
void device_discard(Device& d) {
  if (d.fd >= 0) ::close(d.fd);
  d.fd = -1;
  d.regular = false;
  d.pipe = false;
  d.job.clear();
  d.job.shrink_to_fit();
  d.command.clear();
}

int device_errno() { return g_device_errno; }

std::string device_error_text() { return std::strerror(g_device_errno); }

std::string device_error_detail() { return g_device_detail; }

std::string device_notice() { return g_device_notice; }

}  // namespace plat
