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

// A dialog box over a saved window. The window holds the box and its
// shadow, so closing it puts back every cell the dialog covered.
struct Dialog {
  int top = 0, left = 0, bottom = -1, right = -1;  // the saved rectangle
};
// Saves the rectangle (with the shadow's row and column) and paints the box
// with put_dialog.
Dialog open_dialog(int left, int top, int right, int bottom, std::string_view title,
                   int colour_class);
// Restores what the dialog covered and the cursor of the time it opened.
void close_dialog(const Dialog& dialog);

// Saves row 24, shows the text there in class 9, waits for a key, restores.
void show_notice(std::string_view text);

// Full-screen viewer over the 4008-byte records of a help file in the current
// directory ("FORM.HLP"); a missing file only beeps.
void show_help(std::string_view file_name, int start_record);

}  // namespace x1007
