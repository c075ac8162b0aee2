// form1007 as an appraiser uses it, headless: the rent schedule in reading
// order, Tab between columns, the end-of-page prompt, saving, the exit
// warning, the index screen with F1 and F4, a resumed start and the
// automatic save.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/comp_columns.h"
#include "common/form_tables.h"
#include "common/launcher.h"
#include "tests/e2e/e2e_support.h"
#include "tests/support/test_support.h"

namespace {

using e2e::BlockSettings;
using e2e::Install;
using e2e::RunResult;
using e2e::Snapshot;

// The position tag on row 0 ("B-2-15").
std::string tag(const Snapshot& s) {
  if (s.rows.empty()) return "";
  std::string t = s.rows[0].substr(0, 10);
  return t.substr(0, t.find(' '));
}

bool visitable(int table, int f) {
  int k = x1007::field_kind(table, f);
  return k != x1007::kind::continuation && k != x1007::kind::computed && k != 7 &&
         k != x1007::kind::hidden;
}

// Visitable fields of a column: first..last of table 0 (rent screen) or 1
// (adjustment grid).
int visitable_in(int table, int first, int last) {
  int n = 0;
  for (int f = first; f <= last; ++f) n += visitable(table, f) ? 1 : 0;
  return n;
}

// Enter through every field of a column's screen, then Enter again to
// answer the end-of-page prompt.
std::string through_column(int table, int column) {
  // column 0..3: Subject, Comparable No. 1..3
  const int c = column + x1007::kSubjectColumn;
  int n = visitable_in(table, x1007::column_first(c, table), x1007::column_last(c, table));
  return "{Enter*" + std::to_string(n + 1) + "}";
}

std::string report_bytes(const Install& inst, const std::string& name) {
  std::string path = e2e::host_path(inst, "DATA\\" + name);
  return testsupport::file_exists(path) ? testsupport::read_file(path) : "";
}

// Value i of a report file (the NUL-terminated texts after the header).
std::string report_value(const std::string& bytes, int i) {
  size_t at = 129;
  for (int k = 0; k < i && at < bytes.size(); ++k) at = bytes.find('\0', at) + 1;
  if (at >= bytes.size()) return "";
  return bytes.substr(at, bytes.find('\0', at) - at);
}

BlockSettings settings_with(int autosave) {
  BlockSettings s;
  s.bytes.push_back({x1007::setting::AUTOSAVE, std::string(1, static_cast<char>(autosave))});
  return s;
}

TEST(FormEditor, RentScheduleIsReadColumnByColumn) {
  Install inst = e2e::make_install("reading-order", settings_with(0));
  // A new report opens on the subject's rent screen. The appraiser types the
  // first line of each column's screen and Enters through the rest.
  const char* first_lines[] = {"Subject St", "Subj Grid",  "Comp1 St", "Comp1 Grid",
                               "Comp2 St",   "Comp2 Grid", "Comp3 St", "Comp3 Grid"};
  std::string keys = "{snap}";
  for (int column = 0; column < 4; ++column) {
    keys += first_lines[2 * column] + through_column(0, column) + "{snap}";
    keys += first_lines[2 * column + 1] + through_column(1, column) + "{snap}";
  }
  keys += "{F1}{F3}";
  RunResult r = e2e::run(inst, "form1007", {"SMITH"}, keys);
  EXPECT_EQ(r.exit_code, 0);
  ASSERT_GE(r.snaps.size(), 9u);
  const char* expected[] = {"A-1-1",  "A-2-1",  "B-1-10", "B-2-15", "C-1-21",
                            "C-2-45", "D-1-32", "D-2-75", "E-1-1"};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(tag(r.snaps[i]), expected[i]) << "snapshot " << i;
  EXPECT_SCREEN_HAS(r.snaps[8], "Comments on Rental Data");

  // The report holds every column's text in its own field: the rent screen
  // is report fields 0..41, the adjustment grid follows.
  std::string bytes = report_bytes(inst, "SMITH.RNT");
  ASSERT_FALSE(bytes.empty());
  const int grid_base = x1007::table(0).count;
  for (int column = 0; column < 4; ++column) {
    const int c = column + x1007::kSubjectColumn;
    EXPECT_EQ(report_value(bytes, x1007::column_first(c, x1007::kRentScreen)),
              first_lines[2 * column]);
    EXPECT_EQ(report_value(bytes, grid_base + x1007::column_first(c, x1007::kGridScreen)),
              first_lines[2 * column + 1]);
  }
}

TEST(FormEditor, TabMovesSidewaysAndHighlightsTheColumn) {
  Install inst = e2e::make_install("tab", settings_with(0));
  RunResult r =
      e2e::run(inst, "form1007", {"SMITH"}, "{Tab}{snap}{Tab}{snap}{Shift-Tab}{Shift-Tab}{snap}");
  ASSERT_GE(r.snaps.size(), 3u);
  EXPECT_EQ(tag(r.snaps[0]), "B-1-10");
  EXPECT_EQ(tag(r.snaps[1]), "C-1-21");
  EXPECT_EQ(tag(r.snaps[2]), "A-1-1");
  // The heading of the column being edited stands out.
  int heading_b = r.snaps[0].attr(3, 16);
  int heading_a = r.snaps[0].attr(3, 3);
  EXPECT_NE(heading_a, heading_b);
  EXPECT_EQ(r.snaps[2].attr(3, 3), heading_b);
}

// Tab and Shift-Tab into another column, from the first field of every
// column on both screens (wrapping at the row's ends): the cursor lands on
// the same row of that column, Enter then goes down that column, and the
// end-of-page prompt comes after its last field, not before.
TEST(FormEditor, TabIntoAnotherColumnConfinesTheEditorToIt) {
  // clang-format off
  struct Case {
    const char* start;  // from the index screen to a column's first field
    const char* move;
    const char* lands;  // position tag after the move
    int screen, field;  // the field landed on (0-based)
  } cases[] = {
      {"A", "{Tab}", "B-1-10", 0, 9},              {"A", "{Shift-Tab}", "D-1-32", 0, 31},
      {"B", "{Tab}", "C-1-21", 0, 20},             {"B", "{Shift-Tab}", "A-1-1", 0, 0},
      {"C", "{Tab}", "D-1-32", 0, 31},             {"C", "{Shift-Tab}", "B-1-10", 0, 9},
      {"D", "{Tab}", "A-1-1", 0, 0},               {"D", "{Shift-Tab}", "C-1-21", 0, 20},
      // On the grid a comparable's row holds a description and an
      // adjustment; the Subject has no Rent Concessions row.
      {"A{PgDn}", "{Tab}", "B-2-19", 1, 18},       {"A{PgDn}", "{Shift-Tab}", "D-2-80", 1, 79},
      {"B{PgDn}", "{Tab}{Tab}", "C-2-45", 1, 44},  {"B{PgDn}", "{Shift-Tab}", "D-2-76", 1, 75},
      {"C{PgDn}", "{Tab}{Tab}", "D-2-75", 1, 74},  {"C{PgDn}", "{Shift-Tab}", "B-2-16", 1, 15},
      {"D{PgDn}", "{Tab}{Tab}", "B-2-15", 1, 14},  {"D{PgDn}", "{Shift-Tab}", "C-2-46", 1, 45},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.start) + c.move);
    const int column = x1007::column_of_field(c.screen, c.field);
    const int last = x1007::column_last(column, c.screen);
    int last_visitable = last;
    while (!visitable(c.screen, last_visitable)) --last_visitable;
    const int enters = visitable_in(c.screen, c.field + 1, last);
    Install inst = e2e::make_install("tab-column", settings_with(0));
    RunResult r = e2e::run(inst, "form1007", {"SMITH"},
                           std::string("{F1}") + c.start + c.move + "{snap}{Enter*" +
                               std::to_string(enters) + "}{snap}{Enter}{snap}");
    ASSERT_EQ(r.snaps.size(), 4u);
    EXPECT_EQ(tag(r.snaps[0]), c.lands);
    EXPECT_EQ(
        r.snaps[0].attr(3, x1007::page(0).labels[x1007::comp_column(column).heading_label].col),
        r.snaps[0].attr(0, 79));  // the heading in the class of the report name
    const std::string end = std::string(1, char('A' + column - 1)) + "-" +
                            std::to_string(c.screen + 1) + "-" + std::to_string(last_visitable + 1);
    EXPECT_EQ(tag(r.snaps[1]), end);
    EXPECT_SCREEN_LACKS(r.snaps[0], "Are these OK");
    EXPECT_SCREEN_LACKS(r.snaps[1], "Are these OK");
    EXPECT_SCREEN_HAS(r.snaps[2], "Are these OK <Y/N>? Y");
  }
}

