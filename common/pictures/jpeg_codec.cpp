// JPEG reading and writing through libjpeg-turbo's TurboJPEG interface:
// decoding at a reduced scale (1/8 .. 1) costs a fraction of a full decode,
// so a camera's 40-megapixel picture is read at about the print's size.
#include <turbojpeg.h>

#include <memory>

#include "common/pictures/jpeg_codec.h"

namespace pic {
namespace {

struct TjHandle {
  tjhandle h = nullptr;
  ~TjHandle() {
    if (h) tjDestroy(h);
  }
};

std::string tj_error(tjhandle h) { return tjGetErrorStr2(h); }

}  // namespace

bool jpeg_size(std::string_view bytes, int& width, int& height, std::string& error) {
  TjHandle tj{tjInitDecompress()};
  int subsamp = 0, colorspace = 0;
  if (!tj.h) {
    error = "the JPEG reader could not start";
    return false;
  }
  if (tjDecompressHeader3(tj.h, reinterpret_cast<const unsigned char*>(bytes.data()),
                          static_cast<unsigned long>(bytes.size()), &width, &height, &subsamp,
                          &colorspace) != 0) {
    error = "damaged JPEG (" + tj_error(tj.h) + ")";
    return false;
  }
  return true;
}

bool decode_jpeg_at_least(std::string_view bytes, double scale, Image& out, std::string& error) {
  int width = 0, height = 0;
  if (!jpeg_size(bytes, width, height, error)) return false;
  if (width <= 0 || height <= 0) {
    error = "damaged JPEG (no picture size in its header)";
    return false;
  }
  if (width > kMaxSide || height > kMaxSide) {
    error = "the picture is " + std::to_string(width) + " x " + std::to_string(height) +
            " pixels; at most " + std::to_string(kMaxSide) + " on a side can be read";
    return false;
  }
  // The smallest scale TurboJPEG offers that is not below the one asked for.
  int count = 0;
  const tjscalingfactor* factors = tjGetScalingFactors(&count);
  tjscalingfactor best{1, 1};
  for (int i = 0; factors && i < count; ++i) {
    const double f = static_cast<double>(factors[i].num) / factors[i].denom;
    if (f <= 1.0 && f >= scale && f < static_cast<double>(best.num) / best.denom) best = factors[i];
  }
  out.width = TJSCALED(width, best);
  out.height = TJSCALED(height, best);
  out.rgb.assign(static_cast<size_t>(out.width) * out.height * 3, 0);
  TjHandle tj{tjInitDecompress()};
  if (!tj.h) {
    error = "the JPEG reader could not start";
    return false;
  }
  // A warning (a cut file, a bad block) is a damaged picture too: gray
  // bands must never reach a lender's photo page.
  if (tjDecompress2(tj.h, reinterpret_cast<const unsigned char*>(bytes.data()),
                    static_cast<unsigned long>(bytes.size()), out.rgb.data(), out.width, 0,
                    out.height, TJPF_RGB, TJFLAG_STOPONWARNING) != 0) {
    error = "damaged JPEG (" + tj_error(tj.h) + ")";
    return false;
  }
  return true;
}

bool encode_jpeg(const Image& in, int quality, std::string& out, std::string& error) {
  if (in.width <= 0 || in.height <= 0 ||
      in.rgb.size() != static_cast<size_t>(in.width) * in.height * 3) {
    error = "no picture to write";
    return false;
  }
  TjHandle tj{tjInitCompress()};
  if (!tj.h) {
    error = "the JPEG writer could not start";
    return false;
  }
  unsigned char* buf = nullptr;
  unsigned long size = 0;
  const int rc = tjCompress2(tj.h, in.rgb.data(), in.width, 0, in.height, TJPF_RGB, &buf, &size,
                             TJSAMP_420, quality, 0);
  std::unique_ptr<unsigned char, void (*)(unsigned char*)> owned(buf, tjFree);
  if (rc != 0) {
    error = "the JPEG could not be written (" + tj_error(tj.h) + ")";
    return false;
  }
  out.assign(reinterpret_cast<const char*>(buf), size);
  return true;
}

}  // namespace pic
