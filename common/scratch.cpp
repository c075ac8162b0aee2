// The scratch pool: temporary texts of the calculations and the help viewer.
#include "common/scratch.h"

#include <cstdint>

#include "common/exit.h"
#include "common/text.h"

namespace x1007 {

namespace {

struct ScratchPool {
  char bytes[kScratchSize] = {};
  size_t used = 0;  // fill pointer: bytes handed out since the last reset
};
ScratchPool g_pool;

}  // namespace

char* get_buf(size_t size) {
  // Every buffer holds at least its terminating NUL.
  if (size == 0) size = 1;
  if (size > kScratchSize - g_pool.used) {
    std::string message =
        format("\a\r\nBuffer allocation error.\r\nget_buf()=%u, size=%d\n",
               static_cast<unsigned>(kScratchSize - g_pool.used), static_cast<int>(size));
    // The report is saved whatever the editor was doing: an exhausted pool
    // is the program's fault, never the appraiser's.
    if (exit_hooks().save_work != nullptr) exit_hooks().save_work();
    fatal_exit(kExitMemory, message);
  }
  char* p = g_pool.bytes + g_pool.used;
  p[0] = '\0';
  g_pool.used += size;
  return p;
}

void release_buf(char* mark) {
  uintptr_t at = reinterpret_cast<uintptr_t>(mark);
  uintptr_t start = reinterpret_cast<uintptr_t>(g_pool.bytes);
  if (at < start || at > start + g_pool.used) return;
  g_pool.used = static_cast<size_t>(at - start);
}

void reset_buf() { g_pool.used = 0; }

size_t scratch_left() { return kScratchSize - g_pool.used; }

}  // namespace x1007
