// Storing an attached picture for its photo page.
#include "common/pictures/photo_store.h"

#include "platform/dosfs.h"
#include "platform/safe_write.h"

namespace pic {

std::string photo_file_name(std::string_view report_name, int page, int place) {
  const size_t slash = report_name.find_last_of("\\:/");
  if (slash != std::string_view::npos) report_name.remove_prefix(slash + 1);
  report_name = report_name.substr(0, report_name.find('.'));
  if (report_name.empty() || page < 1 || page > kPhotoPages || place < 1 || place > kPhotoPlaces)
    return {};
  std::string name;
  for (char c : report_name) name += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return name + '-' + std::to_string(page) + '-' + std::to_string(place) + ".JPG";
}

Attached attach_picture(std::string_view picture_bytes, std::string_view target_dos_path) {
  Attached a;
  Loaded loaded = load_fitting(picture_bytes, kPrintLong, kPrintShort);
  if (!loaded.ok) {
    a.message = "The picture cannot be attached: " + loaded.error + ".";
    return a;
  }
  std::string jpeg;
  std::string error;
  if (!encode_jpeg(loaded.image, kStoreQuality, jpeg, error)) {
    a.message = "The picture cannot be attached: " + error + ".";
    return a;
  }
  if (!plat::write_file_safely(target_dos_path, jpeg).ok) {
    a.message = "Error writing " + std::string(target_dos_path) + ": " + plat::error_text();
    return a;
  }
  a.ok = true;
  a.width = loaded.image.width;
  a.height = loaded.image.height;
  a.source_width = loaded.source_width;
  a.source_height = loaded.source_height;
  a.stored_bytes = jpeg.size();
  a.message = "Attached as " + std::string(target_dos_path);
  return a;
}

}  // namespace pic
