// What the form program sends to a real terminal: typing costs the typed
// character, a page turn and a full repaint stay small, and the screen the
// terminal shows afterwards is the program's screen, cell for cell (the
// same keys run headless give the reference).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/cp437.h"
#include "tests/e2e/e2e_support.h"
#include "tests/support/pty_session.h"
#include "tests/support/term_model.h"

namespace {

// Video memory as a headless snapshot shows it.
plat::Video video_of(const e2e::Snapshot& snap) {
  plat::Video v;
  for (int r = 0; r < 25; ++r) {
    const std::string& row = snap.rows[static_cast<size_t>(r)];
    size_t i = 0;
    for (int c = 0; c < 80 && i < row.size(); ++c) {
      unsigned char b = static_cast<unsigned char>(row[i]);
      int len = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
      char32_t cp = len == 1 ? b : (b & (0xFF >> (len + 1)));
      for (int k = 1; k < len; ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(row[i + k]) & 0x3F);
      int g = testsupport::TermModel::glyph(cp);
      v.cells[r * 80 + c] =
          plat::Cell{static_cast<uint8_t>(g < 0 ? '?' : g), static_cast<uint8_t>(snap.attr(r, c))};
      i += static_cast<size_t>(len);
    }
  }
  v.cursor_row = snap.cursor_row;
  v.cursor_col = snap.cursor_col;
  return v;
}

std::string differences(const testsupport::TermModel& term, const e2e::Snapshot& snap) {
  return term.differences(video_of(snap));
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
