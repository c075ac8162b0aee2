// The launcher's start on an installation that is already there: nothing it
// holds is made or written again, only what is missing or changed.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/e2e/e2e_support.h"
#include "tests/support/test_support.h"

namespace {

using testsupport::read_file;

// What tells a file written again from one left alone.
struct Written {
  ino_t inode = 0;
  long long mtime_ns = 0;
  bool operator==(const Written&) const = default;
};
Written written(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return {};
  return {st.st_ino, st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec};
}

TEST(XshellStart, ASecondStartWritesNothingAndMakesOnlyWhatIsMissing) {
  e2e::Install inst = e2e::make_install("xshell-start");
  const std::string root = inst.dir + "/root";
  auto start = [&] {
    e2e::RunOptions o;
    o.with_block = false;  // xshell writes its own
    return e2e::run(inst, "xshell", {"--root", root}, "{Esc}", o);
  };
  ASSERT_EQ(start().exit_code, 0);
  const std::vector<std::string> files = {"XSHELL.BLK",    "XSHELL.CFG", "PROG/FORM.HLP",
                                          "PROG/form1007", "PROG/k1007", "PAK/1007-A.PAK"};
  std::vector<Written> before;
  for (const std::string& f : files) before.push_back(written(root + "/" + f));

  ASSERT_EQ(start().exit_code, 0);
  for (size_t i = 0; i < files.size(); ++i) {
    Written now = written(root + "/" + files[i]);
    // the block is shared memory of the session (its time moves with
    // every change the programs make in it); replaced, it is a new file
    if (files[i] == "XSHELL.BLK") now.mtime_ns = before[i].mtime_ns;
    EXPECT_EQ(now, before[i]) << files[i] << " was written again";
  }

  // A folder removed is made again; a changed setting reaches the block.
  ASSERT_EQ(::rmdir((root + "/UTIL").c_str()), 0);
  std::string cfg = read_file(root + "/XSHELL.CFG");
  size_t at = cfg.find("BACKUP = 1");
  ASSERT_NE(at, std::string::npos);
  cfg.replace(at, 10, "BACKUP = 0");
  testsupport::write_file(root + "/XSHELL.CFG", cfg);
  const std::string old_block = read_file(root + "/XSHELL.BLK");
  ASSERT_EQ(start().exit_code, 0);
  struct stat st {};
  EXPECT_EQ(::stat((root + "/UTIL").c_str(), &st), 0);
  EXPECT_NE(read_file(root + "/XSHELL.BLK"), old_block);
  EXPECT_EQ(read_file(root + "/XSHELL.BLK").size(), 2048u);
}

}  // namespace
