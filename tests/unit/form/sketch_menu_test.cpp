// The pieces of the sketch menu: the second program's folder, the command
// lines, the picture files and the description file with its fault loop.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "common/form_tables.h"
#include "common/launcher.h"
#include "form/menus/sketch_menu.h"
#include "platform/dosfs.h"
#include "tests/support/fault_loop.h"
#include "tests/support/setting_text.h"
#include "tests/support/test_support.h"

namespace {

using namespace form;
namespace setting = x1007::setting;

class SketchFiles : public ::testing::Test {
 protected:
  // Drive C: is mapped to a fresh temporary folder, so DOS paths in the tests end up under dir_.
  // If the mapping fails, the fatal assertion keeps the test body from running.
  void SetUp() override {
    dir_ = testsupport::make_temp_dir("sketch");
    ASSERT_TRUE(plat::drives_init(("C=" + dir_).c_str(), dir_.c_str()));
    testsupport::put_setting_text(setting::RPTEXT, "RNT", 4);
  }
  std::string dir_;
};

// The variable is a list of entries split at semicolons, of which only dir: counts, in either
// case. Its value is put in capitals and gets a closing backslash if it has none; without such an
// entry the default folder is used.
TEST(SketchPieces, Vrtx3Directory) {
  // clang-format off
  struct Case {
    const char* env;
    const char* dir;
  } cases[] = {
      {nullptr, "\\VRTX\\"},
      {"", "\\VRTX\\"},
      {"x=1;y=2", "\\VRTX\\"},
      {"x=1;dir:d:\\sketch;y=2", "D:\\SKETCH\\"},
      {"DIR:C:\\VX\\", "C:\\VX\\"},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(vrtx_directory(c.env), c.dir) << (c.env ? c.env : "unset");
}

// In the first command the extension RPT turns into _RP, an underscore and the first two letters.
// The plot options are passed on unchanged as the last argument.
TEST(SketchPieces, CommandLines) {
  EXPECT_EQ(vrtx_command("C:\\VRTX\\VRTX.EXE", "SMITH", "RPT", "C:\\DATA"),
            "C:\\VRTX\\VRTX.EXE SMITH._RP -x C:\\DATA NUL SMITH");
  EXPECT_EQ(plot_command("C:\\UTIL\\PLOT.EXE", "C:\\PIC\\SMITH.RNP", "C:\\DEFAULT\\DEFAULTS.RNP",
                         "-[Q]+Vormbladquixen+Hestrupal+7702"),
            "C:\\UTIL\\PLOT.EXE C:\\PIC\\SMITH.RNP C:\\DEFAULT\\DEFAULTS.RNP "
            "-[Q]+Vormbladquixen+Hestrupal+7702");
  EXPECT_EQ(report_stem("SMITH.RNT"), "SMITH");
}

TEST_F(SketchFiles, PicturePaths) {
  // A path setting is stored in two parts: the drive in the first three bytes, with its
  // terminating zero, and the folder from offset 3.
  testsupport::put_setting_text(setting::PIMPATH, "C:", 3);
  testsupport::put_setting_text(setting::PIMPATH + 3, "\\PICS\\", 64);
  testsupport::put_setting_text(setting::DEFPATH, "C:", 3);
  testsupport::put_setting_text(setting::DEFPATH + 3, "\\DEF\\", 64);
  EXPECT_EQ(report_picture_path("SMITH.RNT"), "C:\\PICS\\SMITH.RNP");
  // A report called defaults, in any case, is sent to DEFPATH even though no file is there yet.
  EXPECT_EQ(report_picture_path("defaults.RNT"), "C:\\DEF\\defaults.RNP");
  // The DEFAULTS picture: in DEFPATH when it is there, else in PIMPATH.
  EXPECT_EQ(defaults_picture_path(), "C:\\PICS\\DEFAULTS.RNP");
  ::mkdir((dir_ + "/DEF").c_str(), 0755);
  // The same call now gives another answer because it looks for the file each time. The PIMPATH
  // fallback is returned without that folder existing.
  testsupport::write_file(dir_ + "/DEF/DEFAULTS.RNP", "x");
  EXPECT_EQ(defaults_picture_path(), "C:\\DEF\\DEFAULTS.RNP");
}

TEST_F(SketchFiles, DescriptionFileFaultLoop) {
  // Old values would show up in the file, so they are cleared before the one field is filled.
  x1007::clear_values(false);
  std::strcpy(x1007::field_text(x1007::page(0).table, 0), "12 Oak St");
  const std::string host = dir_ + "/SMITH.VXI";
  ASSERT_TRUE(write_vrtx_description("C:\\SMITH.VXI"));
  const std::string new_bytes = testsupport::read_file(host);
  // Nine lines ended by CR LF, with the address on the third; empty values still write their line,
  // which keeps the later ones in place.
  EXPECT_EQ(new_bytes, "\r\n\r\n12 Oak St\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
  const std::string old_bytes = "the old description\r\n";
  testsupport::fault_loop_replacing(host, old_bytes, new_bytes,
                                    [] { return write_vrtx_description("C:\\SMITH.VXI"); });
}

}  // namespace
