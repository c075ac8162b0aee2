// Reading, turning, fitting and storing the pictures of the photo pages.
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "common/pictures/photo_store.h"
#include "common/pictures/picture.h"
#include "tests/support/fault_loop.h"
#include "tests/support/test_support.h"

namespace {

using pic::Image;

// A w x h picture whose pixel (x, y) is (x, y, 7), so a test can tell
// where each pixel came from.
Image coordinates(int w, int h) {
  Image im{w, h, std::vector<unsigned char>(static_cast<size_t>(w) * h * 3)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      unsigned char* p = &im.rgb[(static_cast<size_t>(y) * w + x) * 3];
      p[0] = static_cast<unsigned char>(x);
      p[1] = static_cast<unsigned char>(y);
      p[2] = 7;
    }
  return im;
}

Image flat(int w, int h, unsigned char r, unsigned char g, unsigned char b) {
  Image im{w, h, {}};
  for (int i = 0; i < w * h; ++i) im.rgb.insert(im.rgb.end(), {r, g, b});
  return im;
}

std::string jpeg_of(const Image& im) {
  std::string out, error;
  EXPECT_TRUE(pic::encode_jpeg(im, 90, out, error)) << error;
  return out;
}

// The JPEG with an Exif block holding the orientation tag put right after
// its start marker, in either byte order.
std::string with_orientation(const std::string& jpeg, int tag, bool big_endian) {
  auto u16 = [&](unsigned v) {
    return big_endian ? std::string{char(v >> 8), char(v & 0xFF)}
                      : std::string{char(v & 0xFF), char(v >> 8)};
  };
  auto u32 = [&](unsigned v) {
    return big_endian ? u16(v >> 16) + u16(v & 0xFFFF) : u16(v & 0xFFFF) + u16(v >> 16);
  };
  std::string tiff = (big_endian ? "MM" : "II") + u16(42) + u32(8) + u16(1) +  // one entry
                     u16(0x0112) + u16(3) + u32(1) + u16(static_cast<unsigned>(tag)) + u16(0) +
                     u32(0);
  std::string body = std::string("Exif\0\0", 6) + tiff;
  const size_t length = body.size() + 2;
  std::string app1 = std::string("\xFF\xE1") + char(length >> 8) + char(length & 0xFF) + body;
  return jpeg.substr(0, 2) + app1 + jpeg.substr(2);
}

// A PNG of w x h RGBA pixels through libpng's own writer.
std::string png_of(int w, int h, const std::vector<unsigned char>& rgba) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(w);
  image.height = static_cast<png_uint_32>(h);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr));
  std::string out(size, '\0');
  EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr));
  out.resize(size);
  return out;
}

const unsigned char* pixel(const Image& im, int x, int y) {
  return &im.rgb[(static_cast<size_t>(y) * im.width + x) * 3];
}

TEST(Pictures, EachOrientationTagTurnsThePictureUpright) {
  // Source 3 x 2; for each tag the size it stands in and the source pixel
  // that lands in its top-left and top-right corners.
  struct Case {
    int tag, width, height, tl_x, tl_y, tr_x, tr_y;
  };
  // clang-format off
  constexpr Case kCases[] = {
      {1, 3, 2, 0, 0, 2, 0},  // as stored
      {2, 3, 2, 2, 0, 0, 0},  // mirrored
      {3, 3, 2, 2, 1, 0, 1},  // upside down
      {4, 3, 2, 0, 1, 2, 1},  // mirrored upside down
      {5, 2, 3, 0, 0, 0, 1},  // mirrored on its side
      {6, 2, 3, 0, 1, 0, 0},  // a quarter clockwise: the stored left column is the top row
      {7, 2, 3, 2, 1, 2, 0},  // mirrored on its other side
      {8, 2, 3, 2, 0, 2, 1},  // a quarter anticlockwise
      {9, 3, 2, 0, 0, 2, 0},  // no such tag: as stored
  };
  // clang-format on
  const Image src = coordinates(3, 2);
  for (const Case& c : kCases) {
    SCOPED_TRACE("tag " + std::to_string(c.tag));
    const Image out = pic::oriented(src, c.tag);
    ASSERT_EQ(out.width, c.width);
    ASSERT_EQ(out.height, c.height);
    EXPECT_EQ(pixel(out, 0, 0)[0], c.tl_x);
    EXPECT_EQ(pixel(out, 0, 0)[1], c.tl_y);
    EXPECT_EQ(pixel(out, out.width - 1, 0)[0], c.tr_x);
    EXPECT_EQ(pixel(out, out.width - 1, 0)[1], c.tr_y);
  }
}

