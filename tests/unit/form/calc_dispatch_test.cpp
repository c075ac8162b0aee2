// Dispatch over the calculation tables: which entries run, in which order,
// and which answers count.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/keyboard.h"
#include "common/scratch.h"
#include "form/calc/calc.h"
#include "form/calc/calc_hooks.h"
#include "form/editor/state.h"

namespace {

// Stub hooks are installed with set_calc_tables, the dispatch functions are called, and the
// records in g_calls show which rows matched, in which order and with which field number. A
// calculation stub's answer becomes the next stub's input when dispatch accepts it, so a record
// such as "second 7" also proves that the answer before it counted. The fixture sets the shared
// position in g_ed before a test and resets the tables after it. The last two tests read
// form::calc_exit_table directly and dispatch nothing.
std::vector<std::string> g_calls;

// Answers one more than it was given, so an accepted answer can be told from a rejected one: after
// a 6, the next hook records 7 or 6.
int16_t first_hook(int16_t next, int16_t) {
  g_calls.push_back("first " + std::to_string(next));
  return static_cast<int16_t>(next + 1);
}
int16_t second_hook(int16_t next, int16_t) {
  g_calls.push_back("second " + std::to_string(next));
  return static_cast<int16_t>(next + 1);
}
int16_t answers_minus_three(int16_t next, int16_t) {
  g_calls.push_back("minus three " + std::to_string(next));
  return -3;
}
int16_t answers_above_bound(int16_t next, int16_t) {
  g_calls.push_back("above " + std::to_string(next));
  // Must stay above the field_bound of 20 from SetUp, or the answer would count as a field.
  return 99;
}
int16_t moves_to_page_c(int16_t next, int16_t) {
  g_calls.push_back("to C");
  form::g_ed.page_letter = 'C';
  return next;
}
int16_t hook_of_page_c(int16_t next, int16_t) {
  g_calls.push_back("page C");
  return next;
}
// Takes most of the scratch pool: only works when the pool is emptied
// before each hook.
int16_t takes_scratch(int16_t next, int16_t) {
  // The buffer itself is unused; only the request matters. Three calls without emptying between
  // them would need 9000 in total.
  x1007::get_buf(3000);
  g_calls.push_back("scratch");
  return next;
}
void page_hook(int screen, char letter) {
  g_calls.push_back(std::string("shown ") + letter + std::to_string(screen));
}

class Dispatch : public ::testing::Test {
 protected:
  void SetUp() override {
    g_calls.clear();
    form::g_ed.page_letter = 'B';
    form::g_ed.screen = 0;
    // Exit rows are matched against this field, the one being left, while the number passed to
    // calc_field_exit is the proposed target.
    form::g_ed.current_field = 5;
    form::g_ed.field_bound = 20;
  }
  // The installed tables outlast the test body, so without this a later test could dispatch
  // through these stubs.
  void TearDown() override { form::reset_calc_tables(); }
};

// Tables carry no count here; a row with page letter 0 ends them. These two hold only that row and
// fill the slots a test does not exercise.
const form::PageHook kNoPageHooks[] = {{0, 0, form::no_page_action}};
const form::CalcEntry kNoEntries[] = {{0, 0, 0, 0, form::no_action}};

TEST_F(Dispatch, AllMatchingEntriesRunInTableOrder) {
  // clang-format off
  static const form::CalcEntry table[] = {
      {'B', 0, 0, 4, first_hook},   // field 5 outside the range
      {'B', 0, 5, 5, first_hook},
      {'B', 1, 5, 5, first_hook},   // other screen
      {'A', 0, 5, 5, first_hook},   // other page
      {'B', 0, 0, 9, second_hook},
      {0, 0, 0, 0, form::no_action},
  };
  // clang-format on
  form::set_calc_tables(table, kNoEntries, kNoPageHooks);
  // Target 6 passes through the two matching rows: first_hook makes it 7, second_hook makes it 8.
  EXPECT_EQ(form::calc_field_exit(6, x1007::key::Enter), 8);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"first 6", "second 7"}));
}

TEST_F(Dispatch, AnswersOutOfRangeFallBackToTheEditorsField) {
  static const form::CalcEntry table[] = {
      {'B', 0, 5, 5, first_hook},           // 6 -> 7
      {'B', 0, 5, 5, answers_minus_three},  // ignored: back to 6, not 7
      {'B', 0, 5, 5, second_hook},          // sees 6
      {'B', 0, 5, 5, answers_above_bound},  // ignored
      {0, 0, 0, 0, form::no_action},
  };
  form::set_calc_tables(table, kNoEntries, kNoPageHooks);
  // The chain runs 6, 7, back to 6 after -3, 7 again, and back to 6 after 99. A rejected answer
  // restores the number passed in, not the last accepted one.
  EXPECT_EQ(form::calc_field_exit(6, x1007::key::Enter), 6);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"first 6", "minus three 7", "second 6", "above 7"}));
}

