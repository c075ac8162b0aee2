// Maps the launcher block file named by XSHELL_BLOCK, shared and write-through.
#include "platform/block.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace plat {
namespace {

uint8_t* g_block = nullptr;
bool g_looked = false;  // XSHELL_BLOCK has been read (or a test mapped a file)

}  // namespace

void unmap_launcher_block() {
  if (g_block != nullptr) ::munmap(g_block, kBlockSize);
  g_block = nullptr;
  g_looked = false;
}

uint8_t* map_launcher_block(const char* host_path) {
  unmap_launcher_block();
  g_looked = true;
  if (host_path == nullptr || *host_path == '\0') return nullptr;
  int fd = ::open(host_path, O_RDWR | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      st.st_size != static_cast<off_t>(kBlockSize)) {
    ::close(fd);
    return nullptr;
  }
  void* p = ::mmap(nullptr, kBlockSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  ::close(fd);  // the mapping keeps the file
  if (p == MAP_FAILED) return nullptr;
  auto* bytes = static_cast<uint8_t*>(p);
  if (bytes[kBlockSignatureOffset] != kBlockSignature) {
    ::munmap(p, kBlockSize);
    return nullptr;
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

}  // namespace plat
