// The page editor and page drawing on the form's own pages: choice groups,
// check boxes, number formatting, Tab by screen row, leaving the page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/form_tables.h"
#include "common/keyboard.h"
#include "common/launcher.h"
#include "common/screen.h"
#include "common/text.h"
#include "form/editor/page_editor.h"
#include "form/editor/state.h"
#include "platform/presenter.h"
#include "platform/video.h"
#include "tests/unit/form/editor_reset.h"

namespace {

using namespace x1007::key;

constexpr int kPhotoPage = 13;    // I, first screen
constexpr int kOptionsPage = 16;  // J
constexpr int kCustomPage = 17;   // K

void queue_keys(const std::vector<int>& keys) {
  x1007::clear_keys();
  for (size_t i = keys.size(); i > 0; --i) ASSERT_EQ(x1007::push_key(keys[i - 1]), 0);
}

uint8_t attr_of(int colour_class) { return x1007::colour_attr(colour_class); }

class PageEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    formtest::reset_editor();
    x1007::set_setting_byte(x1007::setting::INSERTMODE, 1);
    form::g_ed.report_name = "SMITH.RNT";
  }

  // Shows the page and edits it with the keys; the page's key comes back.
  int edit(int page_index, const std::vector<int>& keys) {
    const x1007::Page& p = x1007::page(page_index);
    formtest::stand_on_page(page_index);
    form::show_page(page_index);
    queue_keys(keys);
    return form::edit_page(p.table, p.areas, p.area_count, false);
  }

  std::string value(int page_index, int field) {
    return x1007::field_text(x1007::page(page_index).table, field);
  }
};

TEST_F(PageEditor, ChoiceGroupMarksOnePosition) {
  // Field 1 "Page Layout" has four positions (fields 1..4) and keys "1234".
  int result = edit(kPhotoPage, {Enter, '3', F1});
  EXPECT_EQ(result, F1);
  EXPECT_EQ(value(kPhotoPage, 1), "");
  EXPECT_EQ(value(kPhotoPage, 2), "");
  EXPECT_EQ(value(kPhotoPage, 3), "X");
  EXPECT_EQ(value(kPhotoPage, 4), "");
  EXPECT_EQ(plat::cell_at(6, 21)->ch, 'X');
  EXPECT_EQ(plat::cell_at(6, 21)->attr, attr_of(x1007::cls::value));
  EXPECT_EQ(plat::cell_at(4, 21)->ch, '_');
  // The editor moved past the group to Photo Size.
  EXPECT_EQ(form::g_ed.current_field, 5);

  // '1' moves the mark; '0' clears the group and shows the position numbers.
  edit(kPhotoPage, {Enter, '1', F1});
  EXPECT_EQ(value(kPhotoPage, 1), "X");
  EXPECT_EQ(value(kPhotoPage, 3), "");
  edit(kPhotoPage, {Enter, '0', F1});
  EXPECT_EQ(value(kPhotoPage, 1), "");
  EXPECT_EQ(plat::cell_at(4, 21)->ch, '1');
  EXPECT_EQ(plat::cell_at(7, 21)->ch, '4');
  EXPECT_EQ(form::g_ed.current_field, 1);  // stays on the group
}

TEST_F(PageEditor, ChoiceGroupRefusesOtherKeysWithTheBell) {
  edit(kPhotoPage, {Enter, '2', F1});
  int bells = plat::presenter_bell_count();
  edit(kPhotoPage, {Enter, 'Q', F1});
  EXPECT_EQ(plat::presenter_bell_count() - bells, 1);
  EXPECT_EQ(value(kPhotoPage, 2), "");  // cleared
  EXPECT_EQ(plat::cell_at(5, 21)->ch, '2');
}

