// Typing one short value in place: letters, Backspace, Del, Left, Right,
// Home, End and Ctrl-Y (empty it); any other key ends the typing and is
// returned.
#pragma once
#include <string>

namespace dsv {

int edit_value(int row, int col, int width, std::string& text);
// Shows a value in its place, padded with the input underscores.
void show_value(int row, int col, int width, const std::string& text, int colour_class);

}  // namespace dsv
