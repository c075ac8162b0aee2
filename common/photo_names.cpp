// The names of the photo pages' pictures.
#include "common/photo_names.h"

#include "common/launcher.h"
#include "common/text.h"

namespace x1007 {

// Turns a report name, page and place into an upper-case picture name, which the path function
// then puts under PIMPATH.
std::string photo_file_name(std::string_view report_name, int page, int place) {
  report_name = cut_at_dot(file_name_of(report_name));
  if (report_name.empty() || page < 1 || page > kPhotoPages || place < 1 || place > kPhotoPlaces)
    return {};
  return upper(report_name) + '-' + std::to_string(page) + '-' + std::to_string(place) + ".JPG";
}

std::string photo_file_path(std::string_view report_name, int page, int place) {
  std::string name = photo_file_name(report_name, page, place);
  // An empty name must stop here, because build_path with an empty name gives the folder itself.
  if (name.empty()) return {};
  return build_path(setting::PIMPATH, name);
}

}  // namespace x1007
