// A small terminal for tests: it replays the bytes the terminal presenter
// writes (cursor moves, colours, code page 437 glyphs in UTF-8, cursor look)
// and says whether what it shows is video memory, cell for cell.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/video.h"

namespace testsupport {

struct TermModel {
  struct Shown {
    uint8_t ch = ' ';
    int attr = -1;  // the BIOS attribute, -1 while any part is the terminal's default
  };
  int rows = 25, cols = 80;
  std::vector<Shown> cells;
  int row = 0, col = 0;
  int fg = -1, bg = -1;  // BIOS colours, -1 the terminal's default
  bool blink = false;
  bool visible = true;
  int shape = 0;        // the last DECSCUSR parameter
  std::string unknown;  // sequences it does not know, for the failure message
  // Clearing the screen fills it with the current background; false: with
  // the terminal's default colours (GNU screen without bce).
  bool erases_in_colour = true;

  TermModel(int r = 25, int c = 80) : rows(r), cols(c), cells(static_cast<size_t>(r * c)) {}

  // ANSI has red in bit 0 and blue in bit 2, the BIOS the other way round, so the two bits swap
  // and green stays. ANSI 1 (red) becomes 4, and 3 (yellow) becomes 6.
  static int bios_colour(int ansi) { return ((ansi & 1) << 2) | (ansi & 2) | ((ansi & 4) >> 2); }

  int attr() const {
    if (fg < 0 || bg < 0) return -1;
    // Foreground in the low four bits, background in bits 4 to 6, blink in bit 7: foreground 7 on
    // background 1 with blink gives 0x97.
    return fg | (bg << 4) | (blink ? 0x80 : 0);
  }

  static int glyph(uint32_t cp) {
    // Settled before the search, which returns the lowest matching code, so a space is 0x20
    // whatever the table gives for lower codes.
    if (cp == ' ') return ' ';
    for (int b = 0; b < 256; ++b) {
      if (plat::cp437_code_point(static_cast<uint8_t>(b)) == cp) return b;
    }
    return -1;
  }

  void put(int ch) {
    // The cursor may lie outside the grid, as csi does not clamp an absolute move; such a
    // character is dropped.
    if (row >= 0 && row < rows && col >= 0 && col < cols) {
      cells[static_cast<size_t>(row * cols + col)] = Shown{static_cast<uint8_t>(ch), attr()};
    }
    if (col < cols - 1) ++col;  // no auto-wrap: the last column keeps the cursor
  }

  void sgr(const std::vector<int>& params) {
    // A sequence without parameters means the same as parameter 0. Parameters apply from left to
    // right, so "0;31;44" first resets and then gives foreground 4 on background 1, attribute
    // 0x14.
    if (params.empty()) {
      fg = bg = -1;
      blink = false;
    }
    for (int p : params) {
      if (p == 0) {
        fg = bg = -1;
        blink = false;
      } else if (p == 5) {
        blink = true;
      } else if (p == 25) {
        blink = false;
      } else if (p >= 30 && p <= 37) {
        fg = bios_colour(p - 30);
      } else if (p >= 90 && p <= 97) {
        // Bright foregrounds add the intensity bit: 91 gives 8 + 4 = 12. Bright backgrounds have
        // no counterpart here and end up in unknown, since attr uses bit 7 for blink.
        fg = 8 + bios_colour(p - 90);
      } else if (p >= 40 && p <= 47) {
        bg = bios_colour(p - 40);
      } else {
        unknown += "SGR " + std::to_string(p) + " ";
      }
    }
  }

  void csi(const std::string& body, char final) {
    bool priv = !body.empty() && body[0] == '?';
    std::string text = priv ? body.substr(1) : body;
    bool space = !text.empty() && text.back() == ' ';
    if (space) text.pop_back();
    std::vector<int> p;
    std::string cur;
    bool any = false;
    for (char ch : text + ";") {
      if (ch == ';') {
        p.push_back(cur.empty() ? -1 : std::stoi(cur));
        cur.clear();
      } else {
        cur += ch;
        any = true;
      }
    }
    if (!any && p.size() == 1) p.clear();
    auto arg = [&](size_t i, int dflt) { return i < p.size() && p[i] > 0 ? p[i] : dflt; };
    if (space && final == 'q') {
      shape = p.empty() ? 0 : p[0];
    } else if (priv && (final == 'h' || final == 'l')) {
      for (int m : p) {
        if (m == 25) visible = final == 'h';
      }
    } else if (priv && (final == 's' || final == 'r')) {
      // saved and restored modes: nothing on the cells
    } else if (final == 'H' || final == 'f') {
      row = arg(0, 1) - 1;
      col = arg(1, 1) - 1;
    } else if (final == 'A') {
      row = std::max(0, row - arg(0, 1));
    } else if (final == 'B') {
      row = std::min(rows - 1, row + arg(0, 1));
    } else if (final == 'C') {
      col = std::min(cols - 1, col + arg(0, 1));
    } else if (final == 'D') {
      col = std::max(0, col - arg(0, 1));
    } else if (final == 'G') {
      col = std::min(cols - 1, arg(0, 1) - 1);
    } else if (final == 'J' && !p.empty() && p[0] == 2) {
      for (Shown& s : cells) s = Shown{' ', erases_in_colour ? attr() : -1};
    } else if (final == 'm') {
      sgr(p);
    } else if (final == 'c') {
      // a question to the terminal (device attributes)
    } else {
      unknown += "CSI " + body + final + " ";
    }
  }

