// What the form program sends to a real terminal: typing costs the typed
// character, a page turn and a full repaint stay small, and the screen the
// terminal shows afterwards is the program's screen, cell for cell (the
// same keys run headless give the reference).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/cp437.h"
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/snapshot_video.h"
#include "tests/support/pty_session.h"
#include "tests/support/term_model.h"

namespace {

std::string differences(const testsupport::TermModel& term, const e2e::Snapshot& snap) {
  return term.differences(e2e::video_of(snap));
}

TEST(TerminalBytes, TypingPageTurnAndRepaintShowTheProgramsScreen) {
  e2e::Install inst = e2e::make_install("terminal-bytes");
  // The reference: the same keys headless, a snapshot after each step.
  e2e::RunResult ref = e2e::run(inst, "form1007", {"SMITH"}, "12 Oak{snap}{F1}b{snap}{PgDn}{snap}");
  ASSERT_EQ(ref.snaps.size(), 4u) << ref.stderr_text;
  ::unlink(e2e::host_path(inst, "DATA\\SMITH.RNT").c_str());
  ::unlink(e2e::host_path(inst, "DATA\\SMITH.RNA").c_str());

  testsupport::PtySession pty(
      std::string(X1007_BIN_DIR) + "/form1007", {"SMITH"},
      {"XSHELL_DRIVES=C=" + inst.root, "XSHELL_BLOCK=" + inst.block_path, "X1007_TODAY=2024-05-01"},
      inst.root);
  testsupport::TermModel term;
  term.feed(pty.settle(400));
  size_t typed_bytes = 0;
  for (char ch : std::string("12 Oak")) {
    std::string bytes = pty.key(std::string(1, ch));
    term.feed(bytes);
    typed_bytes += bytes.size();
  }
  EXPECT_EQ(differences(term, ref.snaps[0]), "");
  // steady typing at the end of the text: the character itself
  EXPECT_LE(typed_bytes, 2u * 6u) << typed_bytes;

  term.feed(pty.key("\x1bOP"));
  term.feed(pty.key("b"));
  EXPECT_EQ(differences(term, ref.snaps[1]), "");
  std::string turn = pty.key("\x1b[6~");
  term.feed(turn);
  EXPECT_EQ(turn.find("\x1b[2J"), std::string::npos);  // only what changed
  EXPECT_EQ(differences(term, ref.snaps[2]), "");

  // a resize repaints everything on a terminal that forgot nothing
  pty.resize(25, 80);
  std::string repaint = pty.settle(400);
  ASSERT_NE(repaint.find("\x1b[2J"), std::string::npos);
  testsupport::TermModel fresh;
  fresh.feed("\x1b[7;7H\x1b[31mstale");
  fresh.feed(repaint);
  EXPECT_EQ(differences(fresh, ref.snaps[2]), "");
  EXPECT_EQ(term.unknown, "");
  std::printf(
      "typed: %.2f bytes per character; page turn: %zu bytes; repaint: %.2f bytes per cell\n",
      typed_bytes / 6.0, turn.size(), repaint.size() / 2000.0);
}

}  // namespace
