// The drive table: XSHELL_DRIVES, the current drive and every drive's own
// current directory, taken from the host working directory at start.
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/dosfs_internal.h"

namespace plat {
namespace detail {
namespace {

Drive g_drives[26];
char g_current = 'C';
bool g_ready = false;

// Lexically normalised absolute host directory ("/srv//x/./y/.." -> "/srv/x"),
// or empty when it is not absolute.
std::string normalise_root(std::string_view dir) {
  if (dir.empty() || dir[0] != '/') return {};
  std::vector<std::string> parts;
  size_t i = 0;
  while (i < dir.size()) {
    size_t j = dir.find('/', i);
    if (j == std::string_view::npos) j = dir.size();
    std::string_view c = dir.substr(i, j - i);
    if (c == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!c.empty() && c != ".") {
      parts.emplace_back(c);
    }
    i = j + 1;
  }
  std::string out;
  for (const auto& p : parts) out += "/" + p;
  return out.empty() ? "/" : out;
}

// The components of host path `path` below `root`, when root is a prefix of it
// on a component boundary.
bool below_root(const std::string& root, const std::string& path, std::vector<std::string>& rest) {
  if (root == "/") {
  } else if (path.compare(0, root.size(), root) != 0 ||
             (path.size() > root.size() && path[root.size()] != '/')) {
    return false;
  }
  rest.clear();
  std::string tail = root == "/" ? path : path.substr(root.size());
  size_t i = 0;
  while (i < tail.size()) {
    size_t j = tail.find('/', i);
    if (j == std::string::npos) j = tail.size();
    if (j > i) rest.push_back(tail.substr(i, j - i));
    i = j + 1;
  }
  return true;
}

void init_from_environment() {
  const char* map = std::getenv("XSHELL_DRIVES");
  char buf[PATH_MAX];
  const char* cwd = ::getcwd(buf, sizeof buf);
  plat::drives_init(map, cwd != nullptr ? cwd : "/");
}

}  // namespace

Drive* drives() {
  if (!g_ready) init_from_environment();
  return g_drives;
}

Drive* drive(char letter) {
  int up = std::toupper(static_cast<unsigned char>(letter));
  if (up < 'A' || up > 'Z') return nullptr;
  Drive* d = &drives()[up - 'A'];
  return d->mapped ? d : nullptr;
}

}  // namespace detail

using detail::Drive;

bool drives_init(const char* drive_map, const char* host_cwd) {
  detail::g_ready = true;
  for (Drive& d : detail::g_drives) d = Drive{};
  bool ok = true;
  std::string_view map = drive_map != nullptr ? drive_map : "";
  if (map.empty()) map = "C=/";
  size_t i = 0;
  int mapped = 0;
  while (i <= map.size()) {
    size_t j = map.find(';', i);
    if (j == std::string_view::npos) j = map.size();
    std::string_view entry = map.substr(i, j - i);
    i = j + 1;
    if (entry.empty()) continue;
    int letter = std::toupper(static_cast<unsigned char>(entry[0]));
    std::string root =
        entry.size() > 2 && entry[1] == '=' ? detail::normalise_root(entry.substr(2)) : "";
    if (letter < 'A' || letter > 'Z' || root.empty()) {
      ok = false;  // a malformed entry maps nothing
      continue;
    }
    Drive& d = detail::g_drives[letter - 'A'];
    d.mapped = true;
    d.root = root;
    ++mapped;
  }
  if (mapped == 0) {
    detail::g_drives['C' - 'A'].mapped = true;
    detail::g_drives['C' - 'A'].root = "/";
  }

  // The drive whose root is the longest prefix of the working directory is
  // current, the rest its current directory; otherwise the lowest letter, at
  // its root. Roots given through a symbolic link are compared resolved too.
  std::string cwd = detail::normalise_root(host_cwd != nullptr ? host_cwd : "");
  int best = -1;
  size_t best_len = 0;
  std::vector<std::string> best_rest, rest;
  for (int k = 0; k < 26; ++k) {
    Drive& d = detail::g_drives[k];
    if (!d.mapped) continue;
    std::string candidates[2] = {d.root, {}};
    char real[PATH_MAX];
    struct stat st {};
    if (::realpath(d.root.c_str(), real) != nullptr) {
      candidates[1] = real;
      // Kept for the checks that a path stays inside the drive: the root
      // is not followed to its real place a second time.
      if (::stat(real, &st) == 0 && S_ISDIR(st.st_mode)) {
        d.real_root = real;
        d.root_device = static_cast<unsigned long long>(st.st_dev);
        d.root_inode = static_cast<unsigned long long>(st.st_ino);
      }
    }
    for (const std::string& root : candidates) {
      if (root.empty() || cwd.empty()) continue;
      if (detail::below_root(root, cwd, rest) && (best < 0 || root.size() > best_len)) {
        best = k;
        best_len = root.size();
        best_rest = rest;
      }
    }
  }
  if (best >= 0) {
    detail::g_current = static_cast<char>('A' + best);
    detail::g_drives[best].cwd = best_rest;
  } else {
    for (int k = 0; k < 26; ++k) {
      if (detail::g_drives[k].mapped) {
        detail::g_current = static_cast<char>('A' + k);
        break;
      }
    }
  }
  return ok;
}

bool drive_mapped(char letter) { return detail::drive(letter) != nullptr; }

char current_drive() {
  detail::drives();
  return detail::g_current;
}

bool set_current_drive(char letter) {
  if (detail::drive(letter) == nullptr) {
    detail::fail(kErrInvalidDrive);
    return false;
  }
  detail::g_current = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  return true;
}

std::string current_directory(char letter) {
  const Drive* d = detail::drive(letter == 0 ? current_drive() : letter);
  if (d == nullptr) return {};
  std::string out;
  for (const auto& p : d->cwd) {
    if (!out.empty()) out += '\\';
    out += p;
  }
  return out;
}

bool change_directory(std::string_view dos_path) {
  // A folder reached through a link out of the drives is refused like a file.
  if (resolve_path(dos_path).kind == PathKind::invalid && host_errno() == kRefusedName)
    return false;
  detail::DosParts parts = detail::split_dos_path(dos_path);
  if (!parts.ok) return false;
  Drive* d = detail::drive(parts.drive);
  std::vector<std::string> found;
  std::string host = detail::host_path_of(*d, parts.parts, &found);
  HostStat st;
  if (host_ops().stat(host.c_str(), &st) != 0 || !st.directory) {
    detail::fail(kErrPathNotFound, errno);
    return false;
  }
  d->cwd = found;
  detail::clear_error();
  return true;
}

}  // namespace plat
