// UTF-8 to code page 437 with the closest letter for what it lacks.
#include "dsv/store/cp437_text.h"

#include <cstdint>

#include "platform/cp437.h"

namespace dsv {

namespace {

// The base letter of U+00C0..U+017F (Latin-1 and Latin Extended-A), '?'
// where there is none.
constexpr char kLatinBase[] =
    "AAAAAAACEEEEIIII"   // C0
    "DNOOOOOxOUUUUYTs"   // D0
    "aaaaaaaceeeeiiii"   // E0
    "dnooooo/ouuuuyty"   // F0
    "AaAaAaCcCcCcCcDd"   // 100
    "DdEeEeEeEeEeGgGg"   // 110
    "GgGgHhHhIiIiIiIi"   // 120
    "IiJjJjKkkLlLlLlL"   // 130
    "lLlNnNnNnnNnOoOo"   // 140
    "OoOoRrRrRrSsSsSs"   // 150
    "SsTtTtTtUuUuUuUu"   // 160
    "UuUuWwYyYZzZzZzs";  // 170
// One letter for each of the 192 code points, plus the closing null. A letter too few or too many
// would shift the ones after it.
static_assert(sizeof kLatinBase == 0x180 - 0xC0 + 1);

// Windows-1252 bytes 0x80..0x9F as code points (0 where it has none).
constexpr char32_t kCp1252[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                  0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

struct Sign {
  char32_t cp;
  const char* text;
};
constexpr Sign kSigns[] = {
    {0x00A0, " "},   {0x2018, "'"},   {0x2019, "'"},  {0x201A, ","},   {0x201C, "\""},
    {0x201D, "\""},  {0x201E, "\""},  {0x2013, "-"},  {0x2014, "-"},   {0x2026, "..."},
    {0x2022, "*"},   {0x20AC, "EUR"}, {0x2122, "TM"}, {0x00A9, "(C)"}, {0x00AE, "(R)"},
    {0x0152, "OE"},  {0x0153, "oe"},  {0x00C6, "AE"}, {0x00E6, "ae"},  {0x00BD, "1/2"},
    {0x00BC, "1/4"}, {0x00BE, "3/4"}, {0x00B4, "'"},  {0x02C6, "^"},   {0x02DC, "~"},
    {0x2039, "<"},   {0x203A, ">"},   {0x2030, "%"},  {0x2020, "+"},   {0x2021, "+"},
    {0x2212, "-"},   {0x2032, "'"},   {0x2033, "\""},
};

// Tries the exact code page byte first, then the sign table, then the base letter, and ends with a
// question mark. One code point can add several characters.
void append_code_point(std::string& out, char32_t cp) {
  if (cp < 0x20 || cp == 0x7F) {
    out += ' ';
    return;
  }
  const int byte = plat::cp437_from_code_point(cp);
  // A result below 0x20 is not used, since those bytes would act as control characters in the
  // text.
  if (byte >= 0x20) {
    out += static_cast<char>(byte);
    return;
  }
  // The signs go before the base letters: U+0152 becomes OE here, where kLatinBase would give just
  // O.
  for (const Sign& s : kSigns)
    if (s.cp == cp) {
      out += s.text;
      return;
    }
  if (cp >= 0xC0 && cp < 0x180) {
    out += kLatinBase[cp - 0xC0];
    return;
  }
  out += '?';
}

// Length of the UTF-8 sequence at s[i] and its code point; 0 when the bytes
// there are no valid sequence.
int decode(std::string_view s, size_t i, char32_t& cp) {
  const auto b = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  const uint8_t c = b(i);
  // 0x80 to 0xC1 cannot start a sequence: they are continuation bytes or starts of overlong forms.
  // ASCII gives 0 too, so the caller must handle it first.
  int len = c >= 0xF0 && c < 0xF5 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
  if (c >= 0xF5) len = 0;
  if (len == 0 || i + len > s.size()) return 0;
  // The mask keeps the payload of the lead byte: 0x1F, 0x0F or 0x07 for two, three or four bytes.
  // E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
  cp = c & (0x7F >> len);
  for (int k = 1; k < len; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  // Refuses values written in more bytes than they need, surrogates, and anything above 0x10FFFF.
  if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
      (cp >= 0xD800 && cp <= 0xDFFF))
    return 0;
  return len;
}

}  // namespace

// Most of an export is plain ASCII.
bool printable_ascii(std::string_view s) {
  // An empty text passes. A control character or DEL fails, so utf8_to_cp437 goes on to turn it
  // into a blank.
  for (char ch : s) {
    const uint8_t c = static_cast<uint8_t>(ch);
    if (c < 0x20 || c >= 0x7F) return false;
  }
  return true;
}

std::string utf8_to_cp437(std::string_view utf8) {
  if (printable_ascii(utf8)) return std::string(utf8);
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    const uint8_t c = static_cast<uint8_t>(utf8[i]);
    if (c < 0x80) {
      out += c < 0x20 || c == 0x7F ? ' ' : static_cast<char>(c);
      ++i;
      continue;
    }
    char32_t cp = 0;
    int len = decode(utf8, i, cp);
    if (len == 0) {
      // Not UTF-8: the byte as Windows-1252.
      cp = c < 0xA0 ? kCp1252[c - 0x80] : c;
      // Only the one byte is used up, so decoding starts afresh at the next and valid UTF-8 after
      // a stray byte is still read as such.
      len = 1;
      if (cp == 0) cp = '?';
    }
    append_code_point(out, cp);
    i += len;
  }
  return out;
}

std::string cp437_to_utf8(std::string_view cp437) {
  if (printable_ascii(cp437)) return std::string(cp437);
  std::string out;
  out.reserve(cp437.size());
  for (char ch : cp437) {
    const uint8_t b = static_cast<uint8_t>(ch);
    // Control characters pass unchanged in this direction. Each higher byte becomes a UTF-8
    // sequence, so the result can outgrow the reserved size.
    if (b < 0x80) out += ch;
    else out += plat::cp437_utf8(b);
  }
  return out;
}

}  // namespace dsv
