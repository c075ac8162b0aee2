#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/printer_device.h"
#include "tests/support/test_support.h"

namespace {

using testsupport::make_temp_dir;
using testsupport::read_file;

struct DevicesEnv {
  explicit DevicesEnv(const std::string& map) { ::setenv("X1007_DEVICES", map.c_str(), 1); }
  ~DevicesEnv() { ::unsetenv("X1007_DEVICES"); }
};

TEST(PrinterDevice, MapNamesFilesAndCommands) {
  DevicesEnv env("PRN=/tmp/out/prn.txt;lpt2=|lp -d office");
  struct {
    const char* device;
    bool pipe;
    const char* target;
  } cases[] = {
      {"PRN", false, "/tmp/out/prn.txt"},
      {"prn.txt", false, "/tmp/out/prn.txt"},  // an extension does not matter
      {"LPT2:", true, "lp -d office"},
      {"C:\\OUT\\LPT2", true, "lp -d office"},
      {"COM1", false, "COM1.OUT"},             // unmapped: a file in the current directory
  };
  for (const auto& c : cases) {
    plat::DeviceTarget t = plat::device_target(c.device);
    EXPECT_EQ(t.pipe, c.pipe) << c.device;
    EXPECT_EQ(t.target, c.target) << c.device;
  }
  EXPECT_TRUE(plat::is_printer_device("lpt1"));
  EXPECT_TRUE(plat::is_printer_device("CON.DAT"));
  EXPECT_FALSE(plat::is_printer_device("LPT4"));
  EXPECT_FALSE(plat::is_printer_device("PRINTOUT.TXT"));
}

TEST(PrinterDevice, FileIsAppendedTo) {
  std::string dir = make_temp_dir("device");
  DevicesEnv env("LPT1=" + dir + "/lpt1.txt");
  for (const char* text : {"first\n", "second\n"}) {
    plat::Device d = plat::device_open("LPT1");
    ASSERT_TRUE(d);
    ASSERT_TRUE(plat::device_write(d, text, std::string(text).size()));
    ASSERT_TRUE(plat::device_close(d));
  }
  EXPECT_EQ(read_file(dir + "/lpt1.txt"), "first\nsecond\n");
}

TEST(PrinterDevice, CommandReceivesTheBytes) {
  std::string dir = make_temp_dir("device");
  DevicesEnv env("PRN=|cat > " + dir + "/piped.txt");
  plat::Device d = plat::device_open("PRN");
  ASSERT_TRUE(d);
  ASSERT_TRUE(plat::device_write(d, "page\f", 5));
  ASSERT_TRUE(plat::device_close(d));
  EXPECT_EQ(read_file(dir + "/piped.txt"), "page\f");
}

TEST(PrinterDevice, WriteErrorsAreReported) {
  {
    DevicesEnv env("PRN=/dev/full");  // every write: no space left on device
    plat::Device d = plat::device_open("PRN");
    ASSERT_TRUE(d);
    EXPECT_FALSE(plat::device_write(d, "x", 1));
    EXPECT_NE(plat::device_error_text().find("space"), std::string::npos);
  }
  {
    DevicesEnv env("PRN=|exit 0");  // a command that reads nothing: the pipe closes
    plat::Device d = plat::device_open("PRN");
    ASSERT_TRUE(d);
    ::usleep(100000);
    std::string big(1 << 17, 'x');
    EXPECT_FALSE(plat::device_write(d, big.data(), big.size()));
  }
  {
    DevicesEnv env("PRN=|exit 3");  // a failing command fails the close
    plat::Device d = plat::device_open("PRN");
    ASSERT_TRUE(d);
    EXPECT_FALSE(plat::device_close(d));
  }
}

}  // namespace
