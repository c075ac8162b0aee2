// The names of the photo pages' pictures.
#include "common/photo_names.h"

#include "common/launcher.h"

namespace x1007 {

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

std::string photo_file_path(std::string_view report_name, int page, int place) {
  std::string name = photo_file_name(report_name, page, place);
  if (name.empty()) return {};
  return build_path(setting::PIMPATH, name);
}

}  // namespace x1007
