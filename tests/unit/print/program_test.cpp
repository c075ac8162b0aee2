// Pieces of the print program's start: group 1 of a state line, the return
// command for chaining, queue paths.
#include <gtest/gtest.h>

#include "common/keyboard.h"
#include "print/pak/replace.h"
#include "print/start/program.h"
#include "print/start/report_paths.h"
#include "print/start/state.h"

namespace {

// Group 1 stands between the first and second tilde, so J~B^1~0101 gives B^1. With no second tilde
// it runs to the end of the line, and with no tilde it is empty.
TEST(Program, GroupOne) {
  EXPECT_EQ(print::group1_of("J~B^1~0101"), "B^1");
  EXPECT_EQ(print::group1_of("K~A1"), "A1");
  EXPECT_EQ(print::group1_of("K"), "");
}

// The pending keys outlive a test, so they are cleared before and after.
TEST(Program, GroupOneKeysComeBeforeKeysPushedEarlier) {
  x1007::clear_keys();
  static constexpr int kTwoF3[] = {x1007::key::F3, x1007::key::F3, 0};
  x1007::push_keys(kTwoF3);
  print::push_group1_keys("C~B^1~rest");
  const int expected[] = {'B', '^', '1', x1007::key::F3, x1007::key::F3};
  for (int code : expected) EXPECT_EQ(x1007::read_key(), code);
  x1007::clear_keys();
}

// The command is built from globals: a queue name takes the place of the report name, and the
// saved text goes last. They are cleared at the end so later tests do not see them.
TEST(Program, ReturnCommandForChaining) {
  print::g_print_state.saved_text = "FORM1007.EXE SMITH";
  print::g_report_name = "SMITH";
  print::g_print_state.queue_name.clear();
  EXPECT_EQ(print::chain_return_command("J~A1~x~4"), "k1007.exe SMITH J~A1~x~4 FORM1007.EXE SMITH");
  print::g_print_state.queue_name = "JOBS.Q";
  EXPECT_EQ(print::chain_return_command("J~A1~x~4"),
            "k1007.exe JOBS.Q J~A1~x~4 FORM1007.EXE SMITH");
  print::g_print_state.queue_name.clear();
  print::g_print_state.saved_text.clear();
}

TEST(Program, QueuePaths) {
  EXPECT_TRUE(print::is_queue_path("C:\\DATA\\JOBS.Q"));
  EXPECT_TRUE(print::is_queue_path("C:\\DATA\\JOBS.q"));
  EXPECT_FALSE(print::is_queue_path("C:\\DATA\\SMITH.RNT"));
  EXPECT_FALSE(print::is_queue_path(""));
}

}  // namespace
