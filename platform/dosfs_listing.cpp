// Folder listings kept between lookups. Finding a name that does not exist
// in its exact spelling means reading the whole folder for a match in
// another letter case; a data folder with thousands of files made every such
// lookup (the temporary file of a save, each report's print data file) read
// them all again. The listing is kept and follows the folder: the kernel
// reports every entry created, removed or renamed in it (by this program or
// any other on this machine) and those changes are applied to the kept
// names; a folder whose times changed without such a report (a change made
// by another machine on a shared drive) is read again.
//
// Following a folder has a price: a process that watched any folder waits
// for the kernel to let go of its watches when it ends, several milliseconds,
// more than a short run of a program takes. A folder that has been quiet for
// a while (its times older than one tick of its file system's time stamps)
// is kept without a watch: any later change in it moves its times, so the
// times alone tell when it must be read again. A folder changed just now is
// followed, because a change within the same tick would leave its times as
// they are; a small one (a few hundred names) is simply read again at its
// next few lookups instead, which costs less than the watch does at the end
// of a short run. The watches there are are removed on the way out.
//
// Names are kept by their upper-case spelling in a hash table: finding a
// name in a folder of thousands of files costs a lookup, not a comparison
// with each of them, and reading the folder costs one entry a name. The
// names that begin alike (the temporaries beside one file, sought when a
// report is opened) take one pass over the table.
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/dosfs_internal.h"

