// The key script parser: the text of an X1007_KEYS file to BIOS key codes.
#include <cstdio>
#include <string_view>

#include "platform/cp437.h"
#include "platform/keys.h"

namespace plat {
namespace {

// Turns key script text into a flat list of BIOS key codes, each tagged with the byte offsets of
// its token so that a reader can stop and later resume at the same place. The parser walks the
// text once: plain characters become their own code, UTF-8 goes through code page 437, and a
// braced token is a marker, a hex code or a name looked up in the tables here, with an optional
// repeat count. Markers produce no key but wait for the next one. The first bad token ends the
// parse with an error and no keys.
struct NamedKey {
  const char* name;
  int code;
};

// Keys named one by one.
// clang-format off
constexpr NamedKey kNamedKeys[] = {
    {"Enter", 13},          {"Esc", 27},            {"Tab", 9},
    {"Backspace", 8},       {"Space", 32},          {"Shift-Tab", 0x0F00},
    {"Up", 0x4800},         {"Down", 0x5000},       {"Left", 0x4B00},
    {"Right", 0x4D00},      {"Home", 0x4700},       {"End", 0x4F00},
    {"PgUp", 0x4900},       {"PgDn", 0x5100},       {"Ins", 0x5200},
    {"Del", 0x5300},        {"Ctrl-Left", 0x7300},  {"Ctrl-Right", 0x7400},
    {"Ctrl-Home", 0x7700},  {"Ctrl-End", 0x7500},   {"Ctrl-PgUp", 0x8400},
    {"Ctrl-PgDn", 0x7600},  {"Alt-=", 0x8300},      {"Alt-Minus", 0x8200},
};
// clang-format on

// Function keys: prefix, then 1..12. F1-F10 of each family have consecutive
// scan codes; F11 and F12 come from the enhanced keyboard.
struct FunctionKeyFamily {
  const char* prefix;
  int f1;   // scan code of F1
  int f11;  // scan code of F11 (F12 follows)
};
constexpr FunctionKeyFamily kFunctionKeys[] = {
    {"F", 0x3B, 0x85},
    {"Shift-F", 0x54, 0x87},
    {"Ctrl-F", 0x5E, 0x89},
    {"Alt-F", 0x68, 0x8B},
};

// Alt with a letter or digit: the key's scan code, one keyboard row a line.
constexpr struct {
  const char* keys;
  int first;
} kScanCodeRows[] = {
    {"1234567890", 0x78},
    {"QWERTYUIOP", 0x10},
    {"ASDFGHJKL", 0x1E},
    {"ZXCVBNM", 0x2C},
};

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Key names and the snap and busy markers are compared without regard to ASCII case, so {enter}
// and {ENTER} are the same key.
bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (upper(a[i]) != upper(b[i])) return false;
  }
  return true;
}

bool starts_with_name(std::string_view text, std::string_view prefix) {
  // The text must be longer than the prefix, so callers may read the character after it. It also
  // keeps "Alt-F" out of the Alt-F1 family, leaving it to the Alt-letter lookup.
  return text.size() > prefix.size() && same_name(text.substr(0, prefix.size()), prefix);
}

int alt_scan_code(char key) {
  char k = upper(key);
  for (const auto& row : kScanCodeRows) {
    for (int i = 0; row.keys[i] != 0; ++i) {
      if (row.keys[i] == k) return row.first + i;
    }
  }
  return 0;
}

