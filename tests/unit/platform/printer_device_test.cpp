/*
 * Checks how a DOS device name becomes a place to print and how a job gets there. The map in
 * X1007_DEVICES gives a name a file or, after a bar, a shell command. A job then goes through
 * open, write and close. With a file, a failed write shows at once; with a command, the failure
 * shows at the close, and the device keeps the whole job until a close succeeds or it is
 * discarded. The map has to be in the environment before a device is looked up or opened.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/dosfs.h"
#include "platform/printer_device.h"
#include "tests/support/test_support.h"

namespace {

using testsupport::make_temp_dir;
using testsupport::read_file;

// The destructor removes the variable instead of putting an earlier value back, so two of these
// must not be alive at once.
struct DevicesEnv {
  explicit DevicesEnv(const std::string& map) { ::setenv("X1007_DEVICES", map.c_str(), 1); }
  ~DevicesEnv() { ::unsetenv("X1007_DEVICES"); }
};

TEST(PrinterDevice, MapNamesFilesAndCommands) {
  // A semicolon parts the entries. The lower-case lpt2 still has to match LPT2.
  DevicesEnv env("PRN=/tmp/out/prn.txt;lpt2=|lp -d office");
  // clang-format off
  struct {
    const char* device;
    bool pipe;
    const char* target;
  } cases[] = {
      {"PRN", false, "/tmp/out/prn.txt"},
      {"prn.txt", false, "/tmp/out/prn.txt"},  // an extension does not matter
      {"LPT2:", true, "lp -d office"},
      {"C:\\OUT\\LPT2", true, "lp -d office"},
      {"COM1", false, "COM1.OUT"},             // unmapped, no folder set: the current directory
  };
  // clang-format on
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
  // Each round is a full open and close, so an open that truncated would leave only the second
  // line.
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
    // A single byte already fails here, so the write must reach the file and not sit in a buffer
    // until the close.
    EXPECT_FALSE(plat::device_write(d, "x", 1));
    EXPECT_NE(plat::device_error_text().find("space"), std::string::npos);
  }
  struct {
    const char* command;
    const char* said;
  } failing[] = {
      {"exit 0", "exit failed: the job was not read to its end"},  // reads nothing
      {"exit 3", "exit failed: exit status 3"},
      {"echo 'lp: no such queue' >&2; exit 1", "echo failed: lp: no such queue"},
      {"kill -KILL $$", "kill failed: ended by signal 9"},
  };
  for (const auto& f : failing) {
    DevicesEnv env(std::string("PRN=|") + f.command);
    plat::Device d = plat::device_open("PRN");
    ASSERT_TRUE(d);
    // 131072 bytes, more than the usual 65536 of a Linux pipe, so a command that reads nothing
    // cannot pass unnoticed with the job sitting in the pipe.
    std::string big(1 << 17, 'x');
    EXPECT_TRUE(plat::device_write(d, big.data(), big.size())) << "the job waits for the close";
    EXPECT_FALSE(plat::device_close(d)) << f.command;
    // The command's first word opens the message. What it wrote to stderr takes the place of its
    // exit status, as in the echo case.
    EXPECT_EQ(plat::device_error_detail(), f.said);
    EXPECT_TRUE(d) << "kept for a retry";
    plat::device_discard(d);
    EXPECT_FALSE(d);
  }
}

TEST(PrinterDevice, RetriedCloseGivesTheCommandTheWholeJobAgain) {
  std::string dir = make_temp_dir("device");
  std::string script = dir + "/printer";
  // Until the ready file exists the script reads the whole job and then fails, so a retry has to
  // send the bytes from the start.
  testsupport::write_file(script, "if [ -e " + dir + "/ready ]; then cat > " + dir +
                                      "/got.txt; else cat >/dev/null; exit 1; fi\n");
  DevicesEnv env("PRN=|sh " + script);
  plat::Device d = plat::device_open("PRN");
  ASSERT_TRUE(plat::device_write(d, "one", 3));
  ASSERT_TRUE(plat::device_write(d, " two", 4));
  EXPECT_FALSE(plat::device_close(d));
  testsupport::write_file(dir + "/ready", "");
  EXPECT_TRUE(plat::device_close(d));
  EXPECT_EQ(read_file(dir + "/got.txt"), "one two");
  EXPECT_FALSE(d);
}

TEST(PrinterDevice, UnmappedDevicesWriteInTheDeviceFolder) {
  std::string root = make_temp_dir("device");
  ::mkdir((root + "/DATA").c_str(), 0755);
  plat::drives_init(("C=" + root).c_str(), root.c_str());
  plat::set_device_folder("C:\\DATA\\");
  plat::DeviceTarget t = plat::device_target("COM2");
  EXPECT_FALSE(t.pipe);
  EXPECT_EQ(t.target, root + "/DATA/COM2.OUT");
  EXPECT_EQ(t.shown, "C:\\DATA\\COM2.OUT");
  // The folder is shared by the whole process; left set, it would change where other tests find
  // unmapped devices such as COM1.
  plat::set_device_folder("");
}

}  // namespace
