// The program's memory figures for the print program's information screen.
#pragma once
#include <cstdint>

namespace plat {

struct MemoryFigures {
  uint64_t heap_free = 0;      // bytes the allocator holds free for reuse
  uint64_t stack_free = 0;     // bytes left on the main stack before its limit
  uint64_t largest_block = 0;  // the largest block the program could still get
  uint64_t system_free = 0;    // memory the host has available for programs
};

MemoryFigures memory_figures();

// Where main's stack begins; called once at start so that stack_free can be
// measured (0 before that).
void note_stack_base();

}  // namespace plat
