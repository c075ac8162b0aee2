// Files, listing, free space and shared-file locks on the mapped drives, with
// host faults injected through the HostOps table.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/dosfs.h"
#include "tests/support/test_support.h"

namespace {

// Maps C: to a fresh directory and makes it current; restores the host table.
struct DriveC {
  // Host directory behind C:, from which tests build host paths to check results without going
  // through plat.
  std::string root;
  // The same host path serves as the C: mapping and as the working directory, so C: becomes the
  // current drive at its root and bare names such as SMITH.RNT resolve there.
  explicit DriveC(const char* tag) : root(testsupport::make_temp_dir(tag)) {
    plat::drives_init(("C=" + root).c_str(), root.c_str());
  }
  // Tests overwrite entries of the global host table. Restoring it here also covers a test that
  // leaves early on a failed ASSERT, so its faults do not reach the next one.
  ~DriveC() { plat::host_ops() = plat::default_host_ops(); }
};

// Fault injection state shared by the replacement host calls below.
int g_write_calls = 0;
int g_fail_write_at = 0;  // 1-based write call that fails
int g_fail_errno = 0;
int g_fsync_calls = 0;

// Passes at most 3 bytes per call to the real write, so 40 bytes take 14 calls (13 of 3 bytes and
// one of 1) if the caller carries on after short counts. The counter is raised before the
// comparison, so g_fail_write_at = 0 never fails a call.
long failing_write(int fd, const void* buf, size_t n) {
  if (++g_write_calls == g_fail_write_at) {
    errno = g_fail_errno;
    return -1;
  }
  return plat::default_host_ops().write(fd, buf, n > 3 ? 3 : n);  // short writes too
}
int counting_fsync(int fd) {
  ++g_fsync_calls;
  return plat::default_host_ops().fsync(fd);
}
// Refuses an open that could write or create and lets plain reads through, which is how a
// read-only directory or file looks to the caller.
int denied_open(const char* path, int flags, unsigned mode) {
  if (flags & (O_WRONLY | O_RDWR | O_CREAT)) {
    errno = EACCES;
    return -1;
  }
  return plat::default_host_ops().open(path, flags, mode);
}
// Gives the same figure for whatever path is asked, so seeing 1234 shows the answer came through
// the host table.
long long small_disk(const char*) { return 1234; }
int failing_fsync(int) {
  errno = EIO;
  return -1;
}

// The save's question before it replaces a report: there, and writable?
TEST(Files, WritableTellsAbsentReplaceableAndRefused) {
  DriveC c("writable");
  EXPECT_EQ(plat::file_writable("SMITH.RNT"), 0);
  testsupport::write_file(c.root + "/SMITH.RNT", "x");
  EXPECT_EQ(plat::file_writable("smith.rnt"), 1);
  ASSERT_EQ(::mkdir((c.root + "/DIR.RNT").c_str(), 0777), 0);
  // A directory and a device name answer 0 just like an absent file: 0 means there is no ordinary
  // file to replace, not that the name is free.
  EXPECT_EQ(plat::file_writable("DIR.RNT"), 0);
  EXPECT_EQ(plat::file_writable("LPT1"), 0);
  // With writing opens refused, the existing file turns to -1 while an absent one stays 0, so a
  // caller can tell a locked-down report from a new one.
  plat::host_ops().open = denied_open;
  EXPECT_EQ(plat::file_writable("SMITH.RNT"), -1);
  EXPECT_EQ(plat::dos_error(), plat::kErrAccessDenied);
  EXPECT_EQ(plat::file_writable("NONE.RNT"), 0);
  plat::host_ops() = plat::default_host_ops();
}

TEST(Files, CreateWriteReadSeek) {
  DriveC c("files");
  plat::File f = plat::file_open("NEW.DAT", plat::OpenMode::create);
  ASSERT_TRUE(f);
  ASSERT_TRUE(plat::file_write(f, "hello world", 11));
  EXPECT_EQ(plat::file_tell(f), 11);
  ASSERT_TRUE(plat::file_sync(f));
  ASSERT_TRUE(plat::file_close(f));
  EXPECT_EQ(testsupport::read_file(c.root + "/NEW.DAT"), "hello world");

  plat::File a = plat::file_open("new.dat", plat::OpenMode::append);
  ASSERT_TRUE(plat::file_write(a, "!", 1));
  // An empty File takes the place of the open one instead of a file_close call; the read below
  // must still find the appended byte.
  a = plat::File{};

  plat::File r = plat::file_open("New.Dat", plat::OpenMode::read);
  ASSERT_TRUE(r);
  ASSERT_TRUE(plat::file_seek(r, 6, SEEK_SET));
  char buf[16] = {};
  // The file has 11 + 1 = 12 bytes, so from offset 6 only 6 are left of the 16 asked for. buf
  // starts zeroed, which ends the text for the string comparison. The next read, at the end of the
  // file, gives 0.
  EXPECT_EQ(plat::file_read(r, buf, sizeof buf), 6);
  EXPECT_STREQ(buf, "world!");
  EXPECT_EQ(plat::file_read(r, buf, sizeof buf), 0);
  EXPECT_EQ(plat::file_size("NEW.DAT"), 12);
  EXPECT_GT(plat::file_mtime("NEW.DAT"), 0);
  EXPECT_TRUE(plat::file_exists("new.dat"));
  // The drive root is a directory, so file_exists denies it while directory_exists accepts it.
  EXPECT_FALSE(plat::file_exists("\\"));
  EXPECT_TRUE(plat::directory_exists("C:\\"));
}

TEST(Files, ErrorsAndDevices) {
  DriveC c("errors");
  ::mkdir((c.root + "/DIR").c_str(), 0777);
  struct Case {
    const char* path;
    plat::OpenMode mode;
    int error;
  } cases[] = {
      {"MISSING.DAT", plat::OpenMode::read, plat::kErrFileNotFound},
      {"NODIR\\X.DAT", plat::OpenMode::create, plat::kErrPathNotFound},
      {"DIR", plat::OpenMode::read, plat::kErrAccessDenied},
      {"Q:\\X.DAT", plat::OpenMode::read, plat::kErrInvalidDrive},
      {"LPT1", plat::OpenMode::create, plat::kErrAccessDenied},  // no printer opener yet
  };
  // Each refused open must leave its own DOS error: a missing last name is file not found, but a
  // missing folder on the way is path not found.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.path);
    EXPECT_FALSE(plat::file_open(k.path, k.mode));
    EXPECT_EQ(plat::dos_error(), k.error);
  }
  // NUL stays a device inside a folder and with an extension, so writes succeed and vanish, and no
  // host file NUL.PRN may appear in DIR.
  plat::File nul = plat::file_open("C:\\DIR\\NUL.PRN", plat::OpenMode::create);
  ASSERT_TRUE(nul);
  EXPECT_TRUE(nul.device);
  EXPECT_TRUE(plat::file_write(nul, "gone", 4));
  EXPECT_TRUE(plat::file_sync(nul));
  EXPECT_FALSE(testsupport::file_exists(c.root + "/DIR/NUL.PRN"));
  // file_delete refuses device names and directories alike; the check after it makes sure DIR is
  // still there.
  EXPECT_FALSE(plat::file_delete("NUL"));
  EXPECT_FALSE(plat::file_delete("DIR"));
  EXPECT_TRUE(testsupport::file_exists(c.root + "/DIR"));
}

