// Writing a text setting of the launcher block in the tests.
#pragma once
#include <cstdint>
#include <string>

#include "common/launcher.h"

namespace testsupport {

// The text into the `size` bytes of the setting at `offset`, NUL-padded
// (cut at `size` when it is longer).
inline void put_setting_text(int offset, const std::string& text, int size) {
  for (int i = 0; i < size; ++i)
    x1007::set_setting_byte(offset + i, i < static_cast<int>(text.size()) ? uint8_t(text[i]) : 0);
}

}  // namespace testsupport
