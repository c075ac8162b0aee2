// Writing to the screen: running text, line controls, frames, lines and the
// dialog shadow.
#include <gtest/gtest.h>

#include <string>

#include "common/launcher.h"
#include "common/screen.h"
#include "platform/video.h"

namespace {

using namespace x1007;

// Distinct attributes per colour class, so that a cell tells which class
// painted it.
void set_test_colours() {
  for (int k = 0; k < 16; ++k)
    set_setting_byte(setting::COLORS + k, static_cast<uint8_t>(0x10 + k));
  // The frame class carries the blink bit, which the shadow must drop.
  set_setting_byte(setting::COLORS + cls::frame, 0x9E);
}

void fill_screen(uint8_t ch, uint8_t attr) {
  for (auto& c : plat::video().cells) c = plat::Cell{ch, attr};
}

std::string row_text(int row, int col, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>(plat::cell_at(row, col + i)->ch);
  return s;
}

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    set_test_colours();
    fill_screen('.', 0x01);
  }
};

TEST_F(ScreenTest, TextRunsPastTheRightEdgeOntoTheNextRow) {
  put_text(3, 77, "ABCDE", cls::value);
  EXPECT_EQ(row_text(3, 77, 3), "ABC");
  EXPECT_EQ(row_text(4, 0, 3), "DE.");
  EXPECT_EQ(plat::cell_at(4, 1)->attr, colour_attr(cls::value));
}

TEST_F(ScreenTest, TextPastTheLastCellIsDropped) {
  put_text(24, 78, "XYZW", cls::value);
  EXPECT_EQ(row_text(24, 78, 2), "XY");
  EXPECT_EQ(plat::cell_at(0, 0)->ch, '.');  // nothing wrapped round to the top
}

TEST_F(ScreenTest, LineControlsAdvanceWithoutWriting) {
  put_text(5, 10, "a\r\nb", cls::value);
  EXPECT_EQ(row_text(5, 10, 4), "a..b");
  EXPECT_EQ(plat::cell_at(5, 11)->attr, 0x01);  // the CR cell is untouched
}

TEST_F(ScreenTest, EmptyTextAndTextWithNulWriteOnlyUpToTheNul) {
  put_text(6, 0, "", cls::value);
  EXPECT_EQ(row_text(6, 0, 1), ".");
  put_text(6, 0, std::string_view("ab\0cd", 5), cls::value);
  EXPECT_EQ(row_text(6, 0, 5), "ab...");
}

TEST_F(ScreenTest, CutAndCentredText) {
  put_text_cut(7, 0, "ABCDEF", cls::value, 3);
  EXPECT_EQ(row_text(7, 0, 4), "ABC.");
  put_centered(8, "1234", cls::value);  // (80 - 4) / 2 = 38
  EXPECT_EQ(row_text(8, 37, 6), ".1234.");
}

TEST_F(ScreenTest, CharactersAtTheTextCursor) {
  set_text_cursor(9, 5);
  put_char('x', cls::value);
  put_char('y', cls::value);
  put_repeat(3, '=', cls::value);
  put_underscores(0);
  EXPECT_EQ(row_text(9, 5, 6), "xy===.");
  int r = 0, c = 0;
  get_text_cursor(r, c);
  EXPECT_EQ(r, 9);
  EXPECT_EQ(c, 7);  // put_repeat leaves the cursor where it was
  put_underscores(2);
  EXPECT_EQ(plat::cell_at(9, 7)->ch, '_');
  EXPECT_EQ(plat::cell_at(9, 8)->attr, colour_attr(cls::underscore));
}

TEST_F(ScreenTest, BoxAndSeparatorLines) {
  put_box(2, 10, 6, 20);
  EXPECT_EQ(plat::cell_at(2, 10)->ch, box::top_left);
  EXPECT_EQ(plat::cell_at(2, 20)->ch, box::top_right);
  EXPECT_EQ(plat::cell_at(6, 10)->ch, box::bottom_left);
  EXPECT_EQ(plat::cell_at(6, 20)->ch, box::bottom_right);
  EXPECT_EQ(plat::cell_at(2, 15)->ch, box::horizontal);
  EXPECT_EQ(plat::cell_at(4, 20)->ch, box::vertical);
  EXPECT_EQ(plat::cell_at(4, 15)->ch, '.');
  put_line(4, 10, 1, 10);  // across the box, tees on the frame at both ends
  EXPECT_EQ(plat::cell_at(4, 10)->ch, box::tee_right);
  EXPECT_EQ(plat::cell_at(4, 11)->ch, box::horizontal);
  EXPECT_EQ(plat::cell_at(4, 19)->ch, box::horizontal);
  EXPECT_EQ(plat::cell_at(4, 20)->ch, box::tee_left);
  put_line(2, 15, 0, 5);  // down the box
  EXPECT_EQ(plat::cell_at(2, 15)->ch, box::tee_down);
  EXPECT_EQ(plat::cell_at(5, 15)->ch, box::vertical);
  EXPECT_EQ(plat::cell_at(6, 15)->ch, box::tee_up);
}

