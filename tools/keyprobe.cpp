// keyprobe: paints box characters and colours through the platform layer and
// shows the BIOS code of every key typed (arrows move the cursor, Ctrl-Q ends).
#include <cstdio>
#include <cstring>

#include "platform/keys.h"
#include "platform/presenter.h"
#include "platform/session.h"
#include "platform/video.h"

namespace {

// Bytes go into the cells unchanged, so codes below 32 and above 127 are drawn as characters too.
// Positions for which cell_at gives null are skipped while the column still advances, which clips
// text that runs off the screen.
void text(int row, int col, const char* s, uint8_t attr) {
  for (; *s != 0; ++s, ++col) {
    if (plat::Cell* c = plat::cell_at(row, col)) *c = plat::Cell{static_cast<uint8_t>(*s), attr};
  }
}

// The string must hold six bytes, and all four edges must lie on the screen, because the cell
// pointers are used unchecked here. Reading it as uint8_t lets codes such as 0xC9 go into the cell
// without a narrowing conversion.
void box(int top, int left, int bottom, int right, const char* corners_and_lines, uint8_t attr) {
  const auto* k = reinterpret_cast<const uint8_t*>(corners_and_lines);  // TL TR BL BR H V
  for (int c = left + 1; c < right; ++c) {
    *plat::cell_at(top, c) = {k[4], attr};
    *plat::cell_at(bottom, c) = {k[4], attr};
  }
  for (int r = top + 1; r < bottom; ++r) {
    *plat::cell_at(r, left) = {k[5], attr};
    *plat::cell_at(r, right) = {k[5], attr};
  }
  *plat::cell_at(top, left) = {k[0], attr};
  *plat::cell_at(top, right) = {k[1], attr};
  *plat::cell_at(bottom, left) = {k[2], attr};
  *plat::cell_at(bottom, right) = {k[3], attr};
}

}  // namespace

int main(int argc, char** argv) {
  plat::session_start(argc, argv);
  plat::video_scroll(0, 0, 24, 79, 0, 0x17);
  box(0, 0, 24, 79, "\xC9\xBB\xC8\xBC\xCD\xBA", 0x1F);
  box(2, 2, 6, 40, "\xDA\xBF\xC0\xD9\xC4\xB3", 0x1E);
  text(0, 30, " KEY PROBE ", 0x4F);
  text(3, 4,
       "Box: \xDA\xC4\xC2\xC4\xBF \xC9\xCD\xCB\xCD\xBB \xB0\xB1\xB2\xDB \x01\x02\x03\x04\x05\x06",
       0x1E);
  text(4, 4, "Ctrl-Q ends, arrows move the cursor,", 0x17);
  text(5, 4, "F2 cursor shape, F3 bell", 0x17);
  for (int bg = 0; bg < 8; ++bg) {
    for (int fg = 0; fg < 16; ++fg) {
      // Each colour pair takes two neighbouring cells: foreground 15 lands in columns 34 and 35,
      // background 7 in row 15.
      plat::Cell* c = plat::cell_at(8 + bg, 4 + fg * 2);
      // The background sits in the high four bits: bg 1 with fg 14 gives 0x1E.
      c[0] = {'A', static_cast<uint8_t>(bg << 4 | fg)};
      c[1] = {'b', static_cast<uint8_t>(bg << 4 | fg)};
    }
  }
  text(16, 4, "\x8A blinking", 0x8E);
  int row = 12, col = 60;
  int shape = 0;
  // The first F2 press moves to index 1, so {6, 7} is set only on every third press.
  const int shapes[3][2] = {{6, 7}, {0, 7}, {15, 0}};
  int line = 0;
  for (;;) {
    plat::video_set_cursor(row, col);
    int key = plat::key_wait();
    if (key == 17) break;
    char buf[64];
    std::snprintf(buf, sizeof buf, "key %04X                ", key);
    text(2 + (line % 20), 45, buf, 0x70);
    ++line;
    text(2 + (line % 20), 45, "                        ", 0x17);
    // Keys without a character carry their scan code in the high byte and zero in the low one. The
    // bounds keep the cursor within rows 0 to 24 and columns 0 to 79.
    if (key == 0x4800 && row > 0) --row;
    if (key == 0x5000 && row < 24) ++row;
    if (key == 0x4B00 && col > 0) --col;
    if (key == 0x4D00 && col < 79) ++col;
    if (key == 0x3C00) {
      shape = (shape + 1) % 3;
      plat::video_set_cursor_shape(shapes[shape][0], shapes[shape][1]);
    }
    if (key == 0x3D00) plat::presenter_bell();
  }
  plat::session_exit(0, "keyprobe ended");
}
