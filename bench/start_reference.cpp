// The reference a short run of a program is measured against: a static
// program that maps the launcher block and reads a 5 KB file, the least a
// program of the suite does before it shows its first screen and ends.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  int block = ::open(argv[1], O_RDWR | O_CLOEXEC);
  if (block < 0) return 1;
  void* map = ::mmap(nullptr, 2048, PROT_READ | PROT_WRITE, MAP_SHARED, block, 0);
  if (map == MAP_FAILED) return 1;
  int file = ::open(argv[2], O_RDONLY | O_CLOEXEC);
  if (file < 0) return 1;
  static char buf[5120];
  ssize_t n = ::read(file, buf, sizeof buf);
  ::close(file);
  ::munmap(map, 2048);
  ::close(block);
  return n == static_cast<ssize_t>(sizeof buf) ? 0 : 1;
}
