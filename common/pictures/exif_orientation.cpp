// The camera's orientation tag, read from a JPEG's Exif block (APP1: "Exif",
// then a TIFF header, then the first image directory). Every offset is
// checked against the block, so a damaged block reads as "no tag".
#include <cstdint>

#include "common/pictures/picture.h"

namespace pic {
namespace {

struct Tiff {
  std::string_view data;  // from the TIFF header on
  bool big_endian = false;
};

bool read16(const Tiff& t, size_t at, unsigned& v) {
  if (at + 2 > t.data.size()) return false;
  const auto b0 = static_cast<unsigned char>(t.data[at]);
  const auto b1 = static_cast<unsigned char>(t.data[at + 1]);
  v = t.big_endian ? (b0 << 8 | b1) : (b1 << 8 | b0);
  return true;
}

bool read32(const Tiff& t, size_t at, uint32_t& v) {
  unsigned hi = 0, lo = 0;
  if (!read16(t, at, t.big_endian ? hi : lo) || !read16(t, at + 2, t.big_endian ? lo : hi))
    return false;
  v = static_cast<uint32_t>(hi) << 16 | lo;
  return true;
}

int orientation_in_tiff(const Tiff& t) {
  unsigned magic = 0;
  uint32_t ifd = 0;
  if (!read16(t, 2, magic) || magic != 42 || !read32(t, 4, ifd)) return 1;
  unsigned count = 0;
  if (!read16(t, ifd, count)) return 1;
  for (unsigned i = 0; i < count; ++i) {
    const size_t entry = ifd + 2 + size_t{12} * i;
    unsigned tag = 0, type = 0, value = 0;
    if (!read16(t, entry, tag) || !read16(t, entry + 2, type)) return 1;
    if (tag != 0x0112) continue;
    // SHORT, one value, kept in the first two bytes of the value field.
    if (type != 3 || !read16(t, entry + 8, value)) return 1;
    return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
  }
  return 1;
}

}  // namespace

int exif_orientation(std::string_view jpeg) {
  if (kind_of(jpeg) != Kind::jpeg) return 1;
  size_t at = 2;
  // The markers before the first scan; the Exif block comes early.
  while (at + 4 <= jpeg.size()) {
    if (static_cast<unsigned char>(jpeg[at]) != 0xFF) return 1;
    const auto marker = static_cast<unsigned char>(jpeg[at + 1]);
    if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
      at += 2;
      continue;
    }
    if (marker == 0xDA || marker == 0xD9) return 1;  // image data: no tag before it
    const size_t length =
        static_cast<unsigned char>(jpeg[at + 2]) << 8 | static_cast<unsigned char>(jpeg[at + 3]);
    if (length < 2 || at + 2 + length > jpeg.size()) return 1;
    const std::string_view body = jpeg.substr(at + 4, length - 2);
    static constexpr std::string_view kExif("Exif\0\0", 6);
    if (marker == 0xE1 && body.substr(0, kExif.size()) == kExif) {
      Tiff t{body.substr(kExif.size())};
      if (t.data.substr(0, 2) == "MM") t.big_endian = true;
      else if (t.data.substr(0, 2) != "II") return 1;
      return orientation_in_tiff(t);
    }
    at += 2 + length;
  }
  return 1;
}

}  // namespace pic
