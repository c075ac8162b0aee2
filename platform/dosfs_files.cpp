// Files on the mapped drives: open, read, write, seek, close, tests, delete,
// rename, the replacing rename of a save, and buffered line reading.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/dosfs_internal.h"

namespace plat {
namespace {

// Opens, reads, writes, tests, renames and deletes files named by DOS paths. resolve_path sorts a
// path into a host file, the null device or a printer device, and the host work then goes through
// the host_ops table. Operations that transfer or change data leave the reason for a failure in
// the error state through detail::fail. A File owns its descriptor, and fd below zero means it is
// not open. LineReader builds on file_read, with reader_gets drawing its bytes from reader_getc.
// set_device_opener has to supply an opener before a printer path can be opened.
DeviceOpener g_device_opener = nullptr;

int open_flags(OpenMode mode) {
  switch (mode) {
    case OpenMode::read: return O_RDONLY;
    case OpenMode::read_write: return O_RDWR;
    case OpenMode::create: return O_WRONLY | O_CREAT | O_TRUNC;
    case OpenMode::append: return O_WRONLY | O_CREAT | O_APPEND;
  }
  return O_RDONLY;
}

// The host path of a DOS path naming a file (not a device), or empty.
std::string file_host_path(std::string_view dos_path) {
  Resolved r = resolve_path(dos_path);
  if (r.kind == PathKind::file) return r.host;
  // A device name resolves but is no file, so it is refused here; for an invalid path the error
  // state left by resolve_path is kept.
  if (r.kind != PathKind::invalid) detail::fail(kErrAccessDenied);
  return {};
}

// Parent host directory of a host path.
std::string parent_of(const std::string& host) {
  // "/srv/x/A.TXT" gives "/srv/x", and "/A.TXT" gives "/" rather than an empty string.
  size_t slash = host.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return host.substr(0, slash);
}

// Records a failed host call on `host`: a missing file in a missing
// directory is "path not found".
// folder_there: resolving saw the file's folder, so a missing file is
// "file not found" without asking again.
void fail_host(int err, const std::string& host, bool writing, bool folder_there = false) {
  // err was taken by value, so the stat below cannot disturb the errno that gets recorded.
  int code = detail::dos_code_for(err, writing);
  if (err == ENOENT && !folder_there) {
    HostStat st;
    if (host_ops().stat(parent_of(host).c_str(), &st) != 0 || !st.directory)
      code = kErrPathNotFound;
  }
  detail::fail(code, err);
}

// The status of a resolved file: what resolving saw of it, or the host's.
bool status_of(const Resolved& r, HostStat& st) {
  // Reusing what resolving saw saves a second host call; when the file was absent, st holds
  // nothing usable and the result is false.
  if (r.seen) {
    st = r.status;
    return r.exists;
  }
  return host_ops().stat(r.host.c_str(), &st) == 0;
}

}  // namespace

void set_device_opener(DeviceOpener opener) { g_device_opener = opener; }

// The source gives up its descriptor, otherwise both destructors would close the same number.
File::File(File&& other) noexcept : fd(other.fd), device(other.device) { other.fd = -1; }
File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    // The descriptor held so far is closed first, or it would leak; the self-assignment test keeps
    // this from closing the one being moved.
    if (fd >= 0) host_ops().close(fd);
    fd = other.fd;
    device = other.device;
    other.fd = -1;
  }
  return *this;
}
File::~File() {
  if (fd >= 0) host_ops().close(fd);
}

