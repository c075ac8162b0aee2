// Any bytes offered as a picture: the reader refuses or reads them, never
// crashes, and what it reads fits the size asked for.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "common/pictures/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  (void)pic::exif_orientation(bytes);
  const pic::Loaded l = pic::load_fitting(bytes, 64, 48);
  if (l.ok) {
    const bool wide = l.image.width >= l.image.height;
    if (l.image.width > (wide ? 64 : 48) || l.image.height > (wide ? 48 : 64)) std::abort();
    if (l.image.rgb.size() != static_cast<size_t>(l.image.width) * l.image.height * 3) std::abort();
  }
  return 0;
}
