// Dialogs opened over a filled-in page: while open, the box and its shadow
// cover the page; once closed, the screen is cell for cell what it was
// before, cursor included. Row 24 around the grid options menu.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/e2e_support.h"
#include "tests/e2e/filled_report.h"

namespace {

// The shadow of a dialog: the frame class (3) with its nibbles exchanged,
// never blinking.
constexpr int kShadow = 0x31;  // class 3 of the test installation is 0x1B

TEST(Dialogs, ClosingADialogPutsBackEveryCellItCovered) {
  struct Case {
    const char* name;
    const char* to;              // from the index screen to a field of a page
    const char* open;            // keys that open the dialog
    const char* close;           // keys that close it and stay on the page
    int shadow_row, shadow_col;  // a cell of the shadow
  } cases[] = {
      {"exit warning", "H{Enter}{Enter}", "{Esc}", "N", 15, 40},
      {"ZAP screen", "H{Down*3}", "{Alt-Z}", "n", 15, 40},
      {"ZAP comparable", "B{PgDn}{Down*3}", "{Alt-Z}", "n", 15, 40},
      {"exchange prompt", "B{PgDn}{Down*3}", "{Alt-M}", "N", 14, 40},
      {"calculator", "B{Down*3}", "{Alt-=}", "{Esc}", 19, 40},
      {"grid options menu", "B{PgDn}{Down*3}", "{Alt-O}", "{Esc}", 12, 40},
      {"grid options dialog", "B{PgDn}{Down*21}", "{Alt-O}{Enter}", "{Esc}{Esc}", 10, 40},
      {"extraction prompt", "B{PgDn}{Down*3}", "{Alt-X}", "{Esc}", 16, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    e2e::Install inst = e2e::make_filled_install("dialog", true);
    e2e::RunResult r =
        e2e::run(inst, "form1007", {"SMITH"},
                 std::string("{F1}") + c.to + "{snap}" + c.open + "{snap}" + c.close + "{snap}");
    ASSERT_EQ(r.snaps.size(), 4u);
    const e2e::Snapshot &before = r.snaps[0], &open = r.snaps[1], &after = r.snaps[2];
    EXPECT_EQ(open.attr(c.shadow_row, c.shadow_col), kShadow);
    EXPECT_NE(before.attr(c.shadow_row, c.shadow_col), kShadow);
    for (int row = 0; row < 25; ++row) {
      EXPECT_EQ(after.rows[size_t(row)], before.rows[size_t(row)]) << "row " << row;
      EXPECT_EQ(after.attrs[size_t(row)], before.attrs[size_t(row)]) << "row " << row;
    }
    EXPECT_EQ(after.cursor_row, before.cursor_row);
    EXPECT_EQ(after.cursor_col, before.cursor_col);
  }
}

TEST(Dialogs, GridOptionsMenuBlanksRowTwentyFourWhileOpen) {
  // On the GLA adjustment line row 24 shows the square-foot difference.
  e2e::Install inst = e2e::make_filled_install("dialog-row24", true);
  e2e::RunResult r =
      e2e::run(inst, "form1007", {"SMITH"}, "{F1}B{PgDn}{Down*21}{snap}{Alt-O}{snap}{Esc}{snap}");
  ASSERT_EQ(r.snaps.size(), 4u);
  ASSERT_NE(r.snaps[0].rows[24].find("Sq. Ft. Difference"), std::string::npos);
  EXPECT_EQ(r.snaps[1].rows[24], std::string(80, ' '));
  EXPECT_EQ(r.snaps[2].rows[24], r.snaps[0].rows[24]);
}

}  // namespace