TEST(FormEditor, UpAtTheFirstFieldOfAColumnGoesBack) {
  Install inst = e2e::make_install("up", settings_with(0));
  // From the index screen to comparable 1, then Up at its first field.
  RunResult r = e2e::run(inst, "form1007", {"SMITH"}, "{F1}B{snap}{Up}{snap}{Up}{snap}");
  ASSERT_GE(r.snaps.size(), 3u);
  EXPECT_EQ(tag(r.snaps[0]), "B-1-10");
  EXPECT_EQ(tag(r.snaps[1]), "A-2-14");  // the subject's adjustment grid, its last field
  EXPECT_EQ(tag(r.snaps[2]), "A-2-13");

  // Up at the very first field of the form stays there.
  Install first = e2e::make_install("up-first", settings_with(0));
  r = e2e::run(first, "form1007", {"SMITH"}, "{Up}{snap}");
  ASSERT_GE(r.snaps.size(), 1u);
  EXPECT_EQ(tag(r.snaps[0]), "A-1-1");

  // On the comments, Up at the first field goes back to comparable 3's grid.
  Install comments = e2e::make_install("up-comments", settings_with(0));
  r = e2e::run(comments, "form1007", {"SMITH"}, "{PgDn}{PgDn}{snap}{Up}{snap}");
  ASSERT_GE(r.snaps.size(), 2u);
  EXPECT_EQ(tag(r.snaps[0]), "E-1-1");
  EXPECT_EQ(tag(r.snaps[1]), "D-2-104");  // its last field
}

