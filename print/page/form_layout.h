// The drawn form: a description of a printable page as the PDF printers draw
// it (ruled cells, labels in a proportional font, check boxes), read from a
// text file beside the plain-paper background ("1007-P1.LAY"). Each value
// cell is tied to the entry of the page's placement table whose value it
// shows, by data table and field ("2.104"), and, for the sign boxes, by the
// entry's format as well ("2.104/51").
//
// The file, one statement a line, ';' starts a comment; lengths in points,
// y downwards from the top of the drawing box:
//   SIZE w h                          the drawing box, centred on the sheet
//   COL name x0 x1                    a column: its left and right edges
//   ROW name y0 y1                    a row: its top and bottom edges
//   RULE x0 y0 x1 y1 [width]          a line; an edge may name a column or
//                                     row edge: c1.l c1.r (left, right),
//                                     addr.t addr.b (top, bottom)
//   BOX col row [width]               the rectangle of a column and a row
//   FILL col row grey                 the rectangle filled (0 black, 1 white)
//   LABEL col row align size font text   a heading or label; align L C R,
//                                     font R (regular) or B (bold); "|" in the
//                                     text breaks the line
//   CELL key col row align [size]     a value's cell; a row taller than one
//                                     line takes the value's words wrapped
//   STACK col row align size key...   values one below the other from the
//                                     top, the empty ones taking no line
//   CHECK key col row sign            a check box ticked when the value's
//                                     sign is sign (+ or -)
//   AREA name col row                 a place kept for what other code draws
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace print {

struct LayoutRect {
  double x = 0, y = 0, w = 0, h = 0;  // top-left corner, y downwards
};

struct LayoutRule {
  double x0, y0, x1, y1, width;
};

struct LayoutLabel {
  LayoutRect r;
  char align;  // 'L' 'C' 'R'
  double size;
  bool bold;
  std::string text;  // code page 437; '|' breaks the line
};

struct LayoutCell {
  int table = 0, field = 0, format = -1;  // format -1: any entry of the field
  LayoutRect r;
  char align = 'L';
  double size = 8;
  int stack = 0;  // cells of one STACK share its number (from 1) and its rectangle
};

struct LayoutCheck {
  int table = 0, field = 0, format = -1;
  LayoutRect r;
  int sign = 1;  // +1 or -1
};

struct LayoutArea {
  std::string name;
  LayoutRect r;
};

struct FormLayout {
  double width = 0, height = 0;
  std::vector<LayoutRule> rules;
  std::vector<LayoutRect> boxes;
  std::vector<std::pair<LayoutRect, double>> fills;
  std::vector<LayoutLabel> labels;
  std::vector<LayoutCell> cells;
  std::vector<LayoutCheck> checks;
  std::vector<LayoutArea> areas;
};

// The layout file of a printable page in the PAK path: "1007-P1.LAY".
std::string layout_file_name(int page);

// Reads a layout; false with a message naming the file and line for an
// unknown statement, a bad number, an unknown column or row, or a shape
// outside the drawing box.
bool parse_layout(std::string_view text, FormLayout& out, std::string& error,
                  std::string_view name);

// The cells that show a placement entry's value: those given for its format,
// else those given for the field alone (a value may show in several).
std::vector<const LayoutCell*> layout_cells(const FormLayout& l, int table, int field, int format);

// The layout of a page read from the PAK path, kept for the run; nullptr
// with the message in why when it is missing or damaged.
const FormLayout* page_layout(int page, std::string& why);

}  // namespace print
