// Kept folder listings: a lookup gives the same host name with the listing
// kept or read afresh, and follows what another process does in the folder
// behind it (adds, removes, renames, a second spelling of a name).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "platform/dosfs.h"
#include "platform/dosfs_internal.h"
#include "platform/safe_write.h"
#include "tests/support/test_support.h"

namespace {

struct Folder {
  std::string c;
  explicit Folder(int files = 300) {
    std::string base = testsupport::make_temp_dir("listing");
    c = base + "/c";
    ::mkdir(c.c_str(), 0777);
    ::mkdir((c + "/Data").c_str(), 0777);
    testsupport::write_file(c + "/Data/Smith.rnt", "x");
    testsupport::write_file(c + "/Readme.TXT", "x");
    for (int i = 0; i < files; ++i)
      testsupport::write_file(c + "/Data/F" + std::to_string(i) + ".TXT", "x");
    plat::drives_init(("C=" + c).c_str(), (c + "/Data").c_str());
    plat::detail::forget_folders();
  }
};

// Runs the change in another process, as another program of the suite
// would, and waits for it.
void elsewhere(const std::function<void()>& change) {
  std::fflush(nullptr);
  pid_t pid = ::fork();
  if (pid == 0) {
    change();
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
}

std::string host_of(const char* dos) {
  plat::Resolved r = plat::resolve_path(dos);
  return r.kind == plat::PathKind::file ? r.host : "(invalid)";
}

TEST(FolderListing, LookupsAreTheSameWithTheListingKeptOrReadAfresh) {
  Folder f;
  // clang-format off
  struct Case {
    const char* dos;
    std::string host;
  } cases[] = {
      {"SMITH.RNT", f.c + "/Data/Smith.rnt"},  // another case: found
      {"c:\\data\\smith.RNT", f.c + "/Data/Smith.rnt"},
      {"NEW.RNS", f.c + "/Data/NEW.RNS"},           // missing: as written
      {"C:\\README.TXT", f.c + "/Readme.TXT"},      // in the drive root
      {"C:\\..\\readme.txt", f.c + "/Readme.TXT"},  // never above it
      {"C:\\DATA\\F7.txt", f.c + "/Data/F7.TXT"},
  };
  // clang-format on
  for (int pass = 0; pass < 3; ++pass) {
    if (pass == 2) plat::detail::forget_folders();  // cold again
    for (const Case& k : cases) EXPECT_EQ(host_of(k.dos), k.host) << k.dos << " pass " << pass;
  }
}

struct Step {
  const char* what;
  std::function<void()> change;
  const char* dos;
  std::string host;
};

// What another process does in the folders, one step after the other, and
// the host name a lookup finds after each.
std::vector<Step> changes_elsewhere(const Folder& f) {
  const std::string data = f.c + "/Data";
  return {
      {"added", [=] { testsupport::write_file(data + "/Brown.rnt", "x"); }, "BROWN.RNT",
       data + "/Brown.rnt"},
      {"renamed", [=] { ::rename((data + "/Brown.rnt").c_str(), (data + "/brown.RNT").c_str()); },
       "BROWN.RNT", data + "/brown.RNT"},
      {"removed", [=] { ::unlink((data + "/brown.RNT").c_str()); }, "BROWN.RNT",
       data + "/BROWN.RNT"},
      {"a second spelling", [=] { testsupport::write_file(data + "/SMITH.rnt", "x"); }, "SMITH.RNT",
       "(invalid)"},
      {"the second spelling gone", [=] { ::unlink((data + "/SMITH.rnt").c_str()); }, "smith.rnt",
       data + "/Smith.rnt"},
      {"added at the root", [=] { testsupport::write_file(f.c + "/Notes.Txt", "x"); },
       "C:\\NOTES.TXT", f.c + "/Notes.Txt"},
  };
}

TEST(FolderListing, AnotherProcessChangingTheFolderIsSeenAtOnce) {
  Folder f;
  EXPECT_EQ(host_of("BROWN.RNT"), f.c + "/Data/BROWN.RNT");  // kept: Brown is not there
  for (const Step& s : changes_elsewhere(f)) {
    elsewhere(s.change);
    EXPECT_EQ(host_of(s.dos), s.host) << s.what;
  }
}

// A folder too big to read again at every lookup is kept and followed by a
// watch from its first read; a small one changed just now is read afresh.
// Either way what another process does is seen at once.
TEST(FolderListing, ABigFolderIsFollowedAndSeesEveryChange) {
  Folder f(2000);
  struct stat st {};
  ASSERT_EQ(::stat((f.c + "/Data").c_str(), &st), 0);
  ASSERT_GT(st.st_size, 8192) << "the folder is not big enough to be followed";
  EXPECT_EQ(host_of("BROWN.RNT"), f.c + "/Data/BROWN.RNT");
  for (const Step& s : changes_elsewhere(f)) {
    elsewhere(s.change);
    EXPECT_EQ(host_of(s.dos), s.host) << s.what;
  }
  ASSERT_TRUE(plat::file_rename("C:\\DATA\\SMITH.RNT", "C:\\DATA\\Smith.Old"));
  EXPECT_EQ(host_of("SMITH.OLD"), f.c + "/Data/Smith.Old");
  EXPECT_EQ(host_of("SMITH.RNT"), f.c + "/Data/SMITH.RNT");
}

// Folders untouched for a while are kept by their times alone: a change
// behind the kept listing still moves them.
TEST(FolderListing, AChangeInAQuietFolderIsSeenAtOnce) {
  Folder f;
  auto quieten = [&] {
    const timespec hour_ago[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    for (const std::string& dir : {f.c, f.c + "/Data"})
      ::utimensat(AT_FDCWD, dir.c_str(), hour_ago, 0);
  };
  for (const Step& s : changes_elsewhere(f)) {
    quieten();
    host_of(s.dos);  // kept while quiet
    host_of("C:\\README.TXT");
    elsewhere(s.change);
    EXPECT_EQ(host_of(s.dos), s.host) << s.what;
  }
}

// A quiet folder the program writes into is followed from then on: its own
// files and what another process does afterwards are both seen.
TEST(FolderListing, AQuietFolderWrittenIntoFollowsEveryChange) {
  Folder f;
  const std::string data = f.c + "/Data";
  const timespec hour_ago[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
  ::utimensat(AT_FDCWD, data.c_str(), hour_ago, 0);
  EXPECT_EQ(host_of("OWN.TXT"), data + "/OWN.TXT");  // kept while quiet
  const Step steps[] = {
      {"written by the program", [] { plat::write_file_safely("C:\\DATA\\Own.Txt", "x"); },
       "OWN.TXT", data + "/Own.Txt"},
      {"added elsewhere",
       [=] { elsewhere([=] { testsupport::write_file(data + "/Brown.rnt", "x"); }); }, "BROWN.RNT",
       data + "/Brown.rnt"},
      {"replaced by the program", [] { plat::write_file_safely("C:\\DATA\\OWN.TXT", "y"); },
       "own.txt", data + "/Own.Txt"},
      {"removed elsewhere", [=] { elsewhere([=] { ::unlink((data + "/Brown.rnt").c_str()); }); },
       "BROWN.RNT", data + "/BROWN.RNT"},
  };
  for (const Step& s : steps) {
    s.change();
    EXPECT_EQ(host_of(s.dos), s.host) << s.what;
  }
}

TEST(FolderListing, OwnChangesThroughTheFileLayerAreSeen) {
  Folder f;
  const std::string data = f.c + "/Data";
  EXPECT_EQ(host_of("JONES.RNT"), data + "/JONES.RNT");
  {
    plat::File out = plat::file_open("C:\\DATA\\jones.rnt", plat::OpenMode::create);
    ASSERT_TRUE(out.fd >= 0);
    ASSERT_TRUE(plat::file_close(out));
  }
  EXPECT_EQ(host_of("JONES.RNT"), data + "/jones.rnt");
  ASSERT_TRUE(plat::file_rename("C:\\DATA\\JONES.RNT", "C:\\DATA\\Jones.Old"));
  EXPECT_EQ(host_of("JONES.OLD"), data + "/Jones.Old");
  EXPECT_EQ(host_of("JONES.RNT"), data + "/JONES.RNT");
  ASSERT_TRUE(plat::file_delete("C:\\DATA\\JONES.OLD"));
  EXPECT_EQ(host_of("JONES.OLD"), data + "/JONES.OLD");
}

}  // namespace
