// The state line: building, checking and restoring the print state.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "print/messages/messages.h"
#include "print/start/state.h"

namespace {

using print::PrintState;

// check_stateline returns an empty text for a good line. How many groups are needed depends on the
// first letter: K is complete with two, C is not.
TEST(StateLine, Checks) {
  std::string full = print::kQueueStateLineA;  // 73 characters
  // The first four characters of the built-in line give way to five, so 73 becomes 74, the longest
  // line accepted.
  std::string longest = "F~A^1" + full.substr(4);
  ASSERT_EQ(longest.size(), 74u);
  // clang-format off
  struct Case {
    const char* note;
    std::string line;
    std::string error;  // empty: accepted
  } cases[] = {
      {"built-in line", full, ""},
      {"74 characters", longest, ""},
      {"75 characters", longest + "x", "ck_stateline() oversized"},
      {"K with two groups", "K~A1", ""},
      {"lower-case k", "k~B2", ""},
      {"C with two groups", "C~A1", "ck_stateline # of ~ <C~A1>"},
      {"version 3", full.substr(0, full.size() - 1) + "3", "ck_stateline() bad ver <" +
                                                                full.substr(0, full.size() - 1) +
                                                                "3>"},
      {"version 44", full + "4", "ck_stateline() bad ver <" + full + "4>"},
      {"empty", "", "ck_stateline() bad char/s <>"},
      {"a blank", "K~A 1", "ck_stateline() bad char/s <K~A 1>"},
      {"DEL", "K~A\x7F", "ck_stateline() bad char/s <K~A\x7F>"},
      {"high byte", "K~A\xC3", "ck_stateline() bad char/s <K~A\xC3>"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    EXPECT_EQ(print::check_stateline(c.line), c.error);
  }
}

// Fields get values unlike one another, so that two swapped in the line would show up. Most
// numbers are written as hexadecimal digits; 255 is FF, the largest that two digits hold.
TEST(StateLine, RoundTrip) {
  PrintState s;
  s.menu = print::kSinglePageMenu;
  s.item = 'C';
  s.job_copies = '3';
  s.reserved_a = 0x12;
  s.prtline = 200;
  // The second value is the lock. It has no place of its own in the line: a locked option is
  // written in lower case, here a for the order and d for the stage.
  s.order = {print::BlockOrder::alternate, true};
  s.infinite = true;
  s.copies_default = '4';
  s.stage = {print::Stage::draft, true};
  s.printer = 3;
  s.first_page = false;
  s.printer_matching = false;
  s.block = 104;
  s.command = 33;
  s.dev_block = 7;
  s.dev_command = 255;
  s.page_copy = '2';
  s.page_index = 0x5A;
  s.loop_done = true;
  s.loop_count = 9;
  s.block_repeat = 2;
  s.loop_block = 104;
  s.diagnostics = true;
  s.trace = false;
  s.page_set = 1;
  s.menu_screen[1] = 5;
  // Taking k modulo 32 keeps the characters between '@' and '_', clear of blanks, DEL and the
  // tilde that separates groups.
  for (int k = 0; k < print::kSelectionSize; ++k) s.selection[k] = char('@' + (k % 32));
  std::string line;
  ASSERT_EQ(print::make_stateline(s, 'J', line), "");
  // The letter passed in comes first, then group 1, made from the menu, the item and the number of
  // copies.
  EXPECT_EQ(line.substr(0, 5), "J~C^3");
  EXPECT_EQ(line.size(), 74u);
  // Building a line also changes the state it is given, so s is not the same afterwards.
  EXPECT_EQ(s.main_copy, '1');  // the single page menu resets the main copy counter

  PrintState back;
  ASSERT_EQ(print::restore_stateline(back, line), "");
  EXPECT_EQ(back.reserved_a, 0x12);
  EXPECT_EQ(back.prtline, 200);
  EXPECT_EQ(print::order_letter(back.order), 'a');
  EXPECT_TRUE(back.infinite);
  EXPECT_EQ(back.copies_default, '4');
  EXPECT_EQ(print::stage_letter(back.stage), 'd');
  EXPECT_EQ(back.printer, 3);
  EXPECT_FALSE(back.first_page);
  EXPECT_FALSE(back.printer_matching);
  EXPECT_EQ(back.block, 104);
  EXPECT_EQ(back.command, 33);
  EXPECT_EQ(back.dev_block, 7);
  EXPECT_EQ(back.dev_command, 255);
  EXPECT_EQ(back.main_copy, '1');
  EXPECT_EQ(back.page_copy, '2');
  EXPECT_EQ(back.page_index, 0x5A);
  EXPECT_TRUE(back.loop_done);
  EXPECT_EQ(back.loop_count, 9);
  EXPECT_EQ(back.block_repeat, 2);
  EXPECT_EQ(back.loop_block, 104);
  EXPECT_TRUE(back.diagnostics);
  EXPECT_FALSE(back.trace);
  EXPECT_EQ(back.page_set, 1);
  EXPECT_EQ(back.menu_screen[1], 5);
  EXPECT_EQ(std::string(back.selection), std::string(s.selection));

  std::string again;
  // Group 1 is set by hand because the test does not count on the restore to bring these three
  // fields back. With them in place the second line must equal the first, character for character.
  back.menu = print::kSinglePageMenu;
  back.item = 'C';
  back.job_copies = '3';
  ASSERT_EQ(print::make_stateline(back, 'J', again), "");
  EXPECT_EQ(again, line);
}

// A refusal is returned as text, and an empty text means the line was built. A command of -1 is
// refused because it has no hexadecimal form in the line.
TEST(StateLine, BuildRefusals) {
  PrintState s;
  std::string line;
  s.menu = print::kConfigMenu;
  EXPECT_EQ(print::make_stateline(s, 'J', line), "build_stateline() st.menu bad");
  s.menu = print::kMainMenu;
  s.command = -1;  // before the first command of a block
  EXPECT_EQ(print::make_stateline(s, 'J', line), "to_hex()");
  s.command = 0;
  ASSERT_EQ(print::make_stateline(s, 'F', line), "");
  EXPECT_EQ(s.page_copy, '1');
  EXPECT_EQ(s.page_index, 0);
}

// The text in brackets starts at the item that could not be read and runs to the end of the line.
// For printer 6 that is <06TN..., and for an overlong group 3 it is the second character, where a
// tilde was due.
TEST(StateLine, RestoreRefusesDamagedLines) {
  std::string good = print::kQueueStateLineA;
  // clang-format off
  struct Case {
    const char* note;
    std::string line;
    std::string error;
  } cases[] = {
      {"K line has no fixed fields", "K~A1", "get_stateline_data() bad <K~A1>"},
      {"group 3 too long", "F~A1~0101NF1F01TN0000FFFF~12~130~F000100~FF~01@@@@@@@@@@@@@@@@@@@@@@@@@@~4",
       "get_stateline_data() bad <2~130~F000100~FF~01@@@@@@@@@@@@@@@@@@@@@@@@@@~4>"},
      {"not hexadecimal", "F~A1~01G1NF1F01TN0000FFFF~1~130~F000100~FF~01@@@@@@@@@@@@@@@@@@@@@@@@@@~4",
       "get_stateline_data() bad <01G1NF1F01TN0000FFFF~1~130~F000100~FF~01@@@@@@@@@@@@@@@@@@@@@@@@@@~4>"},
      {"printer 6", "F~A1~0101NF1F06TN0000FFFF~1~130~F000100~FF~01@@@@@@@@@@@@@@@@@@@@@@@@@@~4",
       "get_stateline_data() bad <06TN0000FFFF~1~130~F000100~FF~01@@@@@@@@@@@@@@@@@@@@@@@@@@~4>"},
      {"page set 2", "F~A1~0101NF1F01TN0000FFFF~1~130~F000100~FF~21@@@@@@@@@@@@@@@@@@@@@@@@@@~4",
       "get_stateline_data() bad <21@@@@@@@@@@@@@@@@@@@@@@@@@@~4>"},
      // The option letters are only those the line is written with.
      {"order X", "F~A1~0101XF1F01TN0000FFFF~1~130~F000100~FF~01@@@@@@@@@@@@@@@@@@@@@@@@@@~4",
       "get_stateline_data() bad <XF1F01TN0000FFFF~1~130~F000100~FF~01@@@@@@@@@@@@@@@@@@@@@@@@@@~4>"},
      {"infinite n", "F~A1~0101Nn1F01TN0000FFFF~1~130~F000100~FF~01@@@@@@@@@@@@@@@@@@@@@@@@@@~4",
       "get_stateline_data() bad <n1F01TN0000FFFF~1~130~F000100~FF~01@@@@@@@@@@@@@@@@@@@@@@@@@@~4>"},
      {"stage Q", "F~A1~0101NF1Q01TN0000FFFF~1~130~F000100~FF~01@@@@@@@@@@@@@@@@@@@@@@@@@@~4",
       "get_stateline_data() bad <Q01TN0000FFFF~1~130~F000100~FF~01@@@@@@@@@@@@@@@@@@@@@@@@@@~4>"},
      {"matching T", "F~A1~0101NF1F01TT0000FFFF~1~130~F000100~FF~01@@@@@@@@@@@@@@@@@@@@@@@@@@~4",
       "get_stateline_data() bad <T0000FFFF~1~130~F000100~FF~01@@@@@@@@@@@@@@@@@@@@@@@@@@~4>"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    PrintState s;
    // The damaged lines that reach the printer field with a valid number hold 01 there, so 2 shows
    // whether anything was stored. In the case "matching T" the printer has been read before the
    // fault is met, so values may be stored only once the whole line has passed.
    s.printer = 2;
    EXPECT_EQ(print::restore_stateline(s, c.line), c.error);
    EXPECT_EQ(s.printer, 2);  // nothing restored from a bad line
  }
  PrintState s;
  ASSERT_EQ(print::restore_stateline(s, good), "");
  // Group 4 is 130: page copy 1, then the page index as hexadecimal 30. Group 5 is F000100, where
  // the 01 is the block repeat.
  EXPECT_EQ(s.page_index, 0x30);
  EXPECT_EQ(s.block_repeat, 1);
}

// EXPECT_EXIT matches against standard error, so the message has to be written there.
void print_to_stderr(print::MessageKind, const std::string& text) {
  std::fprintf(stderr, "%s\n", text.c_str());
}

TEST(StateLineDeathTest, ErrorBoxEndsTheProgram) {
  // The hook must be in place before EXPECT_EXIT, which runs the call in a child process; the
  // parent carries on and resets it afterwards.
  print::g_message_hook = print_to_stderr;
  // Unlike check_stateline, which returns the error, this call shows it and exits with code 1. The
  // expected text is a regular expression, hence the escaped full stop.
  EXPECT_EXIT(print::get_stateline_data("C~A1"), testing::ExitedWithCode(1),
              "ERROR: ck_stateline # of ~ <C~A1>\\.");
  print::g_message_hook = nullptr;
}

}  // namespace
