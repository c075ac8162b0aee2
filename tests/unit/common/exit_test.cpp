// The exit routine: what it shows, when it waits, the hooks it runs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "common/exit.h"
#include "common/keyboard.h"
#include "common/launcher.h"
#include "common/screen.h"
#include "platform/video.h"

namespace {

using namespace x1007;

// Reads video memory directly, one character per cell; col + n must stay within the row.
std::string row_text(int row, int col, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>(plat::cell_at(row, col + i)->ch);
  return s;
}

// Called first in the death tests, so that a place fatal_exit leaves alone reads as spaces.
void blank_screen() {
  for (auto& c : plat::video().cells) c = plat::Cell{' ', 0x07};
}

// Each hook stores the number at which it ran, so 1 and 2 prove the order and 0 means it did not
// run. The death tests change these in the child process, not in the parent.
int g_order = 0;
int g_on_exit_at = 0, g_release_at = 0;

// The child reports through its exit code: 10 + keys left on the stack when
// the expectations hold, 50 otherwise.
void expect_shown_and_wait(int code, std::string_view message) {
  // The shape 6 to 7 must have been restored, as the test sets 0 to 7 beforehand. Both hooks must
  // have run by the time before_end is called.
  bool ok = row_text(23, 0, 4) == "Oops" && row_text(24, 0, 21) == "Hit RETURN when ready" &&
            message == "Oops" && plat::video().shape_start == 6 && plat::video().shape_end == 7 &&
            g_on_exit_at == 1 && g_release_at == 2;
  _exit(ok ? 10 + key_stack_depth() : 50);
}

// Keys come off the stack last in, first out: the prompt refuses 'x', accepts Enter and leaves
// 'y'. One key left gives exit code 10 + 1 = 11.
TEST(ExitDeathTest, NonZeroCodeWithMessageWaitsForEnter) {
  EXPECT_EXIT(
      {
        blank_screen();
        exit_hooks().on_exit = [] { g_on_exit_at = ++g_order; };
        exit_hooks().release = [] { g_release_at = ++g_order; };
        exit_hooks().before_end = expect_shown_and_wait;
        push_key('y');  // stays: read after Enter
        push_key(key::Enter);
        push_key('x');  // refused by the prompt
        set_cursor_shape(0, 7);
        fatal_exit(kExitFormat, "Oops");
      },
      ::testing::ExitedWithCode(11), "");
}

TEST(ExitDeathTest, CodeZeroShowsTheMessageAndDoesNotWait) {
  EXPECT_EXIT(
      {
        blank_screen();
        exit_hooks().before_end = [](int code, std::string_view) {
          bool ok =
              row_text(23, 0, 24) == "Loading Print Program..." && row_text(24, 0, 3) == "   ";
          // The Enter key must still be there, which shows that nothing waited for it: 20 + 0 + 1
          // = 21.
          _exit(ok ? 20 + code + key_stack_depth() : 50);
        };
        push_key(key::Enter);
        fatal_exit(kExitOk, "Loading Print Program...");
      },
      ::testing::ExitedWithCode(21), "");
}

// The message has 5 + 111 + 4 = 120 characters, one full row of 80 and 40 more. It therefore
// starts on row 22, and "Last" fills columns 36 to 39 of row 23, leaving row 24 to the prompt.
TEST(ExitDeathTest, MessageLongerThanARowEndsAboveThePrompt) {
  EXPECT_EXIT(
      {
        blank_screen();
        exit_hooks().before_end = [](int code, std::string_view) {
          bool ok = row_text(22, 0, 5) == "First" && row_text(23, 0, 4) == std::string(4, 'x') &&
                    row_text(23, 36, 4) == "Last" && row_text(24, 0, 21) == "Hit RETURN when ready";
          _exit(ok ? 20 + code : 50);
        };
        push_key(key::Enter);
        fatal_exit(kExitFormat, "First" + std::string(111, 'x') + "Last");
      },
      ::testing::ExitedWithCode(21), "");
}

TEST(ExitDeathTest, NonZeroCodeWithoutMessageNeitherShowsNorWaits) {
  EXPECT_EXIT(
      {
        blank_screen();
        exit_hooks().before_end = [](int code, std::string_view) {
          bool ok = row_text(23, 0, 4) == "    " && row_text(24, 0, 4) == "    ";
          // The expected 22 is 20, plus code 1, plus the one Enter key left unread.
          _exit(ok ? 20 + code + key_stack_depth() : 50);
        };
        push_key(key::Enter);
        fatal_exit(kExitFormat, "");
      },
      ::testing::ExitedWithCode(22), "");
}

TEST(ExitTest, FreeAndClearNullsThePointer) {
  char* p = static_cast<char*>(alloc_or_die(16));
  // The last byte of the block is checked, so zeroing must reach its end.
  EXPECT_EQ(p[15], 0);  // zeroed
  free_and_clear(p);
  EXPECT_EQ(p, nullptr);
  free_and_clear(p);  // a second time is harmless
  EXPECT_EQ(p, nullptr);
}

}  // namespace
