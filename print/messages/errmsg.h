// Loader errors shown in the error box: the texts of the error codes and the
// box that ends the program.
#pragma once
#include <string_view>

#include "print/pak/pak_reader.h"

namespace print {

// Shows the reader's error in the error box (after the version screen when
// the version line was refused) and ends the program.
[[noreturn]] void errmsg(const PakReader& r);
// The same for a code raised outside a reader, with the file name.
[[noreturn]] void errmsg(int code, int line, std::string_view name);

// The screen that lists the versions a PAK or printer configuration may carry.
void show_version_screen();

}  // namespace print
