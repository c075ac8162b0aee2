// The photo pages in print: what a page's fields and the pictures in
// PIMPATH make of its plan, where the frames lie on each paper, and the
// PDF of a page whose pictures are whole, damaged or missing.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/form_tables.h"
#include "common/launcher.h"
#include "platform/pdf_library.h"
#include "print/output/pdf_output.h"
#include "print/output/pdf_pictures.h"
#include "print/page/photo_pages.h"
#include "print/start/report_paths.h"
#include "tests/support/test_support.h"

namespace {

const std::string kPhotos = std::string(X1007_FIXTURES) + "/photos";

class PhotoPrint : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testsupport::temp_drive_c("photo-print");
    // PIMPATH empty: the pictures are in the current folder, the drive's root.
    std::memset(x1007::settings() + x1007::setting::PIMPATH, 0, 67);
    x1007::clear_values(false);
    print::g_report_path = "C:\\DATA\\GREEN.RNT";
  }
  void set(int photo_page, int field, const char* text) {
    std::strcpy(x1007::field_text(x1007::photo_page_table(photo_page), field), text);
  }
  void picture(const char* name, const char* fixture) {
    testsupport::write_file(dir + "/" + name, testsupport::read_file(kPhotos + "/" + fixture));
  }
  std::string dir;
};

TEST_F(PhotoPrint, TheLayoutChoosesThePlacesAndTheSize) {
  struct Case {
    int layout_field;  // 1..4, 0 none chosen
    int size_field;    // 5, 6 or 0
    size_t places;
    bool large;
  } cases[] = {
      {1, 5, 1, false}, {2, 6, 2, true}, {3, 0, 3, false}, {4, 6, 2, true}, {0, 0, 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout_field);
    x1007::clear_values(false);
    set(2, 0, "INTERIOR");
    set(2, x1007::photo_caption_field(1), "Kitchen");
    set(2, x1007::photo_caption_field(2) + 3, "Bath, fourth line");  // the last one used
    std::strcpy(x1007::field_text(6, 11), "APPRAISAL ASSOCIATES");   // the letterhead
    if (c.layout_field) set(2, c.layout_field, "X");
    if (c.size_field) set(2, c.size_field, "X");
    const print::PhotoPagePlan p = print::photo_page_plan(2);
    EXPECT_EQ(p.photo_page, 2);
    EXPECT_EQ(p.title, "INTERIOR");
    ASSERT_EQ(p.places.size(), c.places);
    EXPECT_EQ(p.large, c.large);
    EXPECT_EQ(p.places[0].caption, std::vector<std::string>{"Kitchen"});
    if (c.places >= 2) {
      EXPECT_EQ(p.places[1].caption.size(), 4u);
    }
    EXPECT_EQ(p.stationery.size(), c.layout_field == 4 ? 1u : 0u);
  }
}

TEST_F(PhotoPrint, APageHoldsSomethingWithATitleACaptionOrAPicture) {
  EXPECT_FALSE(print::photo_page_holds_something(1));
  set(1, 3, "X");  // a layout alone prints nothing
  EXPECT_FALSE(print::photo_page_holds_something(1));
  picture("GREEN-1-2.JPG", "ORIENTED.JPG");
  EXPECT_TRUE(print::photo_page_holds_something(1));
  const print::PhotoPagePlan p = print::photo_page_plan(1);
  ASSERT_EQ(p.places.size(), 3u);
  EXPECT_EQ(p.places[0].picture, "");
  EXPECT_EQ(p.places[1].picture, "C:\\GREEN-1-2.JPG");
  EXPECT_FALSE(print::photo_page_holds_something(3));
  set(3, x1007::photo_caption_field(3) + 11, "last line of the last caption");
  EXPECT_TRUE(print::photo_page_holds_something(3));
}

// Every frame inside the margins, above the footer with its captions, clear
// of the next, in the photo's proportions; full size wherever it fits.
TEST_F(PhotoPrint, FramesFitThePaperInTheirProportions) {
  struct Case {
    int places;
    bool large;
    int caption_lines;
    bool stationery;
    double full_width;  // expected width when the page holds them at size, 0 smaller
  } cases[] = {{1, true, 12, false, 432}, {2, false, 2, false, 360}, {2, true, 2, false, 432},
               {3, false, 4, false, 0},   {3, true, 12, true, 0},    {1, false, 0, true, 360}};
  for (const print::Paper& paper :
       {print::Paper{"Letter", 612, 792}, print::Paper{"A4", 595.28, 841.89}}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(paper.name) + " " + std::to_string(c.places) +
                   (c.large ? " large" : " small"));
      print::PhotoPagePlan plan;
      plan.photo_page = 1;
      plan.large = c.large;
      if (c.stationery) plan.stationery = {"APPRAISAL ASSOCIATES", "20 Court Square"};
      for (int i = 0; i < c.places; ++i)
        plan.places.push_back({std::vector<std::string>(c.caption_lines, "caption"), ""});
      const std::vector<print::LayoutRect> f = print::photo_frames(plan, paper);
      ASSERT_EQ(f.size(), static_cast<size_t>(c.places));
      const double footer = paper.height - print::kMinMargin - print::kFooterSpace;
      const double top = print::kMinMargin + print::photo_heading_height(plan);
      for (size_t i = 0; i < f.size(); ++i) {
        EXPECT_NEAR(f[i].w / f[i].h, c.large ? 1.5 : 5.0 / 3.5, 1e-9);
        EXPECT_GE(f[i].x, print::kMinMargin);
        EXPECT_LE(f[i].x + f[i].w, paper.width - print::kMinMargin);
        EXPECT_NEAR(f[i].x + f[i].w / 2, paper.width / 2, 1e-9);
        const double below = f[i].y + f[i].h + 4 + c.caption_lines * 10.8;
        EXPECT_GE(f[i].y, i == 0 ? top : f[i - 1].y + f[i - 1].h + 4 + c.caption_lines * 10.8);
        EXPECT_LE(below, footer);
        if (c.full_width > 0 && paper.height == 792) {
          EXPECT_NEAR(f[i].w, c.full_width, 1e-9);
        }
        if (c.full_width == 0) {
          EXPECT_LT(f[i].w, c.large ? 432 : 360);
        }
      }
    }
  }
}

