// The whole-file writer of the addendum and the block files.
#include "form/whole_file.h"

#include <string>

#include "platform/dosfs.h"

namespace form {

namespace {

// The temporary name beside the target: its extension becomes "$$$".
std::string temp_name(std::string_view dos_path) {
  size_t name = dos_path.find_last_of("\\/:");
  name = name == std::string_view::npos ? 0 : name + 1;
  size_t dot = dos_path.find('.', name);
  return std::string(dos_path.substr(0, dot)) + ".$$$";
}

}  // namespace

bool replace_file_whole(std::string_view dos_path, std::string_view bytes) {
  const std::string temp = temp_name(dos_path);
  bool ok = false;
  {
    plat::File out = plat::file_open(temp, plat::OpenMode::create);
    if (!out) return false;
    ok = plat::file_write(out, bytes.data(), bytes.size()) && plat::file_sync(out);
    ok = plat::file_close(out) && ok;
  }
  if (ok) ok = plat::file_replace(temp, dos_path);
  if (!ok) plat::file_delete(temp);
  return ok;
}

}  // namespace form
