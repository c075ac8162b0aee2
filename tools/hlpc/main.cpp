// hlpc: compiles the help pages (data/help/NN.txt) into "FORM.HLP", one
// 4008-byte record per page: 8 unused bytes, then 25 rows of 80 cells, each a
// code page 437 character and a colour class.
//
//   hlpc OUTPUT.HLP PAGE.txt...    (pages named NN.txt give their record number)
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cp437.h"

namespace {

// The record size is 8 + 25 * 80 * 2 = 4008 bytes, two bytes for each cell.
constexpr int kRows = 25, kCols = 80, kRecordSize = 8 + kRows * kCols * 2;
constexpr uint8_t kHeading = 0, kText = 1, kFrame = 3, kKey = 5;

// Cell i, counted row by row, has its character at 8 + 2i and its colour class at the byte after
// it.
struct Record {
  uint8_t bytes[kRecordSize];
};

// The length is read from the leading bits: 0xE2 shifted right by 4 is 0xE, so three bytes. A byte
// that cannot start a sequence counts as one, which keeps the caller's loop moving forward.
size_t utf8_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 1;
}

// The code point of one UTF-8 sequence (a malformed one gives 0xFFFD).
char32_t decode_utf8(const std::string& seq) {
  unsigned char lead = static_cast<unsigned char>(seq[0]);
  if (seq.size() == 1) return lead < 0x80 ? lead : 0xFFFD;
  // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for two, three or four
  // bytes. For E2 94 82 this gives 2, then 0x94, then 0x2502, the vertical frame line.
  char32_t cp = lead & (0x3F >> (seq.size() - 1));
  for (size_t i = 1; i < seq.size(); ++i)
    cp = (cp << 6) | (static_cast<unsigned char>(seq[i]) & 0x3F);
  return cp;
}

// One screen cell before it is placed in a record. A line is measured in these, not in its UTF-8
// bytes.
struct Glyph {
  uint8_t ch;
  uint8_t colour;
};

// One source line as cells: '#' heading, backquoted key names, frame lines
// whose closing border is moved to the last column.
bool compile_line(const std::string& line, std::vector<Glyph>& out, std::string& error) {
  std::string text = line;
  uint8_t base = kText;
  if (!text.empty() && text[0] == '#') {
    // The heading colour applies to the whole line, except where a key name or a frame character
    // overrides it. The '#' itself takes no cell.
    base = kHeading;
    text.erase(0, 1);
  }
  bool in_key = false;
  for (size_t i = 0; i < text.size();) {
    size_t n = utf8_length(static_cast<unsigned char>(text[i]));
    std::string seq = text.substr(i, n);
    i += n;
    // A backquote switches the key colour on or off and takes no cell. One left open colours the
    // rest of its line, but not the next, since the state is local to the call.
    if (seq == "`") {
      in_key = !in_key;
      continue;
    }
    int byte = plat::cp437_from_code_point(decode_utf8(seq));
    if (byte < 0) {
      error = "character not in code page 437: " + seq;
      return false;
    }
    uint8_t ch = static_cast<uint8_t>(byte);
    // 179 to 218 are the box-drawing characters of code page 437. They get the frame colour even
    // inside a heading or a key name.
    bool frame = ch >= 179 && ch <= 218;
    out.push_back({ch, frame ? kFrame : (in_key ? kKey : base)});
  }
  // A framed line ("│ text │") gets its closing border in the last column.
  static const uint8_t vertical = 179;
  // Two cells are needed, so that a single vertical bar is not taken for both borders. For "│ text
  // │" the 8 cells shrink to 6 without the border and the blank before it, grow to 79 with blanks,
  // and the border becomes the 80th.
  if (out.size() >= 2 && out.front().ch == vertical && out.back().ch == vertical) {
    out.pop_back();
    while (!out.empty() && out.back().ch == ' ') out.pop_back();
    // The length is tested after the blanks are trimmed, so a line padded too wide in the source
    // still fits. More than 79 cells would leave no column for the border.
    if (out.size() > kCols - 1) {
      error = "framed line too long";
      return false;
    }
    while (out.size() < kCols - 1) out.push_back({' ', kText});
    out.push_back({vertical, kFrame});
  }
  if (out.size() > kCols) {
    error = "line longer than 80 characters";
    return false;
  }
  return true;
}

