// Presenters show video memory. The terminal presenter drives an interactive
// terminal (raw mode, alternate screen, only changed cells sent); the headless
// presenter, used whenever X1007_KEYS is set, draws nothing and writes
// snapshots to the file named by X1007_SCREEN.
#pragma once
#include <string>

#include "platform/video.h"

namespace plat {

enum class PresenterKind { none, terminal, headless };

// Chosen at session start (see session.h).
PresenterKind presenter_kind();

// Session start and end: headless when keys come from a script, otherwise the
// terminal presenter when there is a terminal (none when there is not).
void presenter_start(bool headless);
// Brings the terminal up to date one last time and gives it back.
void presenter_stop();

// Brings the terminal (if any) up to date with video memory. Called whenever
// the program waits or polls for a key, runs a child or exits.
void presenter_flush();

// The terminal bell, sent after the frame the next flush sends (the screen
// is whole when it rings); the headless presenter counts it.
void presenter_bell();
int presenter_bell_count();

// Appends a snapshot "=== screen N REASON cursor R,C shape S,E bells B" to the
// X1007_SCREEN file (nothing when it is unset or not headless).
void presenter_snapshot(const char* reason);

// Around a child process: give the terminal back, then take it again and
// redraw fully.
void presenter_suspend();
void presenter_resume();

// Around one of the suite's own programs run by the launcher: the terminal
// stays in the suite's screen for the child (true when there is a terminal
// screen to lend). Taking it back paints nothing: the child's last screen
// stays until the launcher draws again, and then everything is sent.
bool presenter_lend();
void presenter_take_back();

// ---- Pure parts (tested without a terminal) ----

// What the terminal shows: its size and the first screen row shown on it.
struct TermView {
  int rows = 25;
  int cols = 80;
  int top = 0;
  // The terminal erases in the current background colour (most do; GNU
  // screen by default does not).
  bool erases_in_colour = true;
};

// The first screen row shown on a terminal of term_rows rows: the previous
// one while the cursor row stays inside the window, else moved just far enough
// to hold it; unmoved while the cursor is parked off the screen. 0 when the
// whole screen fits.
int window_top(int previous_top, int cursor_row, int term_rows);

// What the terminal holds besides the cells, as the writer left it; -1 is
// unknown. A full repaint, a resize and a child program forget it.
struct TermState {
  int row = -1;  // the terminal's cursor, in terminal rows and columns
  int col = -1;
  int attr = -1;     // the attribute the terminal writes with
  int look = -1;     // cursor shape sent: 1 block, 2 underline
  int visible = -1;  // cursor shown (1) or hidden (0)
};

// The bytes that bring a terminal showing previous (nullptr: unknown, e.g.
// after a resize) in previous_view up to date with next in view: only the
// changed runs of cells, then the cursor; everything when the view changed.
// A terminal narrower than 80 columns gets a request to widen it instead.
// The terminal state t is where the terminal stands before the bytes and is
// left where it stands after them: only the colour parameters that changed
// and the shortest cursor moves are sent. Without t nothing is assumed.
// unchanged_rows, when given, gets a bit (1 << row) for every screen row
// found equal to previous, whose cells need not be copied to keep a copy of
// what was sent.
std::string frame_update(const Video* previous, const TermView& previous_view, const Video& next,
                         const TermView& view, TermState& t, uint32_t* unchanged_rows = nullptr);
std::string frame_update(const Video* previous, const TermView& previous_view, const Video& next,
                         const TermView& view);

// The SGR sequence for a text attribute.
std::string attribute_sgr(uint8_t attr);

// One snapshot in the X1007_SCREEN format.
std::string snapshot_text(const Video& screen, int number, const char* reason, int bells);

}  // namespace plat
