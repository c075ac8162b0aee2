// The pictures of the photo pages go with their captions: extracting the
// photo pages from another report copies that report's pictures
// (PIMPATH\JONES-1-2.JPG) to this report's names (PIMPATH\SMITH-1-2.JPG).
#pragma once
#include <string>

namespace form {

struct PhotoCopies {
  int copied = 0;
  std::string failure;  // the first picture that could not be copied, and why
};
// For every place of the source report that has a picture; a place the
// source has none for keeps what this report has.
PhotoCopies extract_photos(const std::string& source_report, const std::string& target_report);

}  // namespace form
