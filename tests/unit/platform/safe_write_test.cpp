// The one writer of whole files: order of the steps, links planted at its
// names, the backup, the carried claim, the folder flush as a warning and
// the temporaries left by a writer that was killed.
#include "platform/safe_write.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/fault_loop.h"
#include "tests/support/test_support.h"

namespace {

// Maps C: to a fresh folder, which is also the current one. Tests swap single functions in the
// process-wide host_ops table; the destructor puts the defaults back even when a failed ASSERT
// leaves the test early.
struct DriveC {
  std::string root;
  explicit DriveC(const char* tag) : root(testsupport::make_temp_dir(tag)) {
    plat::drives_init(("C=" + root).c_str(), root.c_str());
  }
  ~DriveC() { plat::host_ops() = plat::default_host_ops(); }
  std::string host(const std::string& name) const { return root + "/" + name; }
  // Goes through the default table, so a swapped function cannot disturb the check. Sorted, since
  // a folder lists its entries in no fixed order. Comparing the full list also shows any temporary
  // left behind.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    plat::default_host_ops().list_dir(root.c_str(), &out);
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST(SafeWrite, ReplacesWholeAndMakesTheBackupFromTheOldFile) {
  DriveC c("safe-basic");
  testsupport::write_file(c.host("SET.CFG"), "old");
  testsupport::write_file(c.host("SET.BAK"), "older");
  plat::SafeWriteOptions o;
  o.backup = "SET.BAK";
  plat::SafeWriteResult r = plat::write_file_safely("set.cfg", "new", o);
  ASSERT_TRUE(r.ok);
  EXPECT_FALSE(r.folder_warning);
  EXPECT_EQ(testsupport::read_file(c.host("SET.CFG")), "new");
  EXPECT_EQ(testsupport::read_file(c.host("SET.BAK")), "old");
  EXPECT_EQ(c.names(), (std::vector<std::string>{"SET.BAK", "SET.CFG"}));

  // A new file: nothing to back up.
  ASSERT_TRUE(plat::write_file_safely("NEW.CFG", "x", o).ok);
  // The options still name SET.BAK, yet with no old NEW.CFG the backup of the other file must stay
  // as it was.
  EXPECT_EQ(testsupport::read_file(c.host("SET.BAK")), "old");
  // Devices and folders are not files to replace.
  ASSERT_EQ(::mkdir(c.host("DIR").c_str(), 0777), 0);
  EXPECT_FALSE(plat::write_file_safely("DIR", "x").ok);
  EXPECT_FALSE(plat::write_file_safely("LPT1", "x").ok);
}

TEST(SafeWrite, LinksRefusedMeanACopiedBackup) {
  DriveC c("safe-copy");
  testsupport::write_file(c.host("R.RNT"), "old report");
  // Acts like a file system without hard links. The old bytes must then be copied before the new
  // file takes the name.
  plat::host_ops().link = [](const char*, const char*) -> int {
    errno = EPERM;
    return -1;
  };
  plat::SafeWriteOptions o;
  o.backup = "R.RNK";
  ASSERT_TRUE(plat::write_file_safely("R.RNT", "new report", o).ok);
  EXPECT_EQ(testsupport::read_file(c.host("R.RNK")), "old report");
  EXPECT_EQ(testsupport::read_file(c.host("R.RNT")), "new report");
}

// A global because the table holds plain function pointers, which cannot carry captured state.
// Empty means there is no link to plant.
std::string g_victim;
// Plants a link to the victim at the first temporary name the writer tries,
// as another user racing the writer would.
int planting_open(const char* path, int flags, unsigned mode) {
  // Only opens that may create a file count, so opening the old file for reading does not use up
  // the link.
  if ((flags & O_CREAT) != 0 && !g_victim.empty()) {
    ::symlink(g_victim.c_str(), path);
    // Planting once lets the writer's next attempt find a free name, so the write as a whole can
    // still succeed.
    g_victim.clear();
  }
  return plat::default_host_ops().open(path, flags, mode);
}

TEST(SafeWrite, NeverWritesThroughALinkPlantedAtItsTemporaryName) {
  DriveC c("safe-link");
  std::string outside = testsupport::make_temp_dir("safe-outside");
  testsupport::write_file(outside + "/victim", "victim");
  testsupport::write_file(c.host("SMITH.RNT"), "old");
  g_victim = outside + "/victim";
  plat::host_ops().open = planting_open;
  ASSERT_TRUE(plat::write_file_safely("SMITH.RNT", "new").ok);
  EXPECT_EQ(testsupport::read_file(outside + "/victim"), "victim");
  struct stat st;
  // lstat looks at the name itself; stat would follow a link and report the victim, also a regular
  // file.
  ASSERT_EQ(::lstat(c.host("SMITH.RNT").c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(testsupport::read_file(c.host("SMITH.RNT")), "new");
}

// A target that is a link to another file on the drive is written through:
// the file it leads to gets the bytes, the link stays a link, and under any
// failing host call the file it leads to is whole, old or new.
TEST(SafeWrite, ALinkToAFileInsideTheDriveIsWrittenThrough) {
  DriveC c("safe-inner-link");
  ::mkdir(c.host("OLD").c_str(), 0755);
  testsupport::write_file(c.host("OLD/SMITH.RNT"), "old");
  ASSERT_EQ(::symlink("OLD/SMITH.RNT", c.host("SMITH.RNT").c_str()), 0);
  testsupport::fault_loop_replacing(c.host("OLD/SMITH.RNT"), "old", "new",
                                    [] { return plat::write_file_safely("SMITH.RNT", "new").ok; });
  struct stat st;
  ASSERT_EQ(::lstat(c.host("SMITH.RNT").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(testsupport::read_file(c.host("SMITH.RNT")), "new");
  EXPECT_EQ(c.names(), (std::vector<std::string>{"OLD", "SMITH.RNT"}));
  std::vector<std::string> in_old;
  plat::default_host_ops().list_dir(c.host("OLD").c_str(), &in_old);
  EXPECT_EQ(in_old, std::vector<std::string>{"SMITH.RNT"});
}

TEST(SafeWrite, FolderFlushFailingIsAWarningOnly) {
  DriveC c("safe-dirsync");
  testsupport::write_file(c.host("A.TXT"), "old");
  plat::host_ops().fsync = [](int fd) -> int {
    struct stat st;
    // Only a folder's descriptor fails; the flush of the file's own data goes through, since a
    // failure there is a different case.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
      errno = EIO;
      return -1;
    }
    return plat::default_host_ops().fsync(fd);
  };
  plat::SafeWriteResult r = plat::write_file_safely("A.TXT", "new");
  // The new file is already in place by the time the folder is flushed, so the write counts as
  // done and the caller is only warned.
  EXPECT_TRUE(r.ok);
  EXPECT_TRUE(r.folder_warning);
  EXPECT_EQ(testsupport::read_file(c.host("A.TXT")), "new");
}

// A scratch file (the print data file) is renamed into place whole like any
// other but flushed nowhere; a failing rename still leaves the old file.
TEST(SafeWrite, ScratchFilesAreReplacedWholeWithoutFlushing) {
  DriveC c("safe-scratch");
  testsupport::write_file(c.host("SMITH.RNS"), "old");
  // Static so that the lambdas can count without capturing. The reset below keeps repeated runs in
  // one process from adding up.
  static int flushes = 0;
  flushes = 0;
  plat::host_ops().fsync = [](int fd) -> int {
    ++flushes;
    return plat::default_host_ops().fsync(fd);
  };
  plat::SafeWriteOptions scratch;
  scratch.scratch = true;
  plat::SafeWriteResult r = plat::write_file_safely("SMITH.RNS", "new", scratch);
  EXPECT_TRUE(r.ok);
  EXPECT_FALSE(r.folder_warning);
  EXPECT_EQ(flushes, 0);
  EXPECT_EQ(testsupport::read_file(c.host("SMITH.RNS")), "new");
  EXPECT_EQ(c.names(), (std::vector<std::string>{"SMITH.RNS"}));

  plat::host_ops().rename = [](const char*, const char*) -> int {
    errno = EIO;
    return -1;
  };
  EXPECT_FALSE(plat::write_file_safely("SMITH.RNS", "newer", scratch).ok);
  EXPECT_EQ(testsupport::read_file(c.host("SMITH.RNS")), "new");
  // The failed rename must also take its temporary away, leaving the one name.
  EXPECT_EQ(c.names(), (std::vector<std::string>{"SMITH.RNS"}));

  // Everything else is flushed, file and folder.
  plat::host_ops() = plat::default_host_ops();
  // The table was just reset, so rename works again and only the counter has to be put back. The
  // count is still 0 here, so the 2 expected below is one flush for the file and one for the
  // folder.
  plat::host_ops().fsync = [](int fd) -> int {
    ++flushes;
    return plat::default_host_ops().fsync(fd);
  };
  ASSERT_TRUE(plat::write_file_safely("SMITH.RNT", "report").ok);
  EXPECT_EQ(flushes, 2);
}

TEST(SafeWrite, ErrorsKeepTheirReason) {
  DriveC c("safe-errors");
  testsupport::write_file(c.host("A.TXT"), "old");
  struct Case {
    int err;
    int dos;
  } cases[] = {{ENOSPC, plat::kErrDiskFull},
               {EDQUOT, plat::kErrDiskFull},
               {EIO, plat::kErrWriteFault},
               {EROFS, plat::kErrWriteProtect}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.err);
    // Static for the same reason as any state a swapped function reads: a lambda with captures
    // does not convert to a function pointer.
    static int err;
    err = k.err;
    plat::host_ops().write = [](int, const void*, size_t) -> long {
      errno = err;
      return -1;
    };
    EXPECT_FALSE(plat::write_file_safely("A.TXT", "new").ok);
    // Removing the temporary comes after the failed write and must not overwrite either error. For
    // EDQUOT the DOS code is disk full, while the host code still tells it from ENOSPC.
    EXPECT_EQ(plat::dos_error(), k.dos);
    EXPECT_EQ(plat::host_errno(), k.err);
    EXPECT_EQ(testsupport::read_file(c.host("A.TXT")), "old");
    EXPECT_EQ(c.names(), std::vector<std::string>{"A.TXT"});
  }
}

TEST(SafeWrite, TheClaimMovesOntoTheNewFile) {
  DriveC c("safe-claim");
  testsupport::write_file(c.host("SMITH.RNT"), "old");
  plat::SharedClaim mine;
  // 1 means the claim was obtained; the child below expects 0 for the same file while this one is
  // held.
  ASSERT_EQ(plat::claim_shared_file("SMITH.RNT", mine), 1);
  plat::SafeWriteOptions o;
  o.claim = &mine;
  ASSERT_TRUE(plat::write_file_safely("SMITH.RNT", "new", o).ok);
  // The write puts a different file under the name, so a claim left on the old one would no longer
  // guard SMITH.RNT.
  ASSERT_TRUE(mine.file);
  // Another process finds the new file claimed and cannot write it.
  pid_t pid = ::fork();
  // The child reports through its exit status, as a failed EXPECT there would not reach the
  // parent's results.
  if (pid == 0) {
    plat::SharedClaim theirs;
    int got = plat::claim_shared_file("SMITH.RNT", theirs);
    plat::SafeWriteOptions t;
    t.claim = &theirs;
    bool wrote = plat::write_file_safely("SMITH.RNT", "theirs", t).ok;
    ::_exit(got == 0 && !wrote && plat::dos_error() == plat::kErrSharing ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(testsupport::read_file(c.host("SMITH.RNT")), "new");
  plat::release_shared_file(mine);
}

TEST(SafeWrite, StrayTemporariesAreRemovedOrKeptWhenTheOnlyCopy) {
  DriveC c("safe-stray");
  testsupport::write_file(c.host("SMITH.RNT"), "report");
  testsupport::write_file(c.host("SMITH.RNT.~4999999-45"), "half");
  testsupport::write_file(c.host("OTHER.RNT.~1-1"), "not ours");
  EXPECT_EQ(plat::settle_stray_temporaries("C:\\SMITH.RNT", "C:\\SMITH.RNK"), 1);
  EXPECT_EQ(c.names(), (std::vector<std::string>{"OTHER.RNT.~1-1", "SMITH.RNT"}));

  // No report: the stray is the only copy and is kept under the given name.
  testsupport::write_file(c.host("NEW.RNT.~4999999-9"), "only copy");
  EXPECT_EQ(plat::settle_stray_temporaries("C:\\NEW.RNT", "C:\\NEW.RNK"), 1);
  EXPECT_EQ(testsupport::read_file(c.host("NEW.RNK")), "only copy");
  EXPECT_FALSE(testsupport::file_exists(c.host("NEW.RNT.~4999999-9")));
  // ... and left alone when there is no name to keep it under.
  testsupport::write_file(c.host("NEW.RNT.~4999999-9"), "only copy");
  EXPECT_EQ(plat::settle_stray_temporaries("C:\\NEW.RNT", ""), 1);
  EXPECT_TRUE(testsupport::file_exists(c.host("NEW.RNT.~4999999-9")));
}

// A temporary is a leftover only when its writer is gone: one whose writer
// holds its lock, or whose process is alive, is left where it is.
TEST(SafeWrite, ATemporaryWhoseWriterLivesIsNoLeftover) {
  DriveC c("safe-owner");
  testsupport::write_file(c.host("SMITH.RNT"), "report");
  const std::string live = "SMITH.RNT.~" + std::to_string(::getppid()) + "-3";
  testsupport::write_file(c.host(live), "being written");
  testsupport::write_file(c.host("SMITH.RNT.~4999999-7"), "locked by its writer");
  int held = ::open(c.host("SMITH.RNT.~4999999-7").c_str(), O_RDONLY);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  testsupport::write_file(c.host("SMITH.RNT.~4999999-8"), "left by a killed writer");
  EXPECT_EQ(plat::count_stray_temporaries("C:\\SMITH.RNT"), 1);
  EXPECT_EQ(plat::settle_stray_temporaries("C:\\SMITH.RNT", "C:\\SMITH.RNK"), 1);
  std::vector<std::string> kept{"SMITH.RNT", live, "SMITH.RNT.~4999999-7"};
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(c.names(), kept);
  // Its writer done (the lock let go): now it is a leftover.
  ::close(held);
  EXPECT_EQ(plat::remove_stray_temporaries("C:\\SMITH.RNT"), 1);
  EXPECT_EQ(c.names(), (std::vector<std::string>{"SMITH.RNT", live}));
}

// A name not yet on the disk is claimed through its claim file; the first
// write moves the claim onto the new file and the claim file goes.
TEST(SafeWrite, ANewNameIsClaimedUntilItsFirstWriteAndAfter) {
  DriveC c("safe-name");
  plat::SharedClaim mine, theirs;
  ASSERT_EQ(plat::claim_file_or_name("new.rnt", mine), 1);
  EXPECT_TRUE(plat::holds_name(mine));
  // Another claim (another open file: as another program) is refused, and
  // so is a write that claims.
  EXPECT_EQ(plat::claim_file_or_name("NEW.RNT", theirs), 0);
  EXPECT_EQ(plat::dos_error(), plat::kErrSharing);
  plat::SafeWriteOptions t;
  t.claim = &theirs;
  EXPECT_FALSE(plat::write_file_safely("NEW.RNT", "theirs", t).ok);
  EXPECT_FALSE(testsupport::file_exists(c.host("NEW.RNT")));

  plat::SafeWriteOptions o;
  o.claim = &mine;
  ASSERT_TRUE(plat::write_file_safely("NEW.RNT", "mine", o).ok);
  EXPECT_FALSE(plat::holds_name(mine));
  EXPECT_EQ(c.names(), (std::vector<std::string>{"NEW.RNT"}));
  EXPECT_EQ(plat::claim_file_or_name("NEW.RNT", theirs), 0);
  EXPECT_FALSE(plat::write_file_safely("NEW.RNT", "theirs", t).ok);
  EXPECT_EQ(testsupport::read_file(c.host("NEW.RNT")), "mine");
  plat::release_shared_file(mine);
  EXPECT_EQ(plat::claim_file_or_name("NEW.RNT", theirs), 1);
  plat::release_shared_file(theirs);

  // A name let go without a write leaves nothing behind.
  ASSERT_EQ(plat::claim_file_or_name("OTHER.RNT", mine), 1);
  plat::release_shared_file(mine);
  EXPECT_EQ(c.names(), (std::vector<std::string>{"NEW.RNT"}));
}

// Every failing host call while a new name is claimed and first written:
// the file is missing or whole, and the claim holds or fails cleanly.
TEST(SafeWrite, FaultLoopOnClaimingANewNameAndItsFirstWrite) {
  DriveC c("safe-name-faults");
  using testsupport::HostFaults;
  int at = 1;
  for (; at < 200; ++at) {
    SCOPED_TRACE("failing host call " + std::to_string(at));
    ::unlink(c.host("NEW.RNT").c_str());
    HostFaults::install(at, HostFaults::Calls::with_claims);
    plat::SharedClaim claim;
    bool written = false;
    if (plat::claim_file_or_name("NEW.RNT", claim) == 1) {
      plat::SafeWriteOptions o;
      o.claim = &claim;
      written = plat::write_file_safely("NEW.RNT", "whole", o).ok;
    }
    plat::release_shared_file(claim);
    HostFaults::remove();
    const bool injected = HostFaults::calls >= at;
    const bool there = testsupport::file_exists(c.host("NEW.RNT"));
    EXPECT_TRUE(!there || testsupport::read_file(c.host("NEW.RNT")) == "whole");
    EXPECT_EQ(there, written);
    // A claim file whose removal failed is a leftover the next start settles;
    // no temporary is ever left.
    plat::settle_folder_leftovers("C:\\", nullptr);
    for (const std::string& n : c.names()) EXPECT_EQ(n, "NEW.RNT");
    // Nothing holds the name afterwards.
    plat::SharedClaim after;
    EXPECT_EQ(plat::claim_file_or_name("NEW.RNT", after), 1);
    plat::release_shared_file(after);
    if (!injected) {
      EXPECT_TRUE(written);
      break;
    }
  }
  EXPECT_LT(at, 200);
}

// The sweep at a program's start: every target's leftovers in one folder,
// each by the rule its caller gives, and the claim files nobody holds.
TEST(SafeWrite, TheFolderSweepSettlesEveryTargetsLeftovers) {
  DriveC c("safe-sweep");
  testsupport::write_file(c.host("SMITH.RNA"), "addendum");
  testsupport::write_file(c.host("SMITH.RNA.~4999999-1"), "half");
  testsupport::write_file(c.host("A-1-1.RND.~4999999-2"), "only copy");
  testsupport::write_file(c.host("SMITH.RNS.~4999999-3"), "scratch");
  testsupport::write_file(c.host("SMITH.PDF.~4999999-4"), "half a pdf");
  testsupport::write_file(c.host("GONE.RNT.~claim"), "");
  testsupport::write_file(c.host("HELD.RNT.~claim"), "");
  int held = ::open(c.host("HELD.RNT.~claim").c_str(), O_RDONLY);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  auto keep = [](std::string_view target) -> std::string {
    // Scratch files go; anything else missing keeps its newest temporary.
    if (target.ends_with(".RNS") || target.ends_with(".PDF")) return {};
    return std::string(target);
  };
  EXPECT_EQ(plat::settle_folder_leftovers("C:\\", keep), 5);
  EXPECT_EQ(c.names(), (std::vector<std::string>{"A-1-1.RND", "HELD.RNT.~claim", "SMITH.RNA"}));
  EXPECT_EQ(testsupport::read_file(c.host("A-1-1.RND")), "only copy");
  EXPECT_EQ(testsupport::read_file(c.host("SMITH.RNA")), "addendum");
  ::close(held);
}

// Two strays and no report: the newer one with something in it is the work
// kept, whichever the folder lists first; the other goes.
TEST(SafeWrite, OfTwoStraysTheNewerWithTextIsKept) {
  const struct {
    const char* older;  // names and texts, the older written an hour earlier
    const char* older_text;
    const char* newer;
    const char* newer_text;
    const char* kept;
  } cases[] = {
      {"NEW.RNT.~99999901-1", "older", "NEW.RNT.~99999902-2", "newer", "newer"},
      {"NEW.RNT.~99999902-2", "older", "NEW.RNT.~99999901-1", "newer", "newer"},
      {"NEW.RNT.~99999901-1", "older", "NEW.RNT.~99999902-2", "",
       "older"},  // an empty stray holds no work
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(std::string(k.newer) + " newer, holding '" + k.newer_text + "'");
    DriveC c("safe-two-strays");
    testsupport::write_file(c.host(k.older), k.older_text);
    testsupport::write_file(c.host(k.newer), k.newer_text);
    const auto now = std::filesystem::last_write_time(c.host(k.newer));
    std::filesystem::last_write_time(c.host(k.older), now - std::chrono::hours(1));
    EXPECT_EQ(plat::settle_stray_temporaries("C:\\NEW.RNT", "C:\\NEW.RNK"), 2);
    EXPECT_EQ(c.names(), std::vector<std::string>{"NEW.RNK"});
    EXPECT_EQ(testsupport::read_file(c.host("NEW.RNK")), k.kept);
  }
}

}  // namespace

namespace {

TEST(SafeWrite, TheNewFileKeepsThePermissionsOfTheOld) {
  DriveC c("safe-mode");
  testsupport::write_file(c.host("PRIVATE.RNT"), "old");
  // 0600 is narrower than what a newly created file usually gets (0666 under a umask of 022 gives
  // 0644), so a replacement that did not carry the mode over would open a private report to
  // others.
  ASSERT_EQ(::chmod(c.host("PRIVATE.RNT").c_str(), 0600), 0);
  ASSERT_TRUE(plat::write_file_safely("PRIVATE.RNT", "new").ok);
  struct stat st;
  ASSERT_EQ(::stat(c.host("PRIVATE.RNT").c_str(), &st), 0);
  // The mask drops the file type bits that st_mode also holds.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

}  // namespace
