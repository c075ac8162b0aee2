// Checking a PNG whole with zlib, holding no more than one row of it.
#include "print/output/png_check.h"

#include <zlib.h>

#include <cstdint>
#include <vector>

namespace print {

namespace {

// Walks the PNG chunk by chunk over bytes already in memory, testing each chunk's length and
// checksum before its content is used. The header chunk fixes the passes and rows to expect. The
// image data chunks then feed one zlib stream that stays open across them, and the inflated bytes
// go through a small buffer to a row counter instead of being kept. Success needs both the end of
// the zlib stream and the last row filled, so neither test can stand in for the other.
uint32_t be32(std::string_view b, size_t at) {
  // The casts to uint8_t come first because char may be signed: a byte of 0x80 would otherwise
  // extend its sign over the higher bytes. Bytes 00 00 01 02 give 258.
  return (uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) |
         (uint32_t(uint8_t(b[at + 2])) << 8) | uint32_t(uint8_t(b[at + 3]));
}

// Bits a pixel takes for a colour type and depth the format allows; 0 for
// a combination it does not.
int bits_per_pixel(int colour, int depth) {
  auto one_of = [&](std::initializer_list<int> d) {
    for (int x : d)
      if (x == depth) return true;
    return false;
  };
  switch (colour) {
    case 0: return one_of({1, 2, 4, 8, 16}) ? depth : 0;  // grey
    case 2: return one_of({8, 16}) ? 3 * depth : 0;       // RGB
    case 3: return one_of({1, 2, 4, 8}) ? depth : 0;      // palette
    case 4: return one_of({8, 16}) ? 2 * depth : 0;       // grey and alpha
    case 6: return one_of({8, 16}) ? 4 * depth : 0;       // RGB and alpha
    default: return 0;
  }
}

// The rows of the image data as they come: each a filter byte (0..4) and
// its bytes, pass by pass when the picture is interlaced.
struct Rows {
  // The byte count leaves out the filter byte; take() adds it back with the + 1.
  std::vector<std::pair<uint64_t, uint64_t>> passes;  // rows and bytes of each row
  size_t pass = 0;
  uint64_t row = 0, at = 0;  // the row of the pass, and the byte within it (0: filter)
  // Kept until the end of the walk, so a fault in length or checksum is reported before a bad
  // filter.
  bool bad_filter = false;
  bool done() const { return pass >= passes.size(); }
  void take(const unsigned char* p, size_t n) {
    for (size_t i = 0; i < n && !done(); ++i) {
      if (at == 0 && p[i] > 4) bad_filter = true;
      // at has already counted the filter byte, so a row of 3 bytes ends when at reaches 4.
      if (++at == passes[pass].second + 1) {
        at = 0;
        // A pass of 0 rows would never match here, as row is 1 at the first comparison. That is
        // why such passes are skipped.
        if (++row == passes[pass].first) {
          row = 0;
          ++pass;
          while (!done() && passes[pass].first == 0) ++pass;
        }
      }
    }
  }
};

}  // namespace

bool png_is_sound(std::string_view b, std::string& why) {
  if (b.size() < 8 || b.substr(0, 8) != std::string_view("\x89PNG\r\n\x1a\n", 8)) {
    why = "not a PNG picture";
    return false;
  }
  // Zeroed because inflateInit reads the allocator fields and the input pointer; null allocators
  // select zlib's own.
  z_stream z{};
  if (inflateInit(&z) != Z_OK) {
    why = "the PNG cannot be checked";
    return false;
  }
  // Releases the inflate state on every return below. It is declared only after inflateInit has
  // succeeded.
  struct End {
    z_stream* z;
    ~End() { inflateEnd(z); }
  } end{&z};
  Rows rows;
  bool header = false, data_ended = false, stream_end = false;
  bool needs_palette = false, palette = false;
  unsigned char out[16384];
  for (size_t at = 8;;) {
    // 12 bytes is the smallest chunk: length, type and checksum at 4 bytes each, with no data.
    if (at + 12 > b.size()) {
      why = "the PNG is cut short";
      return false;
    }
    const uint32_t len = be32(b, at);
    // The limit on len also keeps 4 + len within the 32-bit count that crc32 takes below.
    if (len > 0x7FFFFFFFu || at + 12 + len > b.size()) {
      why = "the PNG is cut short";
      return false;
    }
    const std::string_view type = b.substr(at + 4, 4);
    const std::string_view data = b.substr(at + 8, len);
    // The checksum covers type and data but not the length. The two lie side by side, so one run
    // of 4 + len bytes from the type covers both.
    const uLong crc = crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(type.data()),
                            static_cast<uInt>(4 + len));
    if (crc != be32(b, at + 8 + len)) {
      why = "the PNG is damaged (a checksum does not match)";
      return false;
    }
    at += 12 + len;
    if (!header) {
      // The exact length of 13 is what makes data[0] to data[12] readable below.
      if (type != "IHDR" || len != 13) {
        why = "the PNG has no header";
        return false;
      }
      const uint64_t w = be32(data, 0), h = be32(data, 4);
      const int bpp = bits_per_pixel(uint8_t(data[9]), uint8_t(data[8]));
      if (w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF || bpp == 0 || data[10] != 0 ||
          data[11] != 0 || uint8_t(data[12]) > 1) {
        why = "the PNG's header is not one a reader takes";
        return false;
      }
      // Rounds up to whole bytes: 10 pixels of 1 bit give (10 + 7) / 8 = 2. The 64-bit arithmetic
      // holds the widest row at 64 bits a pixel.
      auto row_bytes = [&](uint64_t pixels) { return (pixels * uint64_t(bpp) + 7) / 8; };
      if (data[12] == 0) {
        rows.passes.push_back({h, row_bytes(w)});
      } else {
        // Adam7: each pass's first column and row, and the steps between.
        const int x0[] = {0, 4, 0, 2, 0, 1, 0}, y0[] = {0, 0, 4, 0, 2, 0, 1};
        const int dx[] = {8, 8, 4, 4, 2, 2, 1}, dy[] = {8, 8, 8, 4, 4, 2, 2};
        for (int p = 0; p < 7; ++p) {
          // Rounds up, after a guard that stops the unsigned subtraction from wrapping. For w = 10
          // and p = 1 it gives (10 - 4 + 7) / 8 = 1, the single column 4.
          const uint64_t cols = w > uint64_t(x0[p]) ? (w - x0[p] + dx[p] - 1) / dx[p] : 0;
          const uint64_t rws = h > uint64_t(y0[p]) ? (h - y0[p] + dy[p] - 1) / dy[p] : 0;
          // A pass without columns has no filter bytes either, so its rows count as 0 too.
          rows.passes.push_back({cols == 0 ? 0 : rws, row_bytes(cols)});
        }
        while (!rows.done() && rows.passes[rows.pass].first == 0) ++rows.pass;
      }
      header = true;
      needs_palette = uint8_t(data[9]) == 3;
      continue;
    }
    if (type == "PLTE") palette = true;
    if (type == "IDAT" && needs_palette && !palette) {
      why = "the PNG has no palette";
      return false;
    }
    if (type == "IDAT") {
      // Image data chunks must follow one another, and none may come after the zlib stream has
      // ended.
      if (data_ended || stream_end) {
        why = "the PNG's image data is broken up";
        return false;
      }
      // zlib declares its input pointer without const, but inflate only reads through it.
      z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
      z.avail_in = static_cast<uInt>(data.size());
      while (z.avail_in > 0 && !stream_end) {
        z.next_out = out;
        z.avail_out = sizeof out;
        const int rc = inflate(&z, Z_NO_FLUSH);
        // Z_BUF_ERROR means only that no progress was possible, so it is not treated as damage.
        if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) {
          why = "the PNG's image data is damaged";
          return false;
        }
        const size_t got = sizeof out - z.avail_out;
        if (got > 0 && rows.done()) {
          why = "the PNG holds more image data than its size";
          return false;
        }
        rows.take(out, got);
        stream_end = rc == Z_STREAM_END;
        // Without this break, a call that neither fails nor produces output could repeat for ever.
        if (rc == Z_BUF_ERROR && got == 0) break;
      }
      continue;
    }
    // Chunks that come before any compressed byte has been consumed do not count as an end to the
    // data.
    if (header && z.total_in > 0) data_ended = true;
    if (type == "IEND") break;
  }
  // zlib compares the stream's own check value just before Z_STREAM_END, so full rows alone are
  // not enough.
  if (!stream_end || !rows.done()) {
    why = "the PNG's image data is cut short";
    return false;
  }
  if (rows.bad_filter) {
    why = "the PNG's image data is damaged";
    return false;
  }
  return true;
}

}  // namespace print