TEST_F(Dispatch, PageLetterIsTakenOnceAtTheStart) {
  static const form::CalcEntry table[] = {
      {'B', 0, 5, 5, moves_to_page_c},
      {'C', 0, 5, 5, hook_of_page_c},
      {0, 0, 0, 0, form::no_action},
  };
  form::set_calc_tables(table, kNoEntries, kNoPageHooks);
  // The first hook changes page_letter before the second row is reached, so reading the letter
  // again for each row would also run hook_of_page_c.
  form::calc_field_exit(6, x1007::key::Tab);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"to C"}));
  EXPECT_EQ(form::g_ed.page_letter, 'C');
}

TEST_F(Dispatch, EntryTableMatchesTheTargetField) {
  static const form::CalcEntry table[] = {
      {'B', 0, 7, 7, first_hook},
      {0, 0, 0, 0, form::no_action},
  };
  form::set_calc_tables(kNoEntries, table, kNoPageHooks);
  // current_field is still 5 here, so the row for field 7 can match only through the argument.
  EXPECT_EQ(form::calc_field_enter(7, x1007::key::Enter), 8);
  EXPECT_EQ(form::calc_field_enter(6, x1007::key::Enter), 6);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"first 7"}));
}

TEST_F(Dispatch, ScratchPoolIsEmptiedBeforeEveryHook) {
  static const form::CalcEntry table[] = {
      {'B', 0, 5, 5, takes_scratch},
      {'B', 0, 5, 5, takes_scratch},
      {'B', 0, 5, 5, takes_scratch},
      {0, 0, 0, 0, form::no_action},
  };
  form::set_calc_tables(table, kNoEntries, kNoPageHooks);
  form::calc_field_exit(6, x1007::key::Enter);
  // The count reaches three only if every request for 3000 returned and let its hook go on to
  // record.
  EXPECT_EQ(g_calls.size(), 3u);
}

TEST_F(Dispatch, PageShownHooksMatchPageAndScreen) {
  static const form::PageHook pages[] = {
      {'B', 0, page_hook},
      {'B', 1, page_hook},
      {0, 0, form::no_page_action},
  };
  form::set_calc_tables(kNoEntries, kNoEntries, pages);
  form::calc_page_shown(0, 'B');
  EXPECT_EQ(g_calls, (std::vector<std::string>{"shown B0"}));
}

// The order of the form's own exit table: on the rent screen of Comparable
// No. 1 the rents and totals are computed before the cursor moves on.
TEST(CalcTables, ExitTableOrderForTheRentOfComparableOne) {
  std::vector<form::FieldHook> run;
  // The size includes the closing row, whose letter 0 never passes the test for 'B'.
  for (int i = 0; i < form::calc_exit_table_size(); ++i) {
    const form::CalcEntry& e = form::calc_exit_table[i];
    if (e.page_letter == 'B' && e.screen == 0 && e.first_field <= 16 && 16 <= e.last_field)
      run.push_back(e.handler);
  }
  std::vector<form::FieldHook> expected = {form::adjusted_rent, form::comp_totals,
                                           form::column_select_rent, form::column_range_rent};
  EXPECT_EQ(run, expected);
  const form::CalcEntry& last = form::calc_exit_table[form::calc_exit_table_size() - 1];
  EXPECT_EQ(last.page_letter, 0);
  EXPECT_EQ(last.handler, form::no_action);
}

TEST(CalcTables, EveryGridColumnEndsWithItsNavigation) {
  struct Row {
    char letter;
    int screen, first, last;
  } rows[] = {{'A', 0, 0, 8},   {'A', 1, 0, 13},  {'B', 0, 9, 19},  {'B', 1, 14, 43},
              {'C', 0, 20, 30}, {'C', 1, 44, 73}, {'D', 0, 31, 41}, {'D', 1, 74, 103}};
  for (const Row& r : rows) {
    bool has_end = false, has_back = false;
    for (int i = 0; i < form::calc_exit_table_size(); ++i) {
      const form::CalcEntry& e = form::calc_exit_table[i];
      if (e.page_letter != r.letter || e.screen != r.screen) continue;
      // The flags are assigned, not accumulated: if a screen had several column_end rows, the last
      // would decide. The row must cover exactly the column's last field, and column_back exactly
      // its first.
      if (e.handler == form::column_end)
        has_end = e.first_field == r.last && e.last_field == r.last;
      if (e.handler == form::column_back)
        has_back = e.first_field == r.first && e.last_field == r.first;
    }
    EXPECT_TRUE(has_end && has_back) << r.letter << r.screen;
  }
}

}  // namespace