// The code of a key name, 0 when there is no such key.
int code_for_name(std::string_view name) {
  for (const NamedKey& key : kNamedKeys) {
    if (same_name(name, key.name)) return key.code;
  }
  for (const FunctionKeyFamily& family : kFunctionKeys) {
    std::string_view prefix = family.prefix;
    if (!starts_with_name(name, prefix)) continue;
    std::string_view number = name.substr(prefix.size());
    int n = 0;
    for (char c : number) {
      // Checking n before each further digit stops a long run of digits before it can overflow
      // int.
      if (c < '0' || c > '9' || n > 12) return 0;
      n = n * 10 + (c - '0');
    }
    if (number.size() > 2 || number[0] == '0' || n < 1 || n > 12) continue;
    // The scan code goes in the high byte with a zero low byte: F10 gives 0x3B + 9 = 0x44, so
    // 0x4400, and F12 gives 0x85 + 1, so 0x8600.
    return (n <= 10 ? family.f1 + n - 1 : family.f11 + n - 11) << 8;
  }
  if (name.size() == 6 && starts_with_name(name, "Ctrl-")) {
    char c = upper(name[5]);
    if (c >= 'A' && c <= 'Z') return c - 'A' + 1;
  }
  if (name.size() == 5 && starts_with_name(name, "Alt-")) {
    int scan = alt_scan_code(name[4]);
    if (scan != 0) return scan << 8;
  }
  return 0;
}

bool parse_number(std::string_view digits, int base, int max, int& out) {
  // Five digits at most keep value within int in either base; out is written only on success.
  if (digits.empty() || digits.size() > 5) return false;
  int value = 0;
  for (char c : digits) {
    int d = (c >= '0' && c <= '9')                               ? c - '0'
            : (base == 16 && upper(c) >= 'A' && upper(c) <= 'F') ? upper(c) - 'A' + 10
                                                                 : -1;
    if (d < 0 || d >= base) return false;
    value = value * base + d;
  }
  if (value < 1 || value > max) return false;
  out = value;
  return true;
}

// The token as the message shows it: at most 40 bytes, control bytes as \xHH.
std::string shown_token(std::string_view token) {
  std::string shown;
  for (size_t i = 0; i < token.size() && i < 40; ++i) {
    // Through unsigned char, since a plain char may be signed and bytes from 0x80 up would then
    // compare below 0x20 and be escaped.
    unsigned char c = static_cast<unsigned char>(token[i]);
    if (c < 0x20 || c == 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      shown += hex;
    } else {
      shown += static_cast<char>(c);
    }
  }
  if (token.size() > 40) shown += "...";
  return shown;
}

void fail(ScriptParse& parse, std::string_view text, size_t at, std::string_view token,
          const char* why) {
  int line = 1;
  // Counts the newlines before the token from the start of the whole text, so the line number
  // holds even when parsing began at a later offset.
  for (size_t i = 0; i < at && i < text.size(); ++i) line += text[i] == '\n';
  char where[96];
  std::snprintf(where, sizeof where, " at offset %zu (line %d): ", at, line);
  parse.ok = false;
  // Keys already parsed are discarded, so a script with an error further on delivers none of them.
  parse.keys.clear();
  parse.error = "bad key script token " + shown_token(token) + where + why;
}

