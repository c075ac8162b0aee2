// Texts of an export or the store (UTF-8) in the report's code page 437: a character the
// code page lacks becomes its closest letter or sign, never a wrong byte.
#pragma once
#include <string>
#include <string_view>

namespace dsv {

// Bytes that are no valid UTF-8 are read as Windows-1252, the other usual
// encoding of exports. Control characters (tabs, line breaks) become blanks.
std::string utf8_to_cp437(std::string_view utf8);
// The way back: the store keeps its texts in UTF-8.
std::string cp437_to_utf8(std::string_view cp437);
// Printable ASCII alone: the same bytes in both, nothing to convert.
bool printable_ascii(std::string_view s);

}  // namespace dsv
