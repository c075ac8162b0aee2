// Presenters show video memory. The terminal presenter drives an interactive
// terminal (raw mode, alternate screen, only changed cells sent); the headless
// presenter, used whenever X1007_KEYS is set, draws nothing and writes
// snapshots to the file named by X1007_SCREEN.
#pragma once

namespace plat {

enum class PresenterKind { none, terminal, headless };

// Chosen at session start (see session.h).
PresenterKind presenter_kind();

// Brings the terminal (if any) up to date with video memory. Called whenever
// the program waits or polls for a key, beeps, runs a child or exits.
void presenter_flush();

// The terminal bell; the headless presenter counts it.
void presenter_bell();
int presenter_bell_count();

// Appends a snapshot "=== screen N REASON cursor R,C shape S,E bells B" to the
// X1007_SCREEN file (nothing when it is unset or not headless).
void presenter_snapshot(const char* reason);

// Around a child process: give the terminal back, then take it again and
// redraw fully.
void presenter_suspend();
void presenter_resume();

}  // namespace plat
