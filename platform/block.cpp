// Maps the launcher block file named by XSHELL_BLOCK, shared and write-through.
#include "platform/block.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace plat {
namespace {

uint8_t* g_block = nullptr;
bool g_looked = false;  // XSHELL_BLOCK has been read (or a test mapped a file)
std::string g_problem;  // why the file named is no launcher block

std::string file_part(const char* host_path) {
  const char* slash = std::strrchr(host_path, '/');
  return slash != nullptr && slash[1] != '\0' ? slash + 1 : host_path;
}

uint8_t* refuse(const char* host_path, const std::string& what) {
  g_problem = "launcher block " + file_part(host_path) + " " + what;
  return nullptr;
}

}  // namespace

void unmap_launcher_block() {
  if (g_block != nullptr) ::munmap(g_block, kBlockSize);
  g_block = nullptr;
  g_looked = false;
  g_problem.clear();
}

uint8_t* map_launcher_block(const char* host_path) {
  unmap_launcher_block();
  g_looked = true;
  if (host_path == nullptr || *host_path == '\0') return nullptr;
  // Every change the program makes goes to the file: it must be writable.
  int fd = ::open(host_path, O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    int err = errno;
    return refuse(host_path, err == ENOENT
                                 ? "is missing"
                                 : std::string("cannot be written: ") + std::strerror(err));
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return refuse(host_path, "is not a regular file");
  }
  if (st.st_size != static_cast<off_t>(kBlockSize)) {
    ::close(fd);
    return refuse(host_path, "is " + std::to_string(static_cast<long long>(st.st_size)) +
                                 " bytes, not " + std::to_string(kBlockSize));
  }
  void* p = ::mmap(nullptr, kBlockSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  int map_err = errno;
  ::close(fd);  // the mapping keeps the file
  if (p == MAP_FAILED)
    return refuse(host_path, std::string("cannot be mapped: ") + std::strerror(map_err));
  auto* bytes = static_cast<uint8_t*>(p);
  if (bytes[kBlockSignatureOffset] != kBlockSignature) {
    ::munmap(p, kBlockSize);
    return refuse(host_path, "lacks its signature");
  }
  g_block = bytes;
  return g_block;
}

uint8_t* launcher_block() {
  if (!g_looked) {
    g_looked = true;
    const char* path = std::getenv("XSHELL_BLOCK");
    if (path != nullptr && *path != '\0') map_launcher_block(path);
  }
  return g_block;
}

std::string launcher_block_problem() {
  launcher_block();
  return g_block != nullptr ? std::string() : g_problem;
}

}  // namespace plat
