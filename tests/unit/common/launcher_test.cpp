// Launcher block operations: command-line layout, class byte, settings,
// report extension, and building paths from path pairs.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>

#include "common/launcher.h"
#include "platform/block.h"
#include "platform/dosfs.h"
#include "tests/support/test_support.h"

namespace {

using namespace x1007;

// A mapped block file with its signature, as the launcher leaves it.
std::string map_block(unsigned char fill = 0) {
  std::string dir = testsupport::make_temp_dir("launcher");
  std::string path = dir + "/XSHELL.BLK";
  std::string bytes(2048, static_cast<char>(fill));
  bytes[kSignature] = static_cast<char>(kSignatureValue);
  testsupport::write_file(path, bytes);
  EXPECT_NE(plat::map_launcher_block(path.c_str()), nullptr);
  return path;
}

void put_text(int offset, const char* text) {
  std::memcpy(settings() + offset, text, std::strlen(text) + 1);
}

void put_pair(int offset, const char* drive, const char* dir) {
  put_text(offset, drive);
  put_text(offset + setting::kPathDriveSize, dir);
}

TEST(CommandLines, LayoutBytes) {
  std::string path = map_block(0xEE);
  set_next_command("C:\\PROG\\K1007.EXE SMITH");
  set_return_command("C:\\PROG\\FORM1007.EXE SMITH");
  const uint8_t* b = block_bytes();
  EXPECT_EQ(std::memcmp(b, "C:\\PROG\\K1007.EXE SMITH\0\0", 25), 0);
  EXPECT_EQ(b[25], 0xEE);  // the rest of the line is left alone
  EXPECT_EQ(std::memcmp(b + 126, "C:\\PROG\\FORM1007.EXE SMITH\0\0", 28), 0);
  EXPECT_EQ(b[126 + 28], 0xEE);
  EXPECT_EQ(get_next_command(), "C:\\PROG\\K1007.EXE SMITH");
  EXPECT_EQ(get_return_command(), "C:\\PROG\\FORM1007.EXE SMITH");

  // Too long: cut so that the text and both NULs fit; nothing spills over.
  set_next_command(std::string(300, 'N'));
  set_return_command(std::string(300, 'R'));
  EXPECT_EQ(get_next_command(), std::string(124, 'N'));
  EXPECT_EQ(b[124], 0);
  EXPECT_EQ(b[125], 0);
  EXPECT_EQ(b[126], 'R');
  EXPECT_EQ(b[249], 'R');
  EXPECT_EQ(b[250], 0);
  EXPECT_EQ(b[251], 0);
  EXPECT_EQ(b[kSignature], kSignatureValue);

  // The file sees it at once.
  std::string disk = testsupport::read_file(path);
  EXPECT_EQ(disk.substr(126, 3), "RRR");

  // A command line from the launcher without its NUL stops at the line's end.
  std::memset(block_bytes() + kReturnCommand, 'X', kCommandSize);
  EXPECT_EQ(get_return_command(), std::string(126, 'X'));
}

TEST(CommandLines, ClassByte) {
  map_block();
  set_class_byte(0xAB);
  EXPECT_EQ(block_bytes()[kClassByte], 0xAB);
}

TEST(CommandLines, NothingWithoutABlock) {
  plat::unmap_launcher_block();
  ::unsetenv("XSHELL_BLOCK");
  EXPECT_FALSE(have_block());
  set_next_command("fq.exe");
  set_return_command("back");
  set_class_byte(0xAB);
  EXPECT_EQ(get_next_command(), "");
  EXPECT_EQ(get_return_command(), "");
  EXPECT_EQ(block_bytes()[kClassByte], 0);
  EXPECT_EQ(setting_byte(setting::BACKUP), 0);  // reads are safe all the same
}

TEST(Settings, BytesTextsColoursAndExtension) {
  map_block();
  for (int k = 0; k < 16; ++k)
    set_setting_byte(setting::COLORS + k, static_cast<uint8_t>(0x10 + k));
  EXPECT_EQ(colour_attr(9), 0x19);
  EXPECT_EQ(colour_attr(16 + 2), 0x12);
  put_text(setting::RPTEXT, "RNT");
  EXPECT_EQ(report_extension(), "RNT");
  EXPECT_EQ(derived_extension('K'), "RNK");
  EXPECT_EQ(derived_extension('$'), "RN$");
  put_text(setting::SELFNAME, "FORM1007.EXE");
  EXPECT_EQ(setting_text(setting::SELFNAME, 34), "FORM1007.EXE");
  EXPECT_EQ(setting_text(setting::SELFNAME, 4), "FORM");

  // Offsets beyond the block read as nothing and write nowhere.
  EXPECT_EQ(setting_byte(2048), 0);
  EXPECT_EQ(setting_byte(-300), 0);
  set_setting_byte(5000, 1);
  std::memset(block_bytes() + 2040, 'Z', 8);
  EXPECT_EQ(setting_text(2040 - kSettingsBase, 100), std::string(8, 'Z'));
  EXPECT_EQ(setting_text(4000, 10), "");
}

TEST(ReportPair, DefaultsInAnyCase) {
  // clang-format off
  struct Case {
    const char* name;
    bool defaults;
  } cases[] = {
      {"DEFAULTS", true},  {"defaults.rnt", true}, {"DeFaUlTs.RNT", true},
      {"DEFAULT", false},  {"SMITH", false},        {"XDEFAULTS", false},
  };
  // clang-format on
  for (const Case& k : cases) {
    EXPECT_EQ(is_defaults_name(k.name), k.defaults) << k.name;
    EXPECT_EQ(report_pair(k.name), k.defaults ? setting::DEFPATH : setting::DATPATH) << k.name;
  }
}

struct BuildPathFixture : ::testing::Test {
  std::string root;
  void SetUp() override {
    map_block();
    root = testsupport::make_temp_dir("buildpath");
    for (const char* d : {"/c", "/c/Work", "/d", "/d/Sub", "/d/Sub/Deep"})
      ::mkdir((root + d).c_str(), 0777);
    plat::drives_init(("C=" + root + "/c;D=" + root + "/d").c_str(), (root + "/c/Work").c_str());
    ASSERT_TRUE(plat::change_directory("D:\\SUB\\DEEP"));
    put_pair(setting::MASPATH, "D:", "\\MASTER\\");
  }
};

TEST_F(BuildPathFixture, DriveAndDirectoryTexts) {
  // clang-format off
  struct Case {
    const char* drive;
    const char* dir;
    const char* path;
  } cases[] = {
      {"C:", "\\DATA\\", "C:\\DATA\\SMITH.RNT"},
      {"0:", "\\DATA\\", "D:\\DATA\\SMITH.RNT"},    // master drive
      {"C:", "0:", "C:\\MASTER\\SMITH.RNT"},        // master directory
      {"0:", "0:", "D:\\MASTER\\SMITH.RNT"},
      {"", "\\DATA\\", "C:\\DATA\\SMITH.RNT"},      // current drive
      {"C:", "", "C:\\Work\\SMITH.RNT"},            // that drive's current directory
      {"D:", "", "D:\\Sub\\Deep\\SMITH.RNT"},
      {"d:", "", "d:\\Sub\\Deep\\SMITH.RNT"},
      {"0:", "", "D:\\Sub\\Deep\\SMITH.RNT"},
      {"", "", "C:\\Work\\SMITH.RNT"},
      {"E:", "", "E:\\SMITH.RNT"},                  // unmapped: the root
      {"C:", "DATA", "C:DATASMITH.RNT"},            // a block text is used unchanged
  };
  // clang-format on
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.drive) + "|" + k.dir);
    EXPECT_EQ(build_path_from(k.drive, k.dir, "SMITH.RNT"), k.path);
    EXPECT_EQ(plat::current_drive(), 'C');  // never changed on the way
  }
  // A drive at its root still gets its backslash.
  ASSERT_TRUE(plat::change_directory("D:\\"));
  EXPECT_EQ(build_path_from("D:", "", "X"), "D:\\X");
}