bool compile_page(const std::string& path, Record& rec) {
  std::ifstream in(path);
  if (!in) {
    std::fprintf(stderr, "hlpc: cannot read %s\n", path.c_str());
    return false;
  }
  // The 8 leading bytes stay zero. Every cell is then set to a blank in the text colour, which is
  // what short lines and short pages leave on the screen.
  std::memset(rec.bytes, 0, sizeof rec.bytes);
  for (int cell = 0; cell < kRows * kCols; ++cell) {
    rec.bytes[8 + cell * 2] = ' ';
    rec.bytes[8 + cell * 2 + 1] = kText;
  }
  std::string line;
  int row = 0;
  while (std::getline(in, line)) {
    // A page saved with CR LF line ends would otherwise pass a CR to compile_line() as a character
    // of the text.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Tested before the line is compiled, so a 26th line is refused even when it is empty.
    if (row >= kRows) {
      std::fprintf(stderr, "hlpc: %s: more than 25 lines\n", path.c_str());
      return false;
    }
    std::vector<Glyph> glyphs;
    std::string error;
    if (!compile_line(line, glyphs, error)) {
      std::fprintf(stderr, "hlpc: %s:%d: %s\n", path.c_str(), row + 1, error.c_str());
      return false;
    }
    for (size_t col = 0; col < glyphs.size(); ++col) {
      // Row 2, column 5 lands at 8 + (2 * 80 + 5) * 2 = 338. The index stays inside the record
      // because row is below 25 here and compile_line() lets at most 80 cells through.
      rec.bytes[8 + (row * kCols + col) * 2] = glyphs[col].ch;
      rec.bytes[8 + (row * kCols + col) * 2 + 1] = glyphs[col].colour;
    }
    ++row;
  }
  return true;
}

// At least two digits must stand before ".txt", so 07.txt gives 7 while 7.txt gives -1. Numbers of
// 100 and above are refused as well.
int record_number(const std::string& path) {
  size_t slash = path.find_last_of('/');
  std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
  if (name.size() < 6 || name.compare(name.size() - 4, 4, ".txt") != 0) return -1;
  int n = 0;
  for (size_t i = 0; i + 4 < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return -1;
    n = n * 10 + (name[i] - '0');
  }
  return n < 100 ? n : -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: hlpc OUTPUT.HLP NN.txt...\n");
    return 2;
  }
  // The map keeps the records in number order, whatever the order of the arguments. If two pages
  // have the same number, the later one replaces the earlier.
  std::map<int, Record> records;
  for (int i = 2; i < argc; ++i) {
    int n = record_number(argv[i]);
    if (n < 0) {
      std::fprintf(stderr, "hlpc: %s: page files are named NN.txt\n", argv[i]);
      return 1;
    }
    // All pages are compiled before the output is opened, so a faulty page leaves an existing help
    // file as it was.
    if (!compile_page(argv[i], records[n])) return 1;
  }
  // The argument check ensures at least one page, so the map is not empty and its last key is the
  // highest record number.
  int last = records.rbegin()->first;
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  Record empty{};
  for (int cell = 0; cell < kRows * kCols; ++cell) {
    empty.bytes[8 + cell * 2] = ' ';
    empty.bytes[8 + cell * 2 + 1] = kText;
  }
  // Missing numbers are filled with a blank page, so that record n starts at n * 4008. Pages 00
  // and 03 alone give four records, 16032 bytes.
  for (int n = 0; n <= last; ++n) {
    auto it = records.find(n);
    const Record& r = it == records.end() ? empty : it->second;
    out.write(reinterpret_cast<const char*>(r.bytes), kRecordSize);
  }
  // Writing to a stream that did not open leaves it in the failed state, so this test also covers
  // an output path that cannot be created.
  if (!out) {
    std::fprintf(stderr, "hlpc: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
