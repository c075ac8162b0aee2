// The one writer of whole files: a temporary file beside the target, written,
// flushed, the backup made from the old file, then renamed into place.
#include "platform/safe_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/dosfs_internal.h"

namespace plat {
namespace {

constexpr int kNameAttempts = 100;
constexpr size_t kChunk = 65536;

std::string parent_of(const std::string& host) {
  size_t slash = host.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return host.substr(0, slash);
}

std::string name_of(const std::string& host) {
  size_t slash = host.find_last_of('/');
  return slash == std::string::npos ? host : host.substr(slash + 1);
}

// The marker between a target's name and the unique part of a temporary.
constexpr std::string_view kTempMark = ".~";

// A failed host call: the DOS code for its errno, kept for the caller.
void fail_errno(int err, bool writing = true) {
  detail::fail(detail::dos_code_for(err, writing), err);
}

// The temporaries being written right now, so that a program ended by a
// signal removes them on its way out (from the signal handler: fixed
// buffers, no allocation).
constexpr size_t kInFlightPath = 4096;
constexpr int kInFlightSlots = 2;  // the new file and the backup being made
char g_in_flight[kInFlightSlots][kInFlightPath];
// The process the registries belong to: a child never removes them.
pid_t g_registry_owner = 0;

// A slot is filled from its second byte on and its first byte set last, so
// that a signal handler sees it empty or whole.
void fill_slot(char* slot, const std::string& path) {
  std::memcpy(slot + 1, path.c_str() + 1, path.size());
  std::atomic_signal_fence(std::memory_order_seq_cst);
  slot[0] = path[0];
}

void note_in_flight(const std::string& temp) {
  if (temp.empty() || temp.size() >= kInFlightPath) return;
  g_registry_owner = ::getpid();
  for (auto& slot : g_in_flight) {
    if (slot[0] == 0) {
      fill_slot(slot, temp);
      return;
    }
  }
}

void done_in_flight(const std::string& temp) {
  for (auto& slot : g_in_flight)
    if (slot[0] != 0 && temp == slot) slot[0] = 0;
}

// Creates a new file beside `host` under a unique temporary name, never
// through a link. Returns the descriptor (and the name) or -1.
int create_temporary(const std::string& host, std::string& temp) {
  static unsigned counter = 0;
  const unsigned long pid = static_cast<unsigned long>(::getpid());
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    char unique[48];
    std::snprintf(unique, sizeof unique, "%lu-%u%04lx", pid, ++counter,
                  static_cast<unsigned long>(now.tv_nsec) & 0xFFFFu);
    temp = host + std::string(kTempMark) + unique;
    // Noted before it exists: a signal is delivered as the call returns.
    note_in_flight(temp);
    int fd =
        host_ops().open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    const int err = errno;
    done_in_flight(temp);
    if (err != EEXIST) {
      fail_errno(err);
      return -1;
    }
  }
  detail::fail(kErrFileExists, EEXIST);
  return -1;
}

bool write_all(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    size_t n = bytes.size() - done < kChunk ? bytes.size() - done : kChunk;
    long k = host_ops().write(fd, bytes.data() + done, n);
    if (k < 0 && errno == EINTR) continue;
    if (k < 0) {
      fail_errno(errno);
      return false;
    }
    if (k == 0) {
      detail::fail(kErrDiskFull, ENOSPC);
      return false;
    }
    done += static_cast<size_t>(k);
  }
  return true;
}

// Writes, flushes (unless not flush) and closes; the descriptor is closed in
// every case unless keep_open, when it is left open on success.
bool fill_and_close(int fd, std::string_view bytes, bool keep_open, bool flush = true) {
  bool ok = write_all(fd, bytes);
  if (ok && flush && host_ops().fsync(fd) != 0) {
    fail_errno(errno);
    ok = false;
  }
  if (ok && keep_open) return true;
  if (host_ops().close(fd) != 0 && ok && errno != EINTR) {
    fail_errno(errno);
    ok = false;
  }
  return ok;
}

// A flushed copy of `from` under a new temporary beside `to`.
bool copy_to_temporary(const std::string& from, const std::string& to, std::string& temp) {
  int in = host_ops().open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0);
  if (in < 0) {
    fail_errno(errno, false);
    return false;
  }
  std::string bytes;
  char buf[8192];
  for (;;) {
    long n = host_ops().read(in, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      fail_errno(errno, false);
      host_ops().close(in);
      return false;
    }
    if (n == 0) break;
    bytes.append(buf, static_cast<size_t>(n));
  }
  host_ops().close(in);
  int out = create_temporary(to, temp);
  if (out < 0) return false;
  if (!fill_and_close(out, bytes, false)) {
    host_ops().unlink(temp.c_str());
    done_in_flight(temp);
    temp.clear();
    return false;
  }
  return true;
}

