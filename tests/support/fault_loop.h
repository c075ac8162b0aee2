// The fault loop for writers of whole files: the writer runs again and again,
// each time with the next host call (open, write, flush, close, rename, link,
// unlink) failing, until a run meets no fault. After every run the caller
// checks that the old file or the new one is whole.
#pragma once
#include <cerrno>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/dosfs.h"
#include "tests/support/test_support.h"

namespace testsupport {

struct HostFaults {
  static inline int calls = 0;
  static inline int fail_at = 0;
  static inline int open_errno = EACCES;  // what a failing open reports
  static bool hit() { return ++calls == fail_at; }

  static int open(const char* path, int flags, unsigned mode) {
    if (hit()) return errno = open_errno, -1;
    return plat::default_host_ops().open(path, flags, mode);
  }
  static long write(int fd, const void* buf, size_t n) {
    if (hit()) {
      plat::default_host_ops().write(fd, buf, n / 2);  // half of it reached the disk
      return errno = ENOSPC, -1;
    }
    return plat::default_host_ops().write(fd, buf, n);
  }
  static int fsync(int fd) {
    if (hit()) return errno = EIO, -1;
    return plat::default_host_ops().fsync(fd);
  }
  static int close(int fd) {
    int rc = plat::default_host_ops().close(fd);
    if (hit()) return errno = EIO, -1;
    return rc;
  }
  static int rename(const char* from, const char* to) {
    if (hit()) return errno = EIO, -1;
    return plat::default_host_ops().rename(from, to);
  }
  static int link(const char* from, const char* to) {
    if (hit()) return errno = EPERM, -1;
    return plat::default_host_ops().link(from, to);
  }
  static int unlink(const char* path) {
    if (hit()) return errno = EIO, -1;
    return plat::default_host_ops().unlink(path);
  }
  static int mkdir(const char* path, unsigned mode) {
    if (hit()) return errno = EIO, -1;
    return plat::default_host_ops().mkdir(path, mode);
  }
  static int symlink(const char* target, const char* link) {
    if (hit()) return errno = EIO, -1;
    return plat::default_host_ops().symlink(target, link);
  }

  static int lock(int fd) {
    if (hit()) return errno = ENOLCK, -1;
    return plat::default_host_ops().lock(fd);
  }
  static int fstat(int fd, plat::HostStat* out) {
    if (hit()) return errno = EIO, -1;
    return plat::default_host_ops().fstat(fd, out);
  }

  // Which calls are counted and may fail: every call above but the claims'
  // own (folders and links included), only the ones that write one file
  // (open, write, fsync, close, rename), or every call above with the locks
  // and status checks that take a claim.
  enum class Calls { all, file_writes, with_claims };

  static void install(int at, Calls which = Calls::all, int open_fails_with = EACCES) {
    calls = 0;
    fail_at = at;
    open_errno = open_fails_with;
    plat::HostOps& ops = plat::host_ops();
    ops.open = open;
    ops.write = write;
    ops.fsync = fsync;
    ops.close = close;
    ops.rename = rename;
    if (which != Calls::file_writes) {
      ops.link = link;
      ops.unlink = unlink;
      ops.mkdir = mkdir;
      ops.symlink = symlink;
    }
    if (which == Calls::with_claims) {
      ops.lock = lock;
      ops.fstat = fstat;
    }
  }
  static void remove() { plat::host_ops() = plat::default_host_ops(); }
};

// Runs `setup` and then `write` with fault 1, 2, ... until a run is not hit;
// `check(written, injected)` judges each run. Returns the number of faults
// tried.
inline int fault_loop(const std::function<void()>& setup, const std::function<bool()>& write,
                      const std::function<void(bool written, bool injected)>& check) {
  for (int at = 1; at < 500; ++at) {
    SCOPED_TRACE("failing host call " + std::to_string(at));
    setup();
    HostFaults::install(at);
    bool written = write();
    HostFaults::remove();
    bool injected = HostFaults::calls >= at;
    check(written, injected);
    if (!injected) return at;
  }
  ADD_FAILURE() << "the writer never ran without a fault";
  return 0;
}

// The fault loop over a file that holds old_bytes before each run: after
// every run it holds the old bytes or the new ones whole, the new ones when
// the writer says it wrote, and a run without a fault writes.
inline int fault_loop_replacing(const std::string& host, const std::string& old_bytes,
                                const std::string& new_bytes, const std::function<bool()>& write) {
  return fault_loop([&] { testsupport::write_file(host, old_bytes); }, write,
                    [&](bool written, bool injected) {
                      const std::string now = testsupport::read_file(host);
                      EXPECT_TRUE(now == old_bytes || now == new_bytes);
                      if (written) {
                        EXPECT_EQ(now, new_bytes);
                      }
                      if (!injected) {
                        EXPECT_TRUE(written);
                      }
                    });
}

}  // namespace testsupport