TEST(FormEditor, PageKeysTurnThroughTheSchedule) {
  Install inst = e2e::make_install("pages", settings_with(0));
  // PgDn: the rent screen to the grid, the grid past comparable 3 to the
  // comments; PgUp on the comments back to comparable 1.
  RunResult r = e2e::run(inst, "form1007", {"SMITH"}, "{PgDn}{snap}{PgDn}{snap}{PgUp}{snap}");
  ASSERT_GE(r.snaps.size(), 3u);
  EXPECT_EQ(tag(r.snaps[0]), "A-2-1");
  EXPECT_EQ(tag(r.snaps[1]), "E-1-1");
  EXPECT_EQ(tag(r.snaps[2]), "B-1-10");
  for (const Snapshot& s : r.snaps) EXPECT_SCREEN_LACKS(s, "Are these OK");
}

TEST(FormEditor, EndOfPagePromptJumpsByDigit) {
  Install inst = e2e::make_install("digit", settings_with(0));
  int n = visitable_in(0, 9, 19);
  std::string keys = "{F1}B{Enter*" + std::to_string(n) + "}{snap}5{snap}N{snap}";
  RunResult r = e2e::run(inst, "form1007", {"SMITH"}, keys);
  ASSERT_GE(r.snaps.size(), 3u);
  EXPECT_SCREEN_HAS(r.snaps[0], "Are these OK <Y/N>? Y");
  EXPECT_EQ(r.snaps[0].cursor_row, 24);
  EXPECT_EQ(r.snaps[0].cursor_col, 20);
  EXPECT_EQ(tag(r.snaps[1]), "B-1-15");  // halfway through the column
  EXPECT_SCREEN_LACKS(r.snaps[1], "Are these OK");
  EXPECT_EQ(tag(r.snaps[2]), "B-1-15");  // not a key of the field: N ends nothing
}

TEST(FormEditor, F2SavesTheReport) {
  Install inst = e2e::make_install("f2", settings_with(0));
  RunResult r = e2e::run(inst, "form1007", {"SMITH"}, "12 Elm St{F2}{snap}");
  EXPECT_EQ(r.exit_code, 97);  // ended by the script: nothing but F2 saved
  std::string bytes = report_bytes(inst, "SMITH.RNT");
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(bytes.substr(0, 4), "CRS:");
  EXPECT_EQ(report_value(bytes, 0), "12 Elm St");
  EXPECT_EQ(tag(r.snaps[0]), "A-1-1");  // still in the same field
}

TEST(FormEditor, F2OnTheIndexScreenSavesToo) {
  Install inst = e2e::make_install("f2-index", settings_with(0));
  RunResult r = e2e::run(inst, "form1007", {"SMITH"}, "Birch Rd{F1}{F2}{snap}");
  EXPECT_EQ(r.exit_code, 97);
  EXPECT_EQ(report_value(report_bytes(inst, "SMITH.RNT"), 0), "Birch Rd");
  ASSERT_GE(r.snaps.size(), 1u);
  EXPECT_SCREEN_HAS(r.snaps[0], "Please Make a Selection < >");
}