// The backup: the old target under the backup name, made whole beside it and
// renamed over an older backup, so that no step leaves the backup half made.
bool make_backup(const std::string& target, const std::string& backup) {
  std::string temp;
  for (int attempt = 0; attempt < kNameAttempts && temp.empty(); ++attempt) {
    char unique[48];
    std::snprintf(unique, sizeof unique, "%lu-b%d", static_cast<unsigned long>(::getpid()),
                  attempt);
    std::string candidate = backup + std::string(kTempMark) + unique;
    note_in_flight(candidate);
    if (host_ops().link(target.c_str(), candidate.c_str()) == 0) {
      temp = candidate;
    } else {
      const int err = errno;
      done_in_flight(candidate);
      if (err != EEXIST) break;  // links refused here (or failing): a copy instead
    }
  }
  if (temp.empty() && !copy_to_temporary(target, backup, temp)) return false;
  if (host_ops().rename(temp.c_str(), backup.c_str()) != 0) {
    fail_errno(errno);
    host_ops().unlink(temp.c_str());
    done_in_flight(temp);
    return false;
  }
  done_in_flight(temp);
  return true;
}

// The host path of a DOS path that names a file, or empty (error set).
// A file's resolution; false for a device (refused) or a name that does
// not resolve.
bool resolve_file(std::string_view dos_path, Resolved& r) {
  r = resolve_path(dos_path);
  if (r.kind == PathKind::file) return true;
  if (r.kind != PathKind::invalid) detail::fail(kErrAccessDenied);
  return false;
}

// A target that is a link to another file inside the drives (resolving
// has refused every other link) is written through: the file it leads to is
// replaced and the link stays, so that one report never becomes two.
std::string through_link(const std::string& host) {
  struct stat st {};
  if (::lstat(host.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return host;
  std::string real;
  return host_ops().real_path(host.c_str(), &real) == 0 ? real : host;
}

std::string host_file(std::string_view dos_path) {
  Resolved r;
  return resolve_file(dos_path, r) ? r.host : std::string();
}

// Flushes a folder; false when it could not be done.
bool sync_folder(const std::string& dir) {
  int fd = host_ops().open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) return false;
  int rc = host_ops().fsync(fd);
  int err = errno;
  host_ops().close(fd);
  return rc == 0 || err == EINVAL;  // EINVAL: folders cannot be flushed here
}

bool is_temporary_of(const std::string& name, const std::string& target_name) {
  if (name.size() <= target_name.size() + kTempMark.size()) return false;
  for (size_t i = 0; i < target_name.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(name[i])) !=
        std::toupper(static_cast<unsigned char>(target_name[i])))
      return false;
  }
  if (std::string_view(name).substr(target_name.size(), kTempMark.size()) != kTempMark)
    return false;
  // The writer's process number follows the mark (a claim file has none).
  return std::isdigit(static_cast<unsigned char>(name[target_name.size() + kTempMark.size()])) != 0;
}

// The process that wrote a temporary, from its name ("NAME.EXT.~PID-N").
long writer_of(const std::string& name) {
  const size_t mark = name.rfind(kTempMark);
  if (mark == std::string::npos) return -1;
  long pid = 0;
  for (size_t i = mark + kTempMark.size();
       i < name.size() && std::isdigit(static_cast<unsigned char>(name[i])); ++i) {
    pid = pid * 10 + (name[i] - '0');
    if (pid > 99999999) return -1;
  }
  return pid;
}

