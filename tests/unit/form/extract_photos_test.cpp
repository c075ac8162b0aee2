// The photo pages' pictures copied along with an extraction: every picture
// of the other report under this report's name, each copy whole or not at
// all; a place the other report has none for keeps this report's.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/launcher.h"
#include "form/extract/extract_photos.h"
#include "tests/support/fault_loop.h"
#include "tests/support/test_support.h"

namespace {

TEST(ExtractPhotos, TheOtherReportsPicturesAreCopiedWhole) {
  const std::string dir = testsupport::temp_drive_c("extract-photos");
  std::memset(x1007::settings() + x1007::setting::PIMPATH, 0, 67);  // the drive's root
  testsupport::write_file(dir + "/JONES-1-2.JPG", "jones 1-2");
  testsupport::write_file(dir + "/JONES-3-3.JPG", "jones 3-3");
  testsupport::write_file(dir + "/SMITH-2-1.JPG", "smith's own 2-1");
  testsupport::write_file(dir + "/SMITH-3-3.JPG", "smith's old 3-3");
  const form::PhotoCopies c = form::extract_photos("C:\\DATA\\JONES.RNT", "SMITH.RNT");
  EXPECT_EQ(c.copied, 2);
  EXPECT_EQ(c.failure, "");
  EXPECT_EQ(testsupport::read_file(dir + "/SMITH-1-2.JPG"), "jones 1-2");
  EXPECT_EQ(testsupport::read_file(dir + "/SMITH-3-3.JPG"), "jones 3-3");
  EXPECT_EQ(testsupport::read_file(dir + "/SMITH-2-1.JPG"), "smith's own 2-1");
  // The same report on both sides copies nothing.
  EXPECT_EQ(form::extract_photos("SMITH.RNT", "smith.rnt").copied, 0);

  testsupport::write_file(dir + "/JONES-1-2.JPG", "jones 1-2, new");
  testsupport::fault_loop_replacing(dir + "/SMITH-1-2.JPG", "jones 1-2", "jones 1-2, new", [&] {
    return form::extract_photos("JONES.RNT", "SMITH.RNT").failure.empty();
  });
}

}  // namespace
