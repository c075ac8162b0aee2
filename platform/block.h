// The launcher block: a 2048-byte host file named by XSHELL_BLOCK, mapped
// shared so that every change reaches the file at once.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace plat {

constexpr size_t kBlockSize = 2048;
constexpr size_t kBlockSignatureOffset = 252;
constexpr uint8_t kBlockSignature = 0xAA;

// The mapped block, or nullptr when there is no launcher block: the variable
// unset or empty, the file missing, not writable or of another size, or the
// signature byte (offset 252) not 0xAA. Mapped once, on the first call (or at
// session start).
uint8_t* launcher_block();

// Why there is no launcher block, for the message that refuses the start:
// empty when XSHELL_BLOCK is unset or empty (or a block is mapped), else
// what is wrong with the file ("launcher block XSHELL.BLK is 2049 bytes,
// not 2048").
std::string launcher_block_problem();

// Tests and tools: maps the given host file as the block (nullptr on failure,
// and then there is no block), replacing any earlier mapping.
uint8_t* map_launcher_block(const char* host_path);

// Tests: drops the mapping; the next launcher_block() reads XSHELL_BLOCK again.
void unmap_launcher_block();

}  // namespace plat
