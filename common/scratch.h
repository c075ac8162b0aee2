// The 4096-byte scratch pool for temporary texts of the calculations and the
// help viewer. The calculation dispatch empties it before every hook call.
#pragma once
#include <cstddef>

namespace x1007 {

constexpr size_t kScratchSize = 4096;

// size bytes from the pool, first byte 0. When the pool is exhausted the
// program saves the open report (the exit hook's save_work, always) and ends
// with code 8 and "\a\r\nBuffer allocation error.\r\nget_buf()=%u, size=%d\n".
char* get_buf(size_t size);
// Gives back everything from mark on; a mark outside the used part is ignored.
void release_buf(char* mark);
void reset_buf();
size_t scratch_left();

}  // namespace x1007
