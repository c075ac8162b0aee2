// Folder listings kept between lookups. Finding a name that does not exist
// in its exact spelling means reading the whole folder for a match in
// another letter case; a data folder with thousands of files made every such
// lookup (the temporary file of a save, each report's print data file) read
// them all again. The listing is kept and follows the folder: the kernel
// reports every entry created, removed or renamed in it (by this program or
// any other on this machine) and those changes are applied to the kept
// names; a folder whose times changed without such a report (a change made
// by another machine on a shared drive) is read again.
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "platform/dosfs_internal.h"

namespace plat::detail {
namespace {

constexpr size_t kKeptFolders = 16;

struct FolderTimes {
  timespec mtime{};
  timespec ctime{};
  ino_t inode = 0;
  dev_t device = 0;
};

bool same_times(const FolderTimes& a, const FolderTimes& b) {
  return a.mtime.tv_sec == b.mtime.tv_sec && a.mtime.tv_nsec == b.mtime.tv_nsec &&
         a.ctime.tv_sec == b.ctime.tv_sec && a.ctime.tv_nsec == b.ctime.tv_nsec &&
         a.inode == b.inode && a.device == b.device;
}

bool folder_times(const std::string& dir, FolderTimes& out) {
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  out.mtime = st.st_mtim;
  out.ctime = st.st_ctim;
  out.inode = st.st_ino;
  out.device = st.st_dev;
  return true;
}

struct KeptFolder {
  std::string dir;
  int watch = -1;
  std::vector<std::string> names;
  FolderTimes times;
  bool changed = false;  // entries changed since the times were taken
  unsigned long long used = 0;
};

struct Listings {
  int notify = -2;  // -2 not tried yet, -1 not available
  std::vector<KeptFolder> kept;
  unsigned long long clock = 0;
};
Listings g_listings;

int notify_fd() {
  if (g_listings.notify == -2) {
    g_listings.notify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (g_listings.notify < 0) g_listings.notify = -1;
  }
  return g_listings.notify;
}

void drop(size_t index) {
  KeptFolder& k = g_listings.kept[index];
  if (k.watch >= 0 && g_listings.notify >= 0) ::inotify_rm_watch(g_listings.notify, k.watch);
  g_listings.kept.erase(g_listings.kept.begin() + static_cast<long>(index));
}

void drop_all() {
  while (!g_listings.kept.empty()) drop(g_listings.kept.size() - 1);
}

KeptFolder* by_watch(int watch) {
  for (KeptFolder& k : g_listings.kept)
    if (k.watch == watch) return &k;
  return nullptr;
}

// Applies the changes the kernel reported since the last look.
void take_events() {
  int fd = g_listings.notify;
  if (fd < 0) return;
  alignas(inotify_event) char buf[16384];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    for (char* p = buf; p < buf + n;) {
      auto* e = reinterpret_cast<inotify_event*>(p);
      p += sizeof(inotify_event) + e->len;
      if (e->mask & IN_Q_OVERFLOW) {
        drop_all();  // changes were lost: nothing kept can be trusted
        continue;
      }
      KeptFolder* k = by_watch(e->wd);
      if (k == nullptr) continue;
      if (e->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT)) {
        for (size_t i = 0; i < g_listings.kept.size(); ++i)
          if (&g_listings.kept[i] == k) {
            drop(i);
            break;
          }
        continue;
      }
      if (e->len == 0) continue;
      std::string name(e->name);
      auto at = std::find(k->names.begin(), k->names.end(), name);
      if (e->mask & (IN_CREATE | IN_MOVED_TO)) {
        if (at == k->names.end()) k->names.push_back(name);
      } else if (e->mask & (IN_DELETE | IN_MOVED_FROM)) {
        if (at != k->names.end()) k->names.erase(at);
      }
      k->changed = true;
    }
  }
}

// Reads the folder and starts following it.
const std::vector<std::string>* plain(const std::string& dir, std::vector<std::string>& scratch) {
  return host_ops().list_dir(dir.c_str(), &scratch) == 0 ? &scratch : nullptr;
}

const std::vector<std::string>* read_folder(const std::string& dir,
                                            std::vector<std::string>& scratch) {
  int fd = notify_fd();
  if (fd < 0) return plain(dir, scratch);
  if (g_listings.kept.size() >= kKeptFolders) {
    size_t oldest = 0;
    for (size_t i = 1; i < g_listings.kept.size(); ++i)
      if (g_listings.kept[i].used < g_listings.kept[oldest].used) oldest = i;
    drop(oldest);
  }
  // Watched before it is read: a change while it is read is reported too.
  int watch = ::inotify_add_watch(fd, dir.c_str(),
                                  IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                      IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR);
  KeptFolder k;
  k.dir = dir;
  k.watch = watch;
  if (watch < 0 || by_watch(watch) != nullptr || !folder_times(dir, k.times) ||
      host_ops().list_dir(dir.c_str(), &k.names) != 0) {
    // No watch (or one already held under another spelling of the path):
    // read it plainly, keep nothing.
    if (watch >= 0 && by_watch(watch) == nullptr) ::inotify_rm_watch(fd, watch);
    return plain(dir, scratch);
  }
  k.used = ++g_listings.clock;
  g_listings.kept.push_back(std::move(k));
  return &g_listings.kept.back().names;
}

}  // namespace

const std::vector<std::string>* list_folder(const std::string& dir,
                                            std::vector<std::string>& scratch) {
  // A test's own host calls see every listing.
  const HostOps& ops = host_ops();
  if (ops.list_dir != default_host_ops().list_dir || ops.stat != default_host_ops().stat)
    return plain(dir, scratch);
  take_events();
  for (size_t i = 0; i < g_listings.kept.size(); ++i) {
    KeptFolder& k = g_listings.kept[i];
    if (k.dir != dir) continue;
    FolderTimes now;
    if (!folder_times(dir, now)) {
      drop(i);
      return plain(dir, scratch);
    }
    if (!same_times(now, k.times)) {
      if (!k.changed) {
        // Changed without a report from the kernel: read it again.
        drop(i);
        return read_folder(dir, scratch);
      }
      k.times = now;
    }
    k.changed = false;
    k.used = ++g_listings.clock;
    return &k.names;
  }
  return read_folder(dir, scratch);
}

void forget_folders() {
  take_events();
  drop_all();
}

}  // namespace plat::detail
