// The suite on a real terminal (a pseudo-terminal): xshell, the form program
// and the print program share one alternate screen from the selector to the
// end; the terminal gets its modes and cursor style back afterwards.
#include <gtest/gtest.h>

#include <termios.h>

#include <cstdlib>
#include <string>

#include "tests/e2e/e2e_support.h"
#include "tests/support/pty_session.h"

namespace {

size_t count(const std::string& haystack, const std::string& needle) {
  size_t n = 0;
  for (size_t at = haystack.find(needle); at != std::string::npos;
       at = haystack.find(needle, at + 1))
    ++n;
  return n;
}

TEST(SuiteTerminal, OneAlternateScreenFromTheSelectorToTheEnd) {
  e2e::Install inst = e2e::make_install("suite-pty");
  std::string root = inst.dir + "/root";
  // xshell on a pseudo-terminal of 25 x 80 that answers the cursor-style and
  // device-attribute questions as a terminal with a steady block cursor does.
  testsupport::PtySession run(std::string(X1007_BIN_DIR) + "/xshell", {"--root", root},
                              {"TERM=xterm-256color"}, "");
  run.answers = true;
  size_t mark = 0;
  auto step = [&](const std::string& screen, const std::string& keys) {
    ASSERT_TRUE(run.read_until(screen, mark)) << "waiting for " << screen << "\n"
                                              << run.output.substr(mark);
    mark = run.output.size();
    run.type(keys);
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