TEST(FormEditor, ExchangeKeysOfOtherFormsDoNothingHere) {
  Install inst = e2e::make_install("crs-keys", settings_with(0));
  RunResult r =
      e2e::run(inst, "form1007", {"SMITH"}, "{Alt-C}{Alt-E}{Alt-I}{Alt-R}{snap}{F1}{Alt-P}");
  ASSERT_GE(r.snaps.size(), 2u);
  EXPECT_EQ(tag(r.snaps[0]), "A-1-1");
  EXPECT_SCREEN_LACKS(r.snaps[0], "Import");
  EXPECT_SCREEN_LACKS(r.snaps[0], "Check Desk");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_SCREEN_HAS(r.last(), "Loading Print Program...");
  EXPECT_EQ(e2e::block_text(inst, x1007::kNextCommand), "C:\\X1007\\K1007.EXE SMITH.RNT");
  EXPECT_EQ(e2e::block_text(inst, x1007::kReturnCommand), "C:\\X1007\\FORM1007.EXE SMITH.RNT");
}

TEST(FormEditor, EscAndTheExitWarning) {
  // clang-format off
  struct Case {
    const char* keys;
    bool saved;
    int exit_code;
    const char* why;
  } cases[] = {
      {"Oak Ave{Esc}{snap}Y", false, 0, "Y leaves without saving"},
      {"Oak Ave{Esc}{snap}{F3}", true, 0, "F3 saves once and leaves"},
      {"Oak Ave{Esc}{snap}N{snap}{F1}{F3}", true, 0, "N goes back to the field; saving is on again"},
      {"Oak Ave{F1}{Esc}{snap}Y", false, 0, "Esc on the index screen, then Y"},
      {"Oak Ave{F1}{Esc}{snap}N{F3}", true, 0, "Esc on the index screen, N, then F3 there"},
  };
  // clang-format on
  for (const Case& c : cases) {
    Install inst = e2e::make_install("esc", settings_with(0));
    RunResult r = e2e::run(inst, "form1007", {"SMITH"}, c.keys);
    EXPECT_EQ(r.exit_code, c.exit_code) << c.why;
    ASSERT_GE(r.snaps.size(), 1u);
    EXPECT_SCREEN_HAS(r.snaps[0], "WARNING!") << c.why;
    EXPECT_SCREEN_HAS(r.snaps[0], "You Are About To Exit Without Saving") << c.why;
    EXPECT_SCREEN_HAS(r.snaps[0], "Exit Without Saving? (Y/N)") << c.why;
    EXPECT_SCREEN_HAS(r.snaps[0], "or F3 to Save and Exit") << c.why;
    EXPECT_EQ(r.snaps[0].cursor_row, 11);
    EXPECT_EQ(r.snaps[0].cursor_col, 52);
    std::string bytes = report_bytes(inst, "SMITH.RNT");
    EXPECT_EQ(!bytes.empty(), c.saved) << c.why;
    if (c.saved) {
      EXPECT_EQ(report_value(bytes, 0), "Oak Ave") << c.why;
    }
    EXPECT_SCREEN_HAS(r.last(), "Loading File Selector...") << c.why;
    EXPECT_EQ(e2e::block_text(inst, x1007::kNextCommand), "fq.exe") << c.why;
  }
  Install inst = e2e::make_install("esc-n", settings_with(0));
  RunResult r = e2e::run(inst, "form1007", {"SMITH"}, "Oak{Esc}N{snap}");
  ASSERT_GE(r.snaps.size(), 1u);
  EXPECT_EQ(tag(r.snaps[0]), "A-1-1");
  EXPECT_SCREEN_LACKS(r.snaps[0], "WARNING!");
}

TEST(FormEditor, F3AtTheExitWarningSavesOnlyOnce) {
  // With BACKUP on, the save at the end of the run would first rename the
  // report to its backup: no backup means that no second save ran.
  BlockSettings s = settings_with(0);
  Install inst = e2e::make_install("esc-f3-once", s);
  ASSERT_EQ(e2e::run(inst, "form1007", {"SMITH"}, "{F1}{F3}").exit_code, 0);
  s.backup = true;
  testsupport::write_file(inst.block_path, e2e::make_block(s));
  RunResult r = e2e::run(inst, "form1007", {"SMITH"}, "Oak Ave{Esc}{F3}");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(report_value(report_bytes(inst, "SMITH.RNT"), 0), "Oak Ave");
  EXPECT_FALSE(testsupport::file_exists(e2e::host_path(inst, "DATA\\SMITH.RNK")));
}

