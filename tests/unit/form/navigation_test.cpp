// The column navigation of the rent schedule through the form's own exit
// table: reading order A0, A1, B0, B1, C0, C1, D0, D1, E, Tab sideways.
#include <gtest/gtest.h>

#include "common/form_tables.h"
#include "common/keyboard.h"
#include "form/calc/calc.h"
#include "form/editor/state.h"

namespace {

using namespace x1007::key;

// A page as four values that must agree. In the positions below, columns 1 to 4 give page_index 2
// * (column - 1) + screen, so C1 is 2 * 2 + 1 = 5. The comments page has column 0 and index 8.
struct Position {
  char letter;
  int screen;
  int column;
  int page_index;
};

// Sets up the state before a call. The 7 in start_field and resume_field is a marker: a test that
// still finds 7 knows the call left the field alone, while -1 shows it was written.
void stand_at(Position p, int field, int bound = 200) {
  form::g_ed.page_letter = p.letter;
  form::g_ed.screen = p.screen;
  x1007::g_grid_column = p.column;
  form::g_ed.page_index = p.page_index;
  form::g_ed.current_field = field;
  form::g_ed.field_bound = bound;
  form::g_ed.start_field = 7;
  form::g_ed.resume_field = 7;
}

void expect_at(Position p, const char* why) {
  EXPECT_EQ(form::g_ed.page_letter, p.letter) << why;
  EXPECT_EQ(form::g_ed.screen, p.screen) << why;
  EXPECT_EQ(x1007::g_grid_column, p.column) << why;
  EXPECT_EQ(form::g_ed.page_index, p.page_index) << why;
}

constexpr Position A0{'A', 0, 1, 0}, A1{'A', 1, 1, 1}, B0{'B', 0, 2, 2}, B1{'B', 1, 2, 3};
constexpr Position C0{'C', 0, 3, 4}, C1{'C', 1, 3, 5}, D1{'D', 1, 4, 7}, E0{'E', 0, 0, 8};

// Each row starts on the first field of its column, so the next field passed in (44 - 1 = 43)
// already lies outside it. The answer -2 goes with a changed page.
TEST(Navigation, UpAtTheFirstFieldOfAColumnGoesBackInReadingOrder) {
  struct Case {
    Position from;
    int field;
    Position to;
    int bound;
    const char* why;
  } cases[] = {
      {C1, 44, C0, 30, "grid of comparable 2 back to its rent screen"},
      {C0, 20, B1, 43, "rent screen of comparable 2 back to comparable 1's grid"},
      {B0, 9, A1, 13, "comparable 1 back to the subject's grid"},
      {A1, 0, A0, 8, "the subject's grid back to its rent screen"},
      {E0, 0, D1, 103, "the comments back to comparable 3's grid"},
  };
  for (const Case& c : cases) {
    stand_at(c.from, c.field);
    EXPECT_EQ(form::calc_field_exit(c.field - 1, Up), -2) << c.why;
    expect_at(c.to, c.why);
    // Going back, the bound is the last field of the column reached, such as 43 for B1. Tab and
    // Enter below set one past it, 44 for the same column.
    EXPECT_EQ(form::g_ed.field_bound, c.bound) << c.why;
  }
}

TEST(Navigation, UpInsideAColumnOnlyMovesTheCursor) {
  stand_at(C1, 45, 74);
  EXPECT_EQ(form::calc_field_exit(44, Up), 44);
  expect_at(C1, "inside the column");
}

// Nothing comes before A0, so the column drops to 0 while page_index stays 0.
TEST(Navigation, UpAtTheSubjectsFirstFieldLeavesTheGrid) {
  stand_at(A0, 0);
  EXPECT_EQ(form::calc_field_exit(-1, Up), -2);
  EXPECT_EQ(x1007::g_grid_column, 0);
  EXPECT_EQ(form::g_ed.page_index, 0);
}

TEST(Navigation, TabSelectsTheColumnOfTheNextField) {
  // Field 12 (comparable 1, proximity) to field 23 (comparable 2).
  stand_at(B0, 12, 42);
  EXPECT_EQ(form::calc_field_exit(23, Tab), 23);
  expect_at(C0, "Tab to comparable 2");
  // The editor is confined to the new column, as after a page turn.
  EXPECT_EQ(form::g_ed.field_bound, 31);
  EXPECT_EQ(form::g_ed.column_first, 20);

  // The screen is kept when the column changes: field 20 from a grid screen lands on B1, whose
  // fields run from 14 to 43, and not on C0, where 20 is also the first field.
  stand_at(C1, 50, 116);
  EXPECT_EQ(form::calc_field_exit(20, ShiftTab), 20);
  expect_at(B1, "Shift-Tab to comparable 1 on the grid");
  EXPECT_EQ(form::g_ed.field_bound, 44);
  EXPECT_EQ(form::g_ed.column_first, 14);
}

TEST(Navigation, EnterAtTheLastFieldOfAColumnEndsThePage) {
  stand_at(B1, 43, 116);
  EXPECT_EQ(form::calc_field_exit(44, Enter), -1);
  EXPECT_EQ(form::g_ed.field_bound, 44);
  EXPECT_EQ(form::g_ed.column_first, 14);
  EXPECT_EQ(form::g_ed.start_field, -1);
  EXPECT_EQ(form::g_ed.resume_field, -1);
  // The call above changed the bound and start fields, so the state is set up again.
  stand_at(B1, 43, 116);
  EXPECT_EQ(form::calc_field_exit(73, Tab), 73);  // Tab sideways, not the end
}

TEST(Navigation, RangeIsSetWhenTheCursorLeavesTheColumn) {
  stand_at(B0, 10, 42);
  EXPECT_EQ(form::calc_field_exit(11, Enter), 11);
  EXPECT_EQ(form::g_ed.field_bound, 42);  // inside: nothing happens
  EXPECT_EQ(form::g_ed.start_field, 7);
  // Field 30 lies beyond B0's fields 9 to 19, so the bound of 42 is narrowed to 20, one past the
  // last.
  stand_at(B0, 10, 42);
  EXPECT_EQ(form::calc_field_exit(30, Enter), 30);
  EXPECT_EQ(form::g_ed.field_bound, 20);
  EXPECT_EQ(form::g_ed.column_first, 9);
}

// These keys skip columns but keep the screen: C0 goes to A0 past B0, and B1 to D1 past C1.
TEST(Navigation, PageKeysJumpBetweenColumns) {
  stand_at(E0, 0);
  EXPECT_EQ(form::calc_field_exit(1, PgUp), 1);  // no repaint answer
  expect_at(B0, "PgUp on the comments jumps to comparable 1");

  stand_at(C0, 25);
  form::column_page_key(PgUp);
  expect_at(A0, "PgUp on a rent screen: the subject");
  stand_at(B1, 20);
  form::column_page_key(PgDn);
  expect_at(D1, "PgDn on the grid: comparable 3");
}

}  // namespace
