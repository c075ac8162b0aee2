// Pictures made from arbitrary bytes offered to the PDF: PNGs made whole
// (checksums right, the image data deflated, chunks of any kind in any
// order) and JPEGs with their start and end markers. Each is refused or
// taken in, and the document stays sound; nothing ends the program.
#include <hpdf.h>

#include <zlib.h>
#include "platform/pdf_library.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "print/output/pdf_pictures.h"

namespace {

// Most significant byte first, the order PNG uses for its integers: 40 becomes 00 00 00 28.
void put32(std::string& s, uint32_t v) {
  for (int i = 3; i >= 0; --i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The length counts the data alone, while the checksum covers the type and the data, so both are
// built around the same body. The type must have at least four characters.
void chunk(std::string& png, const char* type, const std::string& data) {
  put32(png, static_cast<uint32_t>(data.size()));
  std::string body = std::string(type, 4) + data;
  png += body;
  put32(png, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                         static_cast<uInt>(body.size()))));
}

// Input that runs out reads as zeros, and bytes() then returns fewer than asked, so a short input
// still gives a complete header.
struct Reader {
  const uint8_t* p;
  size_t n;
  uint8_t byte() {
    if (n == 0) return 0;
    --n;
    return *p++;
  }
  std::string bytes(size_t k) {
    std::string s;
    while (k-- > 0 && n > 0) s += static_cast<char>(byte());
    return s;
  }
};

// The error handler only sets the flag and returns, so control stays here and the document is
// freed on the way out. An image returned with the flag set is a contradiction and aborts.
bool offer(const std::string& picture) {
  bool failed = false;
  HPDF_Doc doc = plat::pdf_library().new_doc(
      [](HPDF_STATUS, HPDF_STATUS, void* f) { *static_cast<bool*>(f) = true; }, &failed);
  if (doc == nullptr) return false;
  std::string why;
  HPDF_Image image = print::load_picture(doc, picture, &failed, why);
  if (image != nullptr && failed) std::abort();
  if (image != nullptr) {
    HPDF_Page page = plat::pdf_library().add_page(doc);
    print::draw_picture_in(page, image, 10, 10, 100, 80);
    // Writing the document out makes the library serialise the picture it accepted.
    plat::pdf_library().save_to_stream(doc);
  }
  plat::pdf_library().free_doc(doc);
  return image != nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Reader in{data, size};
  if (size > 0 && (data[0] & 0x80) != 0) {
    offer("\xFF\xD8\xFF" + std::string(reinterpret_cast<const char*>(data) + 1, size - 1) +
          "\xFF\xD9");
    return 0;
  }
  static const char* const kTypes[] = {"IDAT", "PLTE", "tRNS", "IEND",
                                       "gAMA", "IHDR", "XXXX", "bKGD"};
  const uint32_t w = 1 + in.byte() % 40, h = 1 + in.byte() % 40;
  std::string ihdr;
  put32(ihdr, w);
  put32(ihdr, h);
  static const uint8_t kDepths[] = {1, 2, 4, 8, 16};
  static const uint8_t kColours[] = {0, 2, 3, 4, 6};
  // Depth and colour type are drawn independently, so pairs PNG forbids, such as 16 bits with a
  // palette (type 3), are offered too.
  ihdr += static_cast<char>(kDepths[in.byte() % 5]);
  ihdr += static_cast<char>(kColours[in.byte() % 5]);
  ihdr += '\0';
  ihdr += '\0';
  ihdr += static_cast<char>(in.byte() % 2);  // interlaced or not
  std::string png = "\x89PNG\r\n\x1a\n";
  chunk(png, "IHDR", ihdr);
  for (int c = 0; c < 6 && in.n > 0; ++c) {
    const uint8_t kind = in.byte();
    const size_t len = in.byte() * 16u + in.byte();
    std::string body = in.bytes(len);
    const char* type = kTypes[kind % 8];
    // The low three bits pick the type and the top bit asks for deflating: 0x80 gives a deflated
    // IDAT, 0x00 a raw one.
    if (std::string(type) == "IDAT" && (kind & 0x80) != 0) {
      // Deflated, as image data are.
      uLongf out = compressBound(static_cast<uLong>(body.size()));
      std::string z(out, '\0');
      if (compress(reinterpret_cast<Bytef*>(z.data()), &out,
                   reinterpret_cast<const Bytef*>(body.data()),
                   static_cast<uLong>(body.size())) != Z_OK)
        return 0;
      // compress() has set the real length; without the cut, the unused zeros would follow the
      // stream.
      z.resize(out);
      body = z;
    }
    chunk(png, type, body);
  }
  offer(png);
  return 0;
}