TEST(Files, RenameDeleteReplace) {
  DriveC c("rename");
  testsupport::write_file(c.root + "/Smith.rnt", "report");
  testsupport::write_file(c.root + "/SMITH.RNK", "old backup");
  EXPECT_FALSE(plat::file_rename("SMITH.RNT", "smith.rnk"));  // DOS rename never replaces
  EXPECT_EQ(plat::dos_error(), plat::kErrFileExists);
  ASSERT_TRUE(plat::file_delete("smith.rnk"));
  ASSERT_TRUE(plat::file_rename("SMITH.RNT", "SMITH.RNK"));
  EXPECT_EQ(testsupport::read_file(c.root + "/SMITH.RNK"), "report");

  testsupport::write_file(c.root + "/SMITH.$$$", "new");
  // Zeroed right before the replace, so the count below belongs to file_replace alone.
  g_fsync_calls = 0;
  plat::host_ops().fsync = counting_fsync;
  ASSERT_TRUE(plat::file_replace("SMITH.$$$", "smith.rnk"));
  EXPECT_EQ(g_fsync_calls, 1);  // the directory
  EXPECT_EQ(testsupport::read_file(c.root + "/SMITH.RNK"), "new");
  EXPECT_FALSE(testsupport::file_exists(c.root + "/SMITH.$$$"));
  // The first replace moved SMITH.$$$ away. A replace without a source must fail and leave the
  // target's content as it was.
  EXPECT_FALSE(plat::file_replace("SMITH.$$$", "smith.rnk"));
  EXPECT_EQ(plat::dos_error(), plat::kErrFileNotFound);
  EXPECT_EQ(testsupport::read_file(c.root + "/SMITH.RNK"), "new");

  ASSERT_TRUE(plat::make_directory("Sub"));
  EXPECT_TRUE(plat::directory_exists("SUB"));
  // A host that tells case apart would allow Sub and sub side by side; by DOS rules they are one
  // name, so the second make is refused.
  EXPECT_FALSE(plat::make_directory("sub"));
}

