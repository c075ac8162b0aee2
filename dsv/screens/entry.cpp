// The one-line editor of the data service's screens.
#include "dsv/screens/entry.h"

#include "common/keyboard.h"
#include "common/screen.h"

namespace dsv {

using namespace x1007::key;

// The underscores go down first and the text over them, so the cells the text leaves free still
// show the input field.
void show_value(int row, int col, int width, const std::string& text, int colour_class) {
  x1007::set_text_cursor(row, col);
  x1007::put_underscores(width);
  x1007::put_text_cut(row, col, text, colour_class, width);
}

// Works on text itself with each key, so the typing stays in it whichever key ends it, Esc
// included; callers judge by the returned key. A value longer than width is cut at once.
int edit_value(int row, int col, int width, std::string& text) {
  if (int(text.size()) > width) text.resize(width);
  size_t at = text.size();
  x1007::set_cursor_shape(6, 7);
  for (;;) {
    show_value(row, col, width, text, x1007::cls::value);
    // In a full field the insertion point lies one past the last cell: width 3 with "123" gives 3,
    // and the cursor stays on the third cell.
    x1007::set_cursor(row, col + int(std::min<size_t>(at, width - 1)));
    const int k = x1007::read_key();
    if (k >= 32 && k < 256 && k != 127) {
      if (int(text.size()) < width) text.insert(at++, 1, char(k));
      else x1007::beep();
    } else if (k == Backspace) {
      if (at > 0) text.erase(--at, 1);
    } else if (k == Del) {
      if (at < text.size()) text.erase(at, 1);
    } else if (k == Left) {
      if (at > 0) --at;
    } else if (k == Right) {
      if (at < text.size()) ++at;
    } else if (k == Home) {
      at = 0;
    } else if (k == End) {
      at = text.size();
    } else if (k == x1007::key::ctrl('Y')) {
      text.clear();
      at = 0;
    } else {
      show_value(row, col, width, text, x1007::cls::value);
      return k;
    }
  }
}

}  // namespace dsv
