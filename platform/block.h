// The launcher block: a 2048-byte host file named by XSHELL_BLOCK, mapped
// shared so that every change reaches the file at once.
#pragma once
#include <cstddef>
#include <cstdint>

namespace plat {

constexpr size_t kBlockSize = 2048;

// The mapped block, or nullptr when there is no launcher block: the variable
// unset or empty, the file missing or of another size, or the signature byte
// (offset 252) not 0xAA. Mapped once, at session start.
uint8_t* launcher_block();

// Tests and tools: maps the given host file as the block (nullptr on failure),
// replacing any earlier mapping.
uint8_t* map_launcher_block(const char* host_path);

}  // namespace plat
