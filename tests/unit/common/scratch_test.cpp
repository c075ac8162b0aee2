// The scratch pool: its limit, giving back, and the end when it runs out.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "common/exit.h"
#include "common/keyboard.h"
#include "common/scratch.h"

namespace {

using namespace x1007;

TEST(ScratchTest, WholePoolCanBeTakenAndGivenBack) {
  reset_buf();
  char* a = get_buf(100);
  EXPECT_EQ(a[0], '\0');
  char* b = get_buf(kScratchSize - 100);
  EXPECT_EQ(b, a + 100);
  EXPECT_EQ(scratch_left(), 0u);
  release_buf(b);
  EXPECT_EQ(scratch_left(), kScratchSize - 100);
  char outside[4];
  release_buf(outside);  // not from the pool: ignored
  EXPECT_EQ(scratch_left(), kScratchSize - 100);
  release_buf(a + 200);  // beyond the used part: ignored
  EXPECT_EQ(scratch_left(), kScratchSize - 100);
  reset_buf();
  EXPECT_EQ(scratch_left(), kScratchSize);
}

TEST(ScratchTest, EmptyRequestStillHoldsItsNul) {
  reset_buf();
  char* a = get_buf(0);
  char* b = get_buf(0);
  EXPECT_NE(a, b);
  reset_buf();
}

int g_saved = 0;
void count_save() { ++g_saved; }

// Ends the child with the code when the work was saved and the message is
// the pool's, else with 50.
void check_pool_exit(int code, std::string_view message) {
  bool ok = g_saved == 1 && message == "\a\r\nBuffer allocation error.\r\nget_buf()=96, size=100\n";
  _exit(ok ? code : 50);
}

TEST(ScratchDeathTest, OneByteTooManySavesTheWorkAndEndsWithCode8) {
  EXPECT_EXIT(
      {
        reset_buf();
        exit_hooks().save_work = count_save;
        exit_hooks().before_end = check_pool_exit;
        push_key(key::Enter);
        get_buf(kScratchSize - 96);
        get_buf(100);  // 96 left: refused, nothing written past the pool
        _exit(60);
      },
      ::testing::ExitedWithCode(kExitMemory), "");
}

TEST(ScratchDeathTest, ExactFitIsNoOverflow) {
  EXPECT_EXIT(
      {
        reset_buf();
        exit_hooks().before_end = [](int, std::string_view) { _exit(50); };
        push_key(key::Enter);
        get_buf(kScratchSize - 1);
        char* last = get_buf(1);
        last[0] = 'x';
        get_buf(1);  // nothing left
        _exit(60);
      },
      ::testing::ExitedWithCode(50), "");
}

}  // namespace
