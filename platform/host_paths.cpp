// Host paths of the launcher's installation and the process's surroundings.
#include "platform/host_paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "platform/dosfs.h"

namespace plat {

bool make_host_directories(const std::string& path) {
  HostStat st;
  if (host_ops().stat(path.c_str(), &st) == 0 && st.directory) return true;
  std::string partial;
  size_t at = 0;
  while (at <= path.size()) {
    size_t slash = path.find('/', at);
    if (slash == std::string::npos) slash = path.size();
    if (slash > at) {
      partial += (partial.empty() && path[0] != '/' ? "" : "/") + path.substr(at, slash - at);
      if (host_ops().mkdir(partial.c_str(), 0777) != 0 && errno != EEXIST) return false;
    }
    at = slash + 1;
  }
  return true;
}

bool host_path_exists(const std::string& path) {
  HostStat st;
  return host_ops().stat(path.c_str(), &st) == 0;
}

HostEntry host_entry(const std::string& path, std::string* link_target) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return HostEntry::none;
  if (!S_ISLNK(st.st_mode)) return HostEntry::other;
  if (link_target != nullptr) {
    char buf[PATH_MAX];
    ssize_t n = ::readlink(path.c_str(), buf, sizeof buf);
    link_target->assign(buf, n > 0 ? static_cast<size_t>(n) : 0);
  }
  return HostEntry::link;
}

bool link_host_file(const std::string& target, const std::string& link) {
  std::string held;
  if (host_entry(link, &held) == HostEntry::link && held == target) return true;
  host_ops().unlink(link.c_str());  // nothing there is fine: the link is made next
  return host_ops().symlink(target.c_str(), link.c_str()) == 0;
}

std::string executable_dir() {
  char buf[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  buf[n] = 0;
  std::string path(buf);
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

std::string host_working_directory() {
  char cwd[PATH_MAX];
  return ::getcwd(cwd, sizeof cwd) != nullptr ? std::string(cwd) : std::string();
}

bool enter_host_directory(const std::string& path) { return ::chdir(path.c_str()) == 0; }

}  // namespace plat
