// Recognising a picture by its first bytes.
#include "common/pictures/picture.h"

namespace pic {

Kind kind_of(std::string_view bytes) {
  if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
      static_cast<unsigned char>(bytes[1]) == 0xD8 && static_cast<unsigned char>(bytes[2]) == 0xFF)
    return Kind::jpeg;
  static constexpr std::string_view kPng("\x89PNG\r\n\x1a\n", 8);
  if (bytes.substr(0, kPng.size()) == kPng) return Kind::png;
  return Kind::unknown;
}

}  // namespace pic
