// The terminal writer in a real terminal's terms: when the bell rings, and
// what a terminal that may not erase in colour is sent.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/e2e/e2e_support.h"
#include "tests/e2e/snapshot_video.h"
#include "tests/support/pty_session.h"
#include "tests/support/term_model.h"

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

// A terminal that clears in its default colours (GNU screen after its STY
// was lost: sudo -i, env -i, ssh from a screen window): the program cannot
// know that it does, so a repaint sends every cell, and the screen is the
// program's screen in every colour.
TEST(TerminalWriter, ARepaintOnATerminalInDoubtSendsEveryCell) {
  e2e::Install inst = e2e::make_install("writer-erase");
  e2e::RunResult ref = e2e::run(inst, "form1007", {"SMITH"}, "{snap}{F1}b{snap}");
  ASSERT_EQ(ref.snaps.size(), 3u) << ref.stderr_text;
  ::unlink(e2e::host_path(inst, "DATA\\SMITH.RNT").c_str());
  ::unlink(e2e::host_path(inst, "DATA\\SMITH.RNA").c_str());

  std::vector<std::string> env = env_of(inst);
  env.back() = "TERM=screen";
  for (const char* unset : {"STY=", "TMUX=", "X1007_ERASE_IN_COLOUR="}) env.push_back(unset);
  testsupport::PtySession pty(std::string(X1007_BIN_DIR) + "/form1007", {"SMITH"}, env, inst.root);
  testsupport::TermModel term;
  term.erases_in_colour = false;
  term.feed(pty.settle(400));
  EXPECT_EQ(term.differences(e2e::video_of(ref.snaps[0])), "");
  term.feed(pty.key("\x1bOP"));
  term.feed(pty.key("b"));
  EXPECT_EQ(term.differences(e2e::video_of(ref.snaps[1])), "");
  pty.resize(25, 80);  // a full repaint
  term.feed(pty.settle(400));
  EXPECT_EQ(term.differences(e2e::video_of(ref.snaps[1])), "");
}

}  // namespace