File file_open(std::string_view dos_path, OpenMode mode) {
  File f;
  Resolved r = resolve_path(dos_path);
  if (r.kind == PathKind::invalid) return f;
  if (r.kind == PathKind::printer_device) {
    // Without an installed opener a printer path fails with access denied, just as when the opener
    // itself refuses.
    int fd = g_device_opener != nullptr ? g_device_opener(r.device, mode) : -1;
    if (fd < 0) {
      detail::fail(kErrAccessDenied);
      return f;
    }
    f.fd = fd;
    f.device = true;
    return f;
  }
  int flags = open_flags(mode) | O_CLOEXEC;
  if (r.kind == PathKind::null_device) {
    // The null device must already exist on the host: without these flags, opening it cannot
    // create an ordinary file in its place.
    flags &= ~(O_CREAT | O_TRUNC);
  } else {
    // A directory is never a file, not even for reading.
    HostStat st;
    // A path that does not exist passes this test, leaving the open below to create it or to
    // report why it cannot.
    if (status_of(r, st) && st.directory) {
      detail::fail(kErrAccessDenied, EISDIR);
      return f;
    }
  }
  // Readers take regular files only: a FIFO or a device planted under a
  // file's name would hang the program or feed it endless bytes. The open
  // itself never waits (O_NONBLOCK), and what it opened is checked.
  const bool reading = mode == OpenMode::read || mode == OpenMode::read_write;
  if (reading && r.kind == PathKind::file) flags |= O_NONBLOCK;
  int fd = host_ops().open(r.host.c_str(), flags, 0666);
  if (fd < 0) {
    // folder_there counts only when resolving really looked, hence the test of seen before it.
    fail_host(errno, r.host, mode != OpenMode::read, r.seen && r.folder_there);
    return f;
  }
  if (reading && r.kind == PathKind::file) {
    HostStat st;
    // The check is made on the descriptor, not the path, so it judges the very object that was
    // opened even if the name has since changed hands.
    if (host_ops().fstat(fd, &st) != 0 || !st.regular) {
      host_ops().close(fd);
      detail::fail(kErrAccessDenied, kNotAFile);
      return f;
    }
  }
  f.fd = fd;
  // Printer paths returned earlier, so this is true just for the null device; file_sync relies on
  // it to skip the flush.
  f.device = r.kind != PathKind::file;
  detail::clear_error();
  return f;
}

// Keeps reading until n bytes are in or the file ends, so a count below n means end of file. An
// error returns -1 even if some bytes had arrived, and the file position may have moved.
long file_read(File& f, void* buf, size_t n) {
  if (f.fd < 0) {
    detail::fail(kErrInvalidHandle);
    return -1;
  }
  size_t got = 0;
  auto* out = static_cast<char*>(buf);
  while (got < n) {
    long k = host_ops().read(f.fd, out + got, n - got);
    // A signal interrupted the call before any byte was transferred, so the same request is
    // repeated.
    if (k < 0 && errno == EINTR) continue;
    if (k < 0) {
      detail::fail(detail::dos_code_for(errno, false), errno);
      return -1;
    }
    if (k == 0) break;
    got += static_cast<size_t>(k);
  }
  return static_cast<long>(got);
}

// Succeeds only when all n bytes were accepted; after a failure an unknown part of them may
// already be in the file.
bool file_write(File& f, const void* buf, size_t n) {
  if (f.fd < 0) {
    detail::fail(kErrInvalidHandle);
    return false;
  }
  size_t done = 0;
  const auto* in = static_cast<const char*>(buf);
  while (done < n) {
    // A short write continues where it stopped: with n = 100 and 60 bytes taken, the next call
    // offers 40 bytes from in + 60.
    long k = host_ops().write(f.fd, in + done, n - done);
    if (k < 0 && errno == EINTR) continue;
    if (k < 0) {
      detail::fail(detail::dos_code_for(errno, true), errno);
      return false;
    }
    if (k == 0) {  // nothing more fits
      detail::fail(kErrDiskFull, ENOSPC);
      return false;
    }
    done += static_cast<size_t>(k);
  }
  return true;
}

bool file_seek(File& f, long offset, int whence) {
  if (f.fd < 0) {
    detail::fail(kErrInvalidHandle);
    return false;
  }
  if (host_ops().lseek(f.fd, offset, whence) < 0) {
    detail::fail(detail::dos_code_for(errno), errno);
    return false;
  }
  return true;
}

long file_tell(File& f) {
  if (f.fd < 0) {
    detail::fail(kErrInvalidHandle);
    return -1;
  }
  // Moving by zero from the current position changes nothing and returns the offset.
  long pos = host_ops().lseek(f.fd, 0, SEEK_CUR);
  if (pos < 0) detail::fail(detail::dos_code_for(errno), errno);
  return pos;
}