TEST(Files, InjectedFaults) {
  DriveC c("faults");
  std::string data(40, 'x');
  struct Case {
    int fail_at;
    int err;
    int dos;
  } cases[] = {
      {3, ENOSPC, plat::kErrDiskFull},
      {1, EIO, plat::kErrWriteFault},
      {5, EDQUOT, plat::kErrDiskFull},
  };
  // With 3 bytes per write, failing at call 3 stops after 6 bytes, at call 1 before any byte and
  // at call 5 after 12. ENOSPC and EDQUOT both become disk full, EIO becomes a write fault, and
  // host_errno keeps the raw host code beside the DOS one.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.fail_at);
    g_write_calls = 0;
    g_fail_write_at = k.fail_at;
    g_fail_errno = k.err;
    plat::host_ops().write = failing_write;
    plat::File f = plat::file_open("OUT.DAT", plat::OpenMode::create);
    ASSERT_TRUE(f);
    EXPECT_FALSE(plat::file_write(f, data.data(), data.size()));
    EXPECT_EQ(plat::dos_error(), k.dos);
    EXPECT_EQ(plat::host_errno(), k.err);
  }
  // Short writes alone are carried on to the end.
  g_write_calls = 0;
  g_fail_write_at = 0;
  {
    // The inner scope ends the File's life before the content is read back through the host.
    plat::File f = plat::file_open("OUT.DAT", plat::OpenMode::create);
    EXPECT_TRUE(plat::file_write(f, data.data(), data.size()));
  }
  EXPECT_EQ(testsupport::read_file(c.root + "/OUT.DAT"), data);
  plat::host_ops() = plat::default_host_ops();

  // A read-only directory: nothing can be created, what is there still reads.
  plat::host_ops().open = denied_open;
  EXPECT_FALSE(plat::file_open("NEW.DAT", plat::OpenMode::create));
  EXPECT_EQ(plat::dos_error(), plat::kErrAccessDenied);
  EXPECT_TRUE(plat::file_open("OUT.DAT", plat::OpenMode::read));
  plat::host_ops() = plat::default_host_ops();

  // A save whose new name may not have reached the disk is no save.
  testsupport::write_file(c.root + "/NEW.$$$", "new");
  plat::host_ops().fsync = failing_fsync;
  EXPECT_FALSE(plat::file_replace("NEW.$$$", "OUT.DAT"));
  EXPECT_EQ(plat::dos_error(), plat::kErrWriteFault);
  plat::host_ops() = plat::default_host_ops();

  plat::host_ops().free_bytes = small_disk;
  EXPECT_EQ(plat::free_space('C'), 1234);
  // 0 stands for the current drive, which is C: here, so it gives the same figure.
  EXPECT_EQ(plat::free_space(0), 1234);
  EXPECT_EQ(plat::free_space('X'), -1);  // unmapped: unlimited
}

