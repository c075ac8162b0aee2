// The Custom page (page K): shaping its twenty fields from "1007.FRM" or
// "CUSTOM.FRM" in the current directory.
//
// One line per field, in order: "Label"[,width[,KIND[,decimals]]]. A line that
// does not begin with a double quote leaves its field hidden.
#include <string>

#include "common/form_tables.h"
#include "common/numfmt.h"
#include "common/text.h"
#include "platform/dosfs.h"

namespace x1007 {

namespace {

constexpr int kLineMax = 78;  // characters of a line that count
constexpr int kCustomFields = 20;

// The next piece of a line up to (not including) a comma; the position moves
// past the comma. has_more tells whether a comma ended the piece.
std::string_view next_piece(std::string_view line, size_t& pos, bool& has_more) {
  size_t comma = line.find(',', pos);
  std::string_view piece;
  if (comma == std::string_view::npos) {
    piece = line.substr(pos);
    pos = line.size();
    has_more = false;
  } else {
    piece = line.substr(pos, comma - pos);
    pos = comma + 1;
    has_more = true;
  }
  return piece;
}

uint8_t kind_of_word(std::string_view word) {
  word = trim(word);
  if (equals_nocase(word, "HOT_BOX")) return kind::check;
  if (equals_nocase(word, "NUMBER")) return kind::number;
  if (equals_nocase(word, "RIGHTTEXT")) return kind::rtext;
  return kind::text;
}

// Reads one line of any length; keeps its first kLineMax characters.
bool read_line(plat::LineReader& reader, std::string& line) {
  line.clear();
  int c = plat::reader_getc(reader);
  if (c < 0) return false;
  while (c >= 0 && c != '\n') {
    if (line.size() < size_t(kLineMax)) line.push_back(char(c));
    c = plat::reader_getc(reader);
  }
  return true;
}

}  // namespace

void apply_customisation_line(int field, std::string_view line) {
  if (field < 0 || field >= kCustomFields) return;
  line = trim_right(line.substr(0, std::min(line.size(), size_t(kLineMax))));
  if (line.empty() || line[0] != '"') return;

  Field& f = custom_field(field);
  char* label = custom_label_buffer(field);
  size_t close = line.find('"', 1);
  std::string_view text = line.substr(1, close == std::string_view::npos ? line.npos : close - 1);
  copy_text(label, kCustomLabelMax + 1, text.substr(0, kCustomLabelMax));
  f.label = label;
  f.kind_byte = kind::text;
  if (close == std::string_view::npos || close + 1 >= line.size() || line[close + 1] != ',') {
    return;
  }

  size_t pos = close + 2;
  bool more = false;
  std::string_view width_text = next_piece(line, pos, more);
  double width = parse_number(width_text, int(width_text.size())).value;
  // Widths only shrink: the value buffer was sized from the compiled-in width.
  // A width below 1 would leave a field nobody can type into; it is ignored.
  if (width >= 1.0 && width < double(f.width)) f.width = uint16_t(width);
  if (!more) return;

  f.kind_byte = kind_of_word(next_piece(line, pos, more));
  if (!more) return;

  std::string_view rest = line.substr(pos);
  double places = parse_number(rest, int(rest.size())).value;
  if (places == 1.0 || places == 2.0 || places == 3.0) {
    f.style = uint8_t((int(places) << 4) | (f.style & 0x0F));
  }
}

void load_customisation() {
  reset_customisation();
  const char* name = "1007.FRM";
  if (!plat::file_exists(name)) {
    name = "CUSTOM.FRM";
    if (!plat::file_exists(name)) return;
  }
  plat::LineReader reader;
  if (!plat::reader_open(reader, name)) return;
  std::string line;
  for (int field = 0; field < kCustomFields && read_line(reader, line); ++field) {
    apply_customisation_line(field, line);
  }
}

}  // namespace x1007
