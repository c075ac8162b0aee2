// One record of an addendum file as the tests write it by hand: its length,
// the previous line (none), the next line, the text and its NUL, the flags
// byte, a NUL. The flags 1: a hard return follows the line.
#pragma once
#include <cstdint>
#include <string>

namespace testsupport {

inline std::string addendum_record(const std::string& text, int next, uint8_t flags = 1) {
  std::string r;
  r += static_cast<char>(7 + text.size());
  r += "\xFF\xFF";
  r += static_cast<char>(next & 0xFF);
  r += static_cast<char>((next >> 8) & 0xFF);
  r += text;
  r += '\0';
  r += static_cast<char>(flags);
  r += '\0';
  return r;
}

}  // namespace testsupport
