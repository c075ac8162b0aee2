// A PNG checked whole before the PDF library reads it: that library stops
// the whole program on a damaged PNG, so a picture it is given must be one
// the PNG reader takes without complaint. Every chunk's checksum, the
// header's values, the image data inflated to exactly the rows the header
// gives, each row's filter, and the end chunk.
#pragma once
#include <string>
#include <string_view>

namespace print {

// True when the bytes are a whole, sound PNG; else why not.
bool png_is_sound(std::string_view bytes, std::string& why);

}  // namespace print
