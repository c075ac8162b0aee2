// Attaching a picture to a photo page: a phone's 12-megapixel photo and a
// 12,000 x 9,000 picture read at the print's size, turned, fitted and
// stored. The photo screen shows a progress line while this works; these
// are the times it stands there.
#include <benchmark/benchmark.h>

#include <string>

#include "common/pictures/photo_store.h"
#include "common/pictures/picture.h"

namespace {

// A 4000 x 3000 photo with detail everywhere (as foliage has), at the
// quality a phone stores.
std::string phone_photo() {
  pic::Image im{4000, 3000, std::vector<unsigned char>(4000u * 3000u * 3)};
  unsigned state = 7;
  for (size_t i = 0; i < im.rgb.size(); ++i) {
    state = state * 1103515245u + 12345u;
    const int smooth = static_cast<int>((i / 3) % 4000 / 16);
    im.rgb[i] = static_cast<unsigned char>(smooth + (state >> 27));
  }
  std::string out, error;
  pic::encode_jpeg(im, 92, out, error);
  return out;
}

// A 12,000 x 9,000 grey picture made by hand, block by block (the same as
// the end-to-end memory test's): flat middle grey in every block.
std::string huge_picture() {
  auto u16 = [](int v) { return std::string{char((v >> 8) & 0xFF), char(v & 0xFF)}; };
  const int w = 12000, h = 9000;
  std::string j = "\xFF\xD8";
  j += "\xFF\xDB" + u16(67) + std::string(1, '\0') + std::string(64, '\x01');
  j += "\xFF\xC0" + u16(11) + "\x08" + u16(h) + u16(w) + std::string("\x01\x01\x11\x00", 4);
  const unsigned char dc[16] = {0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
  std::string dht = std::string(1, '\x00') + std::string(reinterpret_cast<const char*>(dc), 16);
  for (int v = 0; v < 12; ++v) dht += char(v);
  j += "\xFF\xC4" + u16(int(dht.size()) + 2) + dht;
  const unsigned char ac[16] = {0, 2, 1, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  std::string aht = std::string(1, '\x10') + std::string(reinterpret_cast<const char*>(ac), 16);
  for (unsigned char v : {0x01, 0x02, 0x03, 0x00, 0x04, 0x11}) aht += char(v);
  j += "\xFF\xC4" + u16(int(aht.size()) + 2) + aht;
  j += "\xFF\xDA" + u16(8) + std::string("\x01\x01\x00\x00\x3F\x00", 6);
  for (size_t b = 0; b + 4 <= size_t(w / 8) * size_t(h / 8); b += 4) j += "\x28\xA2\x8A";
  return j + "\xFF\xD9";
}

void BM_FitPicture(benchmark::State& state) {
  const std::string bytes = state.range(0) == 0 ? phone_photo() : huge_picture();
  int width = 0;
  for (auto _ : state) {
    pic::Loaded l = pic::load_fitting(bytes, pic::kPrintLong, pic::kPrintShort);
    std::string jpeg, error;
    pic::encode_jpeg(l.image, pic::kStoreQuality, jpeg, error);
    width = l.image.width;
    benchmark::DoNotOptimize(jpeg.data());
  }
  state.SetLabel(state.range(0) == 0 ? "4000 x 3000 photo" : "12000 x 9000 picture");
  state.counters["stored_width"] = width;
  state.counters["file_MB"] = static_cast<double>(bytes.size()) / (1 << 20);
}
BENCHMARK(BM_FitPicture)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
