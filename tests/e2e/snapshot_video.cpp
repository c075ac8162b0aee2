// Video memory of a snapshot: its UTF-8 rows back into code page 437 cells.
#include "tests/e2e/snapshot_video.h"

#include <cstdint>
#include <string>

#include "tests/support/term_model.h"

namespace e2e {

// Decodes each row one character per cell, c counting cells and i bytes, and pairs it with the
// snapshot's attribute; snap must hold 25 rows.
plat::Video video_of(const Snapshot& snap) {
  plat::Video v;
  for (int r = 0; r < 25; ++r) {
    const std::string& row = snap.rows[static_cast<size_t>(r)];
    size_t i = 0;
    // A row that ends early leaves its remaining cells as Video initialised them.
    for (int c = 0; c < 80 && i < row.size(); ++c) {
      unsigned char b = static_cast<unsigned char>(row[i]);
      int len = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
      // The mask strips the length bits: E2 94 82 gives 2, then 0x2502.
      char32_t cp = len == 1 ? b : (b & (0xFF >> (len + 1)));
      for (int k = 1; k < len; ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(row[i + k]) & 0x3F);
      int g = testsupport::TermModel::glyph(cp);
      // A negative glyph becomes '?'.
      v.cells[r * 80 + c] =
          plat::Cell{static_cast<uint8_t>(g < 0 ? '?' : g), static_cast<uint8_t>(snap.attr(r, c))};
      i += static_cast<size_t>(len);
    }
  }
  v.cursor_row = snap.cursor_row;
  v.cursor_col = snap.cursor_col;
  return v;
}

}  // namespace e2e
