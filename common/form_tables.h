// The compiled-in description of the 1007 form: 18 pages, their labels,
// frames, separator lines and text areas, and the 12 data tables whose 394
// fields, in order, are the report's fields 0..393.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace x1007 {

constexpr int kPageCount = 18;
constexpr int kTableCount = 12;
constexpr int kFieldCount = 394;

// Field kinds (low nibble of the kind byte).
namespace kind {
constexpr int text = 0, check = 1, continuation = 4, number = 5, computed = 6;
constexpr int choice = 8, adjust = 9, hidden = 11, rtext = 13;
}  // namespace kind

struct Label {
  uint8_t row, col;
  const char* text;
  uint8_t colour;  // colour class; 0xFE ends a list
};

struct Frame {
  uint8_t top, left, bottom, right;  // all 0: no frame
};

struct Line {
  uint8_t row, col, orientation, length;  // orientation 1 horizontal, 0 vertical
};

struct TextArea {
  uint16_t total;        // total length in characters
  uint8_t row, col;      // first row and column
  uint16_t first_len;    // length of the first line
  uint16_t first_width;  // width of the first row
  uint8_t row2, col2;    // second row, column of the further rows
  uint16_t next_len;     // length of each further line
  uint16_t next_width;   // width of each further row
};

// A field record. The value text lives in the value buffers (field_text,
// report_value); the Custom page's records change with the customisation.
struct Field {
  uint8_t label_row, label_col;
  const char* label;  // "" for unlabelled fields
  uint8_t kind_byte;  // low nibble kind, high nibble number style (0 here)
  uint8_t row, col;   // value position
  uint16_t width;     // value buffer holds width + 1 bytes
  uint8_t style;      // low nibble colour class, high nibble decimal code
  uint8_t area;       // text-area index, or a choice field's continuation count
};

struct Table {
  const Field* fields;
  int count;
  int first_report_field;  // report number of its field 0
};

struct Page {
  char letter;
  int screen;  // screen of the letter, 0-based
  const char* title;
  int table;            // data table index 0..11
  const Label* labels;  // ends with colour 0xFE
  Frame frame;
  const Line* lines;  // count given by line_count
  int line_count;
  const TextArea* areas;  // static records from index 1; record 0 is rebuilt
  int area_count;         // static records, record 0 included
};

const Page& page(int index);
const Table& table(int index);
// Report field number of field f of data table t.
int report_field(int table_index, int field);
// The field record in force (Custom page fields reflect the customisation).
const Field& field_def(int table_index, int field);
// A field's kind (kind::text, kind::number, ...): the low nibble of its kind
// byte; the high nibble is the number style.
constexpr int field_kind(const Field& f) { return f.kind_byte & 0x0F; }
inline int field_kind(int table_index, int field) {
  return field_kind(field_def(table_index, field));
}

// Value text of a field, NUL-terminated in a buffer of width + 1 bytes.
char* field_text(int table_index, int field);
char* report_value(int report_field_number);
int field_width(int table_index, int field);
// The columns a field's place on the screen has: its width, or fewer for a
// field that holds more than its place shows (the subject's address); such
// a field scrolls sideways while it is edited.
int shown_width(int table_index, int field);
// The value as its place shows it: whole, or its first columns with the
// mark in the last one where more is hidden.
constexpr unsigned char kHiddenLeft = 0xAE, kHiddenRight = 0xAF;  // '«' '»'
std::string shown_value(int table_index, int field, const char* value);

int find_page_of_letter(char letter);  // first page index, -1 when none

// Grid column binding (the columns: common/comp_columns.h).
constexpr int kHeadingClass = 1;      // heading of a column not being edited
constexpr int kHeadingEditClass = 5;  // heading of the column being edited

// Current grid column: 0 none, 1 Subject, 2..4 comparables.
extern int g_grid_column;
// True for the pages of the comparable grid (letters A..D, indexes 0..7).
bool is_grid_page(int page_index);
// Shows the page's separator lines; on a grid page sets the grid column from
// the page letter, gives that column's heading class 5 and returns the
// column's first field (the start field); elsewhere sets the grid column to 0
// and returns -1.
int bind_page(int page_index);
void unbind_page(int page_index);

// Empties every value buffer (and restores the Custom page's own shape when
// with_custom is set).
void clear_values(bool with_custom = false);
// Where report field n lives: data table and field of that table; false when
// n is outside 0..393.
bool locate_report_field(int report_field_number, int& table_index, int& field);

// Loads "1007.FRM", else "CUSTOM.FRM", from the current directory into the
// Custom page (table 11). The Custom page first gets its compiled-in shape back.
void load_customisation();
// The same from given lines (one line per Custom field, in order), for the
// loader and its tests.
void apply_customisation_line(int field, std::string_view line);
void reset_customisation();
// The Custom page's record in force and its 26-byte label buffer (the
// customisation loader's access; field 0..19).
Field& custom_field(int field);
char* custom_label_buffer(int field);
constexpr int kCustomLabelMax = 25;
constexpr int kCustomTable = 11;

}  // namespace x1007
