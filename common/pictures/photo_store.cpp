// Storing an attached picture for its photo page.
#include "common/pictures/photo_store.h"

#include "platform/dosfs.h"
#include "platform/safe_write.h"

namespace pic {

// Fits the picture to print size, encodes it in memory at falling quality and then falling size,
// and only afterwards writes the target, so a picture that fails to read or encode leaves the
// target untouched.
Attached attach_picture(std::string_view picture_bytes, std::string_view target_dos_path) {
  Attached a;
  Loaded loaded = load_fitting(picture_bytes, kPrintLong, kPrintShort);
  if (!loaded.ok) {
    a.message = "The picture cannot be attached: " + loaded.error + ".";
    return a;
  }
  std::string jpeg;
  std::string error;
  int quality = kStoreQuality;
  for (;;) {
    if (!encode_jpeg(loaded.image, quality, jpeg, error)) {
      a.message = "The picture cannot be attached: " + error + ".";
      return a;
    }
    if (jpeg.size() <= kMaxStoredBytes) break;
    // Quality goes 88, 78, 68, 58 and stays at 58 while the picture shrinks.
    if (quality > 60) {
      quality -= 10;
    } else {
      // Even a lower quality is too big: a size smaller, and try again.
      const int w = loaded.image.width * 4 / 5, h = loaded.image.height * 4 / 5;
      // Each pass takes a fifth off both sides, 1800 x 1200 becoming 1440 x 960; this floor ends
      // the loop.
      if (w < 64 || h < 64) break;
      loaded.image = fitted(loaded.image, w, h);
    }
  }
  if (!plat::write_file_safely(target_dos_path, jpeg).ok) {
    a.message = "Error writing " + std::string(target_dos_path) + ": " + plat::error_text();
    return a;
  }
  a.ok = true;
  // Taken after the loop, since shrinking may have replaced the image.
  a.width = loaded.image.width;
  a.height = loaded.image.height;
  a.source_width = loaded.source_width;
  a.source_height = loaded.source_height;
  a.stored_bytes = jpeg.size();
  a.message = "Attached as " + std::string(target_dos_path);
  return a;
}

}  // namespace pic
