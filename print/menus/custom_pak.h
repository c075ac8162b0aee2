// The custom PAK writer: the pages chosen in the single page menu written
// back as a PAK that loadpak reads again, under a title the user types.
#pragma once
#include <string>
#include <string_view>

#include "print/pak/pak.h"

namespace print {

struct SinglePages;

constexpr int kCustomTitleMax = 40;

struct CustomDate {
  int month = 1, day = 1, year = 1900;
};

// The blocks of pak that are selected in sp or hidden, in block order
// (reversed for the INV order), under the title "[CUSTOM m-d-y] title".
std::string custom_pak_text(const Pak& pak, const SinglePages& sp, std::string_view title,
                            const CustomDate& date, bool inverse);

// Builds a custom PAK from the selected pages of the set shown: asks for the
// target item and a title, writes the PAK and makes it the item's.
void build_a_pak();

}  // namespace print