// A damaged picture leaves its frame empty and is told; the rest of the
// document is made, with the whole picture in it.
TEST_F(PhotoPrint, ADamagedPictureLeavesAnEmptyFrameAndTheRestPrints) {
  picture("GREEN-1-1.JPG", "ORIENTED.JPG");
  picture("GREEN-1-2.JPG", "DAMAGED.JPG");
  print::PdfJob job;
  job.pages = {{"photo page"}, {"next page"}};
  print::PdfPagePlan plan;
  plan.page = print::kFirstPhotoPrintPage;
  plan.photos.photo_page = 1;
  plan.photos.places = {{{"Front"}, "GREEN-1-1.JPG"}, {{"Side"}, "GREEN-1-2.JPG"}, {{"Rear"}, ""}};
  job.plans = {plan};
  job.signature = kPhotos + "/SIGNATURE.PNG";  // no rent schedule here: not placed
  std::vector<std::string> problems;
  job.problems = &problems;
  std::string pdf, error;
  ASSERT_TRUE(print::render_pdf(job, "GREEN", pdf, error)) << error;
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0], "GREEN-1-2.JPG: not a whole JPEG or PNG picture");
  size_t images = 0;
  for (size_t at = pdf.find("/Subtype /Image"); at != std::string::npos;
       at = pdf.find("/Subtype /Image", at + 1))
    ++images;
  EXPECT_EQ(images, 1u);
  EXPECT_NE(pdf.find("/Count 2"), std::string::npos);
}

// The PNG with one byte of its image data changed: with the chunk's
// checksum as it was, and mended so that only the data are wrong.
std::string png_with_bad_data(std::string png, bool mend_checksum) {
  const size_t idat = png.find("IDAT");
  const uint32_t len = (uint32_t(uint8_t(png[idat - 4])) << 24) |
                       (uint32_t(uint8_t(png[idat - 3])) << 16) |
                       (uint32_t(uint8_t(png[idat - 2])) << 8) | uint8_t(png[idat - 1]);
  png[idat + 4 + len / 2] = static_cast<char>(png[idat + 4 + len / 2] ^ 0x5A);
  if (mend_checksum) {
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + idat), 4 + len);
    for (int i = 0; i < 4; ++i)
      png[idat + 4 + len + i] = static_cast<char>((crc >> (24 - 8 * i)) & 0xFF);
  }
  return png;
}

// Whatever is wrong with a picture, the PDF library never sees a damaged
// PNG (it would end the program).
TEST(PdfPictures, OnlyWholeJpegAndPngAreTakenIn) {
  std::string jpeg = testsupport::read_file(kPhotos + "/ORIENTED.JPG");
  std::string png = testsupport::read_file(kPhotos + "/CLEAR.PNG");
  std::string signature = testsupport::read_file(kPhotos + "/SIGNATURE.PNG");
  struct Case {
    const char* name;
    std::string bytes;
    bool ok;
  } cases[] = {{"jpeg", jpeg, true},
               {"jpeg padded with zeros", jpeg + std::string(16, '\0'), true},
               {"png", png, true},
               {"jpeg cut short", jpeg.substr(0, jpeg.size() / 2), false},
               {"png with transparency", signature, true},
               {"png cut short", png.substr(0, png.size() / 2), false},
               {"png without its end (its rows all there)", png.substr(0, png.size() - 12), true},
               {"png with a damaged chunk", png_with_bad_data(png, false), false},
               {"png with damaged data", png_with_bad_data(signature, true), false},
               {"text", "not a picture", false},
               {"empty", "", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool failed = false;
    HPDF_Doc doc = plat::pdf_library().new_doc(
        [](HPDF_STATUS, HPDF_STATUS, void* f) { *static_cast<bool*>(f) = true; }, &failed);
    ASSERT_NE(doc, nullptr);
    std::string why;
    HPDF_Image image = print::load_picture(doc, c.bytes, &failed, why);
    EXPECT_EQ(image != nullptr, c.ok) << why;
    EXPECT_FALSE(failed);  // a refused picture leaves the document usable
    plat::pdf_library().free_doc(doc);
  }
}

}  // namespace
