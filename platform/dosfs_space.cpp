// Free space of a drive and the advisory locks that tell a shared file in use
// by another workstation.
#include <fcntl.h>

#include <cctype>
#include <cerrno>

#include "platform/dosfs_internal.h"

namespace plat {

long long free_space(char letter) {
  const detail::Drive* d = detail::drive(letter == 0 ? current_drive() : letter);
  if (d == nullptr) return -1;  // an unmapped or invalid drive never runs out
  return host_ops().free_bytes(d->root.c_str());
}

namespace {

// The advisory lock on fd; when another holds it or it cannot be taken, fd
// is closed and the error set.
bool lock_or_close(int fd) {
  if (host_ops().lock(fd) == 0) return true;
  const int err = errno;
  host_ops().close(fd);
  detail::fail(err == EWOULDBLOCK ? kErrSharing : detail::dos_code_for(err), err);
  return false;
}

// True while the open file fd is still the one host names.
bool same_file(int fd, const std::string& host) {
  HostStat held, named;
  return host_ops().fstat(fd, &held) == 0 && host_ops().stat(host.c_str(), &named) == 0 &&
         held.device == named.device && held.inode == named.inode;
}

}  // namespace

int claim_shared_file(std::string_view dos_path, SharedClaim& claim) {
  release_shared_file(claim);
  Resolved r = resolve_path(dos_path);
  if (r.kind != PathKind::file) {
    if (r.kind != PathKind::invalid) detail::fail(kErrAccessDenied);
    return 0;
  }
  // A writer may rename a new file over the name between the open and the
  // lock: the claim holds only when the locked file is still the one named.
  for (int attempt = 0; attempt < 8; ++attempt) {
    HostStat st;
    if (host_ops().stat(r.host.c_str(), &st) != 0 || !st.regular) {
      detail::fail(kErrFileNotFound, ENOENT);
      return 0;
    }
    int fd = host_ops().open(r.host.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0);
    if (fd < 0) {
      detail::fail(detail::dos_code_for(errno), errno);
      return 0;
    }
    if (!lock_or_close(fd)) return 0;
    if (same_file(fd, r.host)) {
      claim.file.fd = fd;
      detail::clear_error();
      return 1;
    }
    host_ops().close(fd);
  }
  detail::fail(kErrSharing, EWOULDBLOCK);
  return 0;
}

namespace {

// The claim file of a host path: beside it, the name upper-cased so that
// every spelling of one DOS name meets at one claim file.
std::string claim_file_of(const std::string& host) {
  const size_t slash = host.find_last_of('/');
  std::string name = slash == std::string::npos ? host : host.substr(slash + 1);
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return (slash == std::string::npos ? std::string() : host.substr(0, slash + 1)) + name +
         std::string(kClaimSuffix);
}

// The claim file removed and closed; removed only while its lock is held, so
// that a program that opened it meanwhile finds its lock on a file no longer
// named and tries again.
void drop_name(SharedClaim& claim) {
  if (!claim.name) return;
  detail::forget_host_at_exit(claim.name_host);
  host_ops().unlink(claim.name_host.c_str());
  file_close(claim.name);
  claim.name_host.clear();
}

}  // namespace

int claim_file_or_name(std::string_view dos_path, SharedClaim& claim) {
  release_shared_file(claim);
  Resolved r = resolve_path(dos_path);
  if (r.kind != PathKind::file) {
    if (r.kind != PathKind::invalid) detail::fail(kErrAccessDenied);
    return 0;
  }
  const std::string claim_host = claim_file_of(r.host);
  for (int attempt = 0; attempt < 8; ++attempt) {
    HostStat st;
    if (host_ops().stat(r.host.c_str(), &st) == 0) {
      if (!st.regular) {
        detail::fail(kErrAccessDenied, st.directory ? EISDIR : kNotAFile);
        return 0;
      }
      if (claim_shared_file(dos_path, claim) == 1) return 1;
      // Gone again between the look and the claim: the name is claimed.
      if (host_errno() == ENOENT) continue;
      return 0;
    }
    int fd = host_ops().open(claim_host.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
      detail::fail(detail::dos_code_for(errno, true), errno);
      return 0;
    }
    if (!lock_or_close(fd)) return 0;
    if (!same_file(fd, claim_host)) {
      host_ops().close(fd);  // its holder removed it meanwhile
      continue;
    }
    claim.name.fd = fd;
    claim.name_host = claim_host;
    // Held until this program ends: it goes at every way out.
    detail::remove_host_at_exit(claim_host);
    // The holder of the name may have written the file and let the name go
    // between the look above and this lock: the file is claimed instead.
    if (host_ops().stat(r.host.c_str(), &st) == 0) {
      drop_name(claim);
      continue;
    }
    detail::clear_error();
    return 1;
  }
  detail::fail(kErrSharing, EWOULDBLOCK);
  return 0;
}

void release_shared_file(SharedClaim& claim) {
  if (claim.file) file_close(claim.file);
  drop_name(claim);
}

}  // namespace plat
