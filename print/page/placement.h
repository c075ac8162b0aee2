// The page image and the placement of form fields on a printed page.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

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
// On plain paper the value runs on into the next entry's, "January 4, 2027",
// in the width of both; a pre-printed form has the comma between them.
constexpr uint8_t kJoinNext = 4;
// The same, for the date of the signatures: the report's date, printed on
// plain paper only.
constexpr uint8_t kSignatureDate = 5;

// An amount of money: on plain paper a '$' in the column before it, only when
// there is an amount; kMoneyZero prints 0 (in the field's decimals) for none.
constexpr uint8_t kMoney = 6, kMoneyZero = 7;

// The entries only the drawn form shows (the invoice's letterhead).
const Placement* drawn_only_table(int page);

// The entries page 1 prints on plain paper only, below the pre-printed
// form's: the certification or licence lines and the date of signature.
const Placement* plain_paper_table(int page);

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
MapResult mappage(PageImage& image, int page, char check_char, bool plain_paper = false);

// The values of a page as the drawn form shows them: each entry's value
// formatted as on paper, whole (the drawing fits it into its cell), with
// the blanks around it dropped; a sign box entry gives the sign it ticks.
// An entry placed twice (the date of signature) is given once.
struct PlacedValue {
  int table = 0, field = 0, format = 0;  // the placement entry's
  std::string text;
  bool number = false;
  int sign = 0;  // sign boxes: +1 or -1 ticks that box, 0 neither
};
std::vector<PlacedValue> placed_values(int page, char check_char);

// The text of a gross or net percentage entry: "Gross:14.4%", "Net:  5.8%";
// a net percentage that does not fit its width drops the blanks after
// "Net:" first and its decimal last.
std::string percent_text(int format, const std::string& value, int width);

// Writes at most width characters of text from (row, col); false when the
// place lies outside rows 0..84 or columns 0..102.
bool mapstring(PageImage& image, int row, int col, const std::string& text, int width);

// Blanks the image and sets the line-end markers.
void clear_image(PageImage& image);
void mark_line_ends(PageImage& image);
// The characters of line n from column 1 up to its marker.
std::string image_line(const PageImage& image, int n);

}  // namespace print