TEST(Pictures, TheOrientationTagIsReadInBothByteOrdersAndADamagedBlockIsNoTag) {
  const std::string jpeg = jpeg_of(flat(16, 8, 200, 10, 10));
  EXPECT_EQ(pic::exif_orientation(jpeg), 1);
  EXPECT_EQ(pic::exif_orientation(with_orientation(jpeg, 6, false)), 6);
  EXPECT_EQ(pic::exif_orientation(with_orientation(jpeg, 8, true)), 8);
  std::string bad = with_orientation(jpeg, 6, false);
  bad[2 + 4 + 6 + 4] = 0x7F;  // the first directory's offset far past the block
  EXPECT_EQ(pic::exif_orientation(bad), 1);
  EXPECT_EQ(pic::exif_orientation("not a picture"), 1);
}

TEST(Pictures, ALargePictureIsReadAtThePrintSizeAndTurned) {
  const std::string jpeg = with_orientation(jpeg_of(flat(2000, 1500, 30, 120, 200)), 6, false);
  const pic::Loaded l = pic::load_fitting(jpeg, pic::kPrintLong, pic::kPrintShort);
  ASSERT_TRUE(l.ok) << l.error;
  EXPECT_EQ(l.kind, pic::Kind::jpeg);
  EXPECT_EQ(l.source_width, 2000);
  EXPECT_EQ(l.source_height, 1500);
  EXPECT_EQ(l.orientation, 6);
  // Turned a quarter it stands 1500 x 2000, fitted to 1200 x 1600 (the
  // short side limits; decoded at 7/8 first, so the height may round down).
  EXPECT_EQ(l.image.width, 1200);
  EXPECT_NEAR(l.image.height, 1600, 1);
  const unsigned char* p = pixel(l.image, 600, 800);
  EXPECT_NEAR(p[0], 30, 6);
  EXPECT_NEAR(p[1], 120, 6);
  EXPECT_NEAR(p[2], 200, 6);
  // A small one is never enlarged.
  const pic::Loaded small = pic::load_fitting(jpeg_of(flat(64, 48, 1, 2, 3)), 1800, 1200);
  ASSERT_TRUE(small.ok);
  EXPECT_EQ(small.image.width, 64);
  EXPECT_EQ(small.image.height, 48);
}

TEST(Pictures, APngIsBlendedOverWhiteAndAveragedAsItIsRead) {
  // 4000 x 10: left half opaque red, right half fully transparent.
  const int w = 4000, h = 10;
  std::vector<unsigned char> rgba;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (x < w / 2) rgba.insert(rgba.end(), {255, 0, 0, 255});
      else rgba.insert(rgba.end(), {0, 0, 0, 0});
    }
  const pic::Loaded l = pic::load_fitting(png_of(w, h, rgba), 1800, 1200);
  ASSERT_TRUE(l.ok) << l.error;
  EXPECT_EQ(l.kind, pic::Kind::png);
  EXPECT_EQ(l.image.width, 1800);
  EXPECT_EQ(l.image.height, 5);
  const unsigned char* left = pixel(l.image, 10, 2);
  const unsigned char* right = pixel(l.image, 1790, 2);
  EXPECT_EQ(std::vector<int>(left, left + 3), (std::vector<int>{255, 0, 0}));
  EXPECT_EQ(std::vector<int>(right, right + 3), (std::vector<int>{255, 255, 255}));
}

