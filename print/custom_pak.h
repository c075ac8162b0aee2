// The text of a custom PAK: the pages chosen in the single page menu written
// back as a PAK that loadpak reads again.
#pragma once
#include <string>
#include <string_view>

#include "print/pak.h"

namespace print {

struct SinglePages;

struct CustomDate {
  int month = 1, day = 1, year = 1900;
};

// The blocks of pak that are selected in sp or hidden, in block order
// (reversed for the INV order), under the title "[CUSTOM m-d-y] title".
std::string custom_pak_text(const Pak& pak, const SinglePages& sp, std::string_view title,
                            const CustomDate& date, bool inverse);

}  // namespace print