TEST(Files, FreeSpaceOfRealDrive) {
  DriveC c("space");
  // Asks the real host, whose figure is not known beforehand, so only a positive answer can be
  // checked.
  EXPECT_GT(plat::free_space('C'), 0);
}

TEST(Files, WholeFileAndLines) {
  DriveC c("lines");
  testsupport::write_file(c.root + "/CFG.TXT", "one\r\ntwo that is long\nlast");
  std::string all;
  ASSERT_TRUE(plat::read_whole_file("cfg.txt", all));
  // 5 bytes for "one\r\n", 17 for the second line with its newline and 4 for "last" make 26; the
  // carriage return is kept.
  EXPECT_EQ(all.size(), 26u);
  // A limit of 10 is below the 26 bytes, so the call fails and also empties the output, which
  // still held the text of the call before.
  EXPECT_FALSE(plat::read_whole_file("cfg.txt", all, 10));  // never cut short silently
  EXPECT_TRUE(all.empty());

  plat::LineReader r;
  ASSERT_TRUE(plat::reader_open(r, "CFG.TXT"));
  char line[8];
  // The 8-byte buffer takes 7 characters and the terminating zero, so the 17-character second line
  // arrives as 7, 7 and 3. A piece without a newline is either cut by the buffer or the end of the
  // file. Line ends are handed over unchanged.
  const char* want[] = {"one\r\n", "two tha", "t is lo", "ng\n", "last"};
  for (const char* w : want) {
    ASSERT_TRUE(plat::reader_gets(r, line, sizeof line));
    EXPECT_STREQ(line, w);
  }
  EXPECT_FALSE(plat::reader_gets(r, line, sizeof line));
  EXPECT_EQ(plat::reader_getc(r), -1);
  plat::LineReader none;
  EXPECT_FALSE(plat::reader_open(none, "NONE.TXT"));
  // A reader whose open failed can still be asked for lines and simply reports the end.
  EXPECT_FALSE(plat::reader_gets(none, line, sizeof line));
}

TEST(Find, WildcardTable) {
  // clang-format off
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*.*", "SMITH.RNT", true},     {"*.*", "README", true},
      {"*.RNT", "smith.rnt", true},   {"*.RNT", "SMITH.RNK", false},
      {"S*.RNT", "SMITH.RNT", true},  {"S*H.RNT", "SAM.RNT", true},  // after '*' nothing counts
      {"????.RNT", "SAM.RNT", true},  {"????.RNT", "SMITH.RNT", false},
      {"SMITH.R?", "SMITH.R", true},  {"SMITH.R?T", "SMITH.RNT", true},
      {"*", "README", true},          {"*", "SMITH.RNT", false},
      {"*.", "README", true},         {"SMITH", "SMITH", true},
      {"SMITHSONIAN.RNT", "SMITHSON.RNT", true},  // parts cut to 8 and 3
      {"*.*", "longfilename.txt", false},
      {"*.*", "A.B.C", false},        {"*.*", "two words", false},
      {"*.*", ".hidden", false},      {"*.*", "X.TEXT", false},
      {"*.*", "$TEMP$.~1~", true},    {"?", "", false},
  };
  // clang-format on
  for (const Case& k : cases) {
    EXPECT_EQ(plat::dos_wildcard_match(k.pattern, k.name), k.match) << k.pattern << " " << k.name;
  }
}

