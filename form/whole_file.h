// Writing a file whole: beside the old one, flushed, then renamed over it, so
// that at every moment the old file or the new one is complete on the disk.
#pragma once
#include <string_view>

namespace form {

// False (and the old file untouched, no temporary left) when any step fails.
bool replace_file_whole(std::string_view dos_path, std::string_view bytes);

}  // namespace form
