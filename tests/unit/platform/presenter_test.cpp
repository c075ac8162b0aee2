// What the presenters write: the snapshot format, the code page 437 glyphs,
// the colours, and the ANSI writer's changed runs and sliding window.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/presenter.h"
#include "platform/video.h"
#include "tests/support/term_model.h"

namespace {

using plat::Cell;
using plat::TermView;
using plat::Video;

// Sets each cell to a space in light grey on black, so the tests do not depend on what a new Video
// holds.
Video blank_screen() {
  Video v;
  for (Cell& c : v.cells) c = Cell{' ', 0x07};
  return v;
}

// Writes code page 437 bytes, one per cell, at row * 80 + col: row 24, column 79 is cell 1999, the
// last. There is no bounds check, so text past column 79 runs on into the next row and callers
// must stay within the screen.
void put(Video& v, int row, int col, const std::string& text, uint8_t attr) {
  for (size_t i = 0; i < text.size(); ++i) {
    v.cells[row * 80 + col + static_cast<int>(i)] = Cell{static_cast<uint8_t>(text[i]), attr};
  }
}

// getline gives no extra empty line for the newline at the end, so the result's size is the number
// of lines written.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// Counts characters by skipping continuation bytes, those of the form 10xxxxxx. A box corner of
// three bytes counts as one.
size_t utf8_length(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

TEST(Cp437, GlyphsOfControlCodesBoxesAndLetters) {
  struct Row {
    uint8_t byte;
    const char* utf8;
  };
  // clang-format off
  const Row rows[] = {
      {0x00, " "},       {0x01, "\u263A"}, {0x07, "\u2022"}, {0x0A, "\u25D9"}, {0x0D, "\u266A"},
      {0x1B, "\u2190"},  {0x41, "A"},      {0x7F, "\u2302"}, {0x82, "\u00E9"}, {0xB3, "\u2502"},
      {0xC4, "\u2500"},  {0xC9, "\u2554"}, {0xDA, "\u250C"}, {0xBF, "\u2510"}, {0xC0, "\u2514"},
      {0xD9, "\u2518"},  {0xDB, "\u2588"}, {0xE1, "\u00DF"}, {0xFE, "\u25A0"}, {0xFF, "\u00A0"},
  };
  // clang-format on
  for (const Row& r : rows) EXPECT_EQ(plat::cp437_utf8(r.byte), r.utf8) << int(r.byte);
  // b is an int because a uint8_t would wrap from 255 to 0 and never end the loop.
  for (int b = 0; b < 256; ++b) {
    std::string_view g = plat::cp437_utf8(static_cast<uint8_t>(b));
    ASSERT_FALSE(g.empty());
    // A terminal would act on a raw control byte instead of drawing it, so even codes below 0x20
    // must map to printable glyphs.
    for (unsigned char c : g) EXPECT_FALSE(c < 0x20 || c == 0x7F) << "raw control byte for " << b;
    // The way back is checked for the upper half only. Below it, it is not one to one: byte 0x00
    // is drawn as a space, just like 0x20.
    if (b >= 0x80) {
      EXPECT_EQ(plat::cp437_from_code_point(plat::cp437_code_point(b)), b);
    }
  }
}

TEST(Snapshot, ExactFormat) {
  Video v = blank_screen();
  put(v, 0, 0, "\xDA\xC4\xBF", 0x1E);
  // The length is given because the text starts with NUL, where a plain C string would already
  // end.
  put(v, 1, 0, std::string("\x00\x01\x07\x0D\x0A", 5), 0x4F);
  put(v, 24, 75, "Enter", 0x87);
  v.cursor_row = 12;
  v.cursor_col = 34;
  v.shape_start = 0;
  v.shape_end = 7;
  std::string text = plat::snapshot_text(v, 3, "exit 0", 2);
  std::vector<std::string> lines = lines_of(text);
  // One header, 25 rows of text, the attributes heading and 25 rows of attributes.
  ASSERT_EQ(lines.size(), 52u);
  EXPECT_EQ(lines[0], "=== screen 3 exit 0 cursor 12,34 shape 0,7 bells 2");
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(utf8_length(lines[r]), 80u) << "row " << r - 1;
  // substr counts bytes: three box glyphs of 3 bytes are 9, and in the next row a space and four
  // such glyphs are 13.
  EXPECT_EQ(lines[1].substr(0, 9), "\u250C\u2500\u2510");
  EXPECT_EQ(lines[2].substr(0, 13), " \u263A\u2022\u266A\u25D9");
  EXPECT_EQ(lines[25], std::string(75, ' ') + "Enter");
  EXPECT_EQ(lines[26], "=== attributes");
  for (int r = 27; r < 52; ++r) {
    // Two uppercase hex digits for each of the 80 cells.
    EXPECT_EQ(lines[r].size(), 160u);
    EXPECT_EQ(lines[r].find_first_not_of("0123456789ABCDEF"), std::string::npos);
  }
  EXPECT_EQ(lines[27].substr(0, 8), "1E1E1E07");
  EXPECT_EQ(lines[28].substr(0, 12), "4F4F4F4F4F07");
  // Character 148 is cell 74, the last one still in 07; the five letters of Enter follow with 87.
  EXPECT_EQ(lines[51].substr(148), "078787878787");
  EXPECT_EQ(text.back(), '\n');
}

// The low four bits pick the foreground, the next three the background, and the top bit blinks.
// Video memory has blue as 1 and red as 4, terminals the reverse, so 0x1E becomes background 44
// with bright foreground 93, and 0x4F background 41. Bright foregrounds use 90 to 97.
TEST(AnsiWriter, AttributesToSgrColours) {
  struct Row {
    uint8_t attr;
    const char* sgr;
  };
  // clang-format off
  const Row rows[] = {
      {0x07, "\x1b[0;37;40m"},   {0x1E, "\x1b[0;93;44m"},   {0x4F, "\x1b[0;97;41m"},
      {0x02, "\x1b[0;32;40m"},   {0x03, "\x1b[0;36;40m"},   {0x05, "\x1b[0;35;40m"},
      {0x71, "\x1b[0;34;47m"},   {0x08, "\x1b[0;90;40m"},   {0x87, "\x1b[0;5;37;40m"},
      {0x60, "\x1b[0;30;43m"},   {0x3C, "\x1b[0;91;46m"},
  };
  // clang-format on
  for (const Row& r : rows) EXPECT_EQ(plat::attribute_sgr(r.attr), r.sgr) << int(r.attr);
}

// The first argument is the frame the terminal already shows; a null pointer means its contents
// are unknown and calls for a full paint.
TEST(AnsiWriter, UnchangedFrameSendsNothing) {
  Video v = blank_screen();
  TermView view;
  EXPECT_EQ(plat::frame_update(&v, view, v, view), "");
}

// A screen with some of everything: frame, colours, blink, glyphs of
// control codes, the last column.
Video busy_screen() {
  Video v = blank_screen();
  put(v, 0, 0, "\xC9\xCD\xCD\xBB", 0x1F);
  put(v, 1, 2, "Address of Subject", 0x1E);
  put(v, 2, 0, std::string("\x01\x02\x07\x0D\x1B\x7F", 6), 0x4F);
  // Ten letters from column 70 fill the row exactly, so the writer has to deal with a terminal
  // cursor at the right edge.
  put(v, 3, 70, "Blinking!!", 0x8C);
  put(v, 24, 0, "Esc", 0x70);
  put(v, 24, 79, "\xB3", 0x07);
  v.cursor_row = 1;
  v.cursor_col = 20;
  v.shape_start = 6;
  v.shape_end = 7;
  return v;
}

// Every frame, replayed into the terminal model, shows video memory.
TEST(AnsiWriter, TheTerminalShowsVideoMemoryAfterEveryFrame) {
  testsupport::TermModel term;
  // Holds what the writer believes about this one terminal. All output made with it must reach the
  // model in order, or later short moves and partial colour changes would start from the wrong
  // place.
  plat::TermState state;
  TermView view;
  Video shown = busy_screen();
  term.feed(plat::frame_update(nullptr, view, shown, view, state));
  // Fatal, because each later frame sends changes only and would be wrong on top of a bad first
  // one.
  ASSERT_EQ(term.differences(shown), "");
  // a sequence of edits: typing, a field repainted, colours changed, the
  // cursor moved around and hidden, the last column written
  struct Edit {
    const char* what;
    int row, col;
    std::string text;
    uint8_t attr;
    int cursor_row, cursor_col, shape_start;
  };
  const Edit edits[] = {
      {"typed at the cursor", 1, 20, "x", 0x1E, 1, 21, 6},
      {"typed again", 1, 21, "y", 0x1E, 1, 22, 6},
      {"another colour", 1, 22, "z", 0x4F, 1, 23, 6},
      {"a run further down", 10, 5, "Comparable No. 1", 0x17, 10, 21, 0},
      {"back one column", 10, 20, "!", 0x17, 10, 20, 0},
      {"up two rows", 8, 20, "^", 0x8E, 8, 21, 0},
      {"start of a row", 12, 0, "Row start", 0x07, 12, 0, 6},
      {"cursor hidden", 20, 40, "hidden", 0x70, 20, 46, 0x20},
      {"last column", 5, 79, "\xBA", 0x1F, 5, 79, 6},
      {"after the last column", 6, 0, "next", 0x1F, 6, 4, 6},
      {"blink off", 3, 70, "Steady....", 0x0C, 3, 70, 6},
  };
  for (const Edit& e : edits) {
    Video next = shown;
    put(next, e.row, e.col, e.text, e.attr);
    next.cursor_row = e.cursor_row;
    next.cursor_col = e.cursor_col;
    next.shape_start = static_cast<uint8_t>(e.shape_start);
    term.feed(plat::frame_update(&shown, view, next, view, state));
    EXPECT_EQ(term.differences(next, 0, e.shape_start != 0x20), "") << e.what;
    EXPECT_EQ(term.visible, e.shape_start != 0x20) << e.what;
    shown = next;
  }
  // a full repaint on a terminal that was cleared behind the writer's back
  testsupport::TermModel fresh;
  // Leaves a red foreground and a moved cursor that the state knows nothing of. A full repaint
  // must therefore set colour and position itself and not rely on what was remembered.
  fresh.feed("\x1b[31m\x1b[5;5H");
  fresh.feed(plat::frame_update(nullptr, view, shown, view, state));
  EXPECT_EQ(fresh.differences(shown), "");
}

// What the writer remembers makes small changes small.
TEST(AnsiWriter, RemembersCursorColourAndShapeAcrossFrames) {
  plat::TermState state;
  TermView view;
  Video before = busy_screen();
  (void)plat::frame_update(nullptr, view, before, view, state);
  struct Step {
    const char* what;
    int row, col;
    std::string text;
    uint8_t attr;
    int cursor_row, cursor_col;
    // Compared exactly, so a longer sequence with the same effect on the screen fails too.
    std::string bytes;
  };
  // Again a chain. The cursor already stands at 1,20, so the first row sends just the colour and
  // the letter, and the second just the letter. An empty text changes no cell and tests the cursor
  // alone: column 22 to 24 is "\x1b[2C", while a far target is absolute and counted from 1, so
  // 20,60 becomes 21;61. From 0x1E to 0x1A the background stays, so only 92 is sent.
  const Step steps[] = {
      // the character itself, when cursor and colour are right
      {"first in the field's colour", 1, 20, "w", 0x1E, 1, 21, "\x1b[93;44mw"},
      {"typed at the cursor", 1, 21, "x", 0x1E, 1, 22, "x"},
      {"only the cursor moves right", 1, 0, "", 0x1E, 1, 24, "\x1b[2C"},
      {"one back", 1, 0, "", 0x1E, 1, 23, "\b"},
      {"to the start of the row", 1, 0, "", 0x1E, 1, 0, "\r"},
      {"next row's start", 1, 0, "", 0x1E, 2, 0, "\r\n"},
      {"far away", 1, 0, "", 0x1E, 20, 60, "\x1b[21;61H"},
      {"home", 1, 0, "", 0x1E, 0, 0, "\x1b[H"},
      // a changed foreground only
      {"foreground only", 0, 0, "Q", 0x1A, 0, 1, "\x1b[92mQ"},
      {"background only", 0, 1, "R", 0x4A, 0, 2, "\x1b[41mR"},
  };
  for (const Step& s : steps) {
    Video next = before;
    put(next, s.row, s.col, s.text, s.attr);
    next.cursor_row = s.cursor_row;
    next.cursor_col = s.cursor_col;
    EXPECT_EQ(plat::frame_update(&before, view, next, view, state), s.bytes) << s.what;
    before = next;
  }
  // nothing changed: nothing sent, not even the cursor or its shape
  EXPECT_EQ(plat::frame_update(&before, view, before, view, state), "");
}

TEST(AnsiWriter, OnlyChangedRunsAreSent) {
  Video before = blank_screen();
  put(before, 5, 0, "Address of Subject", 0x07);
  before.cursor_row = 10;
  before.cursor_col = 5;
  Video after = before;
  put(after, 3, 10, "X", 0x1E);
  put(after, 3, 60, "YZ", 0x1E);
  put(after, 7, 20, "a", 0x07);
  put(after, 7, 23, "b", 0x07);  // two cells apart: one run
  TermView view;
  // Without a state argument, this call does not draw on anything remembered from the frames of
  // another test.
  std::string out = plat::frame_update(&before, view, after, view);
  EXPECT_EQ(out.find("\x1b[2J"), std::string::npos);
  EXPECT_NE(out.find("X"), std::string::npos) << out;
  EXPECT_NE(out.find("YZ"), std::string::npos) << out;
  // The two unchanged cells at columns 21 and 22 are sent along as spaces: that is 2 bytes, where
  // the move "\x1b[2C" would take 4.
  EXPECT_NE(out.find("a  b"), std::string::npos) << out;
  EXPECT_EQ(out.find("Address"), std::string::npos);
  testsupport::TermModel term;
  // The model needs the earlier frame first, because the update holds the differences alone.
  term.feed(plat::frame_update(nullptr, view, before, view));
  term.feed(out);
  EXPECT_EQ(term.differences(after), "");
}

TEST(AnsiWriter, NoRawControlBytesForCells) {
  Video before = blank_screen();
  Video after = before;
  // Codes 0 to 31 go into the cells of the same number and 0x7F into cell 32, so the glyphs of 1,
  // 2 and 3 must appear side by side in the output.
  for (int c = 0; c < 32; ++c) after.cells[c] = Cell{static_cast<uint8_t>(c), 0x07};
  after.cells[32] = Cell{0x7F, 0x07};
  TermView view;
  std::string out = plat::frame_update(nullptr, view, after, view);
  // control bytes only to move the cursor, never for a cell
  for (unsigned char c : out)
    EXPECT_TRUE(c == 0x1b || c == '\r' || c == '\n' || c == '\b' || (c >= 0x20 && c != 0x7F))
        << int(c);
  testsupport::TermModel term;
  term.feed(out);
  EXPECT_EQ(term.differences(after), "");
  EXPECT_NE(out.find("\u263A\u263B\u2665"), std::string::npos);
}

TEST(AnsiWriter, ResizeOrUnknownTerminalRedrawsEverything) {
  Video v = blank_screen();
  put(v, 0, 0, "\xC9\xCD\xBB", 0x1F);
  put(v, 24, 0, "Esc", 0x70);
  TermView small{30, 100, 0};
  TermView big{40, 120, 0};
  // A new terminal size and an unknown terminal must both clear and redraw, although the cells are
  // the same before and after. The garbage fed to the model below would otherwise remain in cells
  // that did not change.
  for (const std::string& out :
       {plat::frame_update(&v, small, v, big), plat::frame_update(nullptr, big, v, big)}) {
    EXPECT_NE(out.find("\x1b[2J"), std::string::npos);
    testsupport::TermModel term(40, 120);
    term.feed("\x1b[2;2Hgarbage");
    term.feed(out);
    EXPECT_EQ(term.differences(v), "");
  }
}

TEST(AnsiWriter, CursorShapes) {
  Video v = blank_screen();
  TermView view;
  v.cursor_row = 2;
  v.cursor_col = 5;
  // A start line below the end line means no cursor, so the frame must hide it and never show it.
  v.shape_start = 15;
  v.shape_end = 0;
  std::string hidden = plat::frame_update(nullptr, view, v, view);
  EXPECT_NE(hidden.find("\x1b[?25l"), std::string::npos);
  EXPECT_EQ(hidden.find("\x1b[?25h"), std::string::npos);

  Video block = v;
  block.shape_start = 0;
  block.shape_end = 7;
  std::string shown = plat::frame_update(&v, view, block, view);
  EXPECT_EQ(shown, "\x1b[3;6H\x1b[1 q\x1b[?25h");

  Video underline = block;
  underline.shape_start = 6;
  std::string under = plat::frame_update(&block, view, underline, view);
  EXPECT_EQ(under, "\x1b[3 q");  // shown already: only the shape

  Video moved = underline;
  moved.cursor_col = 6;
  // The cursor was visible at column 5 in the frame before, so one step right is enough.
  EXPECT_EQ(plat::frame_update(&underline, view, moved, view), "\x1b[C");
}

TEST(AnsiWriter, NarrowTerminalAsksToWiden) {
  Video v = blank_screen();
  put(v, 0, 0, "Subject", 0x07);
  TermView narrow{24, 60, 0};
  std::string out = plat::frame_update(nullptr, narrow, v, narrow);
  EXPECT_NE(out.find("widen"), std::string::npos);
  EXPECT_NE(out.find("80 columns"), std::string::npos);
  EXPECT_EQ(out.find("Subject"), std::string::npos);
  Video changed = v;
  put(changed, 1, 0, "More", 0x07);
  // At 60 columns the request stands in for the screen, so a changed cell sends nothing and the
  // message is not repeated. Once the width reaches 80, the view change alone brings the full
  // screen, as the next check shows.
  EXPECT_EQ(plat::frame_update(&v, narrow, changed, narrow), "");
  TermView wide{25, 80, 0};
  EXPECT_NE(plat::frame_update(&changed, narrow, changed, wide).find("Subject"), std::string::npos);
}

TEST(AnsiWriter, WindowFollowsTheCursorRow) {
  struct Step {
    int cursor_row;
    int top;
  };
  // 24 rows: the window moves only when the cursor row leaves it
  const Step steps[] = {{0, 0}, {23, 0}, {24, 1}, {10, 1}, {1, 1}, {0, 0}, {24, 1}, {12, 1}};
  int top = 0;
  for (const Step& s : steps) {
    top = plat::window_top(top, s.cursor_row, 24);
    EXPECT_EQ(top, s.top) << "cursor row " << s.cursor_row;
  }
  // The window moves just far enough: for row 24 to be the last of 10 rows the top is 24 - 10 + 1
  // = 15, and going up, the cursor row itself becomes the top.
  EXPECT_EQ(plat::window_top(0, 24, 10), 15);
  EXPECT_EQ(plat::window_top(15, 3, 10), 3);
  EXPECT_EQ(plat::window_top(1, 25, 24), 1);  // a cursor parked below the screen moves nothing
  EXPECT_EQ(plat::window_top(0, 25, 24), 0);
  // With 25 rows or more the whole screen fits, so an old top of 7 is dropped for 0.
  EXPECT_EQ(plat::window_top(7, 24, 25), 0);
  EXPECT_EQ(plat::window_top(7, 24, 50), 0);
}

TEST(AnsiWriter, WindowShowsScreenRowsUnderTheTerminalRows) {
  Video v = blank_screen();
  put(v, 0, 0, "TOPROW", 0x07);
  put(v, 1, 0, "SECOND", 0x07);
  put(v, 24, 0, "BOTTOM", 0x07);
  v.cursor_row = 23;
  TermView at_top{24, 80, 0};
  TermView slid{24, 80, 1};
  plat::TermState state;
  testsupport::TermModel term(24, 80);
  std::string first = plat::frame_update(nullptr, at_top, v, at_top, state);
  term.feed(first);
  // The second argument is the screen row expected on the terminal's first line.
  EXPECT_EQ(term.differences(v, 0), "");
  EXPECT_EQ(first.find("BOTTOM"), std::string::npos);

  // the window moved: everything is sent again, one row lower on the screen
  v.cursor_row = 24;
  // Cells and cursor are the same in both frames here, so the differing top of the two views is
  // what forces the redraw.
  std::string moved = plat::frame_update(&v, at_top, v, slid, state);
  EXPECT_NE(moved.find("\x1b[2J"), std::string::npos);
  EXPECT_EQ(moved.find("TOPROW"), std::string::npos);
  term.feed(moved);
  EXPECT_EQ(term.differences(v, 1), "");

  // a change above the window is not sent
  Video changed = v;
  put(changed, 0, 0, "NEWTOP", 0x07);
  put(changed, 24, 10, "!", 0x07);
  std::string diff = plat::frame_update(&v, slid, changed, slid, state);
  EXPECT_EQ(diff.find("NEWTOP"), std::string::npos);
  term.feed(diff);
  EXPECT_EQ(term.differences(changed, 1), "");
  for (const std::string& out : {first, moved, diff}) {
    // A cursor move to row 25 would start with these bytes, and the terminal has 24 rows. Screen
    // row 24 has to be addressed as terminal row 24 once the window has slid by one.
    EXPECT_EQ(out.find("\x1b[25"), std::string::npos);  // never below the terminal
  }
}

}  // namespace