  void feed(const std::string& bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
      unsigned char b = static_cast<unsigned char>(bytes[i]);
      if (b == 0x1b && i + 1 < bytes.size() && bytes[i + 1] == '[') {
        size_t j = i + 2;
        while (j < bytes.size() && !(bytes[j] >= 0x40 && bytes[j] <= 0x7e)) ++j;
        // The sequence has no final byte, so the replay of this call ends here.
        if (j >= bytes.size()) break;
        csi(bytes.substr(i + 2, j - i - 2), bytes[j]);
        i = j + 1;
      } else if (b == 0x1b && i + 1 < bytes.size() && bytes[i + 1] == 'P') {
        // A device control string is skipped up to its terminator so that its payload is not drawn
        // as text; without a terminator the rest of the bytes is skipped.
        size_t end = bytes.find("\x1b\\", i);
        i = end == std::string::npos ? bytes.size() : end + 2;
      } else if (b == '\r') {
        col = 0;
        ++i;
      } else if (b == '\n') {
        if (row < rows - 1) ++row;  // line feed: down, the column kept
        ++i;
      } else if (b == '\b') {
        if (col > 0) --col;
        ++i;
      } else if (b == '\a') {
        ++i;
      } else if (b < 0x20 || b == 0x7f) {
        unknown += "control " + std::to_string(b) + " ";
        ++i;
      } else {
        // one UTF-8 character
        int len = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
        // The mask keeps the payload bits of the lead byte: 5, 4 or 3 of them for 2, 3 or 4 bytes.
        // E2 96 88 starts as 2, then becomes 0x96 and finally 0x2588.
        uint32_t cp = len == 1 ? b : (b & (0xFF >> (len + 1)));
        for (int k = 1; k < len && i + k < bytes.size(); ++k) {
          cp = (cp << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
        }
        int g = glyph(cp);
        if (g < 0) unknown += "glyph " + std::to_string(cp) + " ";
        // An unknown glyph still takes a cell, which keeps the characters after it in their
        // columns.
        put(g < 0 ? '?' : g);
        i += static_cast<size_t>(len);
      }
    }
  }

  // The differences between the terminal and video memory rows top.. shown
  // on it ("" when it shows video memory exactly, cursor included).
  std::string differences(const plat::Video& v, int top = 0, bool cursor_expected = true) const {
    std::string out = unknown.empty() ? "" : "unknown: " + unknown + "\n";
    int shown_rows = std::min(rows, plat::kScreenRows);
    // Terminal row r is compared with memory row r + top. The terminal must be at least
    // kScreenCols wide, because the column loop covers a full memory row.
    for (int r = 0; r < shown_rows && r + top < plat::kScreenRows; ++r) {
      for (int c = 0; c < plat::kScreenCols; ++c) {
        const plat::Cell& want = v.cells[(r + top) * plat::kScreenCols + c];
        const Shown& got = cells[static_cast<size_t>(r * cols + c)];
        uint8_t want_ch = want.ch == 0 ? ' ' : want.ch;
        uint8_t got_ch = got.ch == 0 ? ' ' : got.ch;
        // a blank shows only its background
        bool blank = want_ch == ' ' || want_ch == 0xFF;
        // For a blank only background bits 4 to 6 count, so 0x07 and 0x0F are equal there; other
        // characters must match in all eight bits.
        int mask = blank ? 0x70 : 0xFF;
        // The sign test is needed because -1 has all bits set and would pass the masked comparison
        // against a blank of attribute 0x70.
        bool attr_same = got.attr >= 0 && (got.attr & mask) == (want.attr & mask);
        if (got_ch != want_ch || !attr_same) {
          out += "cell " + std::to_string(r + top) + "," + std::to_string(c) + ": shows " +
                 std::to_string(got.ch) + "/" + std::to_string(got.attr) + ", memory " +
                 std::to_string(want_ch) + "/" + std::to_string(want.attr) + "\n";
          // Keeps the failure message readable when the whole screen is wrong.
          if (out.size() > 2000) return out;
        }
      }
    }
    if (cursor_expected) {
      if (!visible) out += "cursor hidden\n";
      // Positions are compared in terminal rows but reported in memory rows, like the cells above.
      if (row != v.cursor_row - top || col != v.cursor_col) {
        out += "cursor at " + std::to_string(row + top) + "," + std::to_string(col) + ", memory " +
               std::to_string(v.cursor_row) + "," + std::to_string(v.cursor_col) + "\n";
      }
    }
    return out;
  }
};

}  // namespace testsupport
