// The page image and the placement of form fields on a printed page.
#pragma once
#include <cstdint>
#include <string>

namespace print {

constexpr int kImageLines = 85;  // lines 0..84; line 0 is never printed
constexpr int kImageCols = 105;  // columns 0..104; column 0 is never printed
constexpr int kMaxPages = 20;

// One placement entry: where a form field's value stands on the page and how
// it is formatted. Formats: 0 plain, 1 ignored, 2 continuation of the entry
// before, 3 end of the table, 10..19 and 51..60 print formats.
struct Placement {
  uint8_t row;
  uint8_t scol;
  uint8_t ecol;
  uint8_t format;
  uint8_t table;   // data table of the report, 1..12 (0 for formats 2 and 3)
  uint16_t field;  // field index within that table
};

struct PageImage {
  char text[kImageLines][kImageCols];
  int page = 0;  // the page last mapped
};

constexpr uint8_t kContinuation = 2, kIgnored = 1, kEnd = 3;

// The placement table of a printable page (1..20), nullptr when undefined.
const Placement* placement_table(int page);
int placement_count(int page);  // entries before the end entry

// Composes the image of a page from the report's field values. Returns an
// empty text, or the error or warning message when the table is broken
// ("mapstring(row=%d col=%d flen=%d)") or the page is undefined
// ("mappage() page[%d] not defined", a warning: the image stays blank).
struct MapResult {
  std::string error;    // ends the print job
  std::string warning;  // shown, then printing goes on
};
MapResult mappage(PageImage& image, int page, char check_char);

// Writes at most width characters of text from (row, col); false when the
// place lies outside rows 0..84 or columns 0..102.
bool mapstring(PageImage& image, int row, int col, const std::string& text, int width);

// Blanks the image and sets the line-end markers.
void clear_image(PageImage& image);
void mark_line_ends(PageImage& image);
// The characters of line n from column 1 up to its marker.
std::string image_line(const PageImage& image, int n);

}  // namespace print
