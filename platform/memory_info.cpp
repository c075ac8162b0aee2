// Memory figures: the allocator's free bytes, the stack left, the host's
// available memory.
#include "platform/memory_info.h"

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace plat {

namespace {

// Address noted by note_stack_base; while it is 0, memory_figures skips the stack measurement and
// stack_free keeps its 0.
uintptr_t g_stack_base = 0;

// MemAvailable of /proc/meminfo, in bytes (0 when unknown).
uint64_t available_memory() {
  std::FILE* f = std::fopen("/proc/meminfo", "r");
  if (f == nullptr) return 0;
  char line[128];
  uint64_t kb = 0;
  while (std::fgets(line, sizeof line, f) != nullptr) {
    unsigned long long v = 0;
    // A line with another label converts nothing, so kb stays 0 until the wanted line turns up.
    if (std::sscanf(line, "MemAvailable: %llu kB", &v) == 1) {
      kb = v;
      break;
    }
  }
  std::fclose(f);
  return kb * 1024;
}

}  // namespace

void note_stack_base() {
  int here = 0;
  g_stack_base = reinterpret_cast<uintptr_t>(&here);
}

MemoryFigures memory_figures() {
  MemoryFigures m;
  struct mallinfo2 mi = ::mallinfo2();
  m.heap_free = mi.fordblks;
  m.system_free = available_memory();
  struct rlimit rl {};
  if (g_stack_base != 0 && ::getrlimit(RLIMIT_STACK, &rl) == 0 && rl.rlim_cur != RLIM_INFINITY) {
    int here = 0;
    uintptr_t now = reinterpret_cast<uintptr_t>(&here);
    // Taken as a distance in either direction, so the way the stack grows does not matter. With a
    // limit of 8388608 and 20000 bytes used, 8368608 are left.
    uintptr_t used = g_stack_base > now ? g_stack_base - now : now - g_stack_base;
    m.stack_free = rl.rlim_cur > used ? rl.rlim_cur - used : 0;
  }
  m.largest_block = m.heap_free > m.system_free ? m.heap_free : m.system_free;
  // An address space limit caps the larger of the two figures: 2 MB and 900 MB under a 500 MB
  // limit give 500 MB.
  if (::getrlimit(RLIMIT_AS, &rl) == 0 && rl.rlim_cur != RLIM_INFINITY &&
      rl.rlim_cur < m.largest_block)
    m.largest_block = rl.rlim_cur;
  return m;
}

}  // namespace plat
