// The window stack: nested saves and restores, and the overflow that ends
// the program.
#include <gtest/gtest.h>
#include <unistd.h>

#include <iterator>
#include <string>
#include <vector>

#include "common/exit.h"
#include "common/keyboard.h"
#include "common/launcher.h"
#include "common/screen.h"
#include "common/window.h"
#include "platform/video.h"

namespace {

using namespace x1007;

std::string row_text(int row, int col, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>(plat::cell_at(row, col + i)->ch);
  return s;
}

void fill_screen(uint8_t ch) {
  for (auto& c : plat::video().cells) c = plat::Cell{ch, 0x07};
}

TEST(WindowTest, FourNestedWindowsRestoreInTurn) {
  fill_screen('.');
  struct Level {
    int top, left, bottom, right;
    int cursor_row, cursor_col;
  };
  const Level levels[kWindowLevels] = {
      {0, 0, 24, 79, 1, 1}, {5, 10, 15, 60, 6, 11}, {7, 12, 9, 40, 8, 13}, {6, 30, 24, 79, 24, 5}};
  ASSERT_EQ(window_level(), -1);
  uint8_t before_first[kWindowLevels], before_last[kWindowLevels];
  for (int i = 0; i < kWindowLevels; ++i) {
    const Level& l = levels[i];
    before_first[i] = plat::cell_at(l.top, l.left)->ch;
    before_last[i] = plat::cell_at(l.bottom, l.right)->ch;
    set_cursor(l.cursor_row, l.cursor_col);
    save_window(l.top, l.left, l.bottom, l.right);
    EXPECT_EQ(window_level(), i);
    // Each level paints its own mark over its rectangle.
    for (int r = l.top; r <= l.bottom; ++r)
      for (int c = l.left; c <= l.right; ++c) put_cell(r, c, static_cast<uint8_t>('1' + i), 0x70);
    set_cursor(0, 0);
  }
  for (int i = kWindowLevels - 1; i >= 0; --i) {
    const Level& l = levels[i];
    restore_window(l.top, l.left, l.bottom, l.right);
    EXPECT_EQ(window_level(), i - 1);
    EXPECT_EQ(plat::video().cursor_row, l.cursor_row);
    EXPECT_EQ(plat::video().cursor_col, l.cursor_col);
    // The cells are back as the level below left them.
    EXPECT_EQ(plat::cell_at(l.top, l.left)->ch, before_first[i]) << "level " << i;
    EXPECT_EQ(plat::cell_at(l.bottom, l.right)->ch, before_last[i]) << "level " << i;
  }
  EXPECT_EQ(plat::cell_at(12, 40)->ch, '.');
  EXPECT_EQ(plat::cell_at(12, 40)->attr, 0x07);
}

TEST(WindowTest, RestoreWithoutSaveChangesNothing) {
  fill_screen('.');
  restore_window(0, 0, 24, 79);
  EXPECT_EQ(window_level(), -1);
  EXPECT_EQ(plat::cell_at(0, 0)->ch, '.');
}

// Ends the child with the exit code when the overflow message stands on the
// screen, else with 50.
void check_overflow_screen(int code, std::string_view message) {
  bool shown = row_text(23, 0, 22) == "Window Buffer Exceeded" &&
               row_text(24, 0, 21) == "Hit RETURN when ready" &&
               message == "Window Buffer Exceeded";
  _exit(shown ? code : 50);
}

TEST(WindowDeathTest, FifthWindowEndsTheProgram) {
  EXPECT_EXIT(
      {
        exit_hooks().before_end = check_overflow_screen;
        push_key(key::Enter);  // answers "Hit RETURN when ready"
        for (int i = 0; i < kWindowLevels + 1; ++i) save_window(10, 10, 12, 30);
        _exit(60);  // not reached
      },
      ::testing::ExitedWithCode(kExitFormat), "");
}

TEST(WindowTest, NoticeSavesAndRestoresTheBottomRow) {
  fill_screen('.');
  push_key('x');
  show_notice("Nothing to do");
  EXPECT_EQ(row_text(24, 0, 5), ".....");
  EXPECT_EQ(window_level(), -1);
  EXPECT_EQ(key_stack_depth(), 0);
}

// A dialog's window holds its shadow too, so closing it leaves every cell as
// it was; at the bottom row or the right edge no shadow is painted or saved.
TEST(WindowTest, DialogClosesWithoutTraceOfItsShadow) {
  // clang-format off
  struct Case {
    int left, top, right, bottom;
    Dialog saved;  // the rectangle expected in the window
  } cases[] = {
      {20, 8, 59, 14, {8, 20, 15, 60}},   // shadow below and to the right
      {10, 20, 40, 24, {20, 10, 24, 40}},  // on the bottom row
      {50, 3, 79, 9, {3, 50, 9, 79}},      // at the right edge
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.left);
    for (int i = 0; i < plat::kScreenRows * plat::kScreenCols; ++i)
      plat::video().cells[size_t(i)] = plat::Cell{uint8_t('a' + i % 26), uint8_t(i % 7 + 1)};
    const std::vector<plat::Cell> before(std::begin(plat::video().cells),
                                         std::end(plat::video().cells));
    set_cursor(2, 3);
    Dialog d = open_dialog(c.left, c.top, c.right, c.bottom, "TITLE", cls::dialog);
    EXPECT_EQ(d.top, c.saved.top);
    EXPECT_EQ(d.left, c.saved.left);
    EXPECT_EQ(d.bottom, c.saved.bottom);
    EXPECT_EQ(d.right, c.saved.right);
    EXPECT_EQ(window_level(), 0);
    set_cursor(11, 40);
    close_dialog(d);
    EXPECT_EQ(window_level(), -1);
    EXPECT_EQ(plat::video().cursor_row, 2);
    EXPECT_EQ(plat::video().cursor_col, 3);
    for (int i = 0; i < plat::kScreenRows * plat::kScreenCols; ++i) {
      ASSERT_EQ(plat::video().cells[size_t(i)].ch, before[size_t(i)].ch) << "cell " << i;
      ASSERT_EQ(plat::video().cells[size_t(i)].attr, before[size_t(i)].attr) << "cell " << i;
    }
  }
}

}  // namespace
