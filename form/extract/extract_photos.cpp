// Copying the photo pages' pictures along with an extraction.
#include "form/extract/extract_photos.h"

#include "common/photo_names.h"
#include "platform/dosfs.h"
#include "platform/safe_write.h"

namespace form {

// Walks each page and place, builds both reports' file names for it, and copies the file's bytes
// through memory; the result counts the copies and keeps the first failure.
PhotoCopies extract_photos(const std::string& source_report, const std::string& target_report) {
  PhotoCopies c;
  for (int page = 1; page <= x1007::kPhotoPages; ++page)
    for (int place = 1; place <= x1007::kPhotoPlaces; ++place) {
      const std::string from = x1007::photo_file_path(source_report, page, place);
      const std::string to = x1007::photo_file_path(target_report, page, place);
      // Equal names mean a report extracting from itself, where the copy would only rewrite the
      // picture with its own bytes.
      if (from.empty() || to.empty() || from == to || !plat::file_exists(from)) continue;
      std::string bytes;
      if (!plat::read_whole_file(from, bytes, 32u << 20) ||
          !plat::write_file_safely(to, bytes).ok) {
        if (c.failure.empty()) c.failure = "cannot copy " + from + ": " + plat::error_text();
        continue;
      }
      ++c.copied;
    }
  return c;
}

}  // namespace form
