// Painting the addendum editor's window: the text rows with the block shown
// and the margin marks, the ruler bar, the line count and column, the frame.
#pragma once
#include "form/addendum/addendum_editor.h"

namespace form::aed {

// One text row: the line's characters (a shown block in the message
// class), underscores after them, its mark in the right margin; line -1
// paints an empty row.
void paint_line(const AddendumEditor& ed, int row, int line);
// The ruler in force for a line on row 13.
void show_ruler_bar(int line);
void show_remaining();      // "Remaining Lines:" on the top frame
void show_column(int col);  // "Column:" on the top frame
void paint_top_frame();
// The whole bottom row, corners included.
void paint_bottom_frame();

}  // namespace form::aed