TEST_F(BuildPathFixture, EmptyMasterPairFallsBackToTheCurrentDrive) {
  put_pair(setting::MASPATH, "", "");
  EXPECT_EQ(build_path_from("0:", "0:", "SMITH.RNT"), "C:\\Work\\SMITH.RNT");
}

TEST_F(BuildPathFixture, FromThePairsOfTheBlock) {
  put_pair(setting::DATPATH, "C:", "\\DATA\\");
  put_pair(setting::DEFPATH, "0:", "0:");
  put_pair(setting::ADDPATH, "", "");
  EXPECT_EQ(pair_drive(setting::DATPATH), "C:");
  EXPECT_EQ(pair_dir(setting::DATPATH), "\\DATA\\");
  EXPECT_EQ(build_path(report_pair("smith.rnt"), "smith.rnt"), "C:\\DATA\\smith.rnt");
  EXPECT_EQ(build_path(report_pair("Defaults.RNT"), "Defaults.RNT"), "D:\\MASTER\\Defaults.RNT");
  EXPECT_EQ(build_path(setting::ADDPATH, "SMITH.RNA"), "C:\\Work\\SMITH.RNA");
  // A drive text without its NUL stays inside its 3 bytes.
  std::memcpy(settings() + setting::DATPATH, "C:X", 3);
  EXPECT_EQ(pair_drive(setting::DATPATH), "C:X");
  EXPECT_EQ(pair_dir(setting::DATPATH), "\\DATA\\");
}

TEST_F(BuildPathFixture, TooLongForThePathBufferNamesNothing) {
  std::string deep = root + "/c";
  std::string dos = "C:";
  for (int i = 0; i < 9; ++i) {
    deep += "/DIRECTRY";
    dos += "\\DIRECTRY";
    ::mkdir(deep.c_str(), 0777);
  }
  ASSERT_TRUE(plat::change_directory(dos));
  EXPECT_EQ(build_path_from("C:", "", "SMITH.RNT"), "");  // 2 + 91 + 9 > 79
  EXPECT_EQ(build_path_from("C:", std::string(70, 'D'), "NAME.RNT"), "");
  EXPECT_EQ(build_path_from("C:", std::string(65, 'D'), "SMITH.RNT").size(), 76u);
  EXPECT_EQ(build_path_from("C:", "\\DATA\\", "SMITH.RNT"), "C:\\DATA\\SMITH.RNT");
}

}  // namespace