TEST_F(PageEditor, CheckBoxTakesOneCharacterAndMovesOn) {
  // Page J: the hidden fields 0..2 are skipped; 3 and 4 are numbers, 5 the
  // check box.
  int result = edit(kOptionsPage, {Enter, Enter, 'y', F1});
  EXPECT_EQ(result, F1);
  EXPECT_EQ(value(kOptionsPage, 5), "y");
  EXPECT_EQ(plat::cell_at(7, 41)->ch, 'y');
  EXPECT_EQ(plat::cell_at(7, 41)->attr, attr_of(x1007::cls::value));
  EXPECT_GT(form::g_ed.current_field, 5);
}

TEST_F(PageEditor, NumbersAreFormattedOnEnterButNotOnUp) {
  edit(kOptionsPage, {'1', '2', Enter, F1});
  EXPECT_EQ(value(kOptionsPage, 3), " 12.00");
  edit(kOptionsPage, {ctrl('Y'), '1', '2', Enter, '7', Up, F1});
  EXPECT_EQ(value(kOptionsPage, 3), " 12.00");
  EXPECT_EQ(value(kOptionsPage, 4), "7");  // left with Up: as typed
  edit(kOptionsPage, {ctrl('Y'), '1', ',', '2', '3', '4', Enter, F1});
  EXPECT_EQ(value(kOptionsPage, 3), "1,234");  // not a valid number: kept
}

TEST_F(PageEditor, AlignedNumberIsEditedFromItsFirstDigit) {
  // Page J field 3 is a number of width 6 with two decimals, kept right-aligned.
  struct Case {
    bool insert;
    std::vector<int> keys;
    const char* kept;
    const char* why;
  } cases[] = {
      {false, {Home, '1', '6', Enter}, " 16.25", "overtype replaces the digits, not the padding"},
      {false, {'1', '6', Enter}, " 16.25", "the cursor starts on the first digit"},
      {false, {Home, '7', Up}, " 75.25", "left with Up: aligned again, not formatted"},
      {true, {Home, '2', Enter}, "215.25", "insert goes before the first digit"},
      {true, {End, Backspace, Backspace, Backspace, '9', Enter}, "159.00", "End is after the last"},
      {true, {Home, Backspace, Enter}, " 15.25", "Backspace at the first digit eats no padding"},
      {true, {Home, Backspace, Up}, " 15.25", "unchanged: the stored text stays as it was"},
  };
  for (const Case& c : cases) {
    x1007::set_setting_byte(x1007::setting::INSERTMODE, c.insert ? 1 : 0);
    x1007::copy_text(x1007::field_text(x1007::page(kOptionsPage).table, 3), 7, " 15.25");
    std::vector<int> keys = c.keys;
    keys.push_back(F1);
    edit(kOptionsPage, keys);
    EXPECT_EQ(value(kOptionsPage, 3), c.kept) << c.why;
    // What the field shows after editing is what it keeps.
    std::string shown;
    for (int col = 0; col < 6; ++col) shown += static_cast<char>(plat::cell_at(5, 28 + col)->ch);
    EXPECT_EQ(shown, c.kept) << c.why;
  }
}

TEST_F(PageEditor, UpAtTheFirstFieldLeavesTowardsThePreviousPage) {
  EXPECT_EQ(edit(kOptionsPage, {Up}), -1);
  // With the entry ended by Up, no end-of-page prompt was asked.
  EXPECT_EQ(plat::cell_at(24, 0)->ch, ' ');
}

TEST_F(PageEditor, EscLeavesWithF3AndSavingOff) {
  // Esc, then yes at the exit warning.
  EXPECT_EQ(edit(kOptionsPage, {'5', Esc, 'Y'}), F3);
  EXPECT_FALSE(form::g_ed.save_on_exit);
  EXPECT_EQ(value(kOptionsPage, 3), "5");
}

TEST_F(PageEditor, TabFindsTheNextFieldOnTheSameRow) {
  // Page Layout (row 4, column 21) and Photo Size (row 4, column 47).
  edit(kPhotoPage, {Enter, Tab, '2', F1});
  EXPECT_EQ(value(kPhotoPage, 6), "X");  // Photo Size position 2
  edit(kPhotoPage, {Enter, Tab, ShiftTab, '4', F1});
  EXPECT_EQ(value(kPhotoPage, 4), "X");
}

