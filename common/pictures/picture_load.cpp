// Reading an attached picture at the size its print needs.
#include <algorithm>

#include "common/pictures/jpeg_codec.h"
#include "common/pictures/picture.h"
#include "common/pictures/png_decode.h"

namespace pic {
namespace {

// The fraction of w x h that fits max_long x max_short either way round.
double fit_scale(int w, int h, int max_long, int max_short) {
  const int longer = std::max(w, h);
  const int shorter = std::min(w, h);
  return std::min(
      {1.0, static_cast<double>(max_long) / longer, static_cast<double>(max_short) / shorter});
}

}  // namespace

Loaded load_fitting(std::string_view bytes, int max_long, int max_short) {
  Loaded r;
  r.kind = kind_of(bytes);
  Image decoded;
  switch (r.kind) {
    case Kind::jpeg: {
      if (!jpeg_size(bytes, r.source_width, r.source_height, r.error)) return r;
      r.orientation = exif_orientation(bytes);
      const double scale = fit_scale(r.source_width, r.source_height, max_long, max_short);
      if (!decode_jpeg_at_least(bytes, scale, decoded, r.error)) return r;
      break;
    }
    case Kind::png: {
      if (!png_size(bytes, r.source_width, r.source_height, r.error)) return r;
      const double scale = fit_scale(r.source_width, r.source_height, max_long, max_short);
      // Whole blocks only, never below the size asked for.
      const int reduce = std::max(1, static_cast<int>(1.0 / scale));
      if (!decode_png_reduced(bytes, reduce, decoded, r.error)) return r;
      break;
    }
    case Kind::unknown: r.error = "not a JPEG or PNG picture"; return r;
  }
  Image upright = oriented(decoded, r.orientation);
  decoded = {};
  const bool wide = upright.width >= upright.height;
  r.image = fitted(upright, wide ? max_long : max_short, wide ? max_short : max_long);
  r.ok = true;
  return r;
}

}  // namespace pic
