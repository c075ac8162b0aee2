// Video memory: the BIOS scroll of a rectangle and the cursor.
#include <gtest/gtest.h>

#include <string>

#include "platform/video.h"

namespace {

// Fills rows 0..5, columns 0..9 with the row digit; the rest blank.
void fill() {
  for (plat::Cell& c : plat::video().cells) c = plat::Cell{' ', 0x07};
  for (int r = 0; r < 6; ++r) {
    for (int c = 0; c < 10; ++c)
      *plat::cell_at(r, c) = plat::Cell{static_cast<uint8_t>('0' + r), 0x07};
  }
}

std::string column(int col, int rows = 6) {
  std::string s;
  for (int r = 0; r < rows; ++r) s += static_cast<char>(plat::cell_at(r, col)->ch);
  return s;
}

TEST(Video, ScrollRectangle) {
  struct Case {
    int top, left, bottom, right, lines;
    const char* col2;  // column 2 afterwards
    const char* col8;  // column 8 (outside every rectangle but the clipped one)
  };
  // clang-format off
  const Case cases[] = {
      {1, 0, 4, 5, 1, "0234 5", "012345"},    // up one: the freed bottom row is blank
      {1, 0, 4, 5, -2, "0  125", "012345"},   // down two
      {1, 0, 4, 5, 0, "0    5", "012345"},    // 0 blanks it
      {1, 0, 4, 5, 9, "0    5", "012345"},    // more lines than rows: blank
      {-3, -3, 2, 99, 1, "12 345", "12 345"},  // clipped to the screen
      {4, 0, 1, 5, 1, "012345", "012345"},     // an empty rectangle does nothing
  };
  // clang-format on
  for (const Case& c : cases) {
    fill();
    plat::video_scroll(c.top, c.left, c.bottom, c.right, c.lines, 0x70);
    EXPECT_EQ(column(2), c.col2) << c.top << "," << c.bottom << " by " << c.lines;
    EXPECT_EQ(column(8), c.col8) << c.top << "," << c.bottom << " by " << c.lines;
  }
  fill();
  plat::video_scroll(1, 0, 4, 5, 1, 0x70);
  EXPECT_EQ(plat::cell_at(4, 2)->attr, 0x70);
  EXPECT_EQ(plat::cell_at(3, 2)->attr, 0x07);
}

TEST(Video, CellsBeyondTheScreenAreNothing) {
  EXPECT_EQ(plat::cell_at(25, 0), nullptr);
  EXPECT_EQ(plat::cell_at(-1, 79), nullptr);
  EXPECT_EQ(plat::cell_at(0, 80), plat::cell_at(1, 0));  // writing runs on into the next row
  EXPECT_EQ(plat::cell_at(24, 80), nullptr);
}

TEST(Video, CursorAndShape) {
  plat::video_set_cursor(24, 79);
  plat::video_set_cursor_shape(15, 0);
  EXPECT_EQ(plat::video().cursor_row, 24);
  EXPECT_EQ(plat::video().cursor_col, 79);
  EXPECT_EQ(plat::video().shape_start, 15);
  EXPECT_EQ(plat::video().shape_end, 0);
  plat::video_set_cursor_shape(6, 7);
}

}  // namespace
