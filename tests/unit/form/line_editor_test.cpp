// The text line editor: wrapping, typing, the keys inside a text and the
// limits of the edit line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "common/keyboard.h"
#include "common/launcher.h"
#include "common/screen.h"
#include "form/editor/line_editor.h"
#include "platform/presenter.h"
#include "platform/video.h"

namespace {

using namespace x1007::key;

// Keys to be read in this order (the last one should end the editing).
void queue_keys(const std::vector<int>& keys) {
  x1007::clear_keys();
  for (size_t i = keys.size(); i > 0; --i) ASSERT_EQ(x1007::push_key(keys[i - 1]), 0);
}

std::vector<int> typed(const std::string& s) { return std::vector<int>(s.begin(), s.end()); }

std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::string row_text(int row, int col, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>(plat::cell_at(row, col + i)->ch);
  return s;
}

struct Edit {
  std::string text;
  int ending_key = 0;
};

// Loads text into a one-row field of width at row 5, types the keys and
// returns the text and the key left on the stack.
Edit edit_line(const std::string& text, int width, const std::vector<int>& keys, bool insert = true,
               int start = 0) {
  form::set_insert_mode(insert);
  form::g_line.addendum_mode = false;
  form::g_line.ruler = false;
  form::build_line_layout(5, 10, width);
  form::load_field_text(text.c_str());
  queue_keys(keys);
  Edit e;
  e.text = form::edit_text(start, false);
  e.ending_key = x1007::read_key();
  return e;
}

class LineEditor : public ::testing::Test {
 protected:
  void SetUp() override { x1007::clear_keys(); }
};

TEST_F(LineEditor, TypingInInsertAndOvertype) {
  // clang-format off
  struct Case {
    const char* name;
    std::string start_text;
    bool insert;
    std::vector<int> keys;
    std::string expected;
    int width = 30;
  } cases[] = {
      {"insert at the start", "world", true, typed("hello ") + std::vector<int>{Enter}, "hello world"},
      {"overtype writes over", "world", false, typed("W0") + std::vector<int>{Enter}, "W0rld"},
      {"overtype at the end appends", "ab", false, std::vector<int>{End} + typed("cd") + std::vector<int>{Enter}, "abcd"},
      {"backspace deletes before the cursor", "abc", true, std::vector<int>{End, Backspace, Enter}, "ab"},
      {"backspace at column 0 does nothing", "abc", true, std::vector<int>{Backspace, Enter}, "abc"},
      {"del deletes under the cursor", "abc", true, std::vector<int>{Right, Del, Enter}, "ac"},
      {"ctrl-T deletes the rest of the word and its blanks", "one two three", true,
       std::vector<int>{ctrl('F'), ctrl('T'), Enter}, "one three"},
      {"ctrl-Y empties the field", "abc", true, std::vector<int>{ctrl('Y'), Enter}, ""},
      {"a single blank typed empties the field on Enter", "", true, std::vector<int>{' ', Enter}, ""},
      {"two blanks stay", "", true, std::vector<int>{' ', ' ', Enter}, "  "},
      {"word moves", "alpha beta gamma", true,
       std::vector<int>{ctrl('F'), ctrl('F'), 'X', ctrl('A'), ctrl('A'), 'Y', Enter}, "alpha Ybeta Xgamma"},
      {"typing beyond the field width is refused", "abcd", true, std::vector<int>{End, 'e', 'f', Enter}, "abcde", 5},
  };
  // clang-format on
  for (const Case& c : cases) {
    Edit e = edit_line(c.start_text, c.width, c.keys, c.insert);
    EXPECT_EQ(e.text, c.expected) << c.name;
    EXPECT_EQ(e.ending_key, Enter) << c.name;
  }
}

TEST_F(LineEditor, InsertFlagLivesInTheLauncherSettings) {
  edit_line("ab", 10, {Ins, Enter}, true);
  EXPECT_FALSE(form::insert_mode());
  EXPECT_EQ(x1007::setting_byte(x1007::setting::INSERTMODE), 0);
  EXPECT_EQ(row_text(24, 1, 9), "OVERTYPE ");
  edit_line("ab", 10, {ctrl('V'), Enter}, false);
  EXPECT_TRUE(form::insert_mode());
  EXPECT_EQ(row_text(24, 1, 9), " INSERT  ");
}

TEST_F(LineEditor, KeysThatEndEditingArePushedBack) {
  // clang-format off
  struct Case {
    std::vector<int> keys;
    int returned;
  } cases[] = {
      {{Tab}, Tab},          {{ShiftTab}, ShiftTab}, {{Esc}, Esc},   {{F2}, F2},
      {{PgDn}, PgDn},        {{CtrlF1 + 0x100}, CtrlF1 + 0x100},       {{Alt1 + 0x200}, Alt1 + 0x200},
      {{Left}, Left},        // at column 0
      {{End, Right}, Right}, // at the end of the text
      {{Up}, Up},            // a field of one row
      {{Down}, Down},
      {{AltEquals}, AltEquals}, {{AltC}, AltC},
  };
  // clang-format on
  for (const Case& c : cases) {
    Edit e = edit_line("abc", 10, c.keys);
    EXPECT_EQ(e.ending_key, c.returned) << std::hex << c.returned;
    EXPECT_EQ(e.text, "abc");
  }
}

TEST_F(LineEditor, KeysWithoutUseInAFieldBeep) {
  int before = plat::presenter_bell_count();
  Edit e = edit_line("abc", 10, {x1007::key::ctrl('K'), AltI, ctrl('B'), Enter});
  EXPECT_EQ(e.text, "abc");
  EXPECT_EQ(plat::presenter_bell_count() - before, 2 + 2 + 1);
}

TEST_F(LineEditor, DateInsertion) {
  setenv("X1007_TODAY", "2026-01-05", 1);
  Edit e = edit_line("x", 20, {AltT, Enter});
  EXPECT_EQ(e.text, " 1/ 5/26x");
  setenv("X1007_TODAY", "2026-12-22", 1);
  e = edit_line("", 20, {AltT, Enter});
  EXPECT_EQ(e.text, "12/22/26");
  // An addendum line with five free columns takes the first five.
  form::build_line_layout(5, 0, 80);
  form::g_line.addendum_mode = true;
  form::load_field_text(std::string(73, 'a').c_str());
  queue_keys({End, AltT});
  std::string line = form::edit_text(0, false);
  EXPECT_EQ(line, std::string(73, 'a') + "12/22");
  EXPECT_TRUE(form::g_line.reached_line_end);
  form::g_line.addendum_mode = false;
  x1007::clear_keys();
  unsetenv("X1007_TODAY");
}

TEST_F(LineEditor, WrapBreaksBeforeAWordThatDoesNotFit) {
  form::FieldLayout layout;
  layout.seg[0] = {5, 16, 12};
  layout.seg[1] = {6, 16, 12};
  layout.seg[2] = {7, 16, 12};
  layout.count = 3;
  layout.max_len = 36;
  std::vector<form::TextPlace> at(40);
  std::string text = "the appraiser visited";  // "visited" would straddle column 12
  ASSERT_TRUE(form::place_text(layout, text.c_str(), static_cast<int>(text.size()), at.data()));
  EXPECT_EQ(at[3].seg, 0);  // "the " on the first row
  EXPECT_EQ(at[4].seg, 1);  // "appraiser " starts the second
  EXPECT_EQ(at[4].col, 0);
  EXPECT_EQ(at[13].seg, 1);  // its blank stays with it
  EXPECT_EQ(at[14].seg, 2);  // "visited" on the third row
  EXPECT_EQ(at[14].col, 0);

  // A word ending exactly at the row's end stays whole.
  text = "abcdefghijk lmn";
  ASSERT_TRUE(form::place_text(layout, text.c_str(), static_cast<int>(text.size()), at.data()));
  EXPECT_EQ(at[12].seg, 1);
  EXPECT_EQ(at[12].col, 0);

  // A word filling the row to its end: the blank after it stays with it,
  // just past the row, and the next row starts with the next word.
  text = "abcdefghijkl mno";
  ASSERT_TRUE(form::place_text(layout, text.c_str(), static_cast<int>(text.size()), at.data()));
  EXPECT_EQ(at[12].seg, 0);
  EXPECT_EQ(at[12].col, 12);
  EXPECT_EQ(at[13].seg, 1);
  EXPECT_EQ(at[13].col, 0);

  // Without a blank within the last ten columns the word is cut.
  text = "abcdefghijklmnopqrstuvwxyz";
  ASSERT_TRUE(form::place_text(layout, text.c_str(), static_cast<int>(text.size()), at.data()));
  EXPECT_EQ(at[11].seg, 0);
  EXPECT_EQ(at[12].seg, 1);

  // A text longer than the layout does not fit.
  text = std::string(37, 'a');
  EXPECT_FALSE(form::place_text(layout, text.c_str(), static_cast<int>(text.size()), at.data()));
}

// Deleting a blank joins two words into one that no longer breaks where it
// did: the text must stay whole on the field's rows, never run past them.
TEST_F(LineEditor, DeletingABlankNeverPushesTextOutOfTheField) {
  // A grid field of 18 characters on two rows of 9.
  x1007::TextArea area{18, 5, 10, 18, 9, 6, 10, 20, 18};
  form::set_insert_mode(false);
  form::g_line.addendum_mode = false;
  form::g_line.ruler = false;
  form::build_field_layout(area, true);
  ASSERT_EQ(form::g_line.layout.count, 2);
  form::load_field_text("T 1@,T@, 1/ 4/27/");
  queue_keys({Del, Enter});
  std::string text = form::edit_text(8, false);
  x1007::read_key();
  EXPECT_EQ(text, "T 1@,T@,1/ 4/27/");
  EXPECT_TRUE(
      form::place_text(form::g_line.layout, text.c_str(), static_cast<int>(text.size()), nullptr));
  // Every character is on the screen: the word is cut at the row's end.
  EXPECT_EQ(row_text(5, 10, 9), "T 1@,T@,1");
  EXPECT_EQ(row_text(6, 10, 9), "/ 4/27/__");

  // While the rest has room, the row still breaks before the word.
  form::load_field_text("T 1@,T@,1/");
  EXPECT_EQ(row_text(5, 10, 9), "T        ");
  EXPECT_EQ(row_text(6, 10, 9), "1@,T@,1/_");
}

TEST_F(LineEditor, PaintingShowsTextOutlineAndTheCutMark) {
  x1007::TextArea area{24, 5, 16, 24, 12, 6, 16, 0, 0};
  form::show_area_text(area, false, "abcdefghijklmnop");
  EXPECT_EQ(row_text(5, 16, 13), "abcdefghijkl-");
  EXPECT_EQ(row_text(6, 16, 12), "mnop________");
  EXPECT_EQ(plat::cell_at(5, 16)->attr, x1007::colour_attr(x1007::cls::value));
  EXPECT_EQ(plat::cell_at(6, 20)->attr, x1007::colour_attr(x1007::cls::underscore));

  form::show_area_text(area, false, "one two three four");
  EXPECT_EQ(row_text(5, 16, 12), "one two     ");
  EXPECT_EQ(row_text(6, 16, 12), "three four__");

  // A full row: no blank leads the next one, none is painted past the row.
  plat::cell_at(5, 28)->ch = '|';
  form::show_area_text(area, false, "a full rowab two");
  EXPECT_EQ(row_text(5, 16, 13), "a full rowab|");
  EXPECT_EQ(row_text(6, 16, 12), "two_________");
}

TEST_F(LineEditor, UpAndDownMoveBetweenRowsOfAField) {
  // Two rows of 10: Down moves to the second row while text follows,
  // Up comes back; Up on the first row ends the editing.
  x1007::TextArea area{20, 5, 10, 20, 10, 6, 10, 0, 0};
  form::set_insert_mode(true);
  form::build_field_layout(area, false);
  form::load_field_text("first row second");
  queue_keys({Right, Right, Down, 'X', Up, 'Y', Down, Down});
  std::string text = form::edit_text(0, false);
  EXPECT_EQ(text, "firYst row seXcond");
  EXPECT_EQ(x1007::read_key(), Down);  // no row below: returned
}

TEST_F(LineEditor, EditLineLimits) {
  form::build_line_layout(5, 0, 1000);
  form::set_insert_mode(true);
  // A text of 998 characters takes a typed character by dropping its last.
  std::string full(997, 'a');
  full += 'z';
  form::load_field_text(full.c_str());
  queue_keys({'b', Enter});
  std::string text = form::edit_text(0, false);
  ASSERT_EQ(text.size(), 998u);
  EXPECT_EQ(text[0], 'b');
  EXPECT_EQ(text.back(), 'a');
  x1007::read_key();

  // At position 998 an insertion only beeps.
  int before = plat::presenter_bell_count();
  form::load_field_text(full.c_str());
  queue_keys({End, 'q', Enter});
  text = form::edit_text(0, false);
  EXPECT_EQ(text.size(), 998u);
  EXPECT_EQ(text.back(), 'z');
  EXPECT_EQ(plat::presenter_bell_count() - before, 1);
  x1007::read_key();
}

TEST_F(LineEditor, RulerLineTakesOnlyStopLetters) {
  form::build_line_layout(5, 0, 80);
  form::g_line.addendum_mode = true;
  form::g_line.ruler = true;
  form::load_field_text("\xF9\xF9\xF9\xF9");
  queue_keys({'x', 'r', 'd', Backspace, Tab});
  std::string text = form::edit_text(0, false);
  EXPECT_EQ(text, "R\xF9\xF9\xF9");
  EXPECT_EQ(x1007::read_key(), Tab);
  form::g_line.addendum_mode = false;
  form::g_line.ruler = false;
}

TEST_F(LineEditor, AlignedTypingGrowsLeftFromTheStop) {
  form::build_line_layout(5, 0, 80);
  form::g_line.addendum_mode = true;
  form::set_insert_mode(true);
  form::load_field_text("Rent:          ");
  queue_keys({'1', '2', '3', Backspace, '.', '5', Enter});
  form::g_line.cursor = 12;
  // The addendum Tab starts aligned typing with the cursor on the stop.
  form::start_aligned_typing(true);
  std::string text = form::edit_text(12, false);
  // The point lands at the stop; the digits before it grew leftwards.
  EXPECT_EQ(text, "Rent:     12.5   ");
  EXPECT_EQ(form::g_line.align_count, -1);
  form::g_line.addendum_mode = false;
  form::g_line.align_count = 0;
  x1007::clear_keys();
}

TEST_F(LineEditor, PromptsRefuseTheFieldOnlyKeys) {
  form::set_insert_mode(true);
  queue_keys({End, 'd', AltH, AltEquals, Enter});
  int before = plat::presenter_bell_count();
  std::string text = form::prompt_input(23, 10, 20, "abc");
  EXPECT_EQ(text, "abcd");
  EXPECT_EQ(plat::presenter_bell_count() - before, 2);
  EXPECT_EQ(x1007::read_key(), Enter);
  // A single blank is an answer in a prompt.
  queue_keys({' ', Enter});
  EXPECT_STREQ(form::prompt_input(23, 10, 20, ""), " ");
  x1007::read_key();
}

using LineEditorDeath = LineEditor;

TEST_F(LineEditorDeath, OverlongTextAndLayoutAreFatal) {
  std::string overlong(1000, 'a');
  // The exit routine waits for Enter before it ends.
  EXPECT_EXIT((x1007::push_key(Enter), form::load_field_text(overlong.c_str())),
              ::testing::ExitedWithCode(1), "INIT_TEXT: String too long");
  // Twelve lines of 10 need a twelfth pair.
  x1007::TextArea area{120, 2, 10, 10, 10, 3, 10, 10, 10};
  EXPECT_EXIT((x1007::push_key(Enter), form::build_field_layout(area, false)),
              ::testing::ExitedWithCode(1), "SCREEN_CONVERT: Text field too large");
  x1007::TextArea eleven{110, 2, 10, 10, 10, 3, 10, 10, 10};
  form::build_field_layout(eleven, false);
  EXPECT_EQ(form::g_line.layout.count, 11);
}

}  // namespace
