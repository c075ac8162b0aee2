// The PNG side of the picture reader: rows read one at a time, blended over
// white where the picture is transparent, and averaged in blocks of
// reduce x reduce pixels as they arrive, so that a huge picture never has
// to be held whole.
#pragma once
#include <string>
#include <string_view>

#include "common/pictures/picture.h"

namespace pic {

bool png_size(std::string_view bytes, int& width, int& height, std::string& error);
// reduce: 1 keeps every pixel, n averages n x n blocks (a last partial block
// is averaged over what it holds).
bool decode_png_reduced(std::string_view bytes, int reduce, Image& out, std::string& error);

}  // namespace pic
