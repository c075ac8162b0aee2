// Block files: one document of the library format whose one string holds
// the lines of the block.
#include "form/addendum/block_file.h"

namespace form {

std::string encode_block(const std::vector<BlockLine>& lines) {
  // The blank after a line without a paragraph end joins it to the next
  // line; after the block's last line there is nothing to join, and the
  // block ends at its text.
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    const BlockLine& l = lines[i];
    text += l.text;
    if (l.para_end) text += "\r\n";
    else if (i + 1 < lines.size() && (l.text.empty() || l.text.back() != ' ')) text += ' ';
  }
  return library_bytes({Document{text}});
}

bool decode_block(std::string_view b, std::vector<BlockLine>& lines) {
  lines.clear();
  LibraryImage img = parse_library(std::string(b));
  if (!img.readable || img.version != kLibraryVersion) return false;
  Document doc = parse_document(img.bytes, 4);
  const std::string text = doc.empty() ? std::string() : doc[0];
  BlockLine cur;
  bool open = false;
  for (char c : text) {
    if (c == '\n') continue;
    if (c == '\r') {
      cur.para_end = true;
      lines.push_back(std::move(cur));
      cur = BlockLine{};
      open = false;
      continue;
    }
    cur.text += c;
    open = true;
  }
  if (open) lines.push_back(std::move(cur));
  return true;
}

bool decode_library(std::string_view b, std::vector<std::vector<std::string>>& documents) {
  LibraryImage img = parse_library(std::string(b));
  documents = all_documents(img);
  return img.readable && !img.bad;
}

}  // namespace form
