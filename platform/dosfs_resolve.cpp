// DOS paths to host paths: drive, "." and "..", case-insensitive lookup below
// the drive root, and the DOS device names.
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
                         std::vector<std::string>* found) {
  std::string path = d.root;
  bool looking = true;  // the directory so far exists on the host
  std::vector<std::string> names;
  if (found != nullptr) found->clear();
  for (const std::string& part : parts) {
    std::string use = part;
    if (looking) {
      HostStat st;
      if (host_ops().stat(host_join(path, part).c_str(), &st) != 0) {
        // No exact match: the first case-insensitive one (in name order, so
        // that the choice does not depend on the directory's order).
        bool hit = false;
        if (host_ops().list_dir(path.c_str(), &names) == 0) {
          for (const std::string& n : names) {
            if (same_ignoring_case(n, part) && (!hit || n < use)) {
              use = n;
              hit = true;
            }
          }
        }
        looking = hit;
      }
    }
    path = host_join(path, use);
    if (found != nullptr) found->push_back(use);
  }
  return path;
}

}  // namespace detail

Resolved resolve_path(std::string_view dos_path) {
  Resolved r;
  detail::DosParts parts = detail::split_dos_path(dos_path);
  if (!parts.ok) return r;
  r.drive = parts.drive;
  if (!parts.parts.empty()) {
    std::string dev = detail::device_name(parts.parts.back());
    if (!dev.empty()) {
      r.kind = dev == "NUL" ? PathKind::null_device : PathKind::printer_device;
      r.device = dev;
      if (dev == "NUL") r.host = "/dev/null";
      detail::clear_error();
      return r;
    }
  }
  r.kind = PathKind::file;
  r.host = detail::host_path_of(*detail::drive(parts.drive), parts.parts);
  detail::clear_error();
  return r;
}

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
