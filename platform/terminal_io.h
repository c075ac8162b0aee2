// The controlling terminal as the platform layer uses it (internal to
// platform/): raw mode, the alternate screen, size, resize and resume
// notices, and restoring it on every way out, fatal signals included.
#pragma once
#include <cstddef>

namespace plat::term {

// Opens the controlling terminal (/dev/tty) and remembers its modes; false
// when the process has none.
bool open_terminal();
bool terminal_open();
int terminal_fd();

// Raw mode (no echo, no line editing, no signals from keys: Ctrl-C and
// Ctrl-Break are keys like any other), the alternate screen, Alt keys sent as
// ESC prefixes, normal cursor keys, no auto-wrap.
void enter();
// Back to the modes found at start: primary screen, default cursor and
// colours. Safe to call twice and from a signal handler.
void leave();
bool entered();

// Rows and columns of the terminal (25 x 80 when it does not say).
void size(int& rows, int& cols);

// Writes all the bytes (retrying short writes).
void write_all(const char* bytes, size_t n);

// A descriptor that becomes readable after a resize or a resume; drain it
// with take_redraw(), which says whether one happened since the last call.
int notice_fd();
bool take_redraw();

// True when standard error is the terminal drawn on.
bool owns_stderr();

// Signals for the whole session: SIGINT ignored; suspend and resume leave and
// re-enter the terminal; fatal signals restore it, run the exit hook (which
// must be async-signal-safe), write a message and end the process as the
// signal would. program names the program in that message.
void install_signal_handlers(const char* program, void (*exit_hook)());

// SIGTERM and SIGHUP. Deferred (once the program can save its work), they only
// ask the program to stop: stop_signal() names the signal, the notice
// descriptor wakes a waiting read, and a program that does not get to it
// within kStopGraceSeconds ends as on a fatal signal. Not deferred, they are
// fatal like the others.
constexpr unsigned kStopGraceSeconds = 10;
void defer_stop_signals(bool on);
int stop_signal();  // 0 when none arrived
// While the program saves after a stop request: the grace alarm is off and
// further SIGTERM / SIGHUP wait (blocked) until the process ends.
void hold_stop_signals();

}  // namespace plat::term
