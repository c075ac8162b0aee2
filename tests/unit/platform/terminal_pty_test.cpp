// The terminal presenter and key reader on a pseudo-terminal: raw mode, the
// alternate screen, keys as BIOS codes, Ctrl-C ignored, the small-terminal
// window, and the terminal put back after an exit and after fatal signals.
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/keys.h"
#include "platform/presenter.h"
#include "platform/session.h"
#include "platform/video.h"
#include "tests/support/term_model.h"

namespace {

void text(int row, int col, const char* s) {
  for (; *s != 0; ++s, ++col) *plat::cell_at(row, col) = plat::Cell{static_cast<uint8_t>(*s), 0x1E};
}

// The program on the terminal: paints, shows each key's code on row 2, ends
// on 'q'; with a signal number, raises it after the first key.
[[noreturn]] void child_program(int fatal_signal) {
  ::unsetenv("X1007_KEYS");
  char arg0[] = "ptyprobe";
  char* argv[] = {arg0, nullptr};
  plat::session_start(1, argv);
  *plat::cell_at(0, 0) = plat::Cell{0xC9, 0x1F};
  text(0, 1, "HELLO");
  text(24, 0, "LASTROW");
  plat::video_set_cursor(10, 10);
  plat::console_out("CONSOLE-TEXT\r\n", 14);  // stderr is the terminal drawn on: dropped
  for (int n = 0;; ++n) {
    int key = plat::key_wait();
    if (fatal_signal != 0) {
      ::raise(fatal_signal);
      ::_exit(50);
    }
    if (key == 'q') plat::session_exit(0, "ptyprobe done");
    if (key == 'j') plat::video_set_cursor(24, 3);
    char buf[16];
    std::snprintf(buf, sizeof buf, "K%04X", key);
    text(2, 6 * (n % 10), buf);
  }
}

struct PtyRun {
  int master = -1;
  pid_t pid = -1;
  std::string output;

