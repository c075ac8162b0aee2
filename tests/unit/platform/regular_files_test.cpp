// Readers take regular files only: a FIFO, a folder or a device under a
// file's name is refused at once, never waited on; a key script over 64 MB is
// refused with its own message.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "platform/dosfs.h"
#include "platform/keys.h"
#include "tests/support/test_support.h"

namespace {

TEST(RegularFiles, ReadersRefuseWhatIsNoFile) {
  std::string root = testsupport::make_temp_dir("regular");
  ASSERT_TRUE(plat::drives_init(("C=" + root).c_str(), root.c_str()));
  ASSERT_EQ(::mkfifo((root + "/SMITH.RNT").c_str(), 0666), 0);
  ASSERT_EQ(::mkfifo((root + "/1007-A.PAK").c_str(), 0666), 0);
  ASSERT_EQ(::mkfifo((root + "/FORM.HLP").c_str(), 0666), 0);
  auto start = std::chrono::steady_clock::now();
  for (const char* name : {"SMITH.RNT", "1007-a.pak", "FORM.HLP"}) {
    SCOPED_TRACE(name);
    for (plat::OpenMode mode : {plat::OpenMode::read, plat::OpenMode::read_write}) {
      plat::File f = plat::file_open(name, mode);
      EXPECT_FALSE(f);
      EXPECT_EQ(plat::host_errno(), plat::kNotAFile);
      EXPECT_EQ(plat::error_text(), "not a regular file");
    }
    std::string bytes;
    EXPECT_FALSE(plat::read_whole_file(name, bytes));
    plat::LineReader r;
    EXPECT_FALSE(plat::reader_open(r, name));
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  // NUL is still the null device.
  EXPECT_TRUE(plat::file_open("NUL", plat::OpenMode::read));
}

TEST(RegularFiles, KeyScriptsMustBeRegularAndAtMost64MB) {
  std::string dir = testsupport::make_temp_dir("script-size");
  std::string error;
  ASSERT_EQ(::mkfifo((dir + "/fifo.keys").c_str(), 0666), 0);
  EXPECT_FALSE(plat::key_script_load((dir + "/fifo.keys").c_str(), error));
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;

  std::string big = dir + "/big.keys";
  int fd = ::open(big.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, (off_t(64) << 20) + 1), 0);  // sparse: no disk used
  ::close(fd);
  error.clear();
  EXPECT_FALSE(plat::key_script_load(big.c_str(), error));
  EXPECT_NE(error.find("larger than 64 MB"), std::string::npos) << error;
  plat::key_script_unload();
}

}  // namespace
