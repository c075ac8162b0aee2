// Stand-ins until the drives and the launcher block land from their own work.
#include <cstdint>

#include "platform/block.h"
#include "platform/dosfs.h"

namespace plat {

bool drives_init(const char*, const char*) { return true; }
uint8_t* launcher_block() { return nullptr; }

}  // namespace plat
