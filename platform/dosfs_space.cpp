// Free space of a drive and the advisory locks that tell a shared file in use
// by another workstation.
#include <fcntl.h>

#include <cerrno>

#include "platform/dosfs_internal.h"

namespace plat {

long long free_space(char letter) {
  const detail::Drive* d = detail::drive(letter == 0 ? current_drive() : letter);
  if (d == nullptr) return -1;  // an unmapped or invalid drive never runs out
  return host_ops().free_bytes(d->root.c_str());
}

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
    if (host_ops().lock(fd) != 0) {
      int err = errno;
      host_ops().close(fd);
      detail::fail(err == EWOULDBLOCK ? kErrSharing : detail::dos_code_for(err), err);
      return 0;
    }
    HostStat held, named;
    if (host_ops().fstat(fd, &held) == 0 && host_ops().stat(r.host.c_str(), &named) == 0 &&
        held.device == named.device && held.inode == named.inode) {
      claim.file.fd = fd;
      detail::clear_error();
      return 1;
    }
    host_ops().close(fd);
  }
  detail::fail(kErrSharing, EWOULDBLOCK);
  return 0;
}

void release_shared_file(SharedClaim& claim) {
  if (claim.file) file_close(claim.file);
}

}  // namespace plat