namespace plat::detail {
namespace {

constexpr size_t kKeptFolders = 16;
// How old a folder's modification time must be before any change made from
// now on is sure to move it, by the file system's kind: its time stamps go
// in ticks of the kernel's clock (a few milliseconds) on local disks, in two
// seconds on FAT. A file system not named here (a network share, whose times
// come from another machine's clock) is always followed.
struct TimeStampKind {
  long magic;     // statfs f_type
  long quiet_ms;  // the age that makes a folder quiet
};
constexpr TimeStampKind kTimeStamps[] = {
    {0xEF53, 50},                         // ext2, ext3, ext4
    {0x58465342, 50},                     // xfs
    {static_cast<long>(0x9123683E), 50},  // btrfs
    {0x01021994, 50},                     // tmpfs
    {static_cast<long>(0xF2F52010), 50},  // f2fs
    {0x794C7630, 50},                     // overlay
    {0x4D44, 2100},                       // FAT
    {0x2011BAB0, 2100},                   // exFAT
};

// The age in milliseconds that makes the folder quiet, or -1: always followed.
long quiet_age_ms(const std::string& dir) {
  struct statfs fs {};
  if (::statfs(dir.c_str(), &fs) != 0) return -1;
  for (const TimeStampKind& k : kTimeStamps)
    if (static_cast<long>(fs.f_type) == k.magic) return k.quiet_ms;
  return -1;
}

struct FolderTimes {
  timespec mtime{};
  timespec ctime{};
  ino_t inode = 0;
  dev_t device = 0;
  off_t size = 0;  // the folder's own size: it grows with its entries
};

bool same_times(const FolderTimes& a, const FolderTimes& b) {
  return a.mtime.tv_sec == b.mtime.tv_sec && a.mtime.tv_nsec == b.mtime.tv_nsec &&
         a.ctime.tv_sec == b.ctime.tv_sec && a.ctime.tv_nsec == b.ctime.tv_nsec &&
         a.inode == b.inode && a.device == b.device;
}

bool times_of(const struct stat& st, FolderTimes& out) {
  if (!S_ISDIR(st.st_mode)) return false;
  out.mtime = st.st_mtim;
  out.ctime = st.st_ctim;
  out.inode = st.st_ino;
  out.device = st.st_dev;
  out.size = st.st_size;
  return true;
}

bool folder_times(const std::string& dir, FolderTimes& out) {
  struct stat st {};
  return ::stat(dir.c_str(), &st) == 0 && times_of(st, out);
}

// True when a change made from now on must move the folder's times.
bool quiet(const std::string& dir, const FolderTimes& t) {
  // One file system for each device: its kind is asked once.
  static dev_t last_device = 0;
  static long last_age_ms = 0;
  static bool known = false;
  if (!known || t.device != last_device) {
    last_age_ms = quiet_age_ms(dir);
    last_device = t.device;
    known = true;
  }
  const long age_ms = last_age_ms;
  if (age_ms < 0) return false;
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  const long long since_ms = (static_cast<long long>(now.tv_sec) - t.mtime.tv_sec) * 1000 +
                             (now.tv_nsec - t.mtime.tv_nsec) / 1000000;
  return since_ms > age_ms;
}

std::string upper(std::string_view name) {
  std::string key(name);
  for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return key;
}

struct KeptFolder {
  std::string dir;
  int watch = -1;  // -1: kept by its times alone
  // the host names by their upper-case spelling
  std::unordered_multimap<std::string, std::string> names;
  FolderTimes times;
  bool changed = false;  // entries changed since the times were taken
  unsigned long long used = 0;
};

void add_name(KeptFolder& k, const std::string& name) {
  std::string key = upper(name);
  auto [at, end] = k.names.equal_range(key);
  for (; at != end; ++at)
    if (at->second == name) return;
  k.names.emplace(std::move(key), name);
}

void remove_name(KeptFolder& k, const std::string& name) {
  auto [at, end] = k.names.equal_range(upper(name));
  for (; at != end; ++at) {
    if (at->second == name) {
      k.names.erase(at);
      return;
    }
  }
}

struct Listings {
  int notify = -2;  // -2 not tried yet, -1 not available
  std::vector<KeptFolder> kept;
  unsigned long long clock = 0;
};
// Kept until the process ends: the kernel takes the memory back with it,
// without a walk through thousands of names on the way out.
Listings& g_listings = *new Listings;

// The process that made the watches: a child forked from it shares them and
// must not take them away.
pid_t g_watcher = 0;

// On the way out the watches are taken away first: a process that ends
// still holding one waits for the kernel to let go of it (10 to 20 ms, far
// longer than a short run takes), one whose watches were removed does not.
// The folders they followed are read again should anything look after this.
void release_watches() {
  if (g_watcher != ::getpid() || g_listings.notify < 0) return;
  for (KeptFolder& k : g_listings.kept) {
    if (k.watch < 0) continue;
    ::inotify_rm_watch(g_listings.notify, k.watch);
    k.watch = -1;
    k.times = FolderTimes{};  // never the folder's times: read again when used
  }
  g_listings.notify = -1;  // the descriptor goes with the process
}

int notify_fd() {
  if (g_listings.notify == -2) {
    g_listings.notify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (g_listings.notify < 0) {
      g_listings.notify = -1;
    } else {
      g_watcher = ::getpid();
      std::atexit(release_watches);
    }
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
  if (watch < 0) return nullptr;
  for (KeptFolder& k : g_listings.kept)
    if (k.watch == watch) return &k;
  return nullptr;
}

// Applies the changes the kernel reported since the last look.
void take_events() {
  int fd = g_listings.notify;
  if (fd < 0) return;
  // Not on the stack: a frame this large touches fresh stack pages on
  // every call, and most calls find nothing to read. Made with the first
  // watch (new[] aligns it for any event).
  constexpr size_t kEvents = 16384;
  static const std::unique_ptr<char[]> events(new char[kEvents]);
  char* buf = events.get();
  for (;;) {
    ssize_t n = ::read(fd, buf, kEvents);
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
      if (e->mask & (IN_CREATE | IN_MOVED_TO)) {
        add_name(*k, name);
      } else if (e->mask & (IN_DELETE | IN_MOVED_FROM)) {
        remove_name(*k, name);
      }
      k->changed = true;
    }
  }
}

// Reads the folder plainly, keeping nothing.
const std::vector<std::string>* plain(const std::string& dir, std::vector<std::string>& scratch) {
  return host_ops().list_dir(dir.c_str(), &scratch) == 0 ? &scratch : nullptr;
}

void make_room() {
  if (g_listings.kept.size() < kKeptFolders) return;
  size_t oldest = 0;
  for (size_t i = 1; i < g_listings.kept.size(); ++i)
    if (g_listings.kept[i].used < g_listings.kept[oldest].used) oldest = i;
  drop(oldest);
}

// A small folder changed just now is read plainly its first few times, not
// followed: reading it costs little, and a watch costs the process its quick
// end (see above). One looked at more often than that is followed.
constexpr off_t kSmallFolderBytes = 8192;  // a few hundred names
constexpr int kPlainReads = 64;
struct PlainReads {
  std::string dir;
  int reads = 0;
};
std::vector<PlainReads>& plain_reads() {
  static std::vector<PlainReads>& reads = *new std::vector<PlainReads>;
  return reads;
}
// True (and counted) when the folder is to be read plainly this time.
bool read_plainly(const std::string& dir, const FolderTimes& times) {
  if (times.size > kSmallFolderBytes) return false;
  std::vector<PlainReads>& reads = plain_reads();
  for (PlainReads& r : reads) {
    if (r.dir != dir) continue;
    return ++r.reads <= kPlainReads;
  }
  if (reads.size() >= kKeptFolders) reads.erase(reads.begin());
  reads.push_back({dir, 1});
  return true;
}

// Reads the folder into a new kept entry: by its times alone when it is
// quiet, else followed by a watch. nullptr when it is not kept; listed is
// set when scratch holds its listing all the same (read plainly).
KeptFolder* read_folder(const std::string& dir, std::vector<std::string>& scratch,
                        const struct stat* fresh, bool& listed) {
  FolderTimes times;
  if (!(fresh != nullptr ? times_of(*fresh, times) : folder_times(dir, times))) return nullptr;
  int watch = -1;
  if (!quiet(dir, times) && read_plainly(dir, times)) {
    listed = host_ops().list_dir(dir.c_str(), &scratch) == 0;
    return nullptr;
  }
  if (!quiet(dir, times)) {
    int fd = notify_fd();
    if (fd < 0) return nullptr;
    // Watched before it is read: a change while it is read is reported too.
    watch = ::inotify_add_watch(fd, dir.c_str(),
                                IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                    IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR);
    // No watch (or one already held under another spelling of the path):
    // nothing is kept.
    if (watch < 0) return nullptr;
    if (by_watch(watch) != nullptr) return nullptr;
    if (!folder_times(dir, times)) {
      ::inotify_rm_watch(fd, watch);
      return nullptr;
    }
  }
  if (host_ops().list_dir(dir.c_str(), &scratch) != 0) {
    if (watch >= 0) ::inotify_rm_watch(g_listings.notify, watch);
    return nullptr;
  }
  make_room();
  KeptFolder k;
  k.dir = dir;
  k.watch = watch;
  k.times = times;
  // A listing names each entry once.
  k.names.reserve(scratch.size() + 16);
  for (std::string& n : scratch) {
    std::string key = upper(n);
    k.names.emplace(std::move(key), std::move(n));
  }
  k.used = ++g_listings.clock;
  g_listings.kept.push_back(std::move(k));
  return &g_listings.kept.back();
}

// The kept entry of a folder, up to date; nullptr when the folder cannot be
// kept (a test's own host calls, no watch to be had, unreadable).
KeptFolder* kept_folder(const std::string& dir, std::vector<std::string>& scratch,
                        const struct stat* fresh, bool& listed) {
  listed = false;
  // A test's own host calls see every listing.
  const HostOps& ops = host_ops();
  if (ops.list_dir != default_host_ops().list_dir || ops.stat != default_host_ops().stat)
    return nullptr;
  take_events();
  for (size_t i = 0; i < g_listings.kept.size(); ++i) {
    KeptFolder& k = g_listings.kept[i];
    if (k.dir != dir) continue;
    FolderTimes now;
    if (!(fresh != nullptr ? times_of(*fresh, now) : folder_times(dir, now))) {
      drop(i);
      return nullptr;
    }
    if (!same_times(now, k.times)) {
      if (k.watch < 0 || !k.changed) {
        // Changed without a report from the kernel: read it again.
        drop(i);
        return read_folder(dir, scratch, nullptr, listed);
      }
      k.times = now;
    }
    k.changed = false;
    k.used = ++g_listings.clock;
    return &k;
  }
  return read_folder(dir, scratch, fresh, listed);
}

}  // namespace

bool names_in_folder(const std::string& dir, std::string_view name,
                     std::vector<std::string>& matches, const struct stat* fresh) {
  matches.clear();
  std::vector<std::string> scratch;
  bool listed = false;
  if (KeptFolder* k = kept_folder(dir, scratch, fresh, listed)) {
    auto [at, end] = k->names.equal_range(upper(name));
    for (; at != end; ++at) matches.push_back(at->second);
  } else {
    if (!listed && plain(dir, scratch) == nullptr) return false;
    const std::string key = upper(name);
    for (const std::string& n : scratch)
      if (n.size() == key.size() && upper(n) == key) matches.push_back(n);
  }
  std::sort(matches.begin(), matches.end());
  return true;
}

bool names_beginning(const std::string& dir, std::string_view start,
                     std::vector<std::string>& matches) {
  matches.clear();
  std::vector<std::string> scratch;
  const std::string key = upper(start);
  bool listed = false;
  if (KeptFolder* k = kept_folder(dir, scratch, nullptr, listed)) {
    for (const auto& [spelling, n] : k->names)
      if (spelling.compare(0, key.size(), key) == 0) matches.push_back(n);
  } else {
    if (!listed && plain(dir, scratch) == nullptr) return false;
    for (const std::string& n : scratch)
      if (upper(n).compare(0, key.size(), key) == 0) matches.push_back(n);
  }
  std::sort(matches.begin(), matches.end());
  return true;
}

bool names_where(const std::string& dir, NameTest test, const void* with,
                 std::vector<std::string>& matches) {
  matches.clear();
  std::vector<std::string> scratch;
  bool listed = false;
  if (KeptFolder* k = kept_folder(dir, scratch, nullptr, listed)) {
    for (const auto& entry : k->names)
      if (test(entry.second, with)) matches.push_back(entry.second);
  } else {
    if (!listed && plain(dir, scratch) == nullptr) return false;
    for (std::string& n : scratch)
      if (test(n, with)) matches.push_back(std::move(n));
  }
  std::sort(matches.begin(), matches.end());
  return true;
}

void follow_folder(const std::string& dir) {
  const HostOps& ops = host_ops();
  if (ops.list_dir != default_host_ops().list_dir || ops.stat != default_host_ops().stat) return;
  take_events();
  for (size_t i = 0; i < g_listings.kept.size(); ++i) {
    KeptFolder& k = g_listings.kept[i];
    if (k.dir != dir || k.watch >= 0) continue;
    if (k.times.size <= kSmallFolderBytes) {
      // A small folder is let go instead: read plainly while it changes.
      drop(i);
      return;
    }
    int fd = notify_fd();
    if (fd < 0) return;
    int watch = ::inotify_add_watch(fd, dir.c_str(),
                                    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                        IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR);
    if (watch < 0 || by_watch(watch) != nullptr) return;  // read again when it changes
    // Watched from now on; still the folder that was read when its times
    // are those it was read with: a change since would have moved them.
    k.watch = watch;
    FolderTimes now;
    if (!folder_times(dir, now) || !same_times(now, k.times)) drop(i);
    return;
  }
}

void forget_folders() {
  take_events();
  drop_all();
}

}  // namespace plat::detail
