// Block files and the library format they share.
#include "form/block_file.h"

#include <cstdint>

namespace form {

namespace {

int word_at(std::string_view b, size_t at) {
  return static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8);
}

void put_word(std::string& out, int v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}

}  // namespace

std::string encode_block(const std::vector<BlockLine>& lines) {
  std::string out;
  put_word(out, kLibraryVersion);
  put_word(out, 1);
  for (const BlockLine& l : lines) {
    out += l.text;
    if (l.para_end)
      out += "\r\n";
    else if (l.text.empty() || l.text.back() != ' ')
      out += ' ';
  }
  out += '\0';
  out += '\x1A';
  return out;
}

bool decode_block(std::string_view b, std::vector<BlockLine>& lines) {
  lines.clear();
  if (b.size() < 4 || word_at(b, 0) != kLibraryVersion) return false;
  BlockLine cur;
  bool open = false;
  for (size_t i = 4; i < b.size(); ++i) {
    char c = b[i];
    if (c == '\0') break;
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
  documents.clear();
  if (b.size() < 4 || word_at(b, 0) != kLibraryVersion) return false;
  int count = static_cast<int16_t>(word_at(b, 2));
  size_t pos = 4;
  for (int d = 0; d < count && d < kMaxDocuments && pos < b.size(); ++d) {
    std::vector<std::string> doc;
    while (pos < b.size() && b[pos] != '\x1A') {
      size_t end = b.find('\0', pos);
      size_t stop = b.find('\x1A', pos);
      if (end == std::string_view::npos || (stop != std::string_view::npos && stop < end)) {
        // A string cut off by the end of the file or by the document's end.
        end = stop == std::string_view::npos ? b.size() : stop;
        if (static_cast<int>(doc.size()) < kMaxStrings) doc.emplace_back(b.substr(pos, end - pos));
        pos = end;
        break;
      }
      if (static_cast<int>(doc.size()) < kMaxStrings) doc.emplace_back(b.substr(pos, end - pos));
      pos = end + 1;
    }
    if (pos < b.size() && b[pos] == '\x1A') ++pos;
    documents.push_back(std::move(doc));
  }
  return true;
}

}  // namespace form