bool file_sync(File& f) {
  if (f.fd < 0) {
    detail::fail(kErrInvalidHandle);
    return false;
  }
  if (f.device) return true;  // devices have nothing to flush
  if (host_ops().fsync(f.fd) != 0) {
    detail::fail(detail::dos_code_for(errno, true), errno);
    return false;
  }
  return true;
}

bool file_close(File& f) {
  if (f.fd < 0) {
    detail::fail(kErrInvalidHandle);
    return false;
  }
  int fd = f.fd;
  // The descriptor is forgotten before closing, so the destructor cannot close it again, whatever
  // close reports.
  f.fd = -1;
  // An interrupted close counts as done. Other errors matter, since a host may report a delayed
  // write failure only here.
  if (host_ops().close(fd) != 0 && errno != EINTR) {
    detail::fail(detail::dos_code_for(errno, true), errno);
    return false;
  }
  return true;
}

bool file_exists(std::string_view dos_path) {
  Resolved r = resolve_path(dos_path);
  if (r.kind != PathKind::file) return false;
  HostStat st;
  return status_of(r, st) && st.regular;
}

// Returns 0 when there is no regular file, -1 when there is one but it cannot be opened for
// writing, and 1 when it can. Trying a real open takes permissions and read-only file systems into
// account, and without O_TRUNC the contents stay untouched.
int file_writable(std::string_view dos_path) {
  Resolved r = resolve_path(dos_path);
  HostStat st;
  if (r.kind != PathKind::file || !status_of(r, st) || !st.regular) return 0;
  int fd = host_ops().open(r.host.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC, 0);
  if (fd < 0) {
    fail_host(errno, r.host, true);
    return -1;
  }
  host_ops().close(fd);
  detail::clear_error();
  return 1;
}

bool directory_exists(std::string_view dos_path) {
  Resolved r = resolve_path(dos_path);
  // PathKind::file covers any host path on a drive, folders included; the status tells them apart.
  if (r.kind != PathKind::file) return false;
  HostStat st;
  return status_of(r, st) && st.directory;
}

long long file_size(std::string_view dos_path) {
  Resolved r = resolve_path(dos_path);
  HostStat st;
  // An empty file has size 0, so -1 is left to mean no regular file.
  if (r.kind != PathKind::file || !status_of(r, st) || !st.regular) return -1;
  return st.size;
}

time_t file_mtime(std::string_view dos_path) {
  Resolved r = resolve_path(dos_path);
  HostStat st;
  // Asks the host afresh instead of using the status seen while resolving.
  if (r.kind != PathKind::file || host_ops().stat(r.host.c_str(), &st) != 0 || !st.regular)
    return 0;
  return st.mtime;
}

bool file_delete(std::string_view dos_path) {
  std::string host = file_host_path(dos_path);
  if (host.empty()) return false;
  HostStat st;
  // If the stat fails, control goes on to unlink, whose errno then names the reason.
  if (host_ops().stat(host.c_str(), &st) == 0 && !st.regular) {
    detail::fail(kErrAccessDenied, EISDIR);
    return false;
  }
  if (host_ops().unlink(host.c_str()) != 0) {
    fail_host(errno, host, true);
    return false;
  }
  detail::clear_error();
  return true;
}

bool file_rename(std::string_view from, std::string_view to) {
  std::string src = file_host_path(from);
  if (src.empty()) return false;
  std::string dst = file_host_path(to);
  if (dst.empty()) return false;
  HostStat st;
  // The host's rename would silently replace an existing target, so one is refused here;
  // file_replace is the variant that overwrites.
  if (host_ops().stat(dst.c_str(), &st) == 0) {
    detail::fail(kErrFileExists, EEXIST);
    return false;
  }
  if (host_ops().rename(src.c_str(), dst.c_str()) != 0) {
    fail_host(errno, src, true);
    return false;
  }
  detail::clear_error();
  return true;
}

