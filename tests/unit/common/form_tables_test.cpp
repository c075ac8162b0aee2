/*
 * Checks the built-in form tables, the page table and the reader of the customisation file against
 * fixed expected values. Fields are addressed in two ways, by table and index or by one running
 * number through the whole report, and the tests hold both to the same numbering. Comparable
 * columns add a third view, in which a column and a row lead to a field and back. Page labels,
 * report values and the custom table are global, so tests that colour a heading, fill values or
 * customise fields undo it before the next test runs.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "common/comp_columns.h"
#include "common/form_tables.h"
#include "common/numfmt.h"
#include "common/report.h"
#include "platform/dosfs.h"
#include "tests/support/test_support.h"

namespace {

using namespace x1007;

TEST(FormTables, DataTablesNumberTheReportFields) {
  // The counts add up to 394, so table 1 starts at report field 42, table 4 at 160 and the last
  // table at 374. A changed count shifts the number of each later field, and saved reports hold
  // their values in that order.
  const int counts[kTableCount] = {42, 116, 1, 1, 8, 35, 17, 43, 43, 43, 25, 20};
  int next = 0;
  for (int t = 0; t < kTableCount; ++t) {
    SCOPED_TRACE("table " + std::to_string(t));
    EXPECT_EQ(table(t).count, counts[t]);
    EXPECT_EQ(table(t).first_report_field, next);
    EXPECT_EQ(report_field(t, 0), next);
    EXPECT_EQ(table(t).fields[table(t).count].kind_byte, 0xFE);  // end record
    for (int f = 0; f < table(t).count; ++f) {
      int tt = -1, ff = -1;
      // The way back from a report number must give the same table and index, at the edges too: 41
      // is the last field of table 0 and 42 the first of table 1.
      ASSERT_TRUE(locate_report_field(next + f, tt, ff));
      EXPECT_EQ(tt, t);
      EXPECT_EQ(ff, f);
    }
    next += counts[t];
  }
  EXPECT_EQ(next, kFieldCount);
  int tt, ff;
  // kFieldCount is the first number past the end; it and -1 are refused instead of being mapped to
  // a nearby field.
  EXPECT_FALSE(locate_report_field(kFieldCount, tt, ff));
  EXPECT_FALSE(locate_report_field(-1, tt, ff));
}

TEST(FormTables, EveryShownFieldStaysOnTheScreen) {
  for (int t = 0; t < kTableCount; ++t) {
    for (int f = 0; f < table(t).count; ++f) {
      SCOPED_TRACE("table " + std::to_string(t) + " field " + std::to_string(f));
      const Field& fd = field_def(t, f);
      int k = x1007::field_kind(fd);
      // The upper four bits must be clear in a real field, so an end record (0xFE) counted by
      // mistake fails here.
      EXPECT_EQ(fd.kind_byte >> 4, 0);
      EXPECT_TRUE(k == 0 || k == 1 || k == 4 || k == 5 || k == 6 || k == 8 || k == 9 || k == 11 ||
                  k == 13);
      EXPECT_GE(fd.width, 1);
      // A hidden field needs a width of at least 1 but is free of the position limits below.
      if (k == kind::hidden) continue;
      EXPECT_LE(fd.row, 24);
      // The 80-column limit on the field itself is waived when it has an area, except for a choice
      // field.
      if (fd.area == 0 || k == kind::choice) {
        EXPECT_LE(fd.col + fd.width, 80);
      }
      if (fd.label[0] != '\0') {
        EXPECT_LE(fd.label_col + int(std::strlen(fd.label)), 80);
        EXPECT_LE(fd.label_row, 24);
      }
    }
  }
}

TEST(FormTables, GridHintsAreCentredOnRow23) {
  for (int t : {0, 1}) {
    for (int f = 0; f < table(t).count; ++f) {
      const Field& fd = field_def(t, f);
      if (fd.label[0] == '\0') continue;
      SCOPED_TRACE(fd.label);
      EXPECT_EQ(fd.label_row, 23);
      // The division drops the half: a hint of 25 characters such as "*** Gross Living Area ***"
      // starts at (80 - 25) / 2 = 27.
      EXPECT_EQ(fd.label_col, (80 - int(std::strlen(fd.label))) / 2);
    }
  }
}

TEST(FormTables, GridLayoutAsTheHooksAddressIt) {
  // Rent screen: adjusted monthly rent b + 8 of each comparable.
  for (int b : {9, 20, 31}) {
    // The comparables lie 11 fields apart on this screen, so the adjusted rents are fields 17, 28
    // and 39.
    EXPECT_STREQ(field_def(0, b + 8).label, "*** Adjusted Monthly Rent ***");
    EXPECT_EQ(field_def(0, b + 6).kind_byte, kind::number);
  }
  // Adjustment grid: odd fields of a comparable are its adjustments, except
  // the bedroom count g + 17.
  for (int g : {14, 44, 74}) {
    // With g = 14 this visits 15, 17 and so on up to 43; 31 = 14 + 17 is the one that must be a
    // plain number. The next comparable starts right after, at 44.
    for (int i = 1; i < 30; i += 2) {
      int expected = i == 17 ? kind::number : kind::adjust;
      EXPECT_EQ(field_def(1, g + i).kind_byte, expected) << g + i;
    }
    EXPECT_STREQ(field_def(1, g + 20).label, "*** Gross Living Area ***");
    // The adjustments stand 13 columns to the right of the values they belong to.
    EXPECT_EQ(field_def(1, g + 19).col, field_def(1, g).col + 13);
  }
  // Three comparables of 30 fields from 14 on end at 103, so the totals start at 104. They come in
  // groups of four, and the last group ends at 115, the final field of the 116.
  for (int t : {104, 108, 112}) {
    // Taking the 13 back from the total in the adjustment column gives the left edge of that
    // comparable.
    const int c = field_def(1, t).col - 13;
    EXPECT_EQ(field_def(1, t).row, 19);
    EXPECT_EQ(field_def(1, t + 1).col, c);
    EXPECT_EQ(field_def(1, t + 2).col, c + 6);
    // The upper four bits of the style count the decimals, so 0x28 shows two and 0x08 none.
    EXPECT_EQ(field_def(1, t + 1).style, 0x28);
    EXPECT_EQ(field_def(1, t + 3).style, 0x08);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(field_def(1, t + i).kind_byte, kind::computed);
  }
  for (int col = kSubjectColumn; col <= kLastComp; ++col) {
    EXPECT_EQ(field_def(1, column_first(col, kGridScreen)).row, col == kSubjectColumn ? 6 : 4);
    EXPECT_EQ(field_def(0, column_first(col, kRentScreen)).row, 4);
  }
}

// The column headings the table names are the labels "Subject" and
// "Comparable No. 1..3" of both screens, in the order of the columns' fields.
TEST(FormTables, ColumnHeadings) {
  const char* headings[] = {"Subject", "Comparable No. 1", "Comparable No. 2", "Comparable No. 3"};
  for (int p : {0, 1}) {
    for (int col = kSubjectColumn; col <= kLastComp; ++col) {
      const Label& l = page(p).labels[kCompColumns[col].heading_label];
      // Columns are numbered from 1, the subject, so column 2 is Comparable No. 1 and finds its
      // text at index 1.
      EXPECT_STREQ(l.text, headings[col - 1]) << "page " << p;
      EXPECT_EQ(l.row, 3);
      // The heading stands over its column's first field.
      const int first = column_first(col, p);
      // Up to two columns of difference are accepted between the heading and the field below it.
      EXPECT_LE(std::abs(l.col - field_def(p, first).col), 2) << headings[col - 1];
    }
  }
}

TEST(FormTables, ColumnRowsAndSubjectMapping) {
  struct Case {
    // The row is the offset from the column's first field: rent field 37 is 31 + 6, hence row 6. A
    // subject of -1 means that the subject has no counterpart for that row.
    int screen, field, column, row, subject;
  };
  // clang-format off
  const Case cases[] = {
      {kRentScreen, 0, kSubjectColumn, 0, 0},    // subject's own address
      {kRentScreen, 9, 2, 0, 0},                 // Comparable No. 1 address
      {kRentScreen, 22, 3, 2, -1},               // Proximity to Subject
      {kRentScreen, 37, 4, 6, 4},                // Monthly Rental
      {kRentScreen, 41, 4, 10, 8},               // last Data Source
      {kGridScreen, 14, 2, 0, -1},               // Rent Concessions
      {kGridScreen, 48, 3, 4, 0},                // Location/View
      {kGridScreen, 49, 3, 5, -1},               // its adjustment
      {kGridScreen, 94, 4, 20, 9},               // Gross Living Area
      {kGridScreen, 103, 4, 29, -1},             // last adjustment
      {kGridScreen, 104, kNoColumn, -1, -1},     // a total belongs to no column
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(column_of_field(c.screen, c.field), c.column) << c.field;
    EXPECT_EQ(column_row(c.screen, c.field), c.row) << c.field;
    // This looks up by row, not by field, so the total in the last case, with row -1, must come
    // out as -1 as well.
    EXPECT_EQ(subject_field(c.screen, c.row), c.subject) << c.field;
    if (c.column != kNoColumn) {
      // column_field must undo the two lookups above: column 4 and row 20 of the grid give 74 + 20
      // = 94 again.
      EXPECT_EQ(column_field(c.column, c.screen, c.row), c.field);
    }
  }
  // A row past the end and a missing column both give -1, so a caller can't slip into the
  // neighbouring comparable's fields.
  EXPECT_EQ(column_field(2, kRentScreen, kRentRows), -1);
  EXPECT_EQ(column_field(kNoColumn, kRentScreen, 0), -1);
}

TEST(FormTables, PageTable) {
  const char* letters = "AABBCCDDEFFGHIIIJK";
  const int screens[kPageCount] = {0, 1, 0, 1, 0, 1, 0, 1, 0, 0, 1, 0, 0, 0, 1, 2, 0, 0};
  // The pages of letters A to D share tables 0 and 1, so a change to either table shows on four
  // pages.
  const int tables[kPageCount] = {0, 1, 0, 1, 0, 1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  for (int p = 0; p < kPageCount; ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(page(p).letter, letters[p]);
    EXPECT_EQ(page(p).screen, screens[p]);
    EXPECT_EQ(page(p).table, tables[p]);
    EXPECT_STREQ(page(p).labels[0].text, "SINGLE FAMILY COMPARABLE RENT SCHEDULE");
    EXPECT_STREQ(page(p).labels[1].text, page(p).title);
    EXPECT_GE(page(p).area_count, 1);
  }
  EXPECT_EQ(find_page_of_letter('A'), 0);
  // A letter with several pages gives its first one: F has pages 9 and 10.
  EXPECT_EQ(find_page_of_letter('F'), 9);
  EXPECT_EQ(find_page_of_letter('I'), 13);
  EXPECT_EQ(find_page_of_letter('K'), 17);
  EXPECT_EQ(find_page_of_letter('L'), -1);
  EXPECT_EQ(page(10).areas[2].row, 16);
  EXPECT_EQ(page(8).areas[1].total, 864);
}

TEST(FormTables, BindingAGridPageHighlightsItsColumn) {
  EXPECT_EQ(bind_page(4), 20);  // C0: Comparable No. 2, first field 20
  EXPECT_EQ(g_grid_column, 3);
  // Binding writes the highlight colour into the shared label itself; the neighbouring heading
  // must keep its normal colour 1.
  EXPECT_EQ(page(4).labels[4].colour, 5);
  EXPECT_EQ(page(4).labels[3].colour, 1);
  // The colour stays in the page's label until this call, so a bind without its unbind leaves a
  // heading lit.
  unbind_page(4);
  EXPECT_EQ(page(4).labels[4].colour, 1);
  EXPECT_EQ(bind_page(7), 74);  // D1
  EXPECT_EQ(g_grid_column, 4);
  unbind_page(7);
  // Without a grid column there is no first field to return, and the column left from the page
  // before must be cleared to 0.
  EXPECT_EQ(bind_page(8), -1);  // E has no grid column
  EXPECT_EQ(g_grid_column, 0);
}

TEST(FormTables, ValueBuffersHoldTheirWidth) {
  clear_values();
  for (int n = 0; n < kFieldCount; ++n) {
    int t, f;
    locate_report_field(n, t, f);
    char* v = report_value(n);
    // All buffers are filled to their full width before one is checked, so a write that spills
    // into another buffer shows up as a wrong length in the next loop.
    std::memset(v, 'x', field_width(t, f));
    v[field_width(t, f)] = '\0';
  }
  for (int n = 0; n + 1 < kFieldCount; ++n) {
    int t, f;
    locate_report_field(n, t, f);
    ASSERT_EQ(std::strlen(report_value(n)), size_t(field_width(t, f))) << n;
  }
  // A number past the end gives an empty text, tested while the real fields are still full of x.
  EXPECT_EQ(report_value(kFieldCount)[0], '\0');
  clear_values();
  EXPECT_EQ(report_value(200)[0], '\0');
}

// ---- The Custom page ----

struct CustomCase {
  const char* line;
  const char* label;
  int kind_byte;
  int width;
  // The upper four bits hold the decimals: two turn the default 0x06 into 0x26, three into 0x36.
  int style;
  const char* why;
};

TEST(Customisation, EachLineShapesItsField) {
  // clang-format off
  const CustomCase cases[] = {
      // line                            label       kind width style why
      {"no quote here", "", kind::hidden, 50, 0x06, "not a label line: stays hidden"},
      {"\"Lender\"", "Lender", kind::text, 50, 0x06, "label only"},
      {"\"Lender\" ,20", "Lender", kind::text, 50, 0x06, "no comma right after the quote"},
      {"\"Lender", "Lender", kind::text, 50, 0x06, "no closing quote"},
      {"\"Loan No.\",20", "Loan No.", kind::text, 20, 0x06, "width shrinks"},
      {"\"Loan No.\",60", "Loan No.", kind::text, 50, 0x06, "width never grows"},
      {"\"Loan No.\",0", "Loan No.", kind::text, 50, 0x06, "no width of zero"},
      {"\"Loan No.\",-5", "Loan No.", kind::text, 50, 0x06, "no negative width"},
      {"\"Sale Price\",12,NUMBER", "Sale Price", kind::number, 12, 0x06, "number"},
      {"\"Sale Price\",12,number,2", "Sale Price", kind::number, 12, 0x26, "two decimals"},
      {"\"Rate\",8,NUMBER,3", "Rate", kind::number, 8, 0x36, "three decimals"},
      {"\"Rate\",8,NUMBER,4", "Rate", kind::number, 8, 0x06, "four decimals refused"},
      {"\"FHA\",1,Hot_Box", "FHA", kind::check, 1, 0x06, "check box"},
      {"\"Zip\",10,RIGHTTEXT", "Zip", kind::rtext, 10, 0x06, "right-aligned text"},
      {"\"Other\",10,SOMETHING", "Other", kind::text, 10, 0x06, "unknown kind"},
      {"\"Other\",10,", "Other", kind::text, 10, 0x06, "no kind word"},
      {"\"A label longer than twenty-five\",10", "A label longer than twent", kind::text, 10,
       0x06, "label cut to 25"},
      {"\"Trail\",30   \r\n", "Trail", kind::text, 30, 0x06, "trailing blanks"},
  };
  // clang-format on
  for (const CustomCase& c : cases) {
    SCOPED_TRACE(c.why);
    // Lines change the field in place, so without a reset a width of 20 would carry over into the
    // next case.
    reset_customisation();
    apply_customisation_line(4, c.line);
    const Field& f = field_def(kCustomTable, 4);
    EXPECT_STREQ(f.label, c.label);
    EXPECT_EQ(f.kind_byte, c.kind_byte);
    EXPECT_EQ(f.width, c.width);
    EXPECT_EQ(f.style, c.style);
    // A line never moves its field: row and column keep the table's values whatever the line says.
    EXPECT_EQ(f.row, 7);
    EXPECT_EQ(f.col, 28);
    // The line for field 4 must leave the field before it untouched.
    EXPECT_EQ(field_def(kCustomTable, 3).kind_byte, kind::hidden);
    // The custom table starts at report field 374, so its field 4 is 374 + 4 = 378.
    EXPECT_EQ(report_field(kCustomTable, 4), 378);
  }
  reset_customisation();
}

// The files themselves, in the current directory.
class CustomisationFile : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = testsupport::temp_drive_c("custom"); }
  // The custom table outlives the test, and its labels would otherwise show up in later ones.
  void TearDown() override { reset_customisation(); }
  void put(const std::string& name, const std::string& text) {
    testsupport::write_file(dir_ + "/" + name, text);
  }
  std::string dir_;
};

TEST_F(CustomisationFile, FirstNameWinsEvenWhenEmpty) {
  put("CUSTOM.FRM", "\"Lender\"\n");
  load_customisation();
  EXPECT_STREQ(field_def(kCustomTable, 0).label, "Lender");
  // 1007.FRM is looked for before CUSTOM.FRM. Being there is enough: the empty file hides the
  // other one, and loading it must also clear the label from the first load.
  put("1007.FRM", "");
  load_customisation();
  EXPECT_EQ(field_def(kCustomTable, 0).kind_byte, kind::hidden);
  EXPECT_STREQ(field_def(kCustomTable, 0).label, "");
}

TEST_F(CustomisationFile, LinesGoToTheFieldsInOrder) {
  std::string text = "\"First\",10\r\n";
  // A line that is no label still uses up its field, so the next line goes to field 2 and not to
  // field 1.
  text += "not a label\n";
  text += "\"" + std::string(120, 'L') + "\",5\n";  // one long line stays one line
  text += "\"Fourth\",8,NUMBER,2";                  // no line end at the end
  put("1007.FRM", text);
  load_customisation();
  EXPECT_STREQ(field_def(kCustomTable, 0).label, "First");
  EXPECT_EQ(field_def(kCustomTable, 0).width, 10);
  EXPECT_EQ(field_def(kCustomTable, 1).kind_byte, kind::hidden);
  EXPECT_EQ(std::string(field_def(kCustomTable, 2).label), std::string(25, 'L'));
  EXPECT_EQ(field_def(kCustomTable, 2).width, 50);  // the width was past column 78
  EXPECT_STREQ(field_def(kCustomTable, 3).label, "Fourth");
  EXPECT_EQ(field_def(kCustomTable, 3).style, 0x26);
  // Fields without a line stay hidden.
  for (int f = 4; f < 20; ++f) EXPECT_EQ(field_def(kCustomTable, f).kind_byte, kind::hidden) << f;
}

TEST_F(CustomisationFile, ReadingStopsAfterTheTwentiethField) {
  std::string text;
  // Five lines more than the table's 20 fields; taking a 21st would overwrite the end record.
  for (int i = 0; i < 25; ++i) text += "\"F" + std::to_string(i) + "\"\n";
  put("CUSTOM.FRM", text);
  load_customisation();
  EXPECT_STREQ(field_def(kCustomTable, 19).label, "F19");
  EXPECT_EQ(report_field(kCustomTable, 19), 393);
  EXPECT_EQ(field_def(kCustomTable, 20).kind_byte, 0xFE);  // out of range: the end record
}

}  // namespace
