// The controlling terminal: raw mode, alternate screen, size, and putting it
// back on every way out (exit, suspend, fatal signals).
#include "platform/terminal_io.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <initializer_list>

namespace plat::term {
namespace {

// Alternate screen, Alt as an ESC prefix (xterm's metaSendsEscape), normal
// cursor keys, no auto-wrap (so the last cell never scrolls), home, clear.
constexpr char kEnter[] = "\x1b[?1049h\x1b[?1036h\x1b[?1l\x1b[?7l\x1b[0m\x1b[H\x1b[2J";
// Default colours, default cursor shape, cursor shown, auto-wrap back,
// metaSendsEscape reset, primary screen.
constexpr char kLeave[] = "\x1b[0m\x1b[0 q\x1b[?25h\x1b[?7h\x1b[?1036l\x1b[?1049l";

int g_fd = -1;
termios g_saved{};
volatile sig_atomic_t g_entered = 0;
int g_notice[2] = {-1, -1};
volatile sig_atomic_t g_redraw = 0;
const char* g_program = "x1007";
void (*g_exit_hook)() = nullptr;
volatile sig_atomic_t g_defer_stop = 0;
volatile sig_atomic_t g_stop_signal = 0;

void raw_write(const char* bytes, size_t n) {
  while (n > 0 && g_fd >= 0) {
    ssize_t w = ::write(g_fd, bytes, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    bytes += w;
    n -= static_cast<size_t>(w);
  }
}

void notice() {
  g_redraw = 1;
  if (g_notice[1] >= 0) {
    int saved = errno;
    char b = 1;
    (void)!::write(g_notice[1], &b, 1);
    errno = saved;
  }
}

void set_raw() {
  termios raw = g_saved;
  raw.c_iflag &= ~(BRKINT | ICRNL | INLCR | IGNCR | ISTRIP | INPCK | IXON | PARMRK);
  raw.c_iflag |= IGNBRK;
  raw.c_oflag &= ~OPOST;
  raw.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  ::tcsetattr(g_fd, TCSANOW, &raw);
}

void write_stderr(const char* text) { (void)!::write(2, text, std::strlen(text)); }

void reenter_after_stop() {
  if (g_entered == 2 && g_fd >= 0) {
    ::tcgetattr(g_fd, &g_saved);
    set_raw();
    raw_write(kEnter, sizeof kEnter - 1);
    g_entered = 1;
  }
  notice();
}

void on_suspend(int) {
  int saved = errno;
  bool was = g_entered == 1;
  leave();
  if (was) g_entered = 2;  // 2: take the terminal again on resume
  signal(SIGTSTP, SIG_DFL);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
  raise(SIGTSTP);
  // Here after SIGCONT, or at once when the stop was discarded (a process
  // group without a shell to resume it): either way the terminal is ours again.
  struct sigaction sa{};
  sa.sa_handler = on_suspend;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGTSTP, &sa, nullptr);
  reenter_after_stop();
  errno = saved;
}

void on_continue(int) {
  int saved = errno;
  reenter_after_stop();
  errno = saved;
}

void on_resize(int) { notice(); }

void on_fatal(int sig) {
  leave();
  if (g_exit_hook != nullptr) g_exit_hook();
  write_stderr(g_program);
  write_stderr(": ended by signal ");
  write_stderr(sigabbrev_np(sig) != nullptr ? sigabbrev_np(sig) : "?");
  write_stderr("\n");
  signal(sig, SIG_DFL);
  raise(sig);
}

// SIGTERM / SIGHUP while the program can still save: remembered, the waiting
// read woken, a grace alarm set. A second one only repeats the request.
void on_stop(int sig) {
  if (g_defer_stop == 0) {
    on_fatal(sig);
    return;
  }
  int saved = errno;
  if (g_stop_signal == 0) {
    g_stop_signal = sig;
    ::alarm(kStopGraceSeconds);
  }
  notice();
  errno = saved;
}

}  // namespace

void defer_stop_signals(bool on) { g_defer_stop = on ? 1 : 0; }
int stop_signal() { return g_stop_signal; }

void hold_stop_signals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
  sigprocmask(SIG_BLOCK, &set, nullptr);
  ::alarm(0);
}

bool open_terminal() {
  if (g_fd >= 0) return true;
  int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  if (::tcgetattr(fd, &g_saved) != 0) {
    ::close(fd);
    return false;
  }
  g_fd = fd;
  if (g_notice[0] < 0 && ::pipe2(g_notice, O_CLOEXEC | O_NONBLOCK) != 0) {
    g_notice[0] = g_notice[1] = -1;
  }
  return true;
}

bool terminal_open() { return g_fd >= 0; }
int terminal_fd() { return g_fd; }

void enter() {
  if (g_fd < 0 || g_entered == 1) return;
  ::tcgetattr(g_fd, &g_saved);
  set_raw();
  raw_write(kEnter, sizeof kEnter - 1);
  g_entered = 1;
}

void leave() {
  if (g_fd < 0 || g_entered != 1) return;
  g_entered = 0;
  raw_write(kLeave, sizeof kLeave - 1);
  ::tcsetattr(g_fd, TCSANOW, &g_saved);
}

bool entered() { return g_entered == 1; }

void size(int& rows, int& cols) {
  rows = 25;
  cols = 80;
  winsize ws{};
  if (g_fd >= 0 && ::ioctl(g_fd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    rows = ws.ws_row;
    cols = ws.ws_col;
  }
}

void write_all(const char* bytes, size_t n) { raw_write(bytes, n); }

int notice_fd() { return g_notice[0]; }

bool take_redraw() {
  if (g_notice[0] >= 0) {
    char drain[64];
    while (::read(g_notice[0], drain, sizeof drain) > 0) {
    }
  }
  bool happened = g_redraw != 0;
  g_redraw = 0;
  return happened;
}

bool owns_stderr() {
  // /dev/tty names the controlling terminal without being it, so compare
  // sessions: only the controlling terminal reports ours.
  if (g_fd < 0 || !::isatty(2)) return false;
  pid_t session = ::tcgetsid(2);
  return session != -1 && session == ::getsid(0);
}

void install_signal_handlers(const char* program, void (*exit_hook)()) {
  g_program = program;
  g_exit_hook = exit_hook;
  signal(SIGINT, SIG_IGN);

  struct sigaction sa{};
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no SA_RESTART: a resize wakes a waiting read at once
  sa.sa_handler = on_resize;
  sigaction(SIGWINCH, &sa, nullptr);
  sa.sa_handler = on_continue;
  sigaction(SIGCONT, &sa, nullptr);
  sa.sa_handler = on_suspend;
  sigaction(SIGTSTP, &sa, nullptr);

  sa.sa_handler = on_fatal;
  sa.sa_flags = SA_RESETHAND;
  for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGQUIT, SIGALRM}) {
    sigaction(sig, &sa, nullptr);
  }
  // Termination and hang-up may be answered by a save (defer_stop_signals).
  sa.sa_handler = on_stop;
  sa.sa_flags = 0;
  sigaddset(&sa.sa_mask, SIGTERM);
  sigaddset(&sa.sa_mask, SIGHUP);
  for (int sig : {SIGTERM, SIGHUP}) sigaction(sig, &sa, nullptr);
}

}  // namespace plat::term