TEST_F(ScreenTest, AllZeroBoxDrawsNothing) {
  put_box(0, 0, 0, 0);
  EXPECT_EQ(plat::cell_at(0, 0)->ch, '.');
}

// Where a dialog paints its shadow: below and to the right, unless the
// dialog touches the bottom row or the right edge.
struct ShadowCase {
  int left, top, right, bottom;
  bool shadow;
  const char* what;
};
// clang-format off
constexpr ShadowCase kShadowCases[] = {
    {10, 5, 40, 12, true, "inside the screen"},
    {10, 5, 78, 23, true, "one short of both edges"},
    {10, 15, 40, 24, false, "on the bottom row"},
    {10, 5, 79, 12, false, "at the right edge"},
    {0, 0, 79, 24, false, "the whole screen"},
};
// clang-format on

TEST_F(ScreenTest, DialogShadowRules) {
  const uint8_t shadow = 0x69;  // 0x9E with nibbles exchanged, blink cleared
  for (const ShadowCase& t : kShadowCases) {
    SCOPED_TRACE(t.what);
    fill_screen('.', 0x01);
    put_dialog(t.left, t.top, t.right, t.bottom, "TITLE", cls::dialog);
    // The inside is cleared in the dialog's class, the frame is class 3.
    EXPECT_EQ(plat::cell_at(t.top + 2, t.left + 1)->ch, ' ');
    EXPECT_EQ(plat::cell_at(t.top + 2, t.left + 1)->attr, colour_attr(cls::dialog));
    EXPECT_EQ(plat::cell_at(t.top, t.left)->ch, box::top_left);
    // The title is centred on the row below the top.
    int col = (t.left + t.right + 1 - 5) / 2;
    EXPECT_EQ(row_text(t.top + 1, col, 5), "TITLE");
    EXPECT_EQ(plat::cell_at(t.top + 1, col)->attr, colour_attr(cls::heading));
    if (t.shadow) {
      for (int c = t.left + 1; c <= t.right; ++c) {
        ASSERT_EQ(plat::cell_at(t.bottom + 1, c)->attr, shadow) << "column " << c;
        ASSERT_EQ(plat::cell_at(t.bottom + 1, c)->ch, ' ');
      }
      for (int r = t.top + 1; r <= t.bottom + 1; ++r)
        ASSERT_EQ(plat::cell_at(r, t.right + 1)->attr, shadow) << "row " << r;
      EXPECT_EQ(plat::cell_at(t.bottom + 1, t.left)->attr, 0x01);  // starts one right
      EXPECT_EQ(plat::cell_at(t.top, t.right + 1)->attr, 0x01);    // starts one down
    } else {
      // Nothing outside the rectangle changed.
      for (int r = 0; r < plat::kScreenRows; ++r)
        for (int c = 0; c < plat::kScreenCols; ++c) {
          bool inside = r >= t.top && r <= t.bottom && c >= t.left && c <= t.right;
          if (!inside) {
            ASSERT_EQ(plat::cell_at(r, c)->attr, 0x01) << r << "," << c;
          }
        }
    }
  }
}

TEST_F(ScreenTest, ClearScreenBlanksAndHomesTheCursor) {
  set_cursor(10, 10);
  clear_screen(cls::blank);
  EXPECT_EQ(plat::cell_at(24, 79)->ch, ' ');
  EXPECT_EQ(plat::cell_at(24, 79)->attr, colour_attr(cls::blank));
  EXPECT_EQ(plat::video().cursor_row, 0);
  EXPECT_EQ(plat::video().cursor_col, 0);
  EXPECT_EQ(plat::video().border, (colour_attr(cls::blank) >> 4) & 0x0F);
}

}  // namespace