// A temporary is still being written when its writer holds its lock, or when
// the process that made it is alive (it may not have locked it yet). One
// made under this program's own number is a leftover of an earlier program
// that had it: this one writes nothing while it settles.
bool writer_alive(const std::string& host, const std::string& name) {
  int fd = host_ops().open(host.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0);
  if (fd >= 0) {
    const bool locked = host_ops().lock(fd) != 0 && errno == EWOULDBLOCK;
    host_ops().close(fd);
    if (locked) return true;
  }
  const long pid = writer_of(name);
  if (pid <= 0 || pid == static_cast<long>(::getpid())) return false;
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace

namespace {

// seen: what resolving the target saw of it, when it looked.
SafeWriteResult write_safely(const std::string& target, std::string_view bytes,
                             const std::string& backup, SharedClaim* claim,
                             std::string_view dos_path, bool flush, const Resolved* seen = nullptr);

}  // namespace

SafeWriteResult write_file_safely(std::string_view dos_path, std::string_view bytes,
                                  const SafeWriteOptions& options) {
  Resolved r;
  if (!resolve_file(dos_path, r)) return {};
  // Resolving looks at the file itself only when it is no link.
  const std::string target = r.seen ? r.host : through_link(r.host);
  std::string backup;
  if (!options.backup.empty()) {
    backup = host_file(options.backup);
    if (backup.empty()) return {};
  }
  return write_safely(target, bytes, backup, options.claim, dos_path, !options.scratch, &r);
}

SafeWriteResult write_host_file_safely(const std::string& target, std::string_view bytes,
                                       const std::string& backup, SharedClaim* claim,
                                       std::string_view dos_path) {
  return write_safely(target, bytes, backup, claim, dos_path, true);
}

namespace {

SafeWriteResult write_safely(const std::string& target, std::string_view bytes,
                             const std::string& backup, SharedClaim* claim,
                             std::string_view dos_path, bool flush, const Resolved* seen) {
  SafeWriteResult result;
  HostStat st;
  bool exists = false;
  if (seen != nullptr && seen->seen) {
    st = seen->status;
    exists = seen->exists;
  } else {
    exists = host_ops().stat(target.c_str(), &st) == 0;
  }
  if (exists && !st.regular) {
    detail::fail(kErrAccessDenied, st.directory ? EISDIR : kNotAFile);
    return result;
  }
  // A claimed target is written only by the one who holds the claim; a new
  // one only by the one who holds its name.
  if (claim != nullptr && !claim->file && exists) {
    if (dos_path.empty() || claim_shared_file(dos_path, *claim) != 1) return result;
  }
  if (claim != nullptr && !claim->file && !holds_name(*claim) && !exists && !dos_path.empty()) {
    if (claim_file_or_name(dos_path, *claim) != 1) return result;
    if (claim->file) {
      // Written by another program between the look and the claim.
      exists = host_ops().stat(target.c_str(), &st) == 0;
      if (!exists || !st.regular) {
        release_shared_file(*claim);
        detail::fail(kErrSharing, EWOULDBLOCK);
        return result;
      }
    }
  }

  std::string temp;
  detail::follow_folder(parent_of(target));
  int fd = create_temporary(target, temp);
  if (fd < 0) return result;
  // The new file keeps the old one's permissions (a report kept private
  // stays private); best effort, the bytes matter more.
  // The process's file mask, read once (reading it means setting it).
  static const mode_t mask = [] {
    const mode_t m = ::umask(0);
    ::umask(m);
    return m;
  }();
  const mode_t old_mode = static_cast<mode_t>(st.mode & 07777);
  if (exists && old_mode != (0666 & ~mask)) (void)::fchmod(fd, old_mode);
  const bool carry = claim != nullptr;
  bool ok = true;
  // Locked while it is written, so that no start of another program takes
  // it for a leftover; a claim carried over needs the lock.
  if (host_ops().lock(fd) != 0 && carry) {
    fail_errno(errno);
    ok = false;
  }
  bool open = true;
  if (ok) {
    ok = fill_and_close(fd, bytes, carry, flush);
    open = ok && carry;  // fill_and_close closed it otherwise
  }
  if (ok && !backup.empty() && exists) ok = make_backup(target, backup);
  if (ok && host_ops().rename(temp.c_str(), target.c_str()) != 0) {
    fail_errno(errno);
    ok = false;
  }
  if (!ok) {
    int code = dos_error(), err = host_errno();
    if (open) host_ops().close(fd);
    host_ops().unlink(temp.c_str());
    done_in_flight(temp);
    detail::fail(code, err);
    return result;
  }
  done_in_flight(temp);
  if (carry) {
    release_shared_file(*claim);
    claim->file.fd = fd;
  }
  result.ok = true;
  result.folder_warning = flush && !sync_folder(parent_of(target));
  detail::clear_error();
  return result;
}

// The temporaries beside a target, as host paths.
std::vector<std::string> strays_of(const std::string& target) {
  const std::string dir = parent_of(target);
  const std::string target_name = name_of(target);
  std::vector<std::string> names, strays;
  // from the kept listing of the folder, as resolving names uses it
  if (!detail::names_beginning(dir, target_name + std::string(kTempMark), names)) return strays;
  for (const std::string& n : names) {
    if (!is_temporary_of(n, target_name)) continue;
    std::string host = detail::host_join(dir, n);
    if (!writer_alive(host, n)) strays.push_back(std::move(host));
  }
  return strays;
}

void remove_regular(const std::vector<std::string>& paths) {
  for (const std::string& p : paths) {
    HostStat s;
    if (host_ops().stat(p.c_str(), &s) == 0 && s.regular) host_ops().unlink(p.c_str());
  }
}

}  // namespace

int settle_folder_leftovers(std::string_view dos_folder,
                            std::string (*keep_as)(std::string_view target_dos_path)) {
  Resolved r;
  if (!resolve_file(std::string(dos_folder) + "X", r)) return 0;
  const std::string dir = parent_of(r.host);
  // Only the names with a temporary's mark past their first character.
  std::vector<std::string> names;
  auto marked = [](std::string_view n, const void*) {
    const size_t mark = n.find(kTempMark);
    return mark != std::string_view::npos && mark != 0;
  };
  if (!detail::names_where(dir, marked, nullptr, names)) return 0;
  int found = 0;
  std::vector<std::string> targets;
  for (const std::string& n : names) {
    const size_t mark = n.find(kTempMark);
    if (mark == std::string::npos || mark == 0) continue;
    const std::string target = n.substr(0, mark);
    if (n.size() == target.size() + kClaimSuffix.size() &&
        std::string_view(n).substr(mark) == kClaimSuffix) {
      // A claim file nobody holds: removed while this program holds it.
      const std::string host = detail::host_join(dir, n);
      int fd = host_ops().open(host.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0);
      if (fd < 0) continue;
      if (host_ops().lock(fd) == 0) {
        ++found;
        host_ops().unlink(host.c_str());
      }
      host_ops().close(fd);
      continue;
    }
    if (!is_temporary_of(n, target)) continue;
    bool seen = false;
    for (const std::string& t : targets) seen = seen || t == target;
    if (!seen) targets.push_back(target);
  }
  for (const std::string& t : targets) {
    const std::string dos_target = std::string(dos_folder) + t;
    if (count_stray_temporaries(dos_target) == 0) continue;
    const std::string keep = keep_as != nullptr ? keep_as(dos_target) : std::string();
    if (keep.empty()) found += remove_stray_temporaries(dos_target);
    else found += settle_stray_temporaries(dos_target, keep);
  }
  return found;
}

void remove_temporaries_in_flight() {
  if (::getpid() != g_registry_owner) return;  // a child between fork and exec
  for (auto& slot : g_in_flight) {
    if (slot[0] != 0) ::unlink(slot);
    slot[0] = 0;
  }
}

namespace {
constexpr int kScratchSlots = 8;
char g_scratch[kScratchSlots][kInFlightPath];
}  // namespace

void detail::remove_host_at_exit(const std::string& host) {
  if (host.empty() || host.size() >= kInFlightPath) return;
  g_registry_owner = ::getpid();
  forget_host_at_exit(host);
  for (auto& slot : g_scratch) {
    if (slot[0] == 0) {
      fill_slot(slot, host);
      return;
    }
  }
}

void detail::forget_host_at_exit(const std::string& host) {
  for (auto& slot : g_scratch)
    if (slot[0] != 0 && host == slot) slot[0] = 0;
}

void remove_at_exit(std::string_view dos_path) { detail::remove_host_at_exit(host_file(dos_path)); }

void forget_at_exit(std::string_view dos_path) { detail::forget_host_at_exit(host_file(dos_path)); }

void remove_scratch_files() {
  if (::getpid() != g_registry_owner) return;
  for (auto& slot : g_scratch) {
    if (slot[0] != 0) ::unlink(slot);
    slot[0] = 0;
  }
}

int count_stray_temporaries(std::string_view dos_path) {
  const std::string target = host_file(dos_path);
  return target.empty() ? 0 : static_cast<int>(strays_of(target).size());
}

int remove_stray_temporaries(std::string_view dos_path) {
  const std::string target = host_file(dos_path);
  if (target.empty()) return 0;
  std::vector<std::string> strays = strays_of(target);
  remove_regular(strays);
  return static_cast<int>(strays.size());
}

int settle_stray_temporaries(std::string_view dos_path, std::string_view keep_as) {
  const std::string target = host_file(dos_path);
  if (target.empty()) return 0;
  std::vector<std::string> strays = strays_of(target);
  const int found = static_cast<int>(strays.size());
  if (found == 0) return 0;

  HostStat st;
  if (!(host_ops().stat(target.c_str(), &st) == 0 && st.regular)) {
    // No target: the newest stray is the only copy of the work. It is kept
    // under its own name, or everything stays where it is.
    if (keep_as.empty()) return found;
    size_t newest = strays.size();
    time_t newest_time = 0;
    for (size_t i = 0; i < strays.size(); ++i) {
      HostStat s;
      if (host_ops().stat(strays[i].c_str(), &s) == 0 && s.regular && s.size > 0 &&
          (newest == strays.size() || s.mtime > newest_time)) {
        newest = i;
        newest_time = s.mtime;
      }
    }
    if (newest < strays.size()) {
      std::string kept = host_file(keep_as);
      HostStat s;
      if (kept.empty() || host_ops().stat(kept.c_str(), &s) == 0 ||
          host_ops().rename(strays[newest].c_str(), kept.c_str()) != 0)
        return found;
      strays.erase(strays.begin() + static_cast<long>(newest));
    }
  }
  remove_regular(strays);
  return found;
}

}  // namespace plat