TEST(Pictures, WhatCannotBeReadIsRefusedWithItsReason) {
  const std::string jpeg = jpeg_of(flat(64, 64, 9, 9, 9));
  const std::string png = png_of(2, 2, std::vector<unsigned char>(16, 255));
  struct Case {
    const char* what;
    std::string bytes;
    const char* reason;
  };
  const Case kCases[] = {
      {"a text file", "Dear client,\r\n", "not a JPEG or PNG picture"},
      {"an empty file", "", "not a JPEG or PNG picture"},
      {"a JPEG cut in half", jpeg.substr(0, jpeg.size() / 2), "damaged JPEG"},
      {"a JPEG start and nothing else", jpeg.substr(0, 4), "damaged JPEG"},
      {"a PNG cut short", png.substr(0, png.size() - 20), "damaged PNG"},
      {"a PNG signature alone", png.substr(0, 8), "damaged PNG"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const pic::Loaded l = pic::load_fitting(c.bytes, 1800, 1200);
    EXPECT_FALSE(l.ok);
    EXPECT_NE(l.error.find(c.reason), std::string::npos) << l.error;
  }
}

TEST(PhotoStore, NamesFollowTheReportPageAndPlace) {
  EXPECT_EQ(pic::photo_file_name("SMITH", 1, 2), "SMITH-1-2.JPG");
  EXPECT_EQ(pic::photo_file_name("smith.rnt", 3, 3), "SMITH-3-3.JPG");
  EXPECT_EQ(pic::photo_file_name("C:\\DATA\\JONES.RNT", 2, 1), "JONES-2-1.JPG");
  EXPECT_EQ(pic::photo_file_name("SMITH", 0, 1), "");
  EXPECT_EQ(pic::photo_file_name("SMITH", 1, 4), "");
  EXPECT_EQ(pic::photo_file_name("", 1, 1), "");
}

TEST(PhotoStore, AnAttachedPictureIsStoredWholeOrNotAtAll) {
  const std::string dir = testsupport::temp_drive_c("photo_store");
  const std::string host = dir + "/SMITH-1-2.JPG";
  const std::string picture = with_orientation(jpeg_of(flat(1200, 800, 90, 90, 90)), 8, true);
  const pic::Attached a = pic::attach_picture(picture, "C:\\SMITH-1-2.JPG");
  ASSERT_TRUE(a.ok) << a.message;
  EXPECT_EQ(a.width, 800);  // turned a quarter, and small enough as it is
  EXPECT_EQ(a.height, 1200);
  const std::string stored = testsupport::read_file(host);
  EXPECT_EQ(stored.size(), a.stored_bytes);
  EXPECT_EQ(pic::kind_of(stored), pic::Kind::jpeg);
  EXPECT_EQ(pic::exif_orientation(stored), 1);  // stored upright, no tag

  // A damaged picture writes nothing: the old one stays.
  const pic::Attached bad = pic::attach_picture(picture.substr(0, 300), "C:\\SMITH-1-2.JPG");
  EXPECT_FALSE(bad.ok);
  EXPECT_NE(bad.message.find("damaged JPEG"), std::string::npos) << bad.message;
  EXPECT_EQ(testsupport::read_file(host), stored);

  testsupport::fault_loop_replacing(host, "the old picture", stored, [&] {
    return pic::attach_picture(picture, "C:\\SMITH-1-2.JPG").ok;
  });
}

// A busy picture (fine detail everywhere, like foliage) is stored smaller
// until it fits the limit, so that nine of them make a PDF under 5 MB.
TEST(PhotoStore, ABusyPictureIsStoredWithinTheLimit) {
  const std::string dir = testsupport::temp_drive_c("photo_store_busy");
  Image busy{2400, 1600, std::vector<unsigned char>(2400u * 1600u * 3)};
  unsigned state = 12345;
  for (unsigned char& c : busy.rgb) {
    state = state * 1103515245u + 12345u;
    c = static_cast<unsigned char>(state >> 16);
  }
  const std::string picture = jpeg_of(busy);
  ASSERT_GT(picture.size(), 2 * pic::kMaxStoredBytes);
  const pic::Attached a = pic::attach_picture(picture, "C:\\BUSY-1-1.JPG");
  ASSERT_TRUE(a.ok) << a.message;
  EXPECT_LE(a.stored_bytes, pic::kMaxStoredBytes);
  EXPECT_LE(a.width, pic::kPrintLong);
  EXPECT_GE(a.width, 800);  // still a picture worth printing
  EXPECT_EQ(testsupport::read_file(dir + "/BUSY-1-1.JPG").size(), a.stored_bytes);
}

}  // namespace

