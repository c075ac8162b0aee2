// Block files: one document of the library format whose one string holds
// the lines of the block.
#include "form/block_file.h"

namespace form {

// Lines without a paragraph end run together: "ab" without one and "cd" with one give "ab cd\r\n",
// which decode_block reads back as a single line.
std::string encode_block(const std::vector<BlockLine>& lines) {
  std::string text;
  for (const BlockLine& l : lines) {
    text += l.text;
    if (l.para_end) text += "\r\n";
    else if (l.text.empty() || l.text.back() != ' ') text += ' ';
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
  // True while characters follow the last CR, so "a\r" gives one line and no empty one after it.
  bool open = false;
  for (char c : text) {
    if (c == '\n') continue;
    if (c == '\r') {
      cur.para_end = true;
      lines.push_back(std::move(cur));
      // The moved-from text is unspecified, and para_end must be false again for an unended last
      // line.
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
  // The caller's list is replaced even when the answer is false.
  documents = all_documents(img);
  return img.readable && !img.bad;
}

}  // namespace form
