// The suite on a real terminal (a pseudo-terminal): xshell, the form program
// and the print program share one alternate screen from the selector to the
// end; the terminal gets its modes and cursor style back afterwards.
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "tests/e2e/e2e_support.h"

namespace {

size_t count(const std::string& haystack, const std::string& needle) {
  size_t n = 0;
  for (size_t at = haystack.find(needle); at != std::string::npos;
       at = haystack.find(needle, at + 1))
    ++n;
  return n;
}

// xshell on a pseudo-terminal of 25 x 80 that answers the cursor-style and
// device-attribute questions as a terminal with a steady block cursor does.
struct SuiteOnPty {
  int master = -1;
  pid_t pid = -1;
  std::string output;
  size_t answered = 0;  // questions answered so far

  explicit SuiteOnPty(const std::string& root) {
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    std::string program = std::string(X1007_BIN_DIR) + "/xshell";
    pid = ::forkpty(&master, nullptr, nullptr, &ws);
    if (pid == 0) {
      ::unsetenv("X1007_KEYS");
      ::unsetenv("X1007_SCREEN");
      ::unsetenv("XSHELL_BLOCK");
      ::unsetenv("XSHELL_SCREEN");
      ::setenv("TERM", "xterm-256color", 1);
      ::execl(program.c_str(), program.c_str(), "--root", root.c_str(),
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }
  ~SuiteOnPty() {
    if (pid > 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
    if (master >= 0) ::close(master);
  }

  void answer_questions() {
    const std::string question = "\x1bP$q q\x1b\\\x1b[c";
    while (count(output, question) > answered) {
      ++answered;
      const std::string reply = "\x1bP1$r2 q\x1b\\\x1b[?64;1;22c";
      (void)!::write(master, reply.data(), reply.size());
    }
  }

  // Reads until the output after from holds what, or the time runs out.
  bool read_until(const std::string& what, size_t from = 0, int ms = 10000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      answer_questions();
      if (output.find(what, from) != std::string::npos) return true;
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          end - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      pollfd p{master, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
      char buf[8192];
      ssize_t n = ::read(master, buf, sizeof buf);
      if (n <= 0) return output.find(what, from) != std::string::npos;
      output.append(buf, static_cast<size_t>(n));
    }
  }
  int wait_status() {
    int status = 0;
    ::waitpid(pid, &status, 0);
    pid = -1;
    return status;
  }
};

TEST(SuiteTerminal, OneAlternateScreenFromTheSelectorToTheEnd) {
  e2e::Install inst = e2e::make_install("suite-pty");
  std::string root = inst.dir + "/root";
  SuiteOnPty run(root);
  size_t mark = 0;
  auto step = [&](const std::string& screen, const std::string& keys) {
    ASSERT_TRUE(run.read_until(screen, mark)) << "waiting for " << screen << "\n"
                                              << run.output.substr(mark);
    mark = run.output.size();
    ASSERT_EQ(::write(run.master, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  };
  step("*** REPORTS ***", "green\r");          // selector: a new report
  step("COMPARABLE RENT SCHEDULE", "\x1bOP");  // page A, F1: the index screen
  step("Exit", "\x1bp");                       // Alt-P: the print program
  step("MAIN PRINT-MENU", "\x1bOR");           // F3 leaves the print menu
  step("Y/N", "Y");
  step("Loading Previous Program...", "");  // back in the form
  step("COMPARABLE RENT SCHEDULE", "\x1bOP");
  step("Exit", "\x1bOR");           // F3: to the selector
  step("*** REPORTS ***", "\x1b");  // Esc leaves the suite
  int status = run.wait_status();
  run.read_until("\x1b[?1036r", 0, 2000);
  ASSERT_TRUE(WIFEXITED(status)) << run.output;
  EXPECT_EQ(WEXITSTATUS(status), 0);

  // One entry into the alternate screen and one exit, for the whole run.
  EXPECT_EQ(count(run.output, "\x1b[?1049h"), 1u);
  EXPECT_EQ(count(run.output, "\x1b[?1049l"), 1u);
  size_t leave = run.output.find("\x1b[?1049l");
  ASSERT_NE(leave, std::string::npos);
  // The exit messages were shown inside the screen, none after it.
  EXPECT_LT(run.output.find("Loading Print Program..."), leave);
  EXPECT_LT(run.output.find("Loading File Selector..."), leave);
  std::string after = run.output.substr(leave);
  EXPECT_EQ(after.find("Loading"), std::string::npos) << after;
  // Modes saved at entry and restored at the end, never reset over the
  // user's own settings; the cursor style the terminal reported comes back.
  EXPECT_EQ(count(run.output, "\x1b[?1;7;25;1036s"), 1u);
  EXPECT_NE(after.find("\x1b[?1;7;25;1036r"), std::string::npos) << after;
  EXPECT_EQ(run.output.find("\x1b[?1036l"), std::string::npos);
  EXPECT_NE(after.find("\x1b[2 q"), std::string::npos) << after;
  termios t{};
  ASSERT_EQ(::tcgetattr(run.master, &t), 0);
  EXPECT_TRUE((t.c_lflag & ICANON) && (t.c_lflag & ECHO));
}

}  // namespace
