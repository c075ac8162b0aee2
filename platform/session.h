// The program's life on the host: start (environment, drives, presenter, key
// script, signals) and the one way out to the host. The programs' own exit
// routine (common/exit.h) ends here.
#pragma once
#include <string>

namespace plat {

// Reads the environment (XSHELL_BLOCK, XSHELL_DRIVES, X1007_KEYS,
// X1007_SCREEN, X1007_TODAY), sets up the drives, maps the launcher block,
// loads the key script and its .pos file and starts the presenter. Ctrl-C and
// Ctrl-Break never end the program. A malformed key script is reported on
// stderr, naming the token and its offset, and the program exits with 97.
void session_start(int argc, char** argv);
// A program that works without a screen or keys (the report check): the
// drives and the launcher block only. Its exit is the ordinary one; it
// leaves the key script, the snapshots and the terminal to its parent.
void session_start_batch(int argc, char** argv);

// Ends the process: writes the "exit CODE" snapshot, saves the key script
// position, restores the terminal, writes a non-empty message to stderr and
// exits with the code.
[[noreturn]] void session_exit(int code, const char* message);

// Text written to standard error after the terminal is given back at the
// end (the launcher: the messages of the program whose error ended the
// suite); it stands in for the generic "exit CODE" line.
void session_message_after_end(const std::string& text);

// Key script position file: saved before a child program starts and at every
// way out; re-read after a child returns, so that programs run one after
// another share one script.
void session_save_key_position();
void session_reload_key_position();

// The program's answer to a hang-up or a termination request (SIGHUP,
// SIGTERM, the keyboard input gone): called once, in the program's own flow
// at its next key wait or key poll, with further such signals held off until
// the end; it saves the work and ends the program. A key asked for while it
// runs is answered with Enter a few times, then the program ends. Without a
// handler those signals end the program at once, as before.
using StopHandler = void (*)();
void session_on_stop(StopHandler handler);
// Called by the key reader: serves a pending stop request (does not return
// then). keyboard_gone: the input ended.
void session_serve_stop(bool keyboard_gone);
// True while the stop handler runs.
bool session_stopping();

// True while keys come from a script (X1007_KEYS set).
bool session_headless();

}  // namespace plat
