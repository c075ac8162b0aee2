// The window stack (four saved screen areas), notices and the help viewer.
#pragma once
#include <string_view>

namespace x1007 {

constexpr int kWindowLevels = 4;

// Saves the hardware cursor and the cells of the rectangle; a fifth level
// ends the program with "Window Buffer Exceeded" (exit code 1).
void save_window(int top, int left, int bottom, int right);
// Puts the cells back, sets the cursor to the saved position, pops the level.
void restore_window(int top, int left, int bottom, int right);
int window_level();  // -1 when none is saved

// Saves row 24, shows the text there in class 9, waits for a key, restores.
void show_notice(std::string_view text);

// Full-screen viewer over the 4008-byte records of a help file in the current
// directory ("FORM.HLP"); a missing file only beeps.
void show_help(std::string_view file_name, int start_record);

}  // namespace x1007
