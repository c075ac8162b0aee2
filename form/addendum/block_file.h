// The byte format shared by block files and document libraries: the word
// 511, a count word, then documents of NUL-terminated strings, each document
// ended by 0x1A. A block file is one document of one string whose lines end
// in CR LF (a paragraph end) or a blank.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "form/documents/doc_library.h"

namespace form {

// One line of a block: its text and whether a paragraph ends after it.
struct BlockLine {
  std::string text;
  bool para_end = false;
};

// The bytes of a block file.
std::string encode_block(const std::vector<BlockLine>& lines);

// The lines of a block file's text (CR ends a line and a paragraph, LF is
// ignored, NUL ends the text); the last line has para_end false when the
// text does not end in CR. False when the bytes are no block file (too short
// or another version).
bool decode_block(std::string_view bytes, std::vector<BlockLine>& lines);

// The documents of a library (or block) file: each a list of strings, read
// as the document libraries read them. False when the header is missing, the
// version is not 511 or the count is out of order; a damaged tail gives the
// documents before it.
bool decode_library(std::string_view bytes, std::vector<std::vector<std::string>>& documents);

}  // namespace form