TEST_F(PageEditor, PositionAndKindTags) {
  edit(kOptionsPage, {F1});
  std::string tag;
  for (int c = 0; c < 5; ++c) tag += static_cast<char>(plat::cell_at(0, c)->ch);
  EXPECT_EQ(tag, "J-1-4");
  std::string kind;
  for (int c = 74; c < 80; ++c) kind += static_cast<char>(plat::cell_at(24, c)->ch);
  EXPECT_EQ(kind, "NUMBER");
}

TEST(PageDraw, LastFieldStopsBeforeTrailingComputedFields) {
  // The adjustment grid ends with the computed totals (fields 104..).
  EXPECT_EQ(form::last_visitable_field(1), 104);
  // The options page ends with hidden option settings after its check box.
  EXPECT_EQ(form::last_visitable_field(x1007::page(kOptionsPage).table), 6);
}

TEST(PageDraw, CommentsOutlineIsMarkedLeftOfTheArea) {
  form::g_ed.report_name = "SMITH.RNT";
  form::g_ed.page_index = 8;
  form::g_ed.page_letter = 'E';
  form::g_ed.screen = 0;
  x1007::clear_values(true);
  form::show_page(8);
  for (int row = 5; row < 23; ++row) {
    for (int col = 16; col < 64; ++col)
      ASSERT_EQ(plat::cell_at(row, col)->ch, '_') << row << "," << col;
    char expected = row == 5 ? ' ' : (row % 2 == 0 ? '+' : '-');
    EXPECT_EQ(plat::cell_at(row, 15)->ch, expected) << "row " << row;
  }
  EXPECT_NE(plat::cell_at(23, 16)->ch, '_');
  // The report name without its extension, right-aligned on row 0.
  std::string name;
  for (int c = 75; c < 80; ++c) name += static_cast<char>(plat::cell_at(0, c)->ch);
  EXPECT_EQ(name, "SMITH");
}

TEST(PageDraw, GridPageShowsNoHintAndHighlightsTheEditedColumn) {
  for (int k = 0; k < 16; ++k)
    x1007::set_setting_byte(x1007::setting::COLORS + k, static_cast<uint8_t>(0x10 + k));
  form::g_ed.report_name = "SMITH.RNT";
  form::g_ed.page_index = 2;  // B, the rent screen
  form::g_ed.page_letter = 'B';
  form::g_ed.screen = 0;
  x1007::clear_values(true);
  form::show_page(2);
  EXPECT_EQ(x1007::g_grid_column, 2);
  EXPECT_EQ(form::g_ed.start_field, 9);  // the column's first field
  for (int col = 0; col < 80; ++col) ASSERT_EQ(plat::cell_at(23, col)->ch, ' ') << col;
  EXPECT_EQ(plat::cell_at(3, 16)->attr, x1007::colour_attr(x1007::cls::highlight));
  EXPECT_NE(plat::cell_at(3, 3)->attr, x1007::colour_attr(x1007::cls::highlight));
  form::g_ed.start_field = -1;
}

TEST(PageDraw, InvalidKindIsReportedAndPaintingGoesOn) {
  x1007::reset_customisation();
  x1007::Field& f = x1007::custom_field(0);
  uint8_t saved = f.kind_byte;
  f.kind_byte = 12;
  form::g_ed.page_index = kCustomPage;
  form::g_ed.page_letter = 'K';
  form::g_ed.screen = 0;
  ::testing::internal::CaptureStderr();
  form::show_page(kCustomPage);
  std::string err = ::testing::internal::GetCapturedStderr();
  f.kind_byte = saved;
  EXPECT_NE(err.find("Error - draw_page/ftype bad."), std::string::npos);
  x1007::reset_customisation();
}

}  // namespace
