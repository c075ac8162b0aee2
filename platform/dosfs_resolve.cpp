// DOS paths to host paths: drive, "." and "..", case-insensitive lookup below
// the drive root, and the DOS device names.
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

#include "platform/dosfs_internal.h"

namespace plat {
namespace detail {
namespace {

bool same_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

bool is_separator(char c) { return c == '\\' || c == '/'; }

constexpr std::string_view kDevices[] = {"NUL",  "CON",  "PRN",  "AUX", "LPT1",
                                         "LPT2", "LPT3", "COM1", "COM2"};

}  // namespace

DosParts split_dos_path(std::string_view path) {
  DosParts out;
  if (path.empty()) {
    fail(kErrPathNotFound);
    return out;
  }
  std::string_view rest = path;
  if (path.size() >= 2 && path[1] == ':') {
    unsigned char letter = static_cast<unsigned char>(path[0]);
    if (!std::isalpha(letter)) {
      fail(kErrInvalidDrive);
      return out;
    }
    out.drive = static_cast<char>(std::toupper(letter));
    rest = path.substr(2);
  } else {
    out.drive = current_drive();
  }
  const Drive* d = drive(out.drive);
  if (d == nullptr) {
    fail(kErrInvalidDrive);
    return out;
  }
  if (rest.empty() || !is_separator(rest[0])) out.parts = d->cwd;
  size_t i = 0;
  while (i < rest.size()) {
    size_t j = i;
    while (j < rest.size() && !is_separator(rest[j])) ++j;
    std::string_view c = rest.substr(i, j - i);
    i = j + 1;
    if (c.empty() || c == ".") continue;
    if (c == "..") {
      if (!out.parts.empty()) out.parts.pop_back();  // never above the root
      continue;
    }
    for (char ch : c) {
      // Control characters and a second drive colon make no DOS name; a
      // device may carry its colon ("LPT1:").
      if (static_cast<unsigned char>(ch) < 0x20 ||
          (ch == ':' && (c.back() != ':' || device_name(c).empty()))) {
        fail(kErrPathNotFound);
        return out;
      }
    }
    out.parts.emplace_back(c);
  }
  out.ok = true;
  return out;
}

std::string device_name(std::string_view component) {
  if (!component.empty() && component.back() == ':') component.remove_suffix(1);
  size_t dot = component.find('.');
  std::string_view base = component.substr(0, dot);
  for (std::string_view dev : kDevices) {
    if (same_ignoring_case(base, dev)) return std::string(dev);
  }
  return {};
}

std::string host_join(const std::string& dir, const std::string& name) {
  if (dir.empty() || dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

std::string host_path_of(const Drive& d, const std::vector<std::string>& parts,
                         std::vector<std::string>* found, std::string* conflict, size_t* plain,
                         struct stat* root_status, bool* have_root_status) {
  std::string path = d.root;
  bool looking = true;  // the directory so far exists on the host
  if (found != nullptr) found->clear();
  if (plain != nullptr) *plain = 0;
  bool plain_so_far = true;
  // The status of the folder so far when it was just taken here, for its
  // listing's check; the host's own stat only (a test's stat is asked anew).
  const bool own_stat = host_ops().stat == default_host_ops().stat;
  struct stat fresh {};
  bool have_fresh = false;
  if (have_root_status != nullptr) *have_root_status = false;
  // A file right in the root: the root's status serves its listing's check
  // and, handed out, the check that the root is still the same folder.
  if (own_stat && parts.size() == 1 && conflict != nullptr && root_status != nullptr &&
      have_root_status != nullptr && ::stat(d.root.c_str(), &fresh) == 0) {
    have_fresh = true;
    *root_status = fresh;
    *have_root_status = true;
  }
  for (size_t k = 0; k < parts.size(); ++k) {
    const std::string& part = parts[k];
    const bool last = k + 1 == parts.size();
    std::string use = part;
    if (looking) {
      // The file itself is looked up in the whole folder even when its exact
      // spelling exists: two names equal ignoring case are a conflict that
      // no choice of ours may settle silently. Its kept listing then tells
      // whether the exact spelling is there too (a folder that cannot be
      // listed is asked directly).
      const bool whole_folder = last && conflict != nullptr;
      std::vector<std::string> matches;
      const bool listed =
          whole_folder && names_in_folder(path, part, matches, have_fresh ? &fresh : nullptr);
      HostStat st;
      bool exact = false;
      bool plain_dir = false;  // a folder on the way, seen to be no link
      have_fresh = false;
      if (listed) {
        exact = std::find(matches.begin(), matches.end(), part) != matches.end();
      } else if (own_stat && !last) {
        // A folder on the way: not following a link tells whether it is a
        // plain folder too (the check for links need not look again); a
        // link is followed for its target's status.
        const std::string next = host_join(path, part);
        exact = ::lstat(next.c_str(), &fresh) == 0;
        plain_dir = exact && S_ISDIR(fresh.st_mode);
        if (exact && S_ISLNK(fresh.st_mode)) exact = ::stat(next.c_str(), &fresh) == 0;
        have_fresh = exact;
      } else {
        exact = host_ops().stat(host_join(path, part).c_str(), &st) == 0;
      }
      if (!exact || whole_folder) {
        if (!whole_folder) names_in_folder(path, part, matches);  // else tried above
        have_fresh = false;
        // No exact match: the first case-insensitive one in name order, so
        // that the choice does not depend on the directory's order.
        if (!exact && !matches.empty()) use = matches.front();
        if (last && conflict != nullptr && matches.size() >= 2) {
          for (const std::string& n : matches) *conflict += (conflict->empty() ? "" : " and ") + n;
        }
        looking = exact || !matches.empty();
      }
      if (!last) {
        plain_so_far = plain_so_far && plain_dir && exact;
        if (plain_so_far && plain != nullptr) *plain = k + 1;
      }
    }
    path = host_join(path, use);
    if (found != nullptr) found->push_back(use);
  }
  return path;
}

namespace {

const std::string& real_root_of(Drive& d) {
  if (d.real_root.empty()) {
    std::string real;
    HostStat st;
    if (host_ops().real_path(d.root.c_str(), &real) == 0 &&
        host_ops().stat(real.c_str(), &st) == 0) {
      d.real_root = real;
      d.root_device = st.device;
      d.root_inode = st.inode;
    }
  }
  return d.real_root.empty() ? d.root : d.real_root;
}

bool inside(const std::string& root, const std::string& path) {
  if (root == "/") return true;
  return path.compare(0, root.size(), root) == 0 &&
         (path.size() == root.size() || path[root.size()] == '/');
}

// True when the path below drive d's root (host, built on d.root) holds no
// link and the root is still the folder whose real path was taken: then it
// stays inside the drive without following anything. One lstat a component
// instead of a readlink for every component from the host's root up; false
// says nothing (the path is judged in full). On true, seen tells what the
// last lstat found of the file itself. The first `plain` folders below the
// root were seen to be plain folders already.
bool plainly_inside(Drive& d, const std::string& host, size_t plain, const struct stat* root_now,
                    Resolved& seen) {
  const HostOps& ops = host_ops();
  if (ops.stat != default_host_ops().stat || ops.real_path != default_host_ops().real_path)
    return false;
  if (host.size() <= d.root.size() || host.compare(0, d.root.size(), d.root) != 0) return false;
  if (d.root.back() != '/' && host[d.root.size()] != '/') return false;
  real_root_of(d);
  struct stat st {};
  if (root_now != nullptr) st = *root_now;
  if (d.real_root.empty() || (root_now == nullptr && ::stat(d.root.c_str(), &st) != 0) ||
      static_cast<unsigned long long>(st.st_dev) != d.root_device ||
      static_cast<unsigned long long>(st.st_ino) != d.root_inode)
    return false;
  size_t at = d.root.size();
  for (size_t skipped = 0; skipped < plain; ++skipped) {
    size_t next = host.find('/', at + 1);
    if (next == std::string::npos) break;  // the file itself is always looked at
    at = next;
  }
  bool looked = false;
  while (at < host.size()) {
    size_t next = host.find('/', at + 1);
    if (next == std::string::npos) next = host.size();
    const std::string part = host.substr(0, next);
    looked = true;
    if (::lstat(part.c_str(), &st) != 0) {
      if (errno != ENOENT) return false;
      seen.seen = true;  // the rest does not exist yet
      seen.exists = false;
      seen.folder_there = next == host.size();
      return true;
    }
    if (S_ISLNK(st.st_mode)) return false;
    if (next < host.size() && !S_ISDIR(st.st_mode)) return false;
    at = next;
  }
  if (looked) {
    seen.seen = true;
    seen.exists = true;
    seen.folder_there = true;
    fill_stat(st, &seen.status);
  }
  return true;
}

// True when the host path, its links followed, stays below a mapped drive
// root. A path that does not exist yet is judged by the part that does; a
// link that leads nowhere is refused (creating through it would write where
// it points).
bool stays_inside_drives(Drive& d, const std::string& host, size_t plain,
                         const struct stat* root_now, Resolved& seen) {
  if (plainly_inside(d, host, plain, root_now, seen)) return true;
  seen.seen = false;
  std::string probe = host, real;
  for (;;) {
    if (host_ops().real_path(probe.c_str(), &real) == 0) break;
    if (errno != ENOENT) return errno != ELOOP;  // unreadable folders fail later
    size_t slash = probe.find_last_of('/');
    if (slash == std::string::npos || slash == 0) return true;
    probe.resize(slash);
  }
  Drive* all = drives();
  for (int i = 0; i < 26; ++i) {
    if (all[i].mapped && inside(real_root_of(all[i]), real)) return true;
  }
  return false;
}

// Why a path that leads outside the drives is refused: the file itself is
// the link, or one of the folders on its way is ("C:\OUT\X.TXT" with OUT a
// link to a folder elsewhere).
std::string outside_link_text(const Drive& d, const std::string& host, const std::string& name) {
  struct stat st {};
  size_t at = d.root == "/" ? 0 : d.root.size();  // host[at] is the '/' before a folder
  while (at < host.size()) {
    size_t next = host.find('/', at + 1);
    if (next == std::string::npos) break;  // the file itself
    if (::lstat(host.substr(0, next).c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
      std::string folder = host.substr(at + 1, next - at - 1);
      return name + ": its folder " + folder + " is a link that leads outside the drives";
    }
    at = next;
  }
  return name + " is a link that leads outside the drives";
}

}  // namespace

Resolved resolve(std::string_view dos_path, bool allow_outside_links) {
  Resolved r;
  DosParts parts = split_dos_path(dos_path);
  if (!parts.ok) return r;
  r.drive = parts.drive;
  if (!parts.parts.empty()) {
    std::string dev = device_name(parts.parts.back());
    if (!dev.empty()) {
      r.kind = dev == "NUL" ? PathKind::null_device : PathKind::printer_device;
      r.device = dev;
      if (dev == "NUL") r.host = "/dev/null";
      clear_error();
      return r;
    }
  }
  std::string conflict;
  size_t plain = 0;
  struct stat root_now {};
  bool have_root = false;
  std::string host = host_path_of(*drive(parts.drive), parts.parts, nullptr, &conflict, &plain,
                                  &root_now, &have_root);
  if (!conflict.empty()) {
    fail_refused(conflict + " differ only in case");
    return r;
  }
  if (!allow_outside_links &&
      !stays_inside_drives(*drive(parts.drive), host, plain, have_root ? &root_now : nullptr, r)) {
    std::string name =
        parts.parts.empty() ? std::string(1, parts.drive) + ":\\" : parts.parts.back();
    fail_refused(outside_link_text(*drive(parts.drive), host, name));
    return r;
  }
  r.kind = PathKind::file;
  r.host = std::move(host);
  clear_error();
  return r;
}

}  // namespace detail

Resolved resolve_path(std::string_view dos_path) { return detail::resolve(dos_path, false); }

std::string absolute_dos_path(std::string_view dos_path) {
  detail::DosParts parts = detail::split_dos_path(dos_path);
  if (!parts.ok) return {};
  std::string out = std::string(1, parts.drive) + ":\\";
  for (size_t i = 0; i < parts.parts.size(); ++i) {
    if (i > 0) out += '\\';
    out += parts.parts[i];
  }
  return out;
}

}  // namespace plat
