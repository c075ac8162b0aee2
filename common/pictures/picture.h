// Pictures for the photo pages: a JPEG or PNG the appraiser attaches, read
// at no more than the size a print needs, turned the way the camera held it,
// and written back as a JPEG.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace pic {

// 8-bit RGB, three bytes a pixel, the top row first.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;
};

enum class Kind { unknown, jpeg, png };
// What the bytes are, by their signature (never by a file name).
Kind kind_of(std::string_view bytes);

// The largest picture read at all: anything wider or taller is refused
// before a pixel is decoded.
constexpr int kMaxSide = 30000;

struct Loaded {
  bool ok = false;
  std::string error;  // why not, in the appraiser's words
  Kind kind = Kind::unknown;
  int source_width = 0;  // as stored in the file, before turning
  int source_height = 0;
  int orientation = 1;  // the camera's orientation tag, 1..8
  Image image;          // turned upright and fitted
};
// Decodes a JPEG or PNG so that its longer side is at most max_long and its
// shorter at most max_short (never enlarged), turned upright by the camera's
// orientation tag. A JPEG is decoded at the smallest scale that is still at
// least that size, a PNG averaged row by row as it is read, so the memory
// used follows the size asked for, not the size of the picture.
Loaded load_fitting(std::string_view bytes, int max_long, int max_short);

// The orientation tag (0x0112) of a JPEG's Exif block: 1..8, 1 when the
// file has none or it cannot be read.
int exif_orientation(std::string_view jpeg);

// The picture turned by an orientation tag (2-8 mirror and rotate; 5-8 swap
// width and height); 1 and unknown values leave it as it is.
Image oriented(const Image& in, int orientation);

// The picture scaled down to fit max_width x max_height, each output pixel
// the average of the source pixels it covers; never enlarged.
Image fitted(const Image& in, int max_width, int max_height);

// The picture as a baseline JPEG (4:2:0) at the given quality (1-100).
bool encode_jpeg(const Image& in, int quality, std::string& out, std::string& error);

}  // namespace pic
