// The push-back stack and choice keys.
#include <gtest/gtest.h>

#include <string>

#include "common/keyboard.h"
#include "platform/presenter.h"

namespace {

using namespace x1007;

class KeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override { clear_keys(); }
  void TearDown() override { clear_keys(); }
};

TEST_F(KeyboardTest, PushedTextIsReadFirstCharacterFirstBeforeEarlierKeys) {
  push_key(key::F3);  // pushed earlier: read after the text
  push_text("AB1");
  EXPECT_EQ(peek_key(), 'A');
  EXPECT_EQ(read_key(), 'A');
  EXPECT_EQ(read_key(), 'B');
  EXPECT_EQ(read_key(), '1');
  EXPECT_EQ(read_key(), key::F3);
  EXPECT_EQ(peek_key(), 0);
  EXPECT_EQ(key_stack_depth(), 0);
}

TEST_F(KeyboardTest, PushedListIsReadInListOrder) {
  const int keys[] = {key::Down, 'x', key::Enter, 0};
  push_keys(keys);
  EXPECT_EQ(read_key(), key::Down);
  EXPECT_EQ(read_key(), 'x');
  EXPECT_EQ(read_key(), key::Enter);
}

TEST_F(KeyboardTest, FullStackRefusesAndKeepsWhatItHolds) {
  for (int i = 0; i < kKeyStackSize; ++i) ASSERT_EQ(push_key('a' + i % 26), 0) << i;
  EXPECT_EQ(push_key('Z'), 1);
  EXPECT_EQ(key_stack_depth(), kKeyStackSize);
  EXPECT_EQ(peek_key(), 'a' + (kKeyStackSize - 1) % 26);
}

TEST_F(KeyboardTest, TextThatDoesNotFitKeepsItsTail) {
  // Pushing runs from the last character back; the first refused push ends
  // it, so what fits is the end of the text, read in order.
  for (int i = 0; i < kKeyStackSize - 2; ++i) push_key('.');
  push_text("WXYZ");
  EXPECT_EQ(key_stack_depth(), kKeyStackSize);
  EXPECT_EQ(read_key(), 'Y');
  EXPECT_EQ(read_key(), 'Z');
  EXPECT_EQ(read_key(), '.');
}

// get_choice_key with "AR\r" and folding: the keys that are taken and the
// bells for the keys refused before them.
struct ChoiceCase {
  std::string typed;  // keys before the one accepted, then the accepted one
  int extra[3];       // keys without a character pushed first (0 ends)
  int result;
  int bells;
};

TEST_F(KeyboardTest, ChoiceKeyAcceptsAllowedFoldedKeysAndBeepsOnOthers) {
  const ChoiceCase cases[] = {
      {"a", {0}, 'A', 0},
      {"A", {0}, 'A', 0},
      {"r", {0}, 'R', 0},
      {"R", {0}, 'R', 0},
      {"\r", {0}, '\r', 0},
      {"xq a", {0}, 'A', 3},
      {"1R", {key::Down, key::F3, 0}, 'R', 3},
      {"\x1b\x08r", {0}, 'R', 2},
  };
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(c.typed);
    clear_keys();
    push_text(c.typed);
    for (int i = 2; i >= 0; --i)
      if (c.extra[i] != 0) push_key(c.extra[i]);
    int before = plat::presenter_bell_count();
    EXPECT_EQ(get_choice_key("AR\r", true), c.result);
    EXPECT_EQ(plat::presenter_bell_count() - before, c.bells);
    EXPECT_EQ(key_stack_depth(), 0);
  }
}

TEST_F(KeyboardTest, ChoiceKeyWithoutFoldingRefusesLowerCase) {
  push_text("aA");
  int before = plat::presenter_bell_count();
  EXPECT_EQ(get_choice_key("AR\r", false), 'A');
  EXPECT_EQ(plat::presenter_bell_count() - before, 1);
}

TEST_F(KeyboardTest, ChoiceKeyTestsKeysWithoutCharacterByScanCode) {
  // F3 (0x3D00) is tested as 0x3D + 128 = 0xBD.
  push_key(key::F3);
  push_key(key::F1);
  const char allowed[] = {static_cast<char>(0x3D + 128), 0};
  int before = plat::presenter_bell_count();
  EXPECT_EQ(get_choice_key(allowed, true), 0x3D + 128);
  EXPECT_EQ(plat::presenter_bell_count() - before, 1);
}

TEST_F(KeyboardTest, PrintScreenRequestIsServedOnceByTheReader) {
  static int served = 0;
  served = 0;
  PrintScreenHandler previous = set_print_screen_handler([] { ++served; });
  g_print_screen_request = true;
  serve_print_screen();
  EXPECT_EQ(served, 1);
  EXPECT_FALSE(g_print_screen_request);
  serve_print_screen();
  EXPECT_EQ(served, 1);
  set_print_screen_handler(previous);
}

}  // namespace
