// The JPEG side of the picture reader: the size in the header, and decoding
// at the smallest reduced scale that still gives at least the scale asked for.
#pragma once
#include <string>
#include <string_view>

#include "common/pictures/picture.h"

namespace pic {

bool jpeg_size(std::string_view bytes, int& width, int& height, std::string& error);
// scale: the fraction of the stored size needed (0 < scale <= 1).
bool decode_jpeg_at_least(std::string_view bytes, double scale, Image& out, std::string& error);

}  // namespace pic
