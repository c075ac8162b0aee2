// The pictures of the photo pages, kept in PIMPATH beside the report: each
// attached picture is read at the size a 4 x 6 inch print at 300 dpi needs,
// turned upright and stored as a JPEG named after the report, the photo page
// and the place on it ("SMITH-1-2.JPG": page 1, place 2).
#pragma once
#include <string>
#include <string_view>

#include "common/photo_names.h"
#include "common/pictures/picture.h"

namespace pic {

constexpr int kPrintLong = 1800;   // 6 inches at 300 dpi
constexpr int kPrintShort = 1200;  // 4 inches
constexpr int kPhotoPages = x1007::kPhotoPages;
constexpr int kPhotoPlaces = x1007::kPhotoPlaces;
constexpr int kStoreQuality = 88;
// A stored picture stays below this, so that a report's nine pictures make
// a PDF well under 5 MB: a busy picture is stored at a lower quality, and
// smaller, until it fits.
constexpr size_t kMaxStoredBytes = 480u * 1024;

using x1007::photo_file_name;

struct Attached {
  bool ok = false;
  std::string message;  // why not, or what was stored
  int width = 0;        // of the stored picture
  int height = 0;
  int source_width = 0;  // of the picture attached
  int source_height = 0;
  size_t stored_bytes = 0;
};
// Reads the picture, fits and turns it, and writes the JPEG to target (a DOS
// path) through the safe writer. A picture that is not a JPEG or PNG, or is
// damaged, writes nothing and says why.
Attached attach_picture(std::string_view picture_bytes, std::string_view target_dos_path);

}  // namespace pic
