// PNG reading through libpng. libpng reports errors by a long jump back to
// the reading function; everything that lives across that jump sits in one
// record on the heap, so no destructor is ever skipped.
#include "common/pictures/png_decode.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <memory>
#include <vector>

namespace pic {
namespace {

struct PngRead {
  std::string_view bytes;
  size_t at = 0;
  std::string error;
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::vector<unsigned char> row;  // one row as RGBA
  std::vector<uint32_t> sums;      // the block row being averaged
  ~PngRead() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

void on_error(png_structp png, png_const_charp message) {
  auto* r = static_cast<PngRead*>(png_get_error_ptr(png));
  r->error = message ? message : "unknown error";
  png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

void on_read(png_structp png, png_bytep data, size_t length) {
  auto* r = static_cast<PngRead*>(png_get_io_ptr(png));
  if (length > r->bytes.size() - r->at) png_error(png, "the file ends too early");
  std::copy_n(r->bytes.data() + r->at, length, data);
  r->at += length;
}

// Opens the reader and reads the header, with every form turned into 8-bit
// RGBA. Returns false (r.error set) when the header cannot be read.
bool open_png(PngRead& r) {
  r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &r, on_error, on_warning);
  if (!r.png) {
    r.error = "the PNG reader could not start";
    return false;
  }
  r.info = png_create_info_struct(r.png);
  if (!r.info) {
    r.error = "the PNG reader could not start";
    return false;
  }
  if (setjmp(png_jmpbuf(r.png))) return false;
  png_set_user_limits(r.png, kMaxSide, kMaxSide);
  png_set_read_fn(r.png, &r, on_read);
  png_read_info(r.png, r.info);
  png_set_expand(r.png);  // palette, gray below 8 bits, tRNS into alpha
  png_set_strip_16(r.png);
  png_set_gray_to_rgb(r.png);
  png_set_add_alpha(r.png, 0xFF, PNG_FILLER_AFTER);
  png_read_update_info(r.png, r.info);
  return true;
}

bool read_rows(PngRead& r, int reduce, Image& out) {
  if (setjmp(png_jmpbuf(r.png))) return false;
  if (png_get_interlace_type(r.png, r.info) != PNG_INTERLACE_NONE) {
    r.error = "interlaced PNG pictures are not read; save it without interlacing";
    return false;
  }
  const int width = static_cast<int>(png_get_image_width(r.png, r.info));
  const int height = static_cast<int>(png_get_image_height(r.png, r.info));
  out.width = (width + reduce - 1) / reduce;
  out.height = (height + reduce - 1) / reduce;
  out.rgb.assign(static_cast<size_t>(out.width) * out.height * 3, 0);
  r.row.assign(static_cast<size_t>(width) * 4, 0);
  r.sums.assign(static_cast<size_t>(out.width) * 3, 0);
  for (int y = 0; y < height; ++y) {
    png_read_row(r.png, r.row.data(), nullptr);
    for (int x = 0; x < width; ++x) {
      const unsigned char* p = &r.row[static_cast<size_t>(x) * 4];
      const uint32_t a = p[3];
      for (int c = 0; c < 3; ++c)  // over white
        r.sums[static_cast<size_t>(x / reduce) * 3 + c] += (p[c] * a + 255 * (255 - a) + 127) / 255;
    }
    const bool last_of_block = (y + 1) % reduce == 0 || y + 1 == height;
    if (!last_of_block) continue;
    const int rows = y % reduce + 1;
    unsigned char* dst = &out.rgb[static_cast<size_t>(y / reduce) * out.width * 3];
    for (int bx = 0; bx < out.width; ++bx) {
      const int cols = std::min(reduce, width - bx * reduce);
      const auto n = static_cast<uint32_t>(rows * cols);
      for (int c = 0; c < 3; ++c) {
        uint32_t& s = r.sums[static_cast<size_t>(bx) * 3 + c];
        dst[bx * 3 + c] = static_cast<unsigned char>((s + n / 2) / n);
        s = 0;
      }
    }
  }
  return true;
}

}  // namespace

bool png_size(std::string_view bytes, int& width, int& height, std::string& error) {
  auto r = std::make_unique<PngRead>();
  r->bytes = bytes;
  if (!open_png(*r)) {
    error = "damaged PNG (" + r->error + ")";
    return false;
  }
  width = static_cast<int>(png_get_image_width(r->png, r->info));
  height = static_cast<int>(png_get_image_height(r->png, r->info));
  return true;
}

bool decode_png_reduced(std::string_view bytes, int reduce, Image& out, std::string& error) {
  auto r = std::make_unique<PngRead>();
  r->bytes = bytes;
  if (!open_png(*r) || !read_rows(*r, std::max(1, reduce), out)) {
    error = "damaged PNG (" + r->error + ")";
    return false;
  }
  return true;
}

}  // namespace pic
