// Reading a page background and merging it under the values.
#include "print/page/form_background.h"

#include <cstring>

#include "common/launcher.h"
#include "common/text.h"
#include "platform/cp437.h"
#include "platform/dosfs.h"
#include "print/printers/config.h"
#include "print/start/state.h"

namespace print {

namespace {

// Loads a page's background from a text file into a page image and fills the blank cells of a
// values page from it. Parsing settles the encoding for the whole text first, then places one
// character per cell and stops at the first fault. Merging keeps either the parsed image or the
// failure message for each page number, so repeated copies need neither the disk nor the parser.
// Whether the paper already carries the form is a separate question, which merging does not ask.
constexpr int kLastColumn = 103;  // the image columns a line may fill
constexpr size_t kBackgroundMax = 64 * 1024;

// One code point of UTF-8 from s at i; -1 for a malformed sequence.
long next_code_point(std::string_view s, size_t& i) {
  // i must be inside s on entry. It moves past the bytes examined even when the sequence turns out
  // malformed.
  unsigned char c = static_cast<unsigned char>(s[i++]);
  if (c < 0x80) return c;
  // Bytes 0x80 to 0xC1 cannot start a sequence and give -1. Bytes from 0xF8 up fall into the
  // second case and are refused on the next line.
  int extra = c >= 0xF0 && c < 0xF8 ? 3 : c >= 0xE0 ? 2 : c >= 0xC2 && c < 0xE0 ? 1 : -1;
  if (extra < 0 || c >= 0xF8) return -1;
  // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for 1, 2 or 3 further bytes. E2 94
  // 80 goes from 0x02 to 0x94 to 0x2500, a box line.
  long cp = c & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    if (i >= s.size()) return -1;
    unsigned char n = static_cast<unsigned char>(s[i++]);
    if ((n & 0xC0) != 0x80) return -1;
    cp = (cp << 6) | (n & 0x3F);
  }
  return cp;
}

// One malformed sequence anywhere makes the whole text count as code page 437. Empty text is
// valid.
bool valid_utf8(std::string_view s) {
  for (size_t i = 0; i < s.size();)
    if (next_code_point(s, i) < 0) return false;
  return true;
}

// Cached backgrounds: a job of many copies reads each file once.
struct Cached {
  std::string path;
  bool ok = false;
  std::string message;
  PageImage image;
};
// Indexed by page number, so slot 0 is not used.
Cached g_cache[kMaxPages + 1];

}  // namespace

std::string background_file_name(int page) { return x1007::format("1007-P%d.BKG", page); }

bool parse_background(std::string_view text, PageImage& out, std::string& error,
                      std::string_view name) {
  clear_image(out);
  bool utf8 = valid_utf8(text);
  int row = 1;
  size_t i = 0;
  std::string n(name);
  while (i < text.size()) {
    int col = 1;
    while (i < text.size() && text[i] != '\n') {
      long cp;
      if (utf8) {
        cp = next_code_point(text, i);
      } else {
        cp = static_cast<unsigned char>(text[i++]);
      }
      // A CR is dropped wherever it stands and takes no column, so CR LF files line up like LF
      // files.
      if (cp == '\r') continue;
      int byte = utf8 ? (cp == ' ' ? ' ' : plat::cp437_from_code_point(static_cast<char32_t>(cp)))
                      : int(cp);
      if (byte < 32 || byte == 127) {
        error = x1007::format("Form background [%s] line %d: a character that cannot be printed",
                              n.c_str(), row);
        return false;
      }
      // Tested only when there is a character to place, so empty lines past the limit do no harm.
      if (row >= kImageLines) {
        error =
            x1007::format("Form background [%s]: more than %d lines", n.c_str(), kImageLines - 1);
        return false;
      }
      if (col > kLastColumn) {
        error = x1007::format("Form background [%s] line %d: longer than %d columns", n.c_str(),
                              row, kLastColumn);
        return false;
      }
      out.text[row][col++] = static_cast<char>(byte);
    }
    if (i < text.size()) ++i;  // the line end
    ++row;
  }
  return true;
}

bool preprinted_paper() {
  // Printer numbers start at 1. Both the configured count and the table's bound are tested before
  // the number is used as an index.
  if (g_print_state.printer < 1 || g_print_state.printer > g_pcd.count ||
      g_print_state.printer > kPrintersMax)
    return false;
  int paper = g_pcd.printers[g_print_state.printer].paper;
  if (paper < 0 || paper >= static_cast<int>(g_pcd.papers.size())) return false;
  std::string p = x1007::upper(g_pcd.papers[static_cast<size_t>(paper)]);
  return p.find("PRE-PRINTED") != std::string::npos || p.find("PREPRINTED") != std::string::npos;
}

std::string merge_background(PageImage& image, int page) {
  if (page < 1 || page > kMaxPages) return {};
  std::string path = x1007::build_path(x1007::setting::PAKPATH, background_file_name(page));
  Cached& c = g_cache[page];
  // The path is stored before reading, so a failure is remembered too: a missing file is not tried
  // again until the path changes.
  if (c.path != path) {
    c.path = path;
    c.ok = false;
    c.message.clear();
    std::string text;
    if (!plat::read_whole_file(path, text, kBackgroundMax))
      c.message = x1007::format("Form background [%s] not found: the values are printed alone",
                                path.c_str());
    else c.ok = parse_background(text, c.image, c.message, path);
  }
  if (!c.ok) return c.message;
  // The old line-end markers must become spaces first, since only spaces take a background
  // character. A marker in column 20 would otherwise leave a gap in a rule that passes there.
  for (int r = 1; r < kImageLines; ++r) {
    char* line = image.text[r];
    // The line-end marker moves out to the end of the merged line.
    for (int col = 1; col < kImageCols - 1; ++col)
      if (line[col] == '\n') line[col] = ' ';
    for (int col = 1; col <= kLastColumn; ++col)
      if (line[col] == ' ') line[col] = c.image.text[r][col];
  }
  mark_line_ends(image);
  return {};
}

}  // namespace print
