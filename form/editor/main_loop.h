// The editing main loop: index screen, page dispatch, exit keys.
#pragma once

namespace form {

// Runs until one of the exit keys (F3, Esc, Alt-C, Alt-E, Alt-I, Alt-M,
// Alt-P, Alt-R) decides the end; returns that key.
int main_loop(int start_key, bool menu_start);

}  // namespace form
