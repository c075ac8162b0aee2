// The one exit routine, allocation that ends the program when memory runs
// out, and the editing-active flag that decides whether work is saved first.
#pragma once
#include <cstddef>
#include <cstdlib>
#include <string_view>

namespace x1007 {

// Exit codes.
constexpr int kExitOk = 0;        // regular or chained exit
constexpr int kExitFormat = 1;    // launcher and format errors, window overflow
constexpr int kExitReload = 2;    // reading the report back after a child failed
constexpr int kExitMemory = 8;    // memory or scratch pool exhausted
constexpr int kExitHarness = 97;  // key script ran out (the test harness's own)

// What a program plugs into the exit routine.
struct ExitHooks {
  // Runs first on every exit (the print program writes its class byte and
  // next-command line here).
  void (*on_exit)() = nullptr;
  // Releases the program's long-lived buffers.
  void (*release)() = nullptr;
  // Saves the user's work before an allocation failure ends the program
  // (writes the addendum, then the report with retry); only called while
  // editing is active.
  void (*save_work)() = nullptr;
  // Tests only: called with the code and message after everything is shown,
  // just before the process ends (a test in a forked child inspects the
  // screen here and ends the child itself).
  void (*before_end)(int code, std::string_view message) = nullptr;
};
ExitHooks& exit_hooks();

// Set while the form editor's main loop runs.
extern bool g_editing_active;

// Shows a non-empty message at (23, 0) in class 9; with a non-zero code and a
// message, "Hit RETURN when ready" at (24, 0) and waits for Enter; cursor
// shape (6, 7); ends the process with the code. Does not return.
[[noreturn]] void fatal_exit(int code, std::string_view message);

// A new zeroed block; on failure saves the work (when editing is active) and
// ends with code 8 and "\a\r\nMemory allocation error.\r\nmalloc()=%u, size=%d\n".
void* alloc_or_die(size_t size);

template <typename T>
void free_and_clear(T*& pointer) {
  if (pointer != nullptr) std::free(pointer);
  pointer = nullptr;
}

}  // namespace x1007
