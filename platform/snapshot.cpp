// The snapshot text of the headless presenter: header, 25 rows of glyphs,
// 25 rows of attributes in hexadecimal.
#include <cstdio>

#include "platform/cp437.h"
#include "platform/presenter.h"

namespace plat {

// Renders a Video into one string without changing it, walking the cells twice so that glyphs and
// attributes form separate blocks with matching rows and columns. A null reason prints as "snap".
std::string snapshot_text(const Video& screen, int number, const char* reason, int bells) {
  std::string out;
  // Sized for three bytes per glyph, two hex digits per attribute and a newline per row.
  out.reserve(kScreenRows * (kScreenCols * 3 + 1) + kScreenRows * (kScreenCols * 2 + 1) + 128);
  char header[160];
  std::snprintf(header, sizeof header, "=== screen %d %s cursor %d,%d shape %d,%d bells %d\n",
                number, reason != nullptr ? reason : "snap", screen.cursor_row, screen.cursor_col,
                screen.shape_start, screen.shape_end, bells);
  out += header;
  for (int r = 0; r < kScreenRows; ++r) {
    for (int c = 0; c < kScreenCols; ++c) out += cp437_utf8(screen.cells[r * kScreenCols + c].ch);
    out += '\n';
  }
  out += "=== attributes\n";
  static const char kHex[] = "0123456789ABCDEF";
  for (int r = 0; r < kScreenRows; ++r) {
    for (int c = 0; c < kScreenCols; ++c) {
      uint8_t a = screen.cells[r * kScreenCols + c].attr;
      // High nibble first: attribute 0x1F becomes "1F".
      out += kHex[a >> 4];
      out += kHex[a & 15];
    }
    out += '\n';
  }
  return out;
}

}  // namespace plat