// The host rename swaps the name in one step, so a reader finds either the old file or the new
// one. Only the directory is synced here: the contents of the source need file_sync before this
// call.
bool file_replace(std::string_view from, std::string_view to) {
  std::string src = file_host_path(from);
  if (src.empty()) return false;
  std::string dst = file_host_path(to);
  if (dst.empty()) return false;
  HostStat st;
  if (host_ops().stat(dst.c_str(), &st) == 0 && st.directory) {
    detail::fail(kErrAccessDenied, EISDIR);
    return false;
  }
  if (host_ops().rename(src.c_str(), dst.c_str()) != 0) {
    fail_host(errno, src, true);
    return false;
  }
  // The new name must survive a crash as well as the data did.
  std::string dir = parent_of(dst);
  // From here on a false result means that the rename has happened but its survival on disk is not
  // confirmed.
  int fd = host_ops().open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) {
    detail::fail(detail::dos_code_for(errno, true), errno);
    return false;
  }
  int rc = host_ops().fsync(fd);
  // Saved at once, because close may overwrite errno.
  int err = errno;
  host_ops().close(fd);
  if (rc != 0 && err != EINVAL) {  // EINVAL: the file system cannot sync directories
    detail::fail(detail::dos_code_for(err, true), err);
    return false;
  }
  detail::clear_error();
  return true;
}

bool make_directory(std::string_view dos_path) {
  std::string host = file_host_path(dos_path);
  if (host.empty()) return false;
  // Creates one level only; a name already in use gives kErrFileExists. The host's umask narrows
  // the 0777.
  if (host_ops().mkdir(host.c_str(), 0777) != 0) {
    fail_host(errno, host, true);
    return false;
  }
  detail::clear_error();
  return true;
}

bool read_whole_file(std::string_view dos_path, std::string& out, size_t max) {
  out.clear();
  File f = file_open(dos_path, OpenMode::read);
  if (!f) return false;
  char buf[8192];
  for (;;) {
    long n = file_read(f, buf, sizeof buf);
    if (n < 0) return false;
    if (n == 0) break;
    // Tested before appending, so out does not grow past max: with max = 10000, a 10001-byte file
    // passes 8192 bytes and then fails on the remaining 1809.
    if (out.size() + static_cast<size_t>(n) > max) {
      detail::fail(kErrNoMemory);  // larger than the caller can hold: never cut
      out.clear();
      return false;
    }
    out.append(buf, static_cast<size_t>(n));
  }
  detail::clear_error();
  return true;
}

// ---- LineReader ----

bool reader_open(LineReader& r, std::string_view dos_path) {
  r.file = file_open(dos_path, OpenMode::read);
  // Dropping buffered bytes lets one LineReader be used for several files in turn; the assignment
  // above closed the previous one.
  r.pos = r.len = 0;
  r.eof = false;
  r.error = !r.file;
  return static_cast<bool>(r.file);
}

int reader_getc(LineReader& r) {
  if (r.pos >= r.len) {
    // End and error both stick: later calls return -1 without reading again, and r.error tells
    // which it was.
    if (r.eof || r.error || !r.file) return -1;
    long n = file_read(r.file, r.buf, sizeof r.buf);
    if (n < 0) {
      r.error = true;
      return -1;
    }
    if (n == 0) {
      r.eof = true;
      return -1;
    }
    r.pos = 0;
    r.len = static_cast<size_t>(n);
  }
  // The cast keeps byte 0xFF as 255, distinct from the -1 that signals the end.
  return static_cast<unsigned char>(r.buf[r.pos++]);
}

// Keeps the newline and splits long lines: with n = 4, "abcdef" and a newline come back as "abc",
// "def" and the newline alone. False means that no byte was stored.
bool reader_gets(LineReader& r, char* out, int n) {
  if (out == nullptr || n <= 0) return false;
  int k = 0;
  while (k < n - 1) {
    int c = reader_getc(r);
    if (c < 0) break;
    out[k++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  out[k] = '\0';
  return k > 0;
}

}  // namespace plat
