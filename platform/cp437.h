// Code page 437 as Unicode: the glyph of every byte of text memory, control
// codes included, and the way back for typed characters.
#pragma once
#include <cstdint>
#include <string_view>

namespace plat {

// The code point shown for a byte (0x00 shows as a blank, 0x01 as a smiling
// face, 0xB3 as a vertical line, ...).
char32_t cp437_code_point(uint8_t byte);

// The same glyph as UTF-8 (1 to 3 bytes; never a control byte).
std::string_view cp437_utf8(uint8_t byte);
// The same written to out, which has room for 4 bytes (all 4 may be
// written); returns how many belong to the glyph.
int cp437_utf8_to(uint8_t byte, char* out);

// The byte whose glyph is the code point, or -1 when code page 437 has none.
// Printable ASCII maps to itself; control code glyphs are not typed.
int cp437_from_code_point(char32_t cp);

}  // namespace plat
