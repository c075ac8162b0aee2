// The compiled-in 1007 form: its 18 pages, label lists, frames, separator
// lines, text areas and the 12 data tables, the value buffers of the report's
// 394 fields, page binding and the Custom page's shape.
#include "common/form_tables.h"

#include <array>

#include "common/comp_columns.h"
#include "common/screen.h"

namespace x1007 {
namespace {

// ---- Building blocks of the rows below ----

// Kind bytes (number style 0 throughout this form).
constexpr uint8_t TEXT = kind::text, CHECK = kind::check, CONT = kind::continuation;
constexpr uint8_t NUMBER = kind::number, COMP = kind::computed, CHOICE = kind::choice;
constexpr uint8_t ADJUST = kind::adjust, HIDDEN = kind::hidden;
// The record with this kind follows the last field of a table and is left out of the counts.
// field_def also returns such a record for a field number outside the tables, so a caller can
// recognise a bad number by its kind.
constexpr uint8_t kEndKind = 0xFE;   // ends a field table
constexpr uint8_t kEndLabel = 0xFE;  // ends a label list

// Style bytes: decimals in the high nibble, colour class in the low one.
constexpr uint8_t E = 0x06;    // entry field, no decimals
// The high nibble 2 asks for two decimals and the low nibble 6 keeps the colour class of E, so the
// entry styles differ in decimals alone. The Custom page's decimals setting replaces the same high
// nibble.
constexpr uint8_t D2 = 0x26;   // entry field, two decimals
constexpr uint8_t D3 = 0x36;   // entry field, three decimals
constexpr uint8_t C = 0x08;    // computed, no decimals
// The colour class is that of C. The style is not limited to percentages: the tax amount and the
// amount due on the invoice use it as well, for its two decimals.
constexpr uint8_t PCT = 0x28;  // computed, two decimals

// Written out as a loop so that hint can run it at compile time, where the field tables are built
// as constants.
constexpr int text_length(const char* s) {
  int n = 0;
  while (s[n] != '\0') ++n;
  return n;
}

// A field of the comparable grid: its label is the hint centred on row 23.
constexpr Field hint(const char* label, uint8_t kind_byte, uint8_t row, uint8_t col, uint16_t width,
                     uint8_t style) {
  // Centres the label in 80 columns: "*** Address ***" has 15 characters, so it starts at column
  // (80 - 15) / 2 = 32. The final 0 is the text area, the record used for single-line fields.
  return Field{23, uint8_t((80 - text_length(label)) / 2), label, kind_byte, row, col, width, style,
               0};
}
// A field without a label (computed totals).
constexpr Field unlabelled(uint8_t kind_byte, uint8_t row, uint8_t col, uint16_t width,
                           uint8_t style) {
  // The label is an empty string and not null, so code that walks a label's characters can read
  // this field like the others.
  return Field{0, 0, "", kind_byte, row, col, width, style, 0};
}
// A stored field that is neither shown nor visited.
constexpr Field hidden(uint16_t width, uint8_t style) {
  // The field keeps its number in the report and width + 1 bytes in the value buffer although it
  // has no place on the screen. Removing one would shift the number of each field after it.
  return Field{0, 0, "", HIDDEN, 0, 0, width, style, 0};
}
constexpr Field END{0, 0, "", kEndKind, 0, 0, 0, 0, 0};

// ---- Label lists ----

// clang-format off

constexpr const char* kFormName = "SINGLE FAMILY COMPARABLE RENT SCHEDULE";
// The label lists place the titles by fixed columns, not by calculation. These 32 characters start
// at column 24, which is (80 - 32) / 2; a title of another length needs a new column in the lists
// that show it.
constexpr const char* kGridTitle = "*** COMPARABLE RENT SCHEDULE ***";
constexpr const char* kCommentsTitle = "*** COMMENTS ON COMPARABLE RENT SCHEDULE ***";
constexpr const char* kReconTitle = "*** RECONCILIATION ***";
constexpr const char* kInvoiceTitle = "*** INVOICE ***";
constexpr const char* kLetterTitle = "*** LETTER OF TRANSMITTAL ***";
constexpr const char* kPhotoTitle = "*** EXTRA PHOTO PAGES ***";
constexpr const char* kOptionsTitle = "*** OPTIONS ***";
constexpr const char* kCustomTitle = "*** Custom ***";

// The grid lists are not const: binding a page recolours the heading of the
// column being edited.
constinit Label g_grid1_labels[] = {
    // row col  text                  class
    {0, 21, kFormName, 0},
    {1, 24, kGridTitle, 0},
    {3, 3, "Subject", 1},            // label 2: heading of grid column 1
    {3, 16, "Comparable No. 1", 1},  // label 3: column 2
    {3, 38, "Comparable No. 2", 1},  // label 4: column 3
    {3, 60, "Comparable No. 3", 1},  // label 5: column 4
    {10, 5, "$", 1},  {10, 14, "$", 1}, {10, 36, "$", 1}, {10, 58, "$", 1},
    {11, 1, "$", 1},  {11, 14, "$", 1}, {11, 36, "$", 1}, {11, 58, "$", 1},
    {12, 1, "$", 1},  {12, 14, "$", 1}, {12, 36, "$", 1}, {12, 58, "$", 1},
    {0, 0, "", kEndLabel},
};

// The headings must stay at indexes 2 to 5, as in the rent screen's list, because CompColumn holds
// one heading_label for both. A label inserted before them would make bind_page recolour the wrong
// text. The signs below fit around the fields: the gross percentage of Comparable No. 1 fills
// columns 14 to 17 and its "%" stands at 18.
constinit Label g_grid2_labels[] = {
    // row col  text                  class
    {0, 21, kFormName, 0},
    {1, 24, kGridTitle, 0},
    {3, 3, "Subject", 1},
    {3, 16, "Comparable No. 1", 1},
    {3, 38, "Comparable No. 2", 1},
    {3, 60, "Comparable No. 3", 1},
    {13, 9, "SqFt", 1}, {13, 22, "SqFt", 1}, {13, 44, "SqFt", 1}, {13, 66, "SqFt", 1},
    {19, 14, "Gross", 1}, {19, 21, "Net", 1}, {19, 26, "$", 1},
    {19, 36, "Gross", 1}, {19, 43, "Net", 1}, {19, 48, "$", 1},
    {19, 58, "Gross", 1}, {19, 65, "Net", 1}, {19, 70, "$", 1},
    {20, 18, "%", 1}, {20, 24, "%", 1}, {20, 26, "$", 1},
    {20, 40, "%", 1}, {20, 46, "%", 1}, {20, 48, "$", 1},
    {20, 62, "%", 1}, {20, 68, "%", 1}, {20, 70, "$", 1},
    {0, 0, "", kEndLabel},
};

// A page row points at its label list without a count, so the kEndLabel record is what marks the
// end. A list without it would be read past its last label.
constexpr Label kCommentsLabels[] = {
    {0, 21, kFormName, 0},
    {1, 18, kCommentsTitle, 0},
    {0, 0, "", kEndLabel},
};

constexpr Label kRecon1Labels[] = {
    {0, 21, kFormName, 0},
    {1, 29, kReconTitle, 0},
    {0, 0, "", kEndLabel},
};

// The fixed texts stand directly before the fields they belong to: "19" fills columns 37 and 38
// ahead of the four-character field at 39, and "$" at 50 precedes the amount at 51. Moving one of
// these fields means moving its label here too.
constexpr Label kRecon2Labels[] = {
    {0, 21, kFormName, 0},
    {1, 29, kReconTitle, 0},
    {8, 2, "I (WE) ESTIMATE THE MONTHLY MARKET RENT OF THE SUBJECT", 1},
    {9, 37, "19", 1},
    {9, 50, "$", 1},
    {0, 0, "", kEndLabel},
};

// "Amount Due:" is listed here because its field, the computed one on row 17, is built by
// unlabelled and brings no label of its own.
constexpr Label kInvoiceLabels[] = {
    {0, 21, kFormName, 0},
    {1, 32, kInvoiceTitle, 0},
    {15, 50, "%", 1},  // after the tax rate field (15, 45..49)
    {17, 39, "Amount Due:", 1},
    {0, 0, "", kEndLabel},
};

constexpr Label kLetterLabels[] = {
    {0, 21, kFormName, 0},
    {1, 25, kLetterTitle, 0},
    {3, 2, "LETTER OF TRANSMITTAL", 0},
    {16, 2, "STATIONERY HEADING & FOOTING TEXT", 0},
    {0, 0, "", kEndLabel},
};

// These texts name the one-character boxes at columns 21 and 47, row by row. In the field table
// the area of a choice field is no text area, since the photo pages have just area 0: it equals
// the number of continuation records that follow, 3 for the layout (rows 5 to 7) and 1 for the
// photo size (row 5).
constexpr Label kPhotoLabels[] = {
    {0, 21, kFormName, 0},
    {1, 27, kPhotoTitle, 0},
    {4, 24, "1 Photo", 1},
    {5, 24, "2 Photos", 1},
    {4, 50, "3.5 x 5.0 inch photos", 1},
    {6, 24, "3 Photos", 1},
    {5, 50, "4.0 x 6.0 inch photos", 1},
    {7, 24, "Stationery", 1},
    {0, 0, "", kEndLabel},
};

constexpr Label kOptionsLabels[] = {
    {0, 21, kFormName, 0},
    {1, 34, kOptionsTitle, 0},
    {4, 2, "Market Grid Options", 1},
    {23, 30, "F1 to Return to Menu", 1},
    {0, 0, "", kEndLabel},
};

// Titles only: the labels of the fields on this page come from the customisation file and hang on
// the field records.
constexpr Label kCustomLabels[] = {
    {0, 21, kFormName, 0},
    {1, 33, kCustomTitle, 0},
    {0, 0, "", kEndLabel},
};

// ---- Separator lines ----

constexpr Line kGrid1Lines[] = {
    // row col orientation length (0 vertical, 1 horizontal)
    {2, 13, 0, 14},
    {2, 35, 0, 14},
    {2, 57, 0, 14},
};
// The vertical lines stand in the free columns between the grid columns: the Subject ends at 12,
// Comparable No. 1 covers 14 to 34, No. 2 covers 36 to 56 and No. 3 starts at 58. Twenty rows from
// row 2 reach the frame's bottom at row 21. The horizontal line on row 18 parts the last
// adjustment line, row 17, from the totals that begin on row 19.
constexpr Line kGrid2Lines[] = {
    {2, 13, 0, 20},
    {2, 35, 0, 20},
    {2, 57, 0, 20},
    {18, 0, 1, 79},
};
// The two lines enclose row 14, where the property description stands between the letter's fields
// and the stationery texts.
constexpr Line kLetterLines[] = {
    {13, 0, 1, 79},
    {15, 0, 1, 79},
};
// The horizontal line closes the title and choice rows. The vertical ones run from row 8 to row
// 23, in the gaps between the three photo columns, which cover 1 to 24, 28 to 51 and 55 to 78.
constexpr Line kPhotoLines[] = {
    {8, 0, 1, 79},
    {8, 26, 0, 16},
    {8, 53, 0, 16},
};

// ---- Text areas (record 0 is rebuilt for each single-line field) ----

constexpr TextArea kSingleLine[] = {
    {},
};
// Comments and the reconciliation: nine lines of 96, each on two rows of 48.
constexpr TextArea kCommentArea[] = {
    // total row col first-len first-width row2 col2 next-len next-width
    {},
    {864, 5, 16, 96, 48, 6, 16, 96, 48},
};
// The two certifications: one line of 80 on two rows of 40.
constexpr TextArea kCertificationAreas[] = {
    {},
    {80, 12, 20, 80, 40, 13, 20, 80, 40},
    {80, 16, 20, 80, 40, 17, 20, 80, 40},
};

// ---- Field tables ----

// Grid 1: the rent screen.
constexpr Field kGrid1[] = {
    // hint(label shown centred on row 23, kind, value row, col, width, style)
    // Subject (fields 0..8)
    hint("*** Address ***",                               TEXT,    4,  1, 30, E),
    hint("*** Address ***",                               TEXT,    5,  1, 30, E),
    hint("*** Date Lease Begins ***",                     TEXT,    8,  1, 12, E),
    hint("*** Date Lease Expires ***",                    TEXT,    9,  1, 12, E),
    hint("*** Monthly Rental ***",                        NUMBER, 10,  6,  7, E),
    hint("*** Less: Utilities ***",                       NUMBER, 11,  2, 11, E),
    hint("*** Adjusted Monthly Rent ***",                 NUMBER, 12,  2, 11, E),
    hint("*** Data Source ***",                           TEXT,   13,  1, 12, E),
    hint("*** Data Source ***",                           TEXT,   14,  1, 12, E),
    // Comparable No. 1 (fields 9..19)
    hint("*** Address ***",                               TEXT,    4, 14, 21, E),
    hint("*** Address ***",                               TEXT,    5, 14, 21, E),
    hint("*** Proximity to Subject ***",                  TEXT,    6, 14, 21, E),
    hint("*** Proximity to Subject ***",                  TEXT,    7, 14, 21, E),
    hint("*** Date Lease Begins ***",                     TEXT,    8, 14, 21, E),
    hint("*** Date Lease Expires ***",                    TEXT,    9, 14, 21, E),
    hint("*** Monthly Rental ***",                        NUMBER, 10, 15, 20, E),
    hint("*** Less: Utilities ***",                       NUMBER, 11, 15, 20, E),
    hint("*** Adjusted Monthly Rent ***",                 NUMBER, 12, 15, 20, E),
    hint("*** Data Source ***",                           TEXT,   13, 14, 21, E),
    hint("*** Data Source ***",                           TEXT,   14, 14, 21, E),
    // Comparable No. 2 (fields 20..30)
    hint("*** Address ***",                               TEXT,    4, 36, 21, E),
    hint("*** Address ***",                               TEXT,    5, 36, 21, E),
    hint("*** Proximity to Subject ***",                  TEXT,    6, 36, 21, E),
    hint("*** Proximity to Subject ***",                  TEXT,    7, 36, 21, E),
    hint("*** Date Lease Begins ***",                     TEXT,    8, 36, 21, E),
    hint("*** Date Lease Expires ***",                    TEXT,    9, 36, 21, E),
    hint("*** Monthly Rental ***",                        NUMBER, 10, 37, 20, E),
    hint("*** Less: Utilities ***",                       NUMBER, 11, 37, 20, E),
    hint("*** Adjusted Monthly Rent ***",                 NUMBER, 12, 37, 20, E),
    hint("*** Data Source ***",                           TEXT,   13, 36, 21, E),
    hint("*** Data Source ***",                           TEXT,   14, 36, 21, E),
    // Comparable No. 3 (fields 31..41)
    hint("*** Address ***",                               TEXT,    4, 58, 21, E),
    hint("*** Address ***",                               TEXT,    5, 58, 21, E),
    hint("*** Proximity to Subject ***",                  TEXT,    6, 58, 21, E),
    hint("*** Proximity to Subject ***",                  TEXT,    7, 58, 21, E),
    hint("*** Date Lease Begins ***",                     TEXT,    8, 58, 21, E),
    hint("*** Date Lease Expires ***",                    TEXT,    9, 58, 21, E),
    hint("*** Monthly Rental ***",                        NUMBER, 10, 59, 20, E),
    hint("*** Less: Utilities ***",                       NUMBER, 11, 59, 20, E),
    hint("*** Adjusted Monthly Rent ***",                 NUMBER, 12, 59, 20, E),
    hint("*** Data Source ***",                           TEXT,   13, 58, 21, E),
    hint("*** Data Source ***",                           TEXT,   14, 58, 21, E),
    END,
};

// Grid 2: the adjustment grid.
constexpr Field kGrid2[] = {
    // hint(label shown centred on row 23, kind, value row, col, width, style)
    // Subject (fields 0..13)
    hint("*** Location/View ***",                         TEXT,    6,  1, 12, E),
    hint("*** Location/View ***",                         TEXT,    7,  1, 12, E),
    hint("*** Design and Appeal ***",                     TEXT,    8,  1, 12, E),
    hint("*** Design and Appeal ***",                     TEXT,    9,  1, 12, E),
    hint("*** Age/Condition ***",                         TEXT,   10,  1, 12, E),
    hint("*** Age/Condition ***",                         TEXT,   11,  1, 12, E),
    hint("*** Above Grade Room Count - Total Rooms ***",  NUMBER, 12,  1,  3, E),
    hint("*** Above Grade Room Count - Bedrooms ***",     NUMBER, 12,  5,  3, E),
    hint("*** Above Grade Room Count - Baths ***",        TEXT,   12,  9,  4, E),
    hint("*** Gross Living Area ***",                     NUMBER, 13,  1,  8, E),
    hint("*** Other (e.g. basement, etc.) ***",           TEXT,   14,  1, 12, E),
    hint("*** Other (e.g. basement, etc.) ***",           TEXT,   15,  1, 12, E),
    hint("*** Other ***",                                 TEXT,   16,  1, 12, E),
    hint("*** Other ***",                                 TEXT,   17,  1, 12, E),
    // Comparable No. 1 (fields 14..43): description and adjustment pairs
    hint("*** Rent Concessions ***",                      TEXT,    4, 14, 12, E),
    hint("*** Rent Concessions ***",                      ADJUST,  4, 27,  8, E),
    hint("*** Rent Concessions ***",                      TEXT,    5, 14, 12, E),
    hint("*** Rent Concessions ***",                      ADJUST,  5, 27,  8, E),
    hint("*** Location/View ***",                         TEXT,    6, 14, 12, E),
    hint("*** Location/View ***",                         ADJUST,  6, 27,  8, E),
    hint("*** Location/View ***",                         TEXT,    7, 14, 12, E),
    hint("*** Location/View ***",                         ADJUST,  7, 27,  8, E),
    hint("*** Design and Appeal ***",                     TEXT,    8, 14, 12, E),
    hint("*** Design and Appeal ***",                     ADJUST,  8, 27,  8, E),
    hint("*** Design and Appeal ***",                     TEXT,    9, 14, 12, E),
    hint("*** Design and Appeal ***",                     ADJUST,  9, 27,  8, E),
    hint("*** Age/Condition ***",                         TEXT,   10, 14, 12, E),
    hint("*** Age/Condition ***",                         ADJUST, 10, 27,  8, E),
    hint("*** Age/Condition ***",                         TEXT,   11, 14, 12, E),
    hint("*** Age/Condition ***",                         ADJUST, 11, 27,  8, E),
    hint("*** Above Grade Room Count - Total Rooms ***",  NUMBER, 12, 14,  3, E),
    hint("*** Above Grade Room Count - Bedrooms ***",     NUMBER, 12, 18,  3, E),
    hint("*** Above Grade Room Count - Baths ***",        TEXT,   12, 22,  4, E),
    hint("*** Above Grade Room Count ***",                ADJUST, 12, 27,  8, E),
    hint("*** Gross Living Area ***",                     NUMBER, 13, 14,  8, E),
    hint("*** Gross Living Area ***",                     ADJUST, 13, 27,  8, E),
    hint("*** Other (e.g. basement, etc.) ***",           TEXT,   14, 14, 12, E),
    hint("*** Other (e.g. basement, etc.) ***",           ADJUST, 14, 27,  8, E),
    hint("*** Other (e.g. basement, etc.) ***",           TEXT,   15, 14, 12, E),
    hint("*** Other (e.g. basement, etc.) ***",           ADJUST, 15, 27,  8, E),
    hint("*** Other ***",                                 TEXT,   16, 14, 12, E),
    hint("*** Other ***",                                 ADJUST, 16, 27,  8, E),
    hint("*** Other ***",                                 TEXT,   17, 14, 12, E),
    hint("*** Other ***",                                 ADJUST, 17, 27,  8, E),
    // Comparable No. 2 (fields 44..73): description and adjustment pairs
    hint("*** Rent Concessions ***",                      TEXT,    4, 36, 12, E),
    hint("*** Rent Concessions ***",                      ADJUST,  4, 49,  8, E),
    hint("*** Rent Concessions ***",                      TEXT,    5, 36, 12, E),
    hint("*** Rent Concessions ***",                      ADJUST,  5, 49,  8, E),
    hint("*** Location/View ***",                         TEXT,    6, 36, 12, E),
    hint("*** Location/View ***",                         ADJUST,  6, 49,  8, E),
    hint("*** Location/View ***",                         TEXT,    7, 36, 12, E),
    hint("*** Location/View ***",                         ADJUST,  7, 49,  8, E),
    hint("*** Design and Appeal ***",                     TEXT,    8, 36, 12, E),
    hint("*** Design and Appeal ***",                     ADJUST,  8, 49,  8, E),
    hint("*** Design and Appeal ***",                     TEXT,    9, 36, 12, E),
    hint("*** Design and Appeal ***",                     ADJUST,  9, 49,  8, E),
    hint("*** Age/Condition ***",                         TEXT,   10, 36, 12, E),
    hint("*** Age/Condition ***",                         ADJUST, 10, 49,  8, E),
    hint("*** Age/Condition ***",                         TEXT,   11, 36, 12, E),
    hint("*** Age/Condition ***",                         ADJUST, 11, 49,  8, E),
    hint("*** Above Grade Room Count - Total Rooms ***",  NUMBER, 12, 36,  3, E),
    hint("*** Above Grade Room Count - Bedrooms ***",     NUMBER, 12, 40,  3, E),
    hint("*** Above Grade Room Count - Baths ***",        TEXT,   12, 44,  4, E),
    hint("*** Above Grade Room Count ***",                ADJUST, 12, 49,  8, E),
    hint("*** Gross Living Area ***",                     NUMBER, 13, 36,  8, E),
    hint("*** Gross Living Area ***",                     ADJUST, 13, 49,  8, E),
    hint("*** Other (e.g. basement, etc.) ***",           TEXT,   14, 36, 12, E),
    hint("*** Other (e.g. basement, etc.) ***",           ADJUST, 14, 49,  8, E),
    hint("*** Other (e.g. basement, etc.) ***",           TEXT,   15, 36, 12, E),
    hint("*** Other (e.g. basement, etc.) ***",           ADJUST, 15, 49,  8, E),
    hint("*** Other ***",                                 TEXT,   16, 36, 12, E),
    hint("*** Other ***",                                 ADJUST, 16, 49,  8, E),
    hint("*** Other ***",                                 TEXT,   17, 36, 12, E),
    hint("*** Other ***",                                 ADJUST, 17, 49,  8, E),
    // Comparable No. 3 (fields 74..103): description and adjustment pairs
    hint("*** Rent Concessions ***",                      TEXT,    4, 58, 12, E),
    hint("*** Rent Concessions ***",                      ADJUST,  4, 71,  8, E),
    hint("*** Rent Concessions ***",                      TEXT,    5, 58, 12, E),
    hint("*** Rent Concessions ***",                      ADJUST,  5, 71,  8, E),
    hint("*** Location/View ***",                         TEXT,    6, 58, 12, E),
    hint("*** Location/View ***",                         ADJUST,  6, 71,  8, E),
    hint("*** Location/View ***",                         TEXT,    7, 58, 12, E),
    hint("*** Location/View ***",                         ADJUST,  7, 71,  8, E),
    hint("*** Design and Appeal ***",                     TEXT,    8, 58, 12, E),
    hint("*** Design and Appeal ***",                     ADJUST,  8, 71,  8, E),
    hint("*** Design and Appeal ***",                     TEXT,    9, 58, 12, E),
    hint("*** Design and Appeal ***",                     ADJUST,  9, 71,  8, E),
    hint("*** Age/Condition ***",                         TEXT,   10, 58, 12, E),
    hint("*** Age/Condition ***",                         ADJUST, 10, 71,  8, E),
    hint("*** Age/Condition ***",                         TEXT,   11, 58, 12, E),
    hint("*** Age/Condition ***",                         ADJUST, 11, 71,  8, E),
    hint("*** Above Grade Room Count - Total Rooms ***",  NUMBER, 12, 58,  3, E),
    hint("*** Above Grade Room Count - Bedrooms ***",     NUMBER, 12, 62,  3, E),
    hint("*** Above Grade Room Count - Baths ***",        TEXT,   12, 66,  4, E),
    hint("*** Above Grade Room Count ***",                ADJUST, 12, 71,  8, E),
    hint("*** Gross Living Area ***",                     NUMBER, 13, 58,  8, E),
    hint("*** Gross Living Area ***",                     ADJUST, 13, 71,  8, E),
    hint("*** Other (e.g. basement, etc.) ***",           TEXT,   14, 58, 12, E),
    hint("*** Other (e.g. basement, etc.) ***",           ADJUST, 14, 71,  8, E),
    hint("*** Other (e.g. basement, etc.) ***",           TEXT,   15, 58, 12, E),
    hint("*** Other (e.g. basement, etc.) ***",           ADJUST, 15, 71,  8, E),
    hint("*** Other ***",                                 TEXT,   16, 58, 12, E),
    hint("*** Other ***",                                 ADJUST, 16, 71,  8, E),
    hint("*** Other ***",                                 TEXT,   17, 58, 12, E),
    hint("*** Other ***",                                 ADJUST, 17, 71,  8, E),
    // Totals of Comparable No. 1 (fields 104..107): net adjustment, gross %, net %, rent after adjustments
    unlabelled(COMP,   19, 27,  8, C),
    unlabelled(COMP,   20, 14,  4, PCT),
    unlabelled(COMP,   20, 20,  4, PCT),
    unlabelled(COMP,   20, 27,  8, C),
    // Totals of Comparable No. 2 (fields 108..111): net adjustment, gross %, net %, rent after adjustments
    unlabelled(COMP,   19, 49,  8, C),
    unlabelled(COMP,   20, 36,  4, PCT),
    unlabelled(COMP,   20, 42,  4, PCT),
    unlabelled(COMP,   20, 49,  8, C),
    // Totals of Comparable No. 3 (fields 112..115): net adjustment, gross %, net %, rent after adjustments
    unlabelled(COMP,   19, 71,  8, C),
    unlabelled(COMP,   20, 58,  4, PCT),
    unlabelled(COMP,   20, 64,  4, PCT),
    unlabelled(COMP,   20, 71,  8, C),
    END,
};

// Page E: comments on the schedule.
constexpr Field kComments[] = {
    // {label row, col, label, kind, value row, col, width, style, area}
    { 4,  2, "Comments on Rental Data:",              TEXT,    5, 16, 864, E,   1},
    END,
};

// Page F1: the reconciliation text.
constexpr Field kRecon1[] = {
    { 4,  2, "Final Reconciliation of Market Value:", TEXT,    5, 16, 864, E,   1},
    END,
};

// Page F2: the estimate and the certifications.
constexpr Field kRecon2[] = {
    // {label row, col, label, kind, value row, col, width, style, area}
    { 6,  2, "File Number:",                          TEXT,    6, 15,  15, E,   0},
    { 9,  2, "AS OF",                                 TEXT,    9,  8,  28, E,   0},
    { 9,  2, "AS OF",                                 TEXT,    9, 39,   4, E,   0},
    { 9, 44, "TO BE",                                 NUMBER,  9, 51,  13, E,   0},
    {11,  2, "Appraiser(s):",                         TEXT,   11, 20,  34, E,   0},
    {12,  2, "Certification:",                        TEXT,   12, 20,  80, E,   1},
    {15,  2, "Review Appraiser:",                     TEXT,   15, 20,  32, E,   0},
    {16,  2, "Certification:",                        TEXT,   16, 20,  80, E,   2},
    END,
};

// Page G: the invoice.
constexpr Field kInvoice[] = {
    // {label row, col, label, kind, value row, col, width, style, area}
    { 2, 11, "Invoice Date:",                         TEXT,    2, 25,  18, E,   0},
    { 2, 46, "Invoice #:",                            TEXT,    2, 57,  12, E,   0},
    { 3, 11, "Order Date:",                           TEXT,    3, 25,  18, E,   0},
    { 4, 11, "Client Reference or Case Number:",      TEXT,    4, 44,  25, E,   0},
    { 5, 11, "Client Purchase Order Number:",         TEXT,    5, 44,  25, E,   0},
    { 6, 11, "Report Desc.:",                         TEXT,    6, 25,  44, E,   0},
    { 8, 11, "Detail item description",               TEXT,    9, 11,  45, E,   0},
    { 8, 59, "Amount",                                NUMBER,  9, 59,  10, D2,  0},
    { 8, 11, "Detail item description",               TEXT,   10, 11,  45, E,   0},
    { 8, 59, "Amount",                                NUMBER, 10, 59,  10, D2,  0},
    { 8, 11, "Detail item description",               TEXT,   11, 11,  45, E,   0},
    { 8, 59, "Amount",                                NUMBER, 11, 59,  10, D2,  0},
    { 8, 11, "Detail item description",               TEXT,   12, 11,  45, E,   0},
    { 8, 59, "Amount",                                NUMBER, 12, 59,  10, D2,  0},
    { 8, 11, "Detail item description",               TEXT,   13, 11,  45, E,   0},
    { 8, 59, "Amount",                                NUMBER, 13, 59,  10, D2,  0},
    {14, 39, "Invoice Total:",                        NUMBER, 14, 59,  10, D2,  0},
    {15, 39, "Tax @",                                 TEXT,   15, 45,   5, D3,  0},
    {15, 39, "Tax @",                                 NUMBER, 15, 59,  10, PCT, 0},
    {16, 39, "Less Amount Paid:",                     NUMBER, 16, 59,  10, D2,  0},
    unlabelled(COMP, 17, 59, 10, PCT),  // amount due
    {18,  2, "Federal ID:",                           TEXT,   18, 14,  20, E,   0},
    {19,  2, "Terms:",                                TEXT,   19, 14,  64, E,   0},
    {20,  2, "Remark 1:",                             TEXT,   20, 14,  64, E,   0},
    {21,  2, "Remark 2:",                             TEXT,   21, 14,  64, E,   0},
    {22,  2, "Borrower:",                             TEXT,   22, 14,  64, E,   0},
    hidden(80, C), hidden(80, C), hidden(80, C),  // fields 26..28
    hidden(80, C), hidden(80, C), hidden(80, C),  // fields 29..31
    hidden(80, C), hidden(80, C), hidden(80, C),  // fields 32..34
    END,
};

// Page H: the letter of transmittal.
constexpr Field kLetter[] = {
    // {label row, col, label, kind, value row, col, width, style, area}
    { 3, 53, "Date:",                                 TEXT,    3, 59,  18, E,   0},
    { 4,  2, "Attention:",                            TEXT,    4, 15,  62, E,   0},
    { 5,  2, "Client Name:",                          TEXT,    5, 15,  62, E,   0},
    { 6,  2, "Client Addr:",                          TEXT,    6, 15,  62, E,   0},
    { 7,  2, "Client Add2:",                          TEXT,    7, 15,  62, E,   0},
    { 8,  2, "Client CSZ:",                           TEXT,    8, 15,  62, E,   0},
    { 9,  2, "Salutation:",                           TEXT,    9, 15,  62, E,   0},
    {10,  2, "Closing:",                              TEXT,   10, 15,  62, E,   0},
    {11,  2, "Signature:",                            TEXT,   11, 15,  62, E,   0},
    {12,  2, "Initials:",                             TEXT,   12, 15,  62, E,   0},
    {14,  2, "Property Description (type):",          TEXT,   14, 31,  46, E,   0},
    {17,  2, "Firm Name:",                            TEXT,   17, 15,  62, E,   0},
    {18,  2, "Firm Type:",                            TEXT,   18, 15,  62, E,   0},
    {19,  2, "Firm Addr:",                            TEXT,   19, 15,  62, E,   0},
    {20,  2, "Firm Add2:",                            TEXT,   20, 15,  62, E,   0},
    {21,  2, "Firm CSZ:",                             TEXT,   21, 15,  62, E,   0},
    {22,  2, "Firm Phone:",                           TEXT,   22, 15,  62, E,   0},
    END,
};

// Pages I1, I2 and I3: the extra photo pages. Their three data tables share
// these records; their values are the report's fields 220.., 263.., 306...
constexpr Field kPhotos[] = {
    // {label row, col, label, kind, value row, col, width, style, area}
    { 2,  8, "Page Title:",                           TEXT,    2, 20,  50, E,   0},
    { 4,  8, "Page Layout:",                          CHOICE,  4, 21,   1, E,   3},
    { 0,  0, "",                                      CONT,    5, 21,   1, E,   0},
    { 0,  0, "",                                      CONT,    6, 21,   1, E,   0},
    { 0,  0, "",                                      CONT,    7, 21,   1, E,   0},
    { 4, 35, "Photo Size:",                           CHOICE,  4, 47,   1, E,   1},
    { 0,  0, "",                                      CONT,    5, 47,   1, E,   0},
    { 9, 10, "Photo 1",                               TEXT,   10,  1,  24, E,   0},
    { 9, 10, "Photo 1",                               TEXT,   11,  1,  24, E,   0},
    { 9, 10, "Photo 1",                               TEXT,   13,  1,  24, E,   0},
    { 9, 10, "Photo 1",                               TEXT,   14,  1,  24, E,   0},
    { 9, 10, "Photo 1",                               TEXT,   15,  1,  24, E,   0},
    { 9, 10, "Photo 1",                               TEXT,   16,  1,  24, E,   0},
    { 9, 10, "Photo 1",                               TEXT,   17,  1,  24, E,   0},
    { 9, 10, "Photo 1",                               TEXT,   18,  1,  24, E,   0},
    { 9, 10, "Photo 1",                               TEXT,   19,  1,  24, E,   0},
    { 9, 10, "Photo 1",                               TEXT,   20,  1,  24, E,   0},
    { 9, 10, "Photo 1",                               TEXT,   21,  1,  24, E,   0},
    { 9, 10, "Photo 1",                               TEXT,   22,  1,  24, E,   0},
    { 9, 36, "Photo 2",                               TEXT,   10, 28,  24, E,   0},
    { 9, 36, "Photo 2",                               TEXT,   11, 28,  24, E,   0},
    { 9, 36, "Photo 2",                               TEXT,   13, 28,  24, E,   0},
    { 9, 36, "Photo 2",                               TEXT,   14, 28,  24, E,   0},
    { 9, 36, "Photo 2",                               TEXT,   15, 28,  24, E,   0},
    { 9, 36, "Photo 2",                               TEXT,   16, 28,  24, E,   0},
    { 9, 36, "Photo 2",                               TEXT,   17, 28,  24, E,   0},
    { 9, 36, "Photo 2",                               TEXT,   18, 28,  24, E,   0},
    { 9, 36, "Photo 2",                               TEXT,   19, 28,  24, E,   0},
    { 9, 36, "Photo 2",                               TEXT,   20, 28,  24, E,   0},
    { 9, 36, "Photo 2",                               TEXT,   21, 28,  24, E,   0},
    { 9, 36, "Photo 2",                               TEXT,   22, 28,  24, E,   0},
    { 9, 63, "Photo 3",                               TEXT,   10, 55,  24, E,   0},
    { 9, 63, "Photo 3",                               TEXT,   11, 55,  24, E,   0},
    { 9, 63, "Photo 3",                               TEXT,   13, 55,  24, E,   0},
    { 9, 63, "Photo 3",                               TEXT,   14, 55,  24, E,   0},
    { 9, 63, "Photo 3",                               TEXT,   15, 55,  24, E,   0},
    { 9, 63, "Photo 3",                               TEXT,   16, 55,  24, E,   0},
    { 9, 63, "Photo 3",                               TEXT,   17, 55,  24, E,   0},
    { 9, 63, "Photo 3",                               TEXT,   18, 55,  24, E,   0},
    { 9, 63, "Photo 3",                               TEXT,   19, 55,  24, E,   0},
    { 9, 63, "Photo 3",                               TEXT,   20, 55,  24, E,   0},
    { 9, 63, "Photo 3",                               TEXT,   21, 55,  24, E,   0},
    { 9, 63, "Photo 3",                               TEXT,   22, 55,  24, E,   0},
    END,
};

// Page J: the market grid options; the hidden one-character fields hold the
// other option settings.
constexpr Field kOptions[] = {
    // {label row, col, label, kind, value row, col, width, style, area}
    hidden(1, E), hidden(1, E), hidden(1, E),  // fields 0..2
    { 5,  5, "GLA Adjustment Factor:",                NUMBER,  5, 28,   6, D2,  0},
    { 6,  5, "Auto Adjustment Rounding:",             NUMBER,  6, 31,   6, E,   0},
    { 7,  5, "Print Adjustment Percentages (y/n):",   CHECK,   7, 41,   1, E,   0},
    hidden(1, E), hidden(1, E), hidden(1, E), hidden(1, E), hidden(1, E),  // 6..10
    hidden(1, E), hidden(1, E), hidden(1, E), hidden(1, E), hidden(1, E),  // 11..15
    hidden(1, E), hidden(1, E), hidden(1, E), hidden(1, E), hidden(1, E),  // 16..20
    hidden(1, E), hidden(1, E), hidden(1, E), hidden(1, E),                // 21..24
    END,
};

// Page K: twenty fields the customisation file may label; hidden until then.
constexpr Field custom_row(uint8_t row) { return Field{row, 2, "", HIDDEN, row, 28, 50, E, 0}; }
// Wrapping the array in a struct makes it assignable, so reset_customisation can restore all
// records with one assignment. The array holds twenty fields and the end record.
struct CustomRecords {
  Field field[21];
};
// These records stay constant, and make_layout takes the Custom fields' buffer sizes from them: 50
// characters and a NUL each. The customisation may narrow a field but must not widen it beyond
// this, or its text would run into the next field's buffer.
constexpr CustomRecords kCustomDefault = {{
    // label at (row, 2), value at (row, 28), width 50
    custom_row(3),  custom_row(4),  custom_row(5),  custom_row(6),  custom_row(7),
    custom_row(8),  custom_row(9),  custom_row(10), custom_row(11), custom_row(12),
    custom_row(13), custom_row(14), custom_row(15), custom_row(16), custom_row(17),
    custom_row(18), custom_row(19), custom_row(20), custom_row(21), custom_row(22),
    END,
}};
// The Custom page's records in force (the customisation changes them) and
// their label buffers.
constinit CustomRecords g_custom = kCustomDefault;
// A customised record's label points into this array, so the text outlives the line it was read
// from. The index is the field's number on the Custom page.
char g_custom_label[20][kCustomLabelMax + 1] = {};

// clang-format on

template <size_t N>
constexpr int rows(const Field (&)[N]) {
  // N is taken from the array's type, so this accepts a table itself but not a pointer to one.
  // kGrid1 has 43 records with its end record and gives 42.
  return int(N) - 1;  // without the end record
}
// These assertions tie each table to the number written for it in kCounts. A field added to or
// taken from a table needs the same change here, in kCounts, in the later entries of kFirst, in
// the first report fields listed in g_tables and in kFieldCount.
static_assert(rows(kGrid1) == 42);
static_assert(rows(kGrid2) == 116);
static_assert(rows(kComments) == 1);
static_assert(rows(kRecon1) == 1);
static_assert(rows(kRecon2) == 8);
static_assert(rows(kInvoice) == 35);
static_assert(rows(kLetter) == 17);
static_assert(rows(kPhotos) == 43);
static_assert(rows(kOptions) == 25);
static_assert(rows(kCustomDefault.field) == 20);

// ---- The comparable columns against the rent screen and the grid ----

constexpr bool same_text(const char* a, const char* b) {
  while (*a != '\0' && *a == *b) ++a, ++b;
  // The loop stops at the first difference or at the end of a, so the two characters are equal
  // here only when both texts end together. "ab" against "abc" stops at a's NUL, compares it with
  // 'c' and gives false.
  return *a == *b;
}

// Every field of both screens belongs to one column, except the totals of the
// comparables that close the grid.
static_assert(kCompColumns[kLastComp].rent_last + 1 == rows(kGrid1));
// The totals of the last comparable start at 112 and take four fields, which ends the grid at 116.
// With the next assertion, which puts the first totals at 104 right after field 103, no field is
// left between the columns and the totals or behind them.
static_assert(kCompColumns[kLastComp].totals + 4 == rows(kGrid2));
static_assert(kCompColumns[kFirstComp].totals == kCompColumns[kLastComp].grid_last + 1);

// Checks the field numbers written by hand in kCompColumns against what the two field tables hold
// at those places. It runs at compile time, so a row moved in a table without its number in
// comp_columns.h stops the build instead of sending a calculation to the wrong field.
constexpr bool column_fields_agree() {
  for (int c = kSubjectColumn; c <= kLastComp; ++c) {
    const CompColumn& k = kCompColumns[c];
    // The first field of a column: the first row of the rent screen; the
    // Subject's grid starts two rows lower (it has no Rent Concessions).
    if (kGrid1[k.rent_first].row != 4) return false;
    if (kGrid2[k.grid_first].row != (c == kSubjectColumn ? 6 : 4)) return false;
    // The two fields after the monthly rent are reached as rent_monthly + 1 and + 2, so their
    // order is checked along with the position. For Comparable No. 1 these are the fields 15, 16
    // and 17.
    if (!same_text(kGrid1[k.rent_monthly].label, "*** Monthly Rental ***")) return false;
    if (!same_text(kGrid1[k.rent_monthly + 1].label, "*** Less: Utilities ***")) return false;
    if (!same_text(kGrid1[k.rent_monthly + 2].label, "*** Adjusted Monthly Rent ***")) return false;
    if (!same_text(kGrid2[k.gla].label, "*** Gross Living Area ***")) return false;
    if (kGrid2[k.gla].kind_byte != NUMBER) return false;
    // The Subject must leave here: its totals index is -1, which cannot index the grid, and the
    // field after its living area is a description (field 10), not an adjustment line.
    if (c == kSubjectColumn) continue;
    if (kGrid2[k.gla + 1].kind_byte != ADJUST) return false;
    // Four computed fields in a row: net adjustment, gross percentage, net percentage and rent
    // after adjustments. For Comparable No. 2 they are 108 to 111.
    for (int t = k.totals; t < k.totals + 4; ++t) {
      if (kGrid2[t].kind_byte != COMP) return false;
    }
  }
  return true;
}
static_assert(column_fields_agree());

// A comparable row and the subject field it maps to mean the same thing (the
// same hint); a row without a subject field has a hint the subject lacks.
constexpr bool subject_has_hint(const Field* fields, int first, int last, const char* hint) {
  // Both ends are included, as column_first and column_last give them.
  for (int f = first; f <= last; ++f) {
    if (same_text(fields[f].label, hint)) return true;
  }
  return false;
}
// Walks each row of the three comparables and compares it with the subject field named in
// kSubjectOfRentRow or kSubjectOfGridRow. Rows that map to a field must share its hint and kind;
// rows mapped to -1 must really have no counterpart, so a forgotten mapping is caught as well as a
// wrong one.
constexpr bool subject_mapping_agrees(const Field* fields, int screen) {
  const int first = column_first(kSubjectColumn, screen),
            last = column_last(kSubjectColumn, screen);
  for (int c = kFirstComp; c <= kLastComp; ++c) {
    for (int r = 0; r < column_rows(screen); ++r) {
      const Field& comp = fields[column_field(c, screen, r)];
      // The result is a row within the Subject column, not yet a field of the table, so first is
      // added to it below. Grid row 20, the living area, gives 9: field 34 of Comparable No. 1 is
      // compared with field 9.
      const int s = subject_field(screen, r);
      if (s < 0) {
        // Adjustment lines are exempt because they carry the hint of the description beside them.
        // "*** Location/View ***" stands on both, and the Subject has the description, so the test
        // would otherwise reject a correct -1.
        if (comp.kind_byte != ADJUST && subject_has_hint(fields, first, last, comp.label))
          return false;
        continue;
      }
      // The bound comes first: a mapping beyond the Subject's last field would land in Comparable
      // No. 1, where a matching hint could hide the mistake.
      if (s > last - first || !same_text(fields[first + s].label, comp.label)) return false;
      // The kinds must agree too, so that a number is never paired with a text under the same
      // hint.
      if (fields[first + s].kind_byte != comp.kind_byte) return false;
    }
  }
  return true;
}
static_assert(subject_mapping_agrees(kGrid1, kRentScreen));
static_assert(subject_mapping_agrees(kGrid2, kGridScreen));


// ---- Data tables, in report order ----

// clang-format off
constinit Table g_tables[kTableCount] = {
    // fields           count            first report field
    {kGrid1, rows(kGrid1), 0},
    {kGrid2, rows(kGrid2), 42},
    {kComments, rows(kComments), 158},
    {kRecon1, rows(kRecon1), 159},
    {kRecon2, rows(kRecon2), 160},
    {kInvoice, rows(kInvoice), 168},
    {kLetter, rows(kLetter), 203},
    {kPhotos, rows(kPhotos), 220},
    {kPhotos, rows(kPhotos), 263},
    {kPhotos, rows(kPhotos), 306},
    {kOptions, rows(kOptions), 349},
    {g_custom.field, rows(kCustomDefault.field), 374},
};
// clang-format on

// The compiled-in records of every table (the Custom one before any file).
// clang-format off
constexpr const Field* kCompiled[kTableCount] = {
    kGrid1, kGrid2, kComments, kRecon1, kRecon2, kInvoice,
    kLetter, kPhotos, kPhotos, kPhotos, kOptions, kCustomDefault.field,
};
// clang-format on
constexpr int kCounts[kTableCount] = {42, 116, 1, 1, 8, 35, 17, 43, 43, 43, 25, 20};
// Each entry is the sum of the counts before it: 42 fields of the rent screen put the grid at 42,
// and its 116 put the comments at 158. report_field and locate_report_field work from these
// numbers, and the order of the tables here is the order of the report's fields.
constexpr int kFirst[kTableCount] = {0, 42, 158, 159, 160, 168, 203, 220, 263, 306, 349, 374};

// Adds up kCounts and compares the running sum with kFirst, so the tables follow each other
// without gap or overlap. After the last table, 374 + 20 must give kFieldCount, 394.
constexpr bool counts_agree() {
  int next = 0;
  for (int t = 0; t < kTableCount; ++t) {
    if (kFirst[t] != next) return false;
    next += kCounts[t];
  }
  return next == kFieldCount;
}
static_assert(counts_agree());

// ---- Value buffers: width + 1 bytes per field, laid out in report order ----

struct ValueLayout {
  // One entry more than there are fields: the last holds the end of the final buffer, which is the
  // size of the whole store.
  std::array<int, kFieldCount + 1> offset{};
};
// Gives each field a fixed place in one array, in report order. It reads kCompiled and not
// g_tables, because the latter can change while the program runs and shows the Custom fields with
// their narrowed widths; the offsets must stay the same whatever the customisation file says.
constexpr ValueLayout make_layout() {
  ValueLayout l{};
  int n = 0;
  int at = 0;
  for (int t = 0; t < kTableCount; ++t) {
    for (int f = 0; f < kCounts[t]; ++f) {
      l.offset[n++] = at;
      // The extra byte is for the closing NUL. The first two fields are 30 wide and the third 12,
      // so the offsets begin 0, 31, 62 and 75.
      at += kCompiled[t][f].width + 1;
    }
  }
  l.offset[n] = at;
  return l;
}
constexpr ValueLayout kLayout = make_layout();
constexpr int kValueBytes = kLayout.offset[kFieldCount];

// Static storage starts as zeros, so each value reads as an empty text before a report is loaded.
// The buffers touch each other: a text longer than its field's compiled-in width would overwrite
// the beginning of the next field.
char g_values[kValueBytes] = {};
// Handed out for a field number outside the tables, so that a stray caller
// reads an empty text and writes nowhere that matters.
char g_stray[1001] = {};

// ---- Page table ----

constexpr Frame kFrameGrid1{2, 0, 15, 79};
// The bottom edge on row 21 leaves room for the totals on rows 19 and 20, which the rent screen,
// ending on row 15, does not have.
constexpr Frame kFrameGrid2{2, 0, 21, 79};
constexpr Frame kFrameText{2, 0, 23, 79};
constexpr Frame kFrameRecon2{3, 0, 19, 79};
// Starts one row higher than kFrameText, because the invoice and the photo pages have fields on
// row 2, where the other frame has its top edge.
constexpr Frame kFrameTall{1, 0, 23, 79};

constexpr int kGrid1Table = 0;  // the rent screen; the adjustment grid is table 1

// The order of the rows carries meaning. is_grid_page takes the first eight as the grid pages, and
// find_page_of_letter returns the first row of a letter, so screen 0 must precede the others. The
// pages of the four columns share two data tables and two label lists; the page letter alone
// decides which column is edited. The three photo pages share their field records but have data
// tables, and so values, of their own.
constinit Page g_pages[kPageCount] = {
    // letter screen title          table labels             frame         lines       count areas                count
    {'A', 0, kGridTitle, 0, g_grid1_labels, kFrameGrid1, kGrid1Lines, 3, kSingleLine, 1},
    {'A', 1, kGridTitle, 1, g_grid2_labels, kFrameGrid2, kGrid2Lines, 4, kSingleLine, 1},
    {'B', 0, kGridTitle, 0, g_grid1_labels, kFrameGrid1, kGrid1Lines, 3, kSingleLine, 1},
    {'B', 1, kGridTitle, 1, g_grid2_labels, kFrameGrid2, kGrid2Lines, 4, kSingleLine, 1},
    {'C', 0, kGridTitle, 0, g_grid1_labels, kFrameGrid1, kGrid1Lines, 3, kSingleLine, 1},
    {'C', 1, kGridTitle, 1, g_grid2_labels, kFrameGrid2, kGrid2Lines, 4, kSingleLine, 1},
    {'D', 0, kGridTitle, 0, g_grid1_labels, kFrameGrid1, kGrid1Lines, 3, kSingleLine, 1},
    {'D', 1, kGridTitle, 1, g_grid2_labels, kFrameGrid2, kGrid2Lines, 4, kSingleLine, 1},
    {'E', 0, kCommentsTitle, 2, kCommentsLabels, kFrameText, nullptr, 0, kCommentArea, 2},
    {'F', 0, kReconTitle, 3, kRecon1Labels, kFrameText, nullptr, 0, kCommentArea, 2},
    {'F', 1, kReconTitle, 4, kRecon2Labels, kFrameRecon2, nullptr, 0, kCertificationAreas, 3},
    {'G', 0, kInvoiceTitle, 5, kInvoiceLabels, kFrameTall, nullptr, 0, kSingleLine, 1},
    {'H', 0, kLetterTitle, 6, kLetterLabels, kFrameText, kLetterLines, 2, kSingleLine, 1},
    {'I', 0, kPhotoTitle, 7, kPhotoLabels, kFrameTall, kPhotoLines, 3, kSingleLine, 1},
    {'I', 1, kPhotoTitle, 8, kPhotoLabels, kFrameTall, kPhotoLines, 3, kSingleLine, 1},
    {'I', 2, kPhotoTitle, 9, kPhotoLabels, kFrameTall, kPhotoLines, 3, kSingleLine, 1},
    {'J', 0, kOptionsTitle, 10, kOptionsLabels, kFrameText, nullptr, 0, kSingleLine, 1},
    {'K', 0, kCustomTitle, 11, kCustomLabels, kFrameText, nullptr, 0, kSingleLine, 1},
};

bool valid_table(int t) { return t >= 0 && t < kTableCount; }
// The table is tested before kCounts is indexed with it. The counts leave out the end record, so
// the number just past the last field is invalid too.
bool valid_field(int t, int f) { return valid_table(t) && f >= 0 && f < kCounts[t]; }
bool valid_page(int p) { return p >= 0 && p < kPageCount; }

// A page that does not use the rent screen's table gets the adjustment grid's list, even if it is
// no grid page. Callers must therefore test is_grid_page first, as bind_page and unbind_page do.
Label* grid_labels(int page_index) {
  return g_pages[page_index].table == kGrid1Table ? g_grid1_labels : g_grid2_labels;
}

}  // namespace

// The column being edited, 1 for the Subject and 2 to 4 for the comparables, or 0 on a page
// without columns. bind_page sets it; unbind_page leaves it as it is, so it keeps the last column
// until another page is bound.
int g_grid_column = 0;

// A number outside the table gives page 0 and no error, so a caller that needs to notice a bad
// number must test it beforehand.
const Page& page(int index) { return g_pages[valid_page(index) ? index : 0]; }

const Table& table(int index) { return g_tables[valid_table(index) ? index : 0]; }

// Turns a table and a field into the field's number in the report. Only the table is tested, so
// the field must lie within it: field 42 of table 0 would come out as 42, which is the first field
// of table 1.
int report_field(int table_index, int field) {
  if (!valid_table(table_index)) return -1;
  return kFirst[table_index] + field;
}

// The reverse of report_field. When the number is outside the report it returns false and leaves
// both outputs untouched.
bool locate_report_field(int n, int& table_index, int& field) {
  if (n < 0 || n >= kFieldCount) return false;
  // Searches from the last table down for the first one that starts at or before n. The loop needs
  // no lower bound because kFirst[0] is 0 and n is not negative. For n = 165 it passes table 5,
  // which starts at 168, and stops at table 4, which starts at 160: field 5.
  int t = kTableCount - 1;
  while (kFirst[t] > n) --t;
  table_index = t;
  field = n - kFirst[t];
  return true;
}

const Field& field_def(int table_index, int field) {
  // The caller gets the end record, whose kind is kEndKind and whose width is 0, so a loop over
  // fields can use it as its stop.
  if (!valid_field(table_index, field)) return END;
  // Read through g_tables, so a field of the Custom page shows the label, kind and width that the
  // customisation gave it.
  return g_tables[table_index].fields[field];
}

// Returns the field's own buffer for reading and writing; it has room for the compiled-in width
// and a NUL. Whoever writes must keep to that length, as nothing here can check it.
char* report_value(int n) {
  if (n < 0 || n >= kFieldCount) {
    // Emptied on each call, since an earlier stray caller may have written into the shared buffer.
    g_stray[0] = '\0';
    return g_stray;
  }
  return g_values + kLayout.offset[n];
}

char* field_text(int table_index, int field) {
  // -1 is never a report field, so this takes the stray buffer. Without the test, a field number
  // past the end of its table would reach a value of the next table.
  if (!valid_field(table_index, field)) return report_value(-1);
  return report_value(kFirst[table_index] + field);
}

// The width in force now. For a Custom field it can be smaller than the buffer behind it; for a
// number outside the tables it is 0, which shown_value relies on.
int field_width(int table_index, int field) {
  if (!valid_field(table_index, field)) return 0;
  return field_def(table_index, field).width;
}

namespace {

// Fields that hold more than their place on the screen shows: the subject's
// street and city (30 characters in the Subject column's 12).
struct Shown {
  // columns is the number of characters visible on the screen, less than the field's width in the
  // table.
  int table, field, columns;
};
constexpr Shown kShown[] = {{0, 0, 12}, {0, 1, 12}};

}  // namespace

int shown_width(int table_index, int field) {
  for (const Shown& n : kShown)
    if (n.table == table_index && n.field == field) return n.columns;
  // A field not listed in kShown is visible in its full width; an invalid one gives 0.
  return field_width(table_index, field);
}

// Gives the text as the screen can show it, working on a copy so the stored value stays whole. A
// null value counts as empty.
std::string shown_value(int table_index, int field, const char* value) {
  std::string v = value == nullptr ? "" : value;
  size_t shown = static_cast<size_t>(shown_width(table_index, field));
  // A width of 0 means an unknown field, and its text is returned uncut. The test also protects
  // the lines below: after resize(0) there would be no last character to replace.
  if (v.size() <= shown || shown == 0) return v;
  v.resize(shown);
  // The marker takes the place of the last visible character instead of being added. A street of
  // 20 characters in the Subject's 12 columns becomes its first 11 and the marker.
  v.back() = static_cast<char>(kHiddenRight);
  return v;
}

// Ending each text at its first byte is enough to empty it; the bytes behind keep their old
// contents. The shape of the Custom page survives unless with_custom is set.
void clear_values(bool with_custom) {
  for (int n = 0; n < kFieldCount; ++n) report_value(n)[0] = '\0';
  if (with_custom) reset_customisation();
}

// Returns the first page of the letter, its screen 0: 'F' gives 9, although page 10 is an F page
// too. The comparison is exact, so a small letter finds nothing and gives -1.
int find_page_of_letter(char letter) {
  for (int p = 0; p < kPageCount; ++p) {
    if (g_pages[p].letter == letter) return p;
  }
  return -1;
}

// Pages 0 to 7 are A0 to D1, two screens for each of the four columns. A page inserted among them
// in g_pages would need this limit changed.
bool is_grid_page(int page_index) { return page_index >= 0 && page_index < 8; }

// Prepares a page for editing: draws its separator lines, marks the heading of its column and
// returns the field where that column starts. -1 stands both for a page without columns and for an
// invalid number; in the latter case nothing is drawn and g_grid_column is not touched.
int bind_page(int page_index) {
  if (!valid_page(page_index)) return -1;
  const Page& pg = g_pages[page_index];
  // Pages without separator lines have a null pointer and a count of 0, so the pointer is never
  // followed.
  for (int i = 0; i < pg.line_count; ++i) {
    const Line& ln = pg.lines[i];
    put_line(ln.row, ln.col, ln.orientation, ln.length);
  }
  if (!is_grid_page(page_index)) {
    // Cleared so that the column of a grid page bound earlier does not stay in force on a page
    // that has none.
    g_grid_column = 0;
    return -1;
  }
  g_grid_column = column_of_letter(pg.letter);
  // This changes a label list that four pages share, and the mark stays until unbind_page removes
  // it. Binding another column of the same screen without unbinding first would leave two headings
  // marked.
  grid_labels(page_index)[comp_column(g_grid_column).heading_label].colour = kHeadingEditClass;
  // Page B1 is index 3: its letter gives column 2, heading 3 of the adjustment grid's list is
  // marked, and the result is field 14, the first of Comparable No. 1.
  return column_first(g_grid_column, pg.table == kGrid1Table ? kRentScreen : kGridScreen);
}

// Takes back the marking done by bind_page. It must be given the page that was bound, or one of
// the same screen, because the two screens have separate label lists.
void unbind_page(int page_index) {
  if (!is_grid_page(page_index)) return;
  Label* labels = grid_labels(page_index);
  // Resets all four headings, so it does not depend on g_grid_column still naming the column that
  // was marked.
  for (int c = kSubjectColumn; c <= kLastComp; ++c)
    labels[kCompColumns[c].heading_label].colour = kHeadingClass;
}

void reset_customisation() {
  // Takes effect at once for all readers: g_tables points at this array, which keeps its address.
  // The default labels are empty constants, so afterwards no record points into g_custom_label.
  // Values already typed into the Custom fields are left alone.
  g_custom = kCustomDefault;
  for (auto& label : g_custom_label) label[0] = '\0';
}

char* custom_label_buffer(int field) {
  // A number outside 0 to 19 gives the buffer of field 0, which is a real one. Writers must test
  // the number themselves, as apply_customisation_line does.
  return g_custom_label[(field >= 0 && field < 20) ? field : 0];
}
// The record can be changed through this reference, and the change shows in field_def and
// field_width immediately. As with the label buffer, a bad number leads to field 0, so it has to
// be tested before writing.
Field& custom_field(int field) { return g_custom.field[(field >= 0 && field < 20) ? field : 0]; }

}  // namespace x1007