  PtyRun(int rows, int cols, int fatal_signal) {
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    std::fflush(nullptr);
    pid = ::forkpty(&master, nullptr, nullptr, &ws);
    if (pid == 0) child_program(fatal_signal);
  }
  ~PtyRun() {
    if (pid > 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
    if (master >= 0) ::close(master);
  }

  // Reads until the output holds what, or the time runs out.
  bool read_until(const std::string& what, size_t from = 0, int ms = 5000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (output.find(what, from) == std::string::npos) {
      int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                      end - std::chrono::steady_clock::now())
                                      .count());
      if (left <= 0) return false;
      pollfd p{master, POLLIN, 0};
      if (::poll(&p, 1, left) <= 0) continue;
      char buf[4096];
      ssize_t n = ::read(master, buf, sizeof buf);
      if (n <= 0) return output.find(what, from) != std::string::npos;
      output.append(buf, static_cast<size_t>(n));
    }
    return true;
  }
  void type(const std::string& bytes) {
    ASSERT_EQ(::write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  int wait_status() {
    int status = 0;
    ::waitpid(pid, &status, 0);
    pid = -1;
    return status;
  }
  // The line discipline as the program left it (the master side reports the
  // terminal's modes).
  bool cooked() {
    termios t{};
    if (::tcgetattr(master, &t) != 0) return false;
    return (t.c_lflag & ICANON) && (t.c_lflag & ECHO) && (t.c_lflag & ISIG) && (t.c_iflag & ICRNL);
  }
};

TEST(TerminalPty, KeysArriveAsBiosCodesAndTheTerminalIsPutBack) {
  PtyRun run(25, 80, 0);
  // The first frame may come in more than one read: wait for its last row.
  ASSERT_TRUE(run.read_until("LASTROW")) << run.output;
  EXPECT_NE(run.output.find("\x1b[?1049h"), std::string::npos);
  EXPECT_NE(run.output.find("\x1b[?1036h"), std::string::npos);
  {
    testsupport::TermModel term;
    term.feed(run.output);
    EXPECT_EQ(term.cells[0].ch, 0xC9);
    EXPECT_EQ(term.cells[0].attr, 0x1F);
    for (int c = 1; c <= 5; ++c) {
      EXPECT_EQ(term.cells[static_cast<size_t>(c)].ch, static_cast<uint8_t>("HELLO"[c - 1]));
      EXPECT_EQ(term.cells[static_cast<size_t>(c)].attr, 0x1E);
    }
  }
  EXPECT_EQ(run.output.find("CONSOLE-TEXT"), std::string::npos);
  EXPECT_FALSE(run.cooked());

  run.type("\x03");  // Ctrl-C is a key
  ASSERT_TRUE(run.read_until("K0003")) << run.output;
  run.type(
      "\x1b[A\x1b[1;5C\x1bOP\x1b[17~\x1b"
      "a");
  ASSERT_TRUE(run.read_until("K1E00")) << run.output;
  for (const char* shown : {"K4800", "K7400", "K3B00", "K4000"}) {
    EXPECT_NE(run.output.find(shown), std::string::npos) << shown;
  }
  // A sequence in two reads, closer than the escape deadline. On a loaded
  // machine the second write may come too late; the check needs the gap to
  // have stayed well inside the deadline (the decoder tests cover the rest).
  auto split_start = std::chrono::steady_clock::now();
  run.type("\x1b[");
  ::usleep(5000);
  run.type("B");
  bool in_time = std::chrono::steady_clock::now() - split_start < std::chrono::milliseconds(15);
  if (in_time) {
    ASSERT_TRUE(run.read_until("K5000")) << run.output;
  }
  run.type("\x1b");  // a lone Esc once the deadline passes
  ASSERT_TRUE(run.read_until("K001B")) << run.output;

  run.type("q");
  ASSERT_TRUE(run.read_until("ptyprobe done")) << run.output;
  int status = run.wait_status();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  size_t leave = run.output.rfind("\x1b[?1049l");
  ASSERT_NE(leave, std::string::npos);
  EXPECT_LT(leave, run.output.find("ptyprobe done"));  // restored first, then the message
  // the modes changed are saved and restored, not reset over the user's own
  EXPECT_NE(run.output.find("\x1b[?1;7;25;1036s"), std::string::npos);
  EXPECT_NE(run.output.find("\x1b[?1;7;25;1036r", leave), std::string::npos);
  EXPECT_EQ(run.output.find("\x1b[?1036l"), std::string::npos);
  // the terminal did not answer the cursor-style question: the style is left alone
  EXPECT_EQ(run.output.find(" q", run.output.find("\x1b[?1;7;25;1036r")), std::string::npos);
  EXPECT_TRUE(run.cooked());
}

TEST(TerminalPty, FatalSignalsPutTheTerminalBack) {
  for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGTERM, SIGHUP}) {
    PtyRun run(25, 80, sig);
    ASSERT_TRUE(run.read_until("HELLO")) << sig;
    EXPECT_FALSE(run.cooked());
    run.type("x");
    ASSERT_TRUE(run.read_until("ended by signal")) << sig << run.output;
    int status = run.wait_status();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << sig;
    EXPECT_NE(run.output.find("\x1b[?1049l"), std::string::npos) << sig;
    EXPECT_TRUE(run.cooked()) << sig;
  }
}

TEST(TerminalPty, TwentyFourRowsShowTheWindowOfTheCursorRow) {
  PtyRun run(24, 80, 0);
  ASSERT_TRUE(run.read_until("HELLO")) << run.output;
  EXPECT_EQ(run.output.find("LASTROW"), std::string::npos);  // the cursor is on row 10
  EXPECT_EQ(run.output.find("\x1b[25;"), std::string::npos);
  run.type("j");  // the cursor goes to the last row: the window slides down one row
  ASSERT_TRUE(run.read_until("LASTROW")) << run.output;
  ASSERT_TRUE(run.read_until("\x1b[?25h", run.output.find("LASTROW"))) << run.output;
  testsupport::TermModel term(24, 80);
  term.feed(run.output);
  std::string last_row;
  for (int c = 0; c < 7; ++c) last_row += static_cast<char>(term.cells[23 * 80 + c].ch);
  EXPECT_EQ(last_row, "LASTROW") << "not on row 24";
  EXPECT_EQ(term.row, 23);  // the cursor under it
  EXPECT_EQ(term.col, 3);
  EXPECT_EQ(run.output.find("\x1b[25;"), std::string::npos);
  EXPECT_EQ(run.output.find("\x1b[25H"), std::string::npos);
  run.type("q");
  run.wait_status();
}

TEST(TerminalPty, NarrowTerminalAsksToWiden) {
  PtyRun run(25, 60, 0);
  ASSERT_TRUE(run.read_until("80 columns")) << run.output;
  EXPECT_EQ(run.output.find("HELLO"), std::string::npos);
  // widening it shows the screen
  winsize ws{};
  ws.ws_row = 25;
  ws.ws_col = 80;
  ::ioctl(run.master, TIOCSWINSZ, &ws);
  ASSERT_TRUE(run.read_until("HELLO")) << run.output;
  run.type("q");
  run.wait_status();
}

}  // namespace
