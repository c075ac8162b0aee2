// The terminal writer in a real terminal's terms: when the bell rings, and
// what a terminal that may not erase in colour is sent.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/e2e/e2e_support.h"
#include "tests/support/pty_session.h"

namespace {

std::vector<std::string> env_of(const e2e::Install& inst) {
  return {"XSHELL_DRIVES=C=" + inst.root, "XSHELL_BLOCK=" + inst.block_path,
          "X1007_TODAY=2024-05-01", "TERM=xterm"};
}

// An adjustment on a report without a rent is refused with the bell: the
// bell comes after the whole new screen, never in the middle of drawing it
// (a half-drawn screen would be shown, then drawn again).
TEST(TerminalWriter, TheBellRingsAfterTheFrameIsComplete) {
  e2e::Install inst = e2e::make_install("writer-bell");
  testsupport::PtySession pty(std::string(X1007_BIN_DIR) + "/form1007", {"SMITH"}, env_of(inst),
                              inst.root);
  ASSERT_TRUE(pty.read_until("*** Address ***")) << pty.output;
  pty.drain(300);
  for (const char* k : {"\x1bOP", "b", "\x1b[6~", "\t", "1", "0", "0"}) pty.key(k, 150);
  std::string enter = pty.key("\r", 300);
  ASSERT_EQ(std::count(enter.begin(), enter.end(), '\a'), 1) << enter;
  EXPECT_EQ(enter.back(), '\a') << enter;
  // nothing is drawn twice: every changed row is sent once
  EXPECT_LT(enter.size(), 200u) << enter;
}

}  // namespace
