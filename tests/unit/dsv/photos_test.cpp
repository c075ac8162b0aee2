// The photo places of a report: what each shows, the pictures offered to
// pick from, the own pictures folder kept, and refusals that attach nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/form_tables.h"
#include "common/launcher.h"
#include "common/photo_names.h"
#include "dsv/photos/photos.h"
#include "tests/support/fault_loop.h"
#include "tests/support/test_support.h"

namespace {

const std::string kPhotos = std::string(X1007_FIXTURES) + "/photos";

class Photos : public ::testing::Test {
 protected:
  // Both settings are 67 bytes, 3 for the drive and 64 for the directory, and are cleared whole.
  // The form's values are shared by the tests, so titles and captions of an earlier one are
  // cleared too.
  void SetUp() override {
    dir = testsupport::temp_drive_c("dsv-photos");
    // PIMPATH and COMPATH empty: the drive's root, the current folder.
    std::memset(x1007::settings() + x1007::setting::PIMPATH, 0, 67);
    std::memset(x1007::settings() + x1007::setting::COMPATH, 0, 67);
    x1007::clear_values(false);
  }
  std::string dir;
};

TEST_F(Photos, EachPlaceShowsItsTitleCaptionAndPicture) {
  std::strcpy(x1007::field_text(x1007::photo_page_table(2), 0), "INTERIOR");
  std::strcpy(x1007::field_text(x1007::photo_page_table(2), x1007::photo_caption_field(3)),
              "Kitchen");
  // The name ties the picture to its place: report name, page and place, so SMITH-2-3.JPG belongs
  // to page 2, place 3 of SMITH.RNT.
  testsupport::write_file(dir + "/SMITH-2-3.JPG",
                          testsupport::read_file(kPhotos + "/ORIENTED.JPG"));
  const std::vector<dsv::PhotoPlace> places = dsv::photo_places("SMITH.RNT");
  ASSERT_EQ(places.size(), 9u);
  // Three places to a page, nine in all: page 2, place 3 is index (2 - 1) * 3 + (3 - 1) = 5.
  const dsv::PhotoPlace& p = places[5];  // page 2, place 3
  EXPECT_EQ(p.page, 2);
  EXPECT_EQ(p.place, 3);
  EXPECT_EQ(p.title, "INTERIOR");
  EXPECT_EQ(p.caption, "Kitchen");
  EXPECT_EQ(p.file, "SMITH-2-3.JPG");
  EXPECT_GT(p.bytes, 0);
  // As stored: on its side, the tag not applied (the store turns it).
  EXPECT_EQ(p.width, 160);
  EXPECT_EQ(p.height, 240);
  // No other place may claim the picture; index 5 is the single one with a file name.
  for (size_t i = 0; i < places.size(); ++i) EXPECT_EQ(places[i].file.empty(), i != 5) << i;
}

TEST_F(Photos, PicturesToPickLeaveOutTheStoredOnes) {
  // The files hold one letter, so the list goes by names alone. Names of the form
  // report-page-place are left out, the long camera name is not taken for one, and extensions
  // count in either case.
  for (const char* name : {"SMITH-1-1.JPG", "JONES-3-2.JPG", "garden.jpeg", "Porch.PNG",
                           "notes.txt", "IMG_20260103_101522.jpg"})
    testsupport::write_file(dir + "/" + name, "x");
  const std::string own = testsupport::make_temp_dir("dsv-own");
  testsupport::write_file(own + "/b.JPG", "x");
  testsupport::write_file(own + "/a.png", "x");
  std::vector<std::string> shown;
  for (const dsv::PictureFile& f : dsv::picture_files(own))
    shown.push_back(f.shown + " " + f.where);
  // PIMPATH comes before the own folder, and within each the order ignores case: garden, IMG,
  // Porch. In plain byte order the capitals would come first.
  EXPECT_EQ(shown,
            (std::vector<std::string>{"garden.jpeg PIMPATH", "IMG_20260103_101522.jpg PIMPATH",
                                      "Porch.PNG PIMPATH", "a.png " + own, "b.JPG " + own}));
}

TEST_F(Photos, WhatIsNotAPictureAttachesNothing) {
  // An earlier picture in the place that three of the cases aim at. Its text is no picture either,
  // so the second case can offer the attached file itself.
  testsupport::write_file(dir + "/SMITH-1-1.JPG", "the picture attached before");
  struct Case {
    int page, place;
    std::string file, message;
  } cases[] = {
      {1, 1, kPhotos + "/../README.none", "cannot be attached:"},
      {1, 1, dir + "/SMITH-1-1.JPG", "SMITH-1-1.JPG cannot be attached: it is not a JPEG or PNG"},
      {1, 1, kPhotos + "/DAMAGED.JPG", "DAMAGED.JPG cannot be attached: damaged JPEG"},
      {4, 1, kPhotos + "/ORIENTED.JPG", "There is no photo page 4 place 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const dsv::AttachResult r = dsv::attach_photo("SMITH.RNT", c.page, c.place, c.file);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find(c.message), std::string::npos) << r.message;
    // Read again after each case: a refusal must come before the old file is touched.
    EXPECT_EQ(testsupport::read_file(dir + "/SMITH-1-1.JPG"), "the picture attached before");
  }
}

TEST_F(Photos, TheOwnFolderIsKeptWhole) {
  // No folder kept yet reads as empty text, not as an error.
  EXPECT_EQ(dsv::own_pictures_folder(), "");
  std::string message;
  ASSERT_TRUE(dsv::keep_own_pictures_folder("/home/pat/Phone", message)) << message;
  EXPECT_EQ(dsv::own_pictures_folder(), "/home/pat/Phone");
  // Both contents come from real writes, so the test need not know how DSV.CFG is laid out. The
  // fault loop gets them with the writer.
  const std::string old_bytes = testsupport::read_file(dir + "/DSV.CFG");
  ASSERT_TRUE(dsv::keep_own_pictures_folder("/media/camera", message));
  const std::string new_bytes = testsupport::read_file(dir + "/DSV.CFG");
  testsupport::fault_loop_replacing(dir + "/DSV.CFG", old_bytes, new_bytes, [&] {
    return dsv::keep_own_pictures_folder("/media/camera", message);
  });
}

}  // namespace
