// Numbers as field texts: the reader, the writer with its width-fitting
// cascade, scaled styles and the per-style zero texts.
#pragma once
#include <cstdint>
#include <string_view>

namespace x1007 {

// The four flags: set by parse_number, read and cleared by format_number.
struct NumberFlags {
  bool valid = false;     // the last text read held only a number
  bool sign = false;      // explicit '+' or '-'
  bool thousands = false; // trailing 'K'
  bool trailing = false;  // other text followed the number
};
extern NumberFlags g_numflags;

double parse_number(std::string_view text, int width);
// Writes at most width characters and a NUL into out (cap >= width + 1).
void format_number(double value, char* out, int width, uint8_t style, uint8_t kind_byte);
// 0 when the trimmed text equals the zero text of the field's style (then
// valid is set and trailing cleared), non-zero otherwise.
int accept_zero_text(std::string_view text, uint8_t kind_byte);
// ZEROTEXT[k] from the launcher settings.
const char* zero_text(int style_k);

}  // namespace x1007
