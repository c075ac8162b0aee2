// The PAK run: blocks, repetitions and commands of a loaded PAK.
#pragma once
#include <string_view>

namespace print {

// mode 0 load only, -1 load and run all blocks, -2 run the loaded PAK, n > 0
// run only block n-1; with show, each block's title is written at (row, col).
void run_pak(std::string_view pak_path, int mode, bool show, int row, int col);

}  // namespace print
