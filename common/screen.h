// Writing to the text screen in colour classes: texts, characters, boxes,
// separator lines, dialogs, clearing and scrolling, and the cursor. Every
// operation takes a colour class (0..15), never a literal attribute; none of
// the writing operations moves the hardware cursor. Writing does not clip:
// text running past column 79 continues on the next row (and past the last
// cell it is dropped).
#pragma once
#include <cstdint>
#include <string_view>

namespace x1007 {

// Colour classes used throughout.
namespace cls {
constexpr int heading = 0;  // page headings and box titles
constexpr int label = 1;    // page labels and status tags
constexpr int empty_addendum = 2;
constexpr int frame = 3;        // frames and lines
constexpr int field_label = 4;  // field labels and the position tag
constexpr int highlight = 5;    // "Saving..." and highlighted grid headings
constexpr int underscore = 6;   // input underscores
constexpr int value = 7;        // field values
constexpr int computed = 8;     // computed values
constexpr int message = 9;      // messages and prompts
constexpr int dialog = 10;      // dialog boxes
constexpr int blank = 11;       // blanking
}  // namespace cls

void put_text(int row, int col, std::string_view text, int colour_class);
void put_centered(int row, std::string_view text, int colour_class);
void put_char_at(int row, int col, uint8_t ch, int colour_class);
// One row's run of cells, given as character and attribute bytes (the
// colours looked up once by the caller); cells off the screen are dropped,
// cells that already hold the same are left alone. True when any changed.
struct CellText {
  uint8_t ch;
  uint8_t attr;
};
bool put_cells(int row, int col, const CellText* cells, int n);
void put_text_cut(int row, int col, std::string_view text, int colour_class, int n);
void put_char(uint8_t ch, int colour_class);                   // at the text cursor; advances
void put_repeat(int n, uint8_t ch, int colour_class);          // at the text cursor; stays
void put_underscores(int n);                                   // class 6 at the text cursor
void put_box(int top, int left, int bottom, int right);        // class 3 single frame
void put_line(int row, int col, int orientation, int length);  // 1 horizontal, 0 vertical
// A framed box, cleared in the class, with its title centred on its second
// row and, when dialog_has_shadow, a shadow one row below and one column to
// the right. Open it through open_dialog (common/window.h), which saves the
// shadow's cells too.
void put_dialog(int left, int top, int right, int bottom, std::string_view title, int colour_class);
// A box that ends above row 24 and left of column 79 casts a shadow.
constexpr bool dialog_has_shadow(int bottom, int right) { return bottom < 24 && right < 79; }
void clear_screen(int colour_class);
void clear_rect(int colour_class, int top, int left, int bottom, int right);
void scroll_rect(int top, int left, int bottom, int right, int lines, uint8_t attr);
// Writes a raw attribute (the help viewer and the colour-class-free screens).
void put_cell(int row, int col, uint8_t ch, uint8_t attr);
// put_text with a raw attribute.
void put_text_attr(int row, int col, std::string_view text, uint8_t attr);

// Cursor.
void set_cursor(int row, int col);       // hardware cursor and text cursor
void set_text_cursor(int row, int col);  // text cursor only
void get_text_cursor(int& row, int& col);
void read_cursor();  // hardware cursor into the text cursor
void set_cursor_shape(int start, int end);
void get_cursor_shape(int& start, int& end);

// Code page 437 frame characters.
namespace box {
constexpr uint8_t top_left = 218, top_right = 191, bottom_left = 192, bottom_right = 217;
constexpr uint8_t horizontal = 196, vertical = 179;
constexpr uint8_t tee_right = 195, tee_left = 180, tee_down = 194, tee_up = 193;
}  // namespace box

}  // namespace x1007
