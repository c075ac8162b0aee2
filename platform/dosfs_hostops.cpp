// The host calls behind the drive layer, in one replaceable table, and the
// DOS error state left by a failed call.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/dosfs_internal.h"

namespace plat {
namespace {

// One error state for the whole process: a later failure overwrites it, so callers must read it
// before their next call into the layer.
int g_dos_error = kErrNone;
int g_host_errno = 0;
std::string g_error_text;  // with kRefusedName

int host_open(const char* path, int flags, unsigned mode) {
  int fd;
  // A signal arriving during a blocking open is no failure, so the call is repeated. Reads and
  // writes are not repeated here; their callers see EINTR.
  do fd = ::open(path, flags, static_cast<mode_t>(mode));
  while (fd < 0 && errno == EINTR);
  return fd;
}
long host_read(int fd, void* buf, size_t n) { return ::read(fd, buf, n); }
long host_write(int fd, const void* buf, size_t n) { return ::write(fd, buf, n); }
int host_close(int fd) { return ::close(fd); }
int host_fsync(int fd) { return ::fsync(fd); }
int host_rename(const char* from, const char* to) { return ::rename(from, to); }
int host_unlink(const char* path) { return ::unlink(path); }
long long host_free_bytes(const char* dir) {
  struct statvfs vs;
  if (::statvfs(dir, &vs) != 0) return -1;
  // f_bavail counts the blocks open to ordinary users, in units of f_frsize: 1000 blocks of 4096
  // bytes give 4096000. Both are widened before multiplying so that a large disk does not
  // overflow.
  return static_cast<long long>(vs.f_bavail) * static_cast<long long>(vs.f_frsize);
}
}  // namespace
void detail::fill_stat(const struct stat& st, HostStat* out) {
  out->size = static_cast<long long>(st.st_size);
  out->mtime = st.st_mtime;
  out->regular = S_ISREG(st.st_mode);
  out->directory = S_ISDIR(st.st_mode);
  // The mask drops the file type and keeps the permission, set-id and sticky bits: 0100644 becomes
  // 0644.
  out->mode = static_cast<unsigned>(st.st_mode & 07777);
  out->device = static_cast<unsigned long long>(st.st_dev);
  out->inode = static_cast<unsigned long long>(st.st_ino);
}
namespace {
int host_stat(const char* path, HostStat* out) {
  struct stat st;
  if (::stat(path, &st) != 0) return -1;
  detail::fill_stat(st, out);
  return 0;
}
int host_fstat(int fd, HostStat* out) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return -1;
  detail::fill_stat(st, out);
  return 0;
}
int host_link(const char* from, const char* to) { return ::link(from, to); }
int host_symlink(const char* target, const char* link) { return ::symlink(target, link); }
int host_real_path(const char* path, std::string* out) {
  char buf[PATH_MAX];
  if (::realpath(path, buf) != nullptr) {
    *out = buf;
    return 0;
  }
  // Saved first because lstat may change errno. realpath says ENOENT both for a missing name and
  // for a link to nothing; if the name itself turns out to be a link, ELOOP is reported.
  int err = errno;
  struct stat st;
  if (err == ENOENT && ::lstat(path, &st) == 0 && S_ISLNK(st.st_mode)) err = ELOOP;  // dangling
  errno = err;
  return -1;
}
long host_lseek(int fd, long offset, int whence) {
  return static_cast<long>(::lseek(fd, static_cast<off_t>(offset), whence));
}
int host_mkdir(const char* path, unsigned mode) { return ::mkdir(path, static_cast<mode_t>(mode)); }
int host_lock(int fd) {
  int rc;
  // The lock belongs to this opening of the file and lasts until its descriptors are closed or it
  // is unlocked. Only an interrupted call is repeated; a lock held elsewhere returns at once with
  // EWOULDBLOCK.
  do rc = ::flock(fd, LOCK_EX | LOCK_NB);
  while (rc != 0 && errno == EINTR);
  return rc;
}
int host_list_dir(const char* path, std::vector<std::string>* names) {
  DIR* dir = ::opendir(path);
  if (dir == nullptr) return -1;
  names->clear();
  // readdir returns null both at the end and on an error, and only errno tells them apart, so it
  // must be 0 beforehand.
  errno = 0;
  while (struct dirent* e = ::readdir(dir)) {
    std::string name = e->d_name;
    if (name != "." && name != "..") names->push_back(std::move(name));
  }
  // Taken before closedir, which may change errno. After an error, names may hold part of the
  // folder and must not be used as a full listing.
  int err = errno;
  ::closedir(dir);
  if (err != 0) {
    errno = err;
    return -1;
  }
  return 0;
}

// clang-format off
constexpr HostOps kDefaultOps = {
    host_open,  host_read,  host_write, host_close, host_fsync,
    host_rename, host_unlink, host_free_bytes, host_stat, host_lseek,
    host_mkdir, host_lock,  host_list_dir, host_link, host_fstat, host_real_path,
    host_symlink,
};
// clang-format on
HostOps g_ops = kDefaultOps;

}  // namespace

// The reference is to the live table, so replacing one member takes effect at the next host call;
// assigning default_host_ops() restores them all.
HostOps& host_ops() { return g_ops; }
const HostOps& default_host_ops() { return kDefaultOps; }

int dos_error() { return g_dos_error; }
int host_errno() { return g_host_errno; }

std::string error_text() {
  // The two markers are negative and are tested before real errno values. A failure without a host
  // cause falls through: fail(kErrInvalidDrive) reads "DOS error 15".
  if (g_host_errno == kNotAFile) return "not a regular file";
  if (g_host_errno == kRefusedName) return g_error_text;
  if (g_host_errno > 0) return std::strerror(g_host_errno);
  return "DOS error " + std::to_string(g_dos_error);
}

namespace detail {

// Both values are set together, so a call without host_err also wipes the errno of an earlier
// failure.
void fail(int dos_code, int host_err) {
  g_dos_error = dos_code;
  g_host_errno = host_err;
}
void fail_refused(std::string text) {
  g_dos_error = kErrAccessDenied;
  g_host_errno = kRefusedName;
  g_error_text = std::move(text);
}
// The refusal text may stay behind, as error_text reads it only while the errno is kRefusedName.
void clear_error() {
  g_dos_error = kErrNone;
  g_host_errno = 0;
}

// `writing` matters only for EIO. A lock held by another process arrives as EWOULDBLOCK and
// becomes kErrSharing; an errno not listed becomes access denied.
int dos_code_for(int err, bool writing) {
  switch (err) {
    case 0: return kErrNone;
    case ENOENT: return kErrFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return kErrPathNotFound;
    case EMFILE:
    case ENFILE: return kErrTooManyFiles;
    case EBADF: return kErrInvalidHandle;
    case ENOMEM: return kErrNoMemory;
    case EROFS: return kErrWriteProtect;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return kErrDiskFull;
    case EEXIST: return kErrFileExists;
    case EWOULDBLOCK:
    case EBUSY:
    case ETXTBSY: return kErrSharing;
    case EIO: return writing ? kErrWriteFault : kErrReadFault;
    default: return kErrAccessDenied;  // EACCES, EPERM, EISDIR, EXDEV, ...
  }
}

}  // namespace detail
}  // namespace plat
