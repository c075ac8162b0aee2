// The four columns of the comparable rent schedule (Subject, Comparable No.
// 1..3) on its two screens, the rent screen (data table 0, pages A0..D0) and
// the adjustment grid (data table 1, pages A1..D1): which label heads each
// column, which fields it spans, where its calculated fields lie, and which
// subject field a comparable's row stands for. The field tables check
// themselves against this table (common/form_tables.cpp).
#pragma once

namespace x1007 {

constexpr int kRentScreen = 0;  // screen of the rent schedule pages
constexpr int kGridScreen = 1;

// Grid columns: 0 none, 1 Subject, 2..4 Comparable No. 1..3.
constexpr int kNoColumn = 0, kSubjectColumn = 1, kFirstComp = 2, kLastComp = 4;
constexpr int kColumnCount = 4;

// Rows of a comparable: its fields in order, first field = row 0.
constexpr int kRentRows = 11;
constexpr int kGridRows = 30;

struct CompColumn {
  char page_letter;   // 'A' Subject, 'B'..'D' Comparable No. 1..3
  int heading_label;  // index of the heading in the label lists of both screens
  int rent_first;     // rent screen fields, inclusive
  int rent_last;
  int grid_first;  // adjustment grid fields, inclusive
  int grid_last;
  int rent_monthly;  // rent screen: Monthly Rental; Less: Utilities and the
                     // Adjusted Monthly Rent follow it
  int totals;        // grid: net adjustment, gross %, net %, rent after
                     // adjustments; -1 for the Subject
  int gla;           // grid: Gross Living Area; a comparable's GLA
                     // adjustment line follows it
};

// Index = grid column.
// clang-format off
constexpr CompColumn kCompColumns[kColumnCount + 1] = {
    // letter heading rent first..last grid first..last monthly totals  gla
    {'\0',   0,        0,   0,          0,   0,          0,     -1,    -1},  // 0 none
    {'A',    2,        0,   8,          0,  13,          4,     -1,     9},  // 1 Subject
    {'B',    3,        9,  19,         14,  43,         15,    104,    34},  // 2 Comparable No. 1
    {'C',    4,       20,  30,         44,  73,         26,    108,    64},  // 3 Comparable No. 2
    {'D',    5,       31,  41,         74, 103,         37,    112,    94},  // 4 Comparable No. 3
};

// Subject mapping: the subject field of the same meaning as a comparable's
// row, -1 where the subject has none (Proximity to Subject, Rent Concessions,
// every adjustment line).
constexpr int kSubjectOfRentRow[kRentRows] = {
    // 0  1   2   3  4  5  6  7  8  9 10
       0, 1, -1, -1, 2, 3, 4, 5, 6, 7, 8,
};
constexpr int kSubjectOfGridRow[kGridRows] = {
    // 0   1   2   3  4   5  6   7  8   9 10  11 12  13 14  15 16 17 18  19 20  21  22  23  24  25  26  27  28  29
      -1, -1, -1, -1, 0, -1, 1, -1, 2, -1, 3, -1, 4, -1, 5, -1, 6, 7, 8, -1, 9, -1, 10, -1, 11, -1, 12, -1, 13, -1,
};
// clang-format on

static_assert(sizeof kCompColumns / sizeof kCompColumns[0] == kColumnCount + 1);

constexpr bool columns_agree() {
  for (int c = kSubjectColumn; c <= kLastComp; ++c) {
    const CompColumn& k = kCompColumns[c];
    if (k.page_letter != 'A' + c - 1 || k.heading_label != c + 1) return false;
    if (c > kSubjectColumn) {
      // Comparables follow each other, equal in size, on both screens.
      const CompColumn& before = kCompColumns[c - 1];
      if (k.rent_first != before.rent_last + 1 || k.grid_first != before.grid_last + 1)
        return false;
      if (k.rent_last - k.rent_first + 1 != kRentRows) return false;
      if (k.grid_last - k.grid_first + 1 != kGridRows) return false;
      if (k.rent_monthly != k.rent_first + 6 || k.gla != k.grid_first + 20) return false;
      if (k.totals != kCompColumns[kLastComp].grid_last + 1 + 4 * (c - kFirstComp)) return false;
    }
  }
  return true;
}
static_assert(columns_agree());

// The row of a column, or kCompColumns[0] for a number outside 1..4.
constexpr const CompColumn& comp_column(int grid_column) {
  return kCompColumns[grid_column >= kSubjectColumn && grid_column <= kLastComp ? grid_column : 0];
}
// The column of page letter 'A'..'D', 0 for any other letter.
constexpr int column_of_letter(char page_letter) {
  return page_letter >= 'A' && page_letter <= 'D' ? page_letter - 'A' + 1 : kNoColumn;
}
// First and last field of a column on a screen (0 rent, 1 grid).
constexpr int column_first(int grid_column, int screen) {
  const CompColumn& c = comp_column(grid_column);
  return screen == kRentScreen ? c.rent_first : c.grid_first;
}
constexpr int column_last(int grid_column, int screen) {
  const CompColumn& c = comp_column(grid_column);
  return screen == kRentScreen ? c.rent_last : c.grid_last;
}
constexpr int column_rows(int screen) { return screen == kRentScreen ? kRentRows : kGridRows; }
// The column that holds a field of a screen (the comparable totals belong to
// none), 0 when none does.
constexpr int column_of_field(int screen, int field) {
  for (int c = kSubjectColumn; c <= kLastComp; ++c) {
    if (field >= column_first(c, screen) && field <= column_last(c, screen)) return c;
  }
  return kNoColumn;
}
// The field of a row of a column on a screen, -1 outside the column.
constexpr int column_field(int grid_column, int screen, int row) {
  if (comp_column(grid_column).page_letter == '\0' || row < 0) return -1;
  const int f = column_first(grid_column, screen) + row;
  return f <= column_last(grid_column, screen) ? f : -1;
}
// The row of a field within its column, -1 when no column holds it.
constexpr int column_row(int screen, int field) {
  const int c = column_of_field(screen, field);
  return c == kNoColumn ? -1 : field - column_first(c, screen);
}
// The subject field of a comparable's row on a screen, -1 for none.
constexpr int subject_field(int screen, int row) {
  if (row < 0 || row >= column_rows(screen)) return -1;
  return screen == kRentScreen ? kSubjectOfRentRow[row] : kSubjectOfGridRow[row];
}
// True for a comparable's GLA field (its adjustment line follows it).
constexpr bool is_comp_gla(int grid_field) {
  for (int c = kFirstComp; c <= kLastComp; ++c) {
    if (kCompColumns[c].gla == grid_field) return true;
  }
  return false;
}

}  // namespace x1007