namespace {

// The three pictures kept for the photo tests (tests/fixtures/photos/): a
// house photo stored on its side with the tag that turns it upright, a PNG
// whose corners are transparent, and a JPEG cut off in its image data.
// X1007_WRITE_FIXTURES=1 makes them anew.
std::string photo_fixture(const char* name) {
  return std::string(X1007_FIXTURES) + "/photos/" + name;
}

// 240 x 160 upright: sky over a lawn, a red door at the lower left.
Image house() {
  Image im = flat(240, 160, 120, 170, 230);
  for (int y = 0; y < 160; ++y)
    for (int x = 0; x < 240; ++x) {
      unsigned char* p = &im.rgb[(static_cast<size_t>(y) * 240 + x) * 3];
      if (y >= 110) p[0] = 60, p[1] = 150, p[2] = 60;
      if (x >= 30 && x < 60 && y >= 70 && y < 110) p[0] = 200, p[1] = 30, p[2] = 30;
    }
  return im;
}

// A stand-in for a scanned signature, 300 x 80: two dark blue strokes on a
// transparent ground.
std::vector<unsigned char> signature_rgba() {
  std::vector<unsigned char> rgba;
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 300; ++x) {
      const double swing = 22 * std::sin(x / 17.0) * std::exp(-std::pow((x - 150) / 120.0, 2));
      double d = std::fabs(y - (40 + swing));
      if (x > 40 && x < 260) d = std::min(d, std::fabs(y - (52 + 6 * std::sin(x / 5.0))));
      const int a = d < 2.2 ? std::clamp(static_cast<int>(255 * (2.2 - d) / 1.2), 0, 255) : 0;
      rgba.insert(rgba.end(), {20, 30, 110, static_cast<unsigned char>(a)});
    }
  return rgba;
}

TEST(PhotoFixtures, TheCommittedPicturesReadAsTheirNamesSay) {
  if (std::getenv("X1007_WRITE_FIXTURES")) {
    // Stored turned a quarter anticlockwise, tagged to be turned clockwise.
    testsupport::write_file(photo_fixture("ORIENTED.JPG"),
                            with_orientation(jpeg_of(pic::oriented(house(), 8)), 6, false));
    std::vector<unsigned char> rgba;
    for (int y = 0; y < 120; ++y)
      for (int x = 0; x < 160; ++x) {
        const int dx = x - 80, dy = y - 60;
        const bool inside = dx * dx + dy * dy < 55 * 55;
        rgba.insert(rgba.end(), {30, 60, static_cast<unsigned char>(inside ? 160 : 0),
                                 static_cast<unsigned char>(inside ? 255 : 0)});
      }
    testsupport::write_file(photo_fixture("CLEAR.PNG"), png_of(160, 120, rgba));
    const std::string whole = jpeg_of(house());
    testsupport::write_file(photo_fixture("DAMAGED.JPG"), whole.substr(0, whole.size() * 3 / 5));
    testsupport::write_file(photo_fixture("SIGNATURE.PNG"), png_of(300, 80, signature_rgba()));
  }
  const pic::Loaded turned =
      pic::load_fitting(testsupport::read_file(photo_fixture("ORIENTED.JPG")), 1800, 1200);
  ASSERT_TRUE(turned.ok) << turned.error;
  EXPECT_EQ(turned.orientation, 6);
  EXPECT_EQ(turned.image.width, 240);
  EXPECT_EQ(turned.image.height, 160);
  EXPECT_GT(pixel(turned.image, 45, 90)[0], 150);  // the door is back at the lower left
  EXPECT_LT(pixel(turned.image, 45, 90)[2], 80);

  const pic::Loaded clear =
      pic::load_fitting(testsupport::read_file(photo_fixture("CLEAR.PNG")), 1800, 1200);
  ASSERT_TRUE(clear.ok) << clear.error;
  EXPECT_EQ(std::vector<int>(pixel(clear.image, 0, 0), pixel(clear.image, 0, 0) + 3),
            (std::vector<int>{255, 255, 255}));
  EXPECT_EQ(std::vector<int>(pixel(clear.image, 80, 60), pixel(clear.image, 80, 60) + 3),
            (std::vector<int>{30, 60, 160}));

  const pic::Loaded sig =
      pic::load_fitting(testsupport::read_file(photo_fixture("SIGNATURE.PNG")), 1800, 1200);
  ASSERT_TRUE(sig.ok) << sig.error;
  EXPECT_EQ(sig.image.width, 300);
  EXPECT_EQ(sig.image.height, 80);

  const pic::Loaded cut =
      pic::load_fitting(testsupport::read_file(photo_fixture("DAMAGED.JPG")), 1800, 1200);
  EXPECT_FALSE(cut.ok);
  EXPECT_NE(cut.error.find("damaged JPEG"), std::string::npos) << cut.error;
}

}  // namespace