TEST(FormEditor, F1AndF4ReturnToTheSamePageScreenAndField) {
  Install inst = e2e::make_install("f4", settings_with(0));
  // Through the subject's rent screen to its adjustment grid, two fields on.
  std::string keys = through_column(0, 0) + "{Enter*2}{snap}{F1}{snap}{F4}{snap}";
  RunResult r = e2e::run(inst, "form1007", {"SMITH"}, keys);
  ASSERT_GE(r.snaps.size(), 3u);
  std::string where = tag(r.snaps[0]);
  EXPECT_EQ(where, "A-2-3");
  EXPECT_SCREEN_HAS(r.snaps[1], "Please Make a Selection < >");
  EXPECT_EQ(r.snaps[1].cursor_row, 1);
  EXPECT_EQ(r.snaps[1].cursor_col, 51);
  EXPECT_EQ(tag(r.snaps[2]), where);
}

TEST(FormEditor, ResumedStartReturnsToTheSavedPosition) {
  Install inst = e2e::make_install("resume", settings_with(0));
  int rent = visitable_in(0, 20, 30);
  std::string keys = "{F1}C{Enter*" + std::to_string(rent + 1) + "}{Enter*3}{snap}{F1}{F3}";
  RunResult first = e2e::run(inst, "form1007", {"SMITH"}, keys);
  ASSERT_GE(first.snaps.size(), 1u);
  EXPECT_EQ(first.exit_code, 0);
  std::string where = tag(first.snaps[0]);
  EXPECT_EQ(where.substr(0, 4), "C-2-");
  RunResult again = e2e::run(inst, "form1007", {"SMITH"}, "{snap}");
  ASSERT_GE(again.snaps.size(), 1u);
  EXPECT_EQ(tag(again.snaps[0]), where);
}

