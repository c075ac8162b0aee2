// Printer devices mapped to host files and commands.
#include "platform/printer_device.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace plat {

namespace {

int g_device_errno = 0;

std::string upper_device(std::string_view name) {
  std::string s;
  for (char c : name) {
    if (c == '.' || c == ':') break;
    s += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
  }
  return s;
}

bool lp_on_path() {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::string p(path);
  size_t start = 0;
  while (start <= p.size()) {
    size_t end = p.find(':', start);
    std::string dir = p.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!dir.empty() && ::access((dir + "/lp").c_str(), X_OK) == 0) return true;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return false;
}

}  // namespace

bool is_printer_device(std::string_view name) {
  // The last component decides: "C:\OUT\LPT1" is the device too.
  size_t cut = name.find_last_of("\\/");
  std::string d = upper_device(cut == std::string_view::npos ? name : name.substr(cut + 1));
  static const char* const kDevices[] = {"PRN", "CON", "AUX", "LPT1", "LPT2", "LPT3", "COM1", "COM2"};
  for (const char* k : kDevices)
    if (d == k) return true;
  return false;
}

DeviceTarget device_target(std::string_view device) {
  size_t cut = device.find_last_of("\\/");
  std::string d = upper_device(cut == std::string_view::npos ? device : device.substr(cut + 1));
  const char* map = std::getenv("X1007_DEVICES");
  if (map && *map) {
    std::string m(map);
    size_t start = 0;
    while (start < m.size()) {
      size_t end = m.find(';', start);
      std::string entry = m.substr(start, end == std::string::npos ? std::string::npos : end - start);
      size_t eq = entry.find('=');
      if (eq != std::string::npos && upper_device(entry.substr(0, eq)) == d) {
        std::string target = entry.substr(eq + 1);
        if (!target.empty() && target[0] == '|') return DeviceTarget{true, target.substr(1)};
        return DeviceTarget{false, target};
      }
      if (end == std::string::npos) break;
      start = end + 1;
    }
  }
  if ((d == "PRN" || d == "LPT1") && lp_on_path()) return DeviceTarget{true, "lp"};
  return DeviceTarget{false, d + ".OUT"};
}

Device::Device(Device&& o) noexcept : fd(o.fd), pid(o.pid), name(std::move(o.name)) {
  o.fd = -1;
  o.pid = -1;
}

Device& Device::operator=(Device&& o) noexcept {
  if (this != &o) {
    device_close(*this);
    fd = o.fd;
    pid = o.pid;
    name = std::move(o.name);
    o.fd = -1;
    o.pid = -1;
  }
  return *this;
}

Device::~Device() { device_close(*this); }

Device device_open(std::string_view device) {
  Device d;
  d.name = upper_device(device);
  DeviceTarget t = device_target(device);
  if (!t.pipe) {
    d.fd = ::open(t.target.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (d.fd < 0) g_device_errno = errno;
    return d;
  }
  // A closed pipe must be a write error, not the end of the program.
  ::signal(SIGPIPE, SIG_IGN);
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    g_device_errno = errno;
    return d;
  }
  pid_t pid = ::fork();
  if (pid < 0) {
    g_device_errno = errno;
    ::close(fds[0]);
    ::close(fds[1]);
    return d;
  }
  if (pid == 0) {
    ::dup2(fds[0], 0);
    int devnull = ::open("/dev/null", O_WRONLY);
    if (devnull >= 0) ::dup2(devnull, 1);  // the command must not draw on the screen
    ::execl("/bin/sh", "sh", "-c", t.target.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  ::close(fds[0]);
  d.fd = fds[1];
  d.pid = pid;
  return d;
}

bool device_write(Device& d, const void* bytes, size_t n) {
  if (d.fd < 0) {
    g_device_errno = EBADF;
    return false;
  }
  const char* p = static_cast<const char*>(bytes);
  while (n > 0) {
    ssize_t w = ::write(d.fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      g_device_errno = w < 0 ? errno : ENOSPC;
      return false;
    }
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

bool device_close(Device& d) {
  if (d.fd < 0) return true;
  bool ok = ::close(d.fd) == 0;
  if (!ok) g_device_errno = errno;
  d.fd = -1;
  if (d.pid > 0) {
    int status = 0;
    while (::waitpid(d.pid, &status, 0) < 0 && errno == EINTR) {
    }
    d.pid = -1;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      g_device_errno = EPIPE;
      ok = false;
    }
  }
  return ok;
}

int device_errno() { return g_device_errno; }

std::string device_error_text() { return std::strerror(g_device_errno); }

}  // namespace plat