// Decodes one UTF-8 character at text[i]; its length, or 0 when malformed.
size_t utf8_char(std::string_view text, size_t i, char32_t& cp) {
  unsigned char b = static_cast<unsigned char>(text[i]);
  size_t len = b >= 0xF0 && b <= 0xF4 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b < 0xE0 ? 2 : 0;
  if (len == 0 || i + len > text.size()) return 0;
  // Keeps the payload bits of the lead byte; each continuation byte adds six. For C3 A9, 0xC3 &
  // 0x1F is 3, and 3 << 6 | 0x29 gives 0xE9.
  cp = b & (len == 4 ? 0x07 : len == 3 ? 0x0F : 0x1F);
  for (size_t k = 1; k < len; ++k) {
    unsigned char c = static_cast<unsigned char>(text[i + k]);
    if ((c & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (c & 0x3F);
  }
  return len;
}

constexpr int kMaxRepeat = 9999;

}  // namespace

// start must be a token boundary: offset 2 in "{Up}" would type "p" and "}" as plain characters.
// Stored offsets count from the beginning of text, not from start.
ScriptParse parse_key_script(const std::string& text, size_t start) {
  ScriptParse parse;
  bool snap = false;
  bool busy = false;
  // A repeat becomes separate keys sharing both offsets: {Up*3} at offset 0 gives repeat_index 0,
  // 1 and 2, all with end_offset 6. After one is read the reader can save "0:1" and resume inside
  // the token. Pending markers go to the first key only.
  auto add = [&](int code, size_t token, size_t end, int count) {
    for (int k = 0; k < count; ++k) {
      ScriptKey key;
      key.code = code;
      key.token_offset = token;
      key.repeat_index = k;
      key.snap_before = snap && k == 0;
      key.busy = busy && k == 0;
      key.end_offset = end;
      parse.keys.push_back(key);
    }
    snap = false;
    busy = false;
  };

  size_t i = start;
  while (i < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // Line ends only lay out the script and type nothing; Enter has to be written as {Enter}.
    if (c == '\r' || c == '\n') {
      ++i;
      continue;
    }
    if (c < 0x20 || c == 0x7F) {
      fail(parse, text, i, text.substr(i, 1), "control character");
      return parse;
    }
    if (c >= 0x80) {
      char32_t cp = 0;
      size_t len = utf8_char(text, i, cp);
      if (len == 0) {
        fail(parse, text, i, text.substr(i, 1), "not UTF-8");
        return parse;
      }
      int byte = cp437_from_code_point(cp);
      if (byte < 0) {
        fail(parse, text, i, text.substr(i, len), "character not in code page 437");
        return parse;
      }
      add(byte, i, i + len, 1);
      i += len;
      continue;
    }
    if (c != '{') {
      add(c, i, i + 1, 1);
      ++i;
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '{') {
      add('{', i, i + 2, 1);
      i += 2;
      continue;
    }
    size_t close = text.find('}', i + 1);
    // A token may not span lines or contain another brace, so a forgotten '}' is reported here
    // instead of swallowing text up to a later one.
    size_t line_end = text.find_first_of("\r\n{", i + 1);
    if (close == std::string::npos || (line_end != std::string::npos && line_end < close)) {
      size_t end = line_end == std::string::npos ? text.size() : line_end;
      fail(parse, text, i, std::string_view(text).substr(i, end - i), "no closing '}'");
      return parse;
    }
    // A view made from text itself; text.substr would return a temporary string and leave token
    // and body dangling.
    std::string_view token = std::string_view(text).substr(i, close + 1 - i);
    std::string_view body = token.substr(1, token.size() - 2);
    size_t end = close + 1;
    if (same_name(body, "snap")) {
      snap = true;
    } else if (same_name(body, "busy")) {
      busy = true;
    } else {
      int count = 1;
      size_t star = body.rfind('*');
      std::string_view name = body;
      // A star in first place is no repeat mark, so {*5} is reported as an unknown key name.
      if (star != std::string_view::npos && star > 0) {
        name = body.substr(0, star);
        if (!parse_number(body.substr(star + 1), 10, kMaxRepeat, count)) {
          fail(parse, text, i, token, "bad repeat count (1 to 9999)");
          return parse;
        }
      }
      int code = 0;
      if (name.size() > 2 && name[0] == '0' && (name[1] == 'x' || name[1] == 'X')) {
        // parse_number accepts five digits, so the length test is what limits a code to four:
        // 0x01C0D is refused although its value fits.
        if (!parse_number(name.substr(2), 16, 0xFFFF, code) || name.size() > 6) {
          fail(parse, text, i, token, "bad key code (0x1 to 0xFFFF)");
          return parse;
        }
      } else {
        code = code_for_name(name);
        if (code == 0) {
          fail(parse, text, i, token, "unknown key name");
          return parse;
        }
      }
      add(code, i, end, count);
    }
    i = end;
  }
  // A {snap} with no key after it is handed on through this flag; a trailing {busy} has no key to
  // mark and is dropped.
  parse.snap_at_end = snap;
  return parse;
}

}  // namespace plat