TEST(FormEditor, AutomaticSaveEveryAutosavePages) {
  // AUTOSAVE 3: the report is saved when the 4th page is shown.
  auto pages = [](int shown) {
    std::string keys;
    const int columns_screens[][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (int i = 0; i + 1 < shown; ++i)
      keys += through_column(columns_screens[i][0], columns_screens[i][1]);
    return keys + "{snap}";
  };
  Install three = e2e::make_install("autosave3", settings_with(3));
  RunResult r3 = e2e::run(three, "form1007", {"SMITH"}, pages(3));
  EXPECT_EQ(r3.exit_code, 97);
  EXPECT_EQ(tag(r3.snaps[0]), "B-1-10");
  EXPECT_TRUE(report_bytes(three, "SMITH.RNT").empty());

  Install four = e2e::make_install("autosave4", settings_with(3));
  RunResult r4 = e2e::run(four, "form1007", {"SMITH"}, pages(4));
  EXPECT_EQ(r4.exit_code, 97);
  EXPECT_EQ(tag(r4.snaps[0]), "B-2-15");
  std::string bytes = report_bytes(four, "SMITH.RNT");
  EXPECT_EQ(bytes.substr(0, 4), "CRS:");
}

TEST(FormEditor, F4FromASectionVisitedFromTheIndexReturnsToTheFirstPlace) {
  // Sections opened from the index screen are visits: F1 there leads back
  // to the index, and F4 to where the appraiser pressed F1 first.
  Install inst = e2e::make_install("visit", settings_with(0));
  RunResult r = e2e::run(inst, "form1007", {"SMITH"}, "{Enter*2}{F1}B{snap}{F1}{F4}{snap}");
  ASSERT_GE(r.snaps.size(), 2u);
  EXPECT_EQ(tag(r.snaps[0]), "B-1-10");
  EXPECT_EQ(tag(r.snaps[1]), "A-1-3");
}

TEST(FormEditor, CtrlWIsF1ForTerminalsThatTakeF1) {
  // In a field, at the end-of-page prompt and in a visited section: Ctrl-W
  // leads to the index screen as F1 does, and F4 comes back.
  Install inst = e2e::make_install("ctrl-w", settings_with(0));
  std::string keys = "Oak{Ctrl-W}{snap}{F4}{snap}{F10}{Ctrl-W}{snap}";
  keys += "H{Ctrl-W}{snap}";
  RunResult r = e2e::run(inst, "form1007", {"SMITH"}, keys);
  ASSERT_EQ(r.snaps.size(), 5u);
  for (size_t i : {0u, 2u, 3u}) EXPECT_SCREEN_HAS(r.snaps[i], "Please Make a Selection < >") << i;
  EXPECT_EQ(tag(r.snaps[1]), "A-1-1");
  EXPECT_SCREEN_HAS(r.snaps[1], "Oak");
}

TEST(FormEditor, InvoiceAndLetterPagesFromTheIndex) {
  Install inst = e2e::make_install("extra", settings_with(0));
  // The invoice: date, number, then the first detail line and its amount.
  std::string keys =
      "{F1}G{snap}12/22/26{Enter}1007-1{Enter}{Enter*4}Field inspection{Enter}350{Enter}{snap}";
  keys += "{F1}H{snap}Dear client{Enter}{F1}{F3}";
  RunResult r = e2e::run(inst, "form1007", {"SMITH"}, keys);
  ASSERT_GE(r.snaps.size(), 3u);
  EXPECT_EQ(tag(r.snaps[0]), "G-1-1");
  EXPECT_SCREEN_HAS(r.snaps[0], "Invoice Date:");
  EXPECT_EQ(tag(r.snaps[1]), "G-1-9");
  EXPECT_SCREEN_HAS(r.snaps[1], "    350.00");
  EXPECT_EQ(tag(r.snaps[2]), "H-1-1");
  EXPECT_EQ(r.exit_code, 0);

  std::string bytes = report_bytes(inst, "SMITH.RNT");
  const int invoice = x1007::table(x1007::page(11).table).first_report_field;
  const int letter = x1007::table(x1007::page(12).table).first_report_field;
  EXPECT_EQ(report_value(bytes, invoice + 0), "12/22/26");
  EXPECT_EQ(report_value(bytes, invoice + 1), "1007-1");
  EXPECT_EQ(report_value(bytes, invoice + 6), "Field inspection");
  EXPECT_EQ(report_value(bytes, invoice + 7), "    350.00");
  EXPECT_EQ(report_value(bytes, letter), "Dear client");
}

TEST(FormEditor, ZapClearsThePageAfterConfirmation) {
  Install inst = e2e::make_install("zap", settings_with(0));
  std::string keys = "{F1}GMay 1{Enter}{Alt-Z}{snap}N{snap}{Alt-Z}Y{snap}{F1}{F3}";
  RunResult r = e2e::run(inst, "form1007", {"SMITH"}, keys);
  ASSERT_GE(r.snaps.size(), 3u);
  EXPECT_SCREEN_HAS(r.snaps[0], "ZAP Screen <Y/N>? N");
  EXPECT_EQ(r.snaps[0].cursor_row, 11);
  EXPECT_EQ(r.snaps[0].cursor_col, 48);
  EXPECT_SCREEN_LACKS(r.snaps[1], "ZAP Screen");
  EXPECT_SCREEN_HAS(r.snaps[1], "May 1");
  EXPECT_SCREEN_LACKS(r.snaps[2], "May 1");
  const int invoice = x1007::table(x1007::page(11).table).first_report_field;
  EXPECT_EQ(report_value(report_bytes(inst, "SMITH.RNT"), invoice), "");
}

TEST(FormEditor, LastPageOfSectionFLeadsToTheIndex) {
  Install inst = e2e::make_install("section-f", settings_with(0));
  int f1 = x1007::page(9).table, f2 = x1007::page(10).table;
  auto all = [](int table) {
    return "{Enter*" + std::to_string(visitable_in(table, 0, x1007::table(table).count - 1) + 1) +
           "}";
  };
  RunResult r = e2e::run(inst, "form1007", {"SMITH"},
                         "{F1}F{snap}" + all(f1) + "{snap}" + all(f2) + "{snap}");
  ASSERT_GE(r.snaps.size(), 3u);
  EXPECT_EQ(tag(r.snaps[0]), "F-1-1");
  EXPECT_EQ(tag(r.snaps[1]), "F-2-1");
  EXPECT_SCREEN_HAS(r.snaps[2], "Please Make a Selection < >");
}

}  // namespace
