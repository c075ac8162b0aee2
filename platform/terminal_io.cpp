// The controlling terminal: raw mode, alternate screen, size, and putting it
// back on every way out (exit, suspend, fatal signals).
#include "platform/terminal_io.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "platform/keys.h"

namespace plat::term {
namespace {

// How long the way out waits for the terminal's answers to its questions.
constexpr int kReplyWaitMs = 150;

// The private modes the programs change: normal cursor keys (1), auto-wrap
// (7), cursor shown (25) and Alt as an ESC prefix (xterm's metaSendsEscape,
// 1036). They are saved on entry and restored on the way out, so that the
// user's own settings come back; a terminal that cannot restore them gets
// the usual defaults for the first three and keeps 1036 as it is.
// Entry: save those modes, alternate screen, set them, home, clear.
constexpr char kEnter[] =
    "\x1b[?1;7;25;1036s\x1b[?1049h\x1b[?1036h\x1b[?1l\x1b[?7l\x1b[0m\x1b[H\x1b[2J";
// Ask for the cursor style (DECRQSS), then for the device attributes: every
// terminal answers the second, so its answer tells that the first will not
// be answered any more.
constexpr char kAskCursorStyle[] = "\x1bP$q q\x1b\\\x1b[c";
// Way out: default colours, primary screen, the defaults, then the saved
// modes back where the terminal can.
constexpr char kLeave[] = "\x1b[0m\x1b[?1049l\x1b[?25h\x1b[?7h\x1b[?1l\x1b[?1;7;25;1036r";

// How the terminal was handed to this process.
enum Entered : int {
  kOut = 0,      // not entered (or given back)
  kIn = 1,       // raw mode and our screen
  kStopped = 2,  // given back for a stop; taken again on resume
  kLent = 3,     // our screen, lent to a child program of the suite
};

int g_fd = -1;
termios g_saved{};
volatile sig_atomic_t g_entered = kOut;
// The launcher lent this program its screen: entering and leaving keep the
// alternate screen and the modes as the launcher set them.
bool g_screen_lent = false;
// The cursor style the terminal reported (DECRQSS), 0 while unknown; and
// the question: 0 not asked, 1 open, 2 answered or given up.
volatile sig_atomic_t g_cursor_style = 0;
volatile sig_atomic_t g_style_asked = 0;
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

// Our screen on the terminal: the modes saved and set, the alternate screen.
void write_enter() {
  raw_write(kEnter, sizeof kEnter - 1);
  if (g_style_asked == 0) {
    g_style_asked = 1;
    raw_write(kAskCursorStyle, sizeof kAskCursorStyle - 1);
  }
}

// Async-signal-safe: the cursor style the terminal had, then the screen
// and the modes back.
void write_leave() {
  raw_write(kLeave, sizeof kLeave - 1);
  int style = g_cursor_style;
  if (style > 0 && style < 10) {
    char restore[] = "\x1b[0 q";
    restore[2] = static_cast<char>('0' + style);
    raw_write(restore, sizeof restore - 1);
  }
}

// The terminal's answer to the cursor-style question may still be on its
// way: wait a moment for it, so that it neither goes unused nor reaches the
// shell as typed text. Not from a signal handler.
void collect_late_replies() {
  if (g_style_asked != 1 || g_fd < 0) return;
  KeyDecoder decoder;
  std::vector<int> keys;
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kReplyWaitMs);
  while (g_style_asked == 1) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{g_fd, POLLIN, 0};
    int r = ::poll(&p, 1, static_cast<int>(left.count()) + 1);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    uint8_t buf[256];
    ssize_t n = ::read(g_fd, buf, sizeof buf);
    if (n <= 0) break;
    decoder_feed(decoder, buf, static_cast<size_t>(n), keys);
    take_replies(decoder);
  }
  g_style_asked = 2;
}

void leave_now(bool from_signal) {
  if (g_fd < 0 || (g_entered != kIn && g_entered != kLent)) return;
  bool keep_screen = g_screen_lent && g_entered == kIn;
  g_entered = kOut;
  if (!keep_screen) {
    if (!from_signal) collect_late_replies();
    write_leave();
  }
  ::tcsetattr(g_fd, TCSANOW, &g_saved);
}

void reenter_after_stop() {
  if (g_entered == kStopped && g_fd >= 0) {
    set_raw();  // from the modes found at start, never from what is there now
    write_enter();
    g_entered = kIn;
  }
  notice();
}

void on_suspend(int) {
  int saved = errno;
  bool was = g_entered == kIn;
  // The shell takes the terminal: whoever lent the screen, it is given back.
  if (was) {
    g_entered = kOut;
    write_leave();
    ::tcsetattr(g_fd, TCSANOW, &g_saved);
    g_entered = kStopped;
  }
  signal(SIGTSTP, SIG_DFL);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
  raise(SIGTSTP);
  // Here after SIGCONT, or at once when the stop was discarded (a process
  // group without a shell to resume it): either way the terminal is ours again.
  struct sigaction sa {};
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
  leave_now(true);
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

void cancel_stop_grace() { ::alarm(0); }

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

void set_screen_lent(bool lent) { g_screen_lent = lent; }
bool screen_lent() { return g_screen_lent; }

void enter() {
  if (g_fd < 0 || g_entered == kIn) return;
  set_raw();  // the modes were saved once, when the terminal was opened
  if (!g_screen_lent) write_enter();
  g_entered = kIn;
}

void leave() { leave_now(false); }

bool entered() { return g_entered == kIn; }

void leave_for_child() {
  if (g_fd < 0 || g_entered != kIn) return;
  collect_late_replies();
  g_entered = kOut;
  write_leave();
  ::tcsetattr(g_fd, TCSANOW, &g_saved);
}

void enter_after_child() {
  if (g_fd < 0 || g_entered == kIn) return;
  // A child killed in raw mode leaves the terminal raw: its modes are never
  // taken for the ones to give back at the end.
  set_raw();
  write_enter();
  g_entered = kIn;
}

void lend() {
  if (g_fd < 0 || g_entered != kIn) return;
  g_entered = kLent;
}

void take_back() {
  if (g_fd < 0 || g_entered != kLent) return;
  set_raw();  // whatever the child left, from the modes found at start
  g_entered = kIn;
}

void take_replies(KeyDecoder& decoder) {
  if (decoder.cursor_style_reply > 0 && decoder.cursor_style_reply < 10 && g_cursor_style == 0) {
    g_cursor_style = decoder.cursor_style_reply;
  }
  if (decoder.device_reply && g_style_asked == 1) g_style_asked = 2;
  decoder.cursor_style_reply = 0;
  decoder.device_reply = false;
}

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
    while (::read(g_notice[0], drain, sizeof drain) > 0) {}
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

  struct sigaction sa {};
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
