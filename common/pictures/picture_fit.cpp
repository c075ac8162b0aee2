// Turning a picture upright and scaling it down to the size a print needs.
#include <algorithm>
#include <cstdint>

#include "common/pictures/picture.h"

namespace pic {
namespace {

// The source pixel that lands on (x, y) of the turned picture, for a source
// of w x h. The tags name how the stored rows must be turned to stand up.
void source_of(int orientation, int x, int y, int w, int h, int& sx, int& sy) {
  switch (orientation) {
    case 2:
      sx = w - 1 - x;
      sy = y;
      break;  // mirrored
    case 3:
      sx = w - 1 - x;
      sy = h - 1 - y;
      break;  // upside down
    case 4:
      sx = x;
      sy = h - 1 - y;
      break;  // mirrored upside down
    case 5:
      sx = y;
      sy = x;
      break;  // mirrored, on its side
    case 6:
      sx = y;
      sy = h - 1 - x;
      break;  // turned a quarter clockwise
    case 7:
      sx = w - 1 - y;
      sy = h - 1 - x;
      break;  // mirrored, on its other side
    case 8:
      sx = w - 1 - y;
      sy = x;
      break;  // turned a quarter anticlockwise
    default:
      sx = x;
      sy = y;
      break;
  }
}

// Averages runs of pixels along one axis: n_in samples to n_out (n_out <=
// n_in), each output the mean of the inputs [i*n_in/n_out, (i+1)*n_in/n_out).
// stride_in / stride_out step from one sample to the next, lines / line_in /
// line_out walk the other axis.
void average_axis(const unsigned char* in, unsigned char* out, int n_in, int n_out, int lines,
                  size_t stride_in, size_t stride_out, size_t line_in, size_t line_out) {
  for (int line = 0; line < lines; ++line) {
    const unsigned char* src = in + line * line_in;
    unsigned char* dst = out + line * line_out;
    for (int i = 0; i < n_out; ++i) {
      const int from = static_cast<int>(int64_t{i} * n_in / n_out);
      const int to = std::max(from + 1, static_cast<int>(int64_t{i + 1} * n_in / n_out));
      uint32_t sum[3] = {0, 0, 0};
      for (int k = from; k < to; ++k)
        for (int c = 0; c < 3; ++c) sum[c] += src[k * stride_in + c];
      const auto n = static_cast<uint32_t>(to - from);
      for (int c = 0; c < 3; ++c)
        dst[i * stride_out + c] = static_cast<unsigned char>((sum[c] + n / 2) / n);
    }
  }
}

}  // namespace

Image oriented(const Image& in, int orientation) {
  if (orientation < 2 || orientation > 8) return in;
  Image out;
  const bool swaps = orientation >= 5;
  out.width = swaps ? in.height : in.width;
  out.height = swaps ? in.width : in.height;
  out.rgb.resize(in.rgb.size());
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      int sx = 0, sy = 0;
      source_of(orientation, x, y, in.width, in.height, sx, sy);
      const size_t s = (static_cast<size_t>(sy) * in.width + sx) * 3;
      const size_t d = (static_cast<size_t>(y) * out.width + x) * 3;
      std::copy_n(&in.rgb[s], 3, &out.rgb[d]);
    }
  return out;
}

Image fitted(const Image& in, int max_width, int max_height) {
  if (in.width <= 0 || in.height <= 0 || max_width <= 0 || max_height <= 0) return in;
  if (in.width <= max_width && in.height <= max_height) return in;
  const double scale = std::min(static_cast<double>(max_width) / in.width,
                                static_cast<double>(max_height) / in.height);
  const int w = std::clamp(static_cast<int>(in.width * scale + 0.5), 1, max_width);
  const int h = std::clamp(static_cast<int>(in.height * scale + 0.5), 1, max_height);
  // Across first (in.height rows of w pixels), then down.
  std::vector<unsigned char> across(static_cast<size_t>(w) * in.height * 3);
  average_axis(in.rgb.data(), across.data(), in.width, w, in.height, 3, 3,
               static_cast<size_t>(in.width) * 3, static_cast<size_t>(w) * 3);
  Image out;
  out.width = w;
  out.height = h;
  out.rgb.resize(static_cast<size_t>(w) * h * 3);
  average_axis(across.data(), out.rgb.data(), in.height, h, w, static_cast<size_t>(w) * 3,
               static_cast<size_t>(w) * 3, 3, 3);
  return out;
}

}  // namespace pic
