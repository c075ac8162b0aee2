// The controlling terminal as the platform layer uses it (internal to
// platform/): raw mode, the alternate screen, size, resize and resume
// notices, and restoring it on every way out, fatal signals included.
#pragma once
#include <cstddef>

#include "platform/keys.h"

namespace plat::term {

// Opens the controlling terminal (/dev/tty) and remembers its modes; false
// when the process has none.
bool open_terminal();
bool terminal_open();
int terminal_fd();

// Raw mode (no echo, no line editing, no signals from keys: Ctrl-C and
// Ctrl-Break are keys like any other), the alternate screen, Alt keys sent as
// ESC prefixes, normal cursor keys, no auto-wrap. The private modes changed
// are saved first (xterm's CSI ? Pm s), and the terminal is asked for its
// cursor style.
void enter();
// Back to the modes found at start: primary screen, default colours, the
// saved private modes restored (CSI ? Pm r) and the cursor style the
// terminal reported; without a report the style is left as it is. Safe to
// call twice.
void leave();
bool entered();

// The launcher lent its screen to this program (set before enter()): the
// terminal is already in the suite's alternate screen with the suite's
// modes, so enter() and leave() only switch raw mode, and the last screen
// stays standing for the next program.
void set_screen_lent(bool lent);
// The environment variable through which the launcher tells a child that
// the screen is lent to it: the launcher's process id.
constexpr char kLentScreenVariable[] = "XSHELL_SCREEN";
bool screen_lent();

// Around a child that is not one of the suite's programs: the whole
// terminal is given back (as leave() does for a program on its own) and
// taken again afterwards, lent screen or not.
void leave_for_child();
void enter_after_child();

// The launcher around one of the suite's programs: the terminal stays in
// raw mode and in our screen while the child draws on it; afterwards raw
// mode is set again.
void lend();
void take_back();

// Answers of the terminal found in the input (see KeyDecoder): the cursor
// style it reported, and its device attributes, which come after any
// answer to the style question.
void take_replies(KeyDecoder& decoder);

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
// The grace alarm is off: the program waits for a child it passed the request to.
void cancel_stop_grace();

}  // namespace plat::term
