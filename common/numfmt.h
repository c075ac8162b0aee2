// Numbers as field texts: the reader, the writer with its width-fitting
// cascade, scaled styles and the per-style zero texts.
#pragma once
#include <cstdint>
#include <string_view>

namespace x1007 {

// The four flags of a number text. The reader finds them in the text; the
// writer honours sign, thousands and trailing of the flags it is handed, so
// that a number typed as "+3K" can be written back in the same form.
struct NumberFlags {
  bool valid = false;      // the text held only a number
  bool sign = false;       // explicit '+' or '-'
  bool thousands = false;  // trailing 'K'
  bool trailing = false;   // other text followed the number
};

// A number read from a text, with the flags of that text.
struct Number {
  double value = 0;
  NumberFlags flags;
};

// Reads the number at the start of text; only the first width characters
// count for the trailing-text test.
Number parse_number(std::string_view text, int width);
// Writes at most width characters and a NUL into out (cap >= width + 1):
// with flags.sign an explicit '+', with flags.thousands the "K" form, with
// flags.trailing no padding to the width; flags.valid is not looked at.
// Returns the flags as the writing left them: thousands is set when the
// number fell back to the "K" form to fit.
NumberFlags format_number(double value, char* out, int width, uint8_t style, uint8_t kind_byte,
                          NumberFlags flags = {});
// 0 when the trimmed text equals the zero text of the field's style (then
// flags.valid is set and flags.trailing cleared), non-zero otherwise.
int accept_zero_text(std::string_view text, uint8_t kind_byte, NumberFlags& flags);
// ZEROTEXT[k] from the launcher settings.
const char* zero_text(int style_k);

}  // namespace x1007
