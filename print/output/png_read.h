// A PNG read into plain pixels for the PDF, by libpng's own simplified
// reader: the PDF library's PNG reader ends the whole program on a damaged
// file (and frees twice on some sound ones), so it is never given one. Any
// kind of PNG comes out as 8-bit RGB and its alpha, each row top first.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace print {

// A signature or a photo is far smaller; anything larger is refused before
// a pixel is read.
constexpr unsigned kMaxPngSide = 6000;

struct PngPixels {
  unsigned width = 0, height = 0;
  std::vector<unsigned char> rgb;    // 3 bytes a pixel
  std::vector<unsigned char> alpha;  // 1 byte a pixel; empty when all opaque
};

// False with the reason when the bytes are not a whole, sound PNG.
bool read_png(std::string_view bytes, PngPixels& out, std::string& why);

}  // namespace print