TEST(Find, FirstAndNextSkipHostOnlyNames) {
  DriveC c("find");
  ::mkdir((c.root + "/DATA").c_str(), 0777);
  ::mkdir((c.root + "/DATA/SUB.DIR").c_str(), 0777);
  // Only A.RNT and b.rnt fit both the pattern and 8.3: one name has a blank, toolongname has 11
  // letters, .rntx has four, and D.RNK has another extension.
  for (const char* n : {"b.rnt", "A.RNT", "Long Name.rnt", "toolongname.rnt", "c.rntx", "D.RNK"})
    testsupport::write_file(c.root + "/DATA/" + n, "12345");
  plat::FindState st;
  plat::FindEntry e;
  std::vector<std::string> got;
  for (bool ok = plat::find_first("c:\\data\\*.rnt", st, e); ok; ok = plat::find_next(st, e))
    got.push_back(e.name);
  // Entries come in byte order of the host names, capitals before small letters, as SUB.DIR before
  // b.rnt in the second listing shows.
  EXPECT_EQ(got, (std::vector<std::string>{"A.RNT", "b.rnt"}));
  EXPECT_EQ(plat::dos_error(), plat::kErrNoMoreFiles);
  // The failed find_next leaves the last entry in place: b.rnt with its 5 bytes.
  EXPECT_EQ(e.size, 5);

  // The last argument lets directories in, which is why SUB.DIR appears in this listing.
  ASSERT_TRUE(plat::find_first("DATA\\*.*", st, e, true));
  std::vector<std::string> all{e.name};
  while (plat::find_next(st, e)) all.push_back(e.name);
  EXPECT_EQ(all, (std::vector<std::string>{"A.RNT", "D.RNK", "SUB.DIR", "b.rnt"}));

  // A search that finds nothing ends with the same error as one that has run out; only a missing
  // folder or an unmapped drive gets a different one.
  EXPECT_FALSE(plat::find_first("DATA\\*.XYZ", st, e));
  EXPECT_EQ(plat::dos_error(), plat::kErrNoMoreFiles);
  EXPECT_FALSE(plat::find_first("NODIR\\*.*", st, e));
  EXPECT_EQ(plat::dos_error(), plat::kErrPathNotFound);
  EXPECT_FALSE(plat::find_first("Z:*.*", st, e));
  EXPECT_EQ(plat::dos_error(), plat::kErrInvalidDrive);
}

// Parent and child take turns over two pipes: the child tries the claim and reports, the parent
// releases and sends a byte, the child tries again. The blocking reads force this order, so no
// sleeps are needed.
TEST(SharedFiles, LockHeldByAnotherProcessMeansInUse) {
  DriveC c("locks");
  testsupport::write_file(c.root + "/LIB.DOC", "library");
  plat::SharedClaim mine;
  ASSERT_EQ(plat::claim_shared_file("lib.doc", mine), 1);

  int to_child[2], from_child[2];
  ASSERT_EQ(::pipe(to_child), 0);
  ASSERT_EQ(::pipe(from_child), 0);
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The other workstation: in use while the parent holds it, free after.
    // (A workstation shares no descriptor with us: drop the inherited copy.)
    ::close(mine.file.fd);
    // The host gives out the lowest free descriptor number, so the next open in the child could
    // receive the one just closed; mine must not go on naming it.
    mine.file.fd = -1;
    plat::SharedClaim theirs;
    // The result travels as one character, '0' for in use or missing and '1' for claimed.
    char r1 = static_cast<char>('0' + plat::claim_shared_file("LIB.DOC", theirs));
    char go;
    // _exit ends the child without returning into the test runner, and status 3 makes the parent's
    // exit check fail.
    if (::write(from_child[1], &r1, 1) != 1 || ::read(to_child[0], &go, 1) != 1) ::_exit(3);
    char r2 = static_cast<char>('0' + plat::claim_shared_file("LIB.DOC", theirs));
    if (::write(from_child[1], &r2, 1) != 1) ::_exit(3);
    ::_exit(0);
  }
  char r1 = 0, r2 = 0;
  ASSERT_EQ(::read(from_child[0], &r1, 1), 1);
  EXPECT_EQ(r1, '0');
  // The release has to come before the byte is sent, or the child could make its second try while
  // the lock is still held.
  plat::release_shared_file(mine);
  ASSERT_EQ(::write(to_child[1], "g", 1), 1);
  ASSERT_EQ(::read(from_child[0], &r2, 1), 1);
  EXPECT_EQ(r2, '1');
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  for (int fd : {to_child[0], to_child[1], from_child[0], from_child[1]}) ::close(fd);

  // The child's claim ended with it.
  EXPECT_EQ(plat::claim_shared_file("LIB.DOC", mine), 1);
  plat::SharedClaim none;
  // A missing file answers 0 just as one in use does; dos_error gives the cause.
  EXPECT_EQ(plat::claim_shared_file("MISSING.DOC", none), 0);
  EXPECT_EQ(plat::dos_error(), plat::kErrFileNotFound);
}

}  // namespace
