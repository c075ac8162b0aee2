// Reading a PNG with libpng's simplified interface, which reports every
// fault as a failure and never leaves the caller by a long jump.
#include "print/output/png_read.h"

#include <png.h>

#include <cstring>

namespace print {

// Decodes in two libpng steps: the header first, so the size limit is applied before any pixel
// buffer is allocated, then the pixels as RGBA into a temporary buffer that is split into colour
// and alpha. The output is written only after both steps succeed, so a failure leaves it as it
// was.
bool read_png(std::string_view bytes, PngPixels& out, std::string& why) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    why = std::string("the PNG cannot be read (") + image.message + ")";
    png_image_free(&image);
    return false;
  }
  if (image.width == 0 || image.height == 0 || image.width > kMaxPngSide ||
      image.height > kMaxPngSide) {
    why = "the PNG is larger than a picture in the PDF may be";
    png_image_free(&image);
    return false;
  }
  // Must be set before PNG_IMAGE_SIZE, which works out the bytes per pixel from it. The side limit
  // caps the buffer at 6000 * 6000 * 4 = 144,000,000 bytes.
  image.format = PNG_FORMAT_RGBA;
  std::vector<unsigned char> rgba(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    why = std::string("the PNG is damaged (") + image.message + ")";
    png_image_free(&image);
    return false;
  }
  out.width = image.width;
  out.height = image.height;
  const size_t pixels = size_t(out.width) * out.height;
  out.rgb.resize(pixels * 3);
  out.alpha.resize(pixels);
  bool opaque = true;
  for (size_t i = 0; i < pixels; ++i) {
    std::memcpy(&out.rgb[i * 3], &rgba[i * 4], 3);
    out.alpha[i] = rgba[i * 4 + 3];
    opaque = opaque && out.alpha[i] == 255;
  }
  if (opaque) out.alpha.clear();
  return true;
}

}  // namespace print
