// The one exit routine of both programs, and allocation that ends the
// program when memory runs out.
#include "common/exit.h"

#include <string>

#include "common/keyboard.h"
#include "common/launcher.h"
#include "common/screen.h"
#include "common/text.h"
#include "platform/session.h"

namespace x1007 {

bool g_editing_active = false;

ExitHooks& exit_hooks() {
  static ExitHooks hooks;
  return hooks;
}

namespace {

bool g_exiting = false;  // set once the exit routine has begun

// The message colour; without usable launcher colours (no block, a block
// whose colours are zero) the last words would be invisible, so they fall
// back to grey on black.
uint8_t message_attr() {
  uint8_t attr = colour_attr(cls::message);
  if ((attr & 0x0F) == ((attr >> 4) & 0x07)) attr = 0x07;
  return attr;
}

}  // namespace

[[noreturn]] void fatal_exit(int code, std::string_view message) {
  std::string text(message.substr(0, message.find('\0')));
  // A failure inside the exit routine itself (a hook that runs out of
  // memory, a window overflow while releasing) ends at once.
  if (g_exiting) plat::session_exit(code, text.c_str());
  g_exiting = true;
  ExitHooks& hooks = exit_hooks();
  if (hooks.on_exit != nullptr) hooks.on_exit();
  if (hooks.release != nullptr) hooks.release();
  if (!text.empty()) {
    // A message longer than a row starts higher up, so that it ends on row
    // 23 and the prompt below does not cover its end.
    int rows = 1;
    if (text.find_first_of("\r\n") == std::string::npos) rows = int(text.size() + 79) / 80;
    put_text_attr(rows > 23 ? 0 : 24 - rows, 0, text, message_attr());
    if (code != kExitOk) {
      put_text_attr(24, 0, "Hit RETURN when ready", message_attr());
      while (read_key() != key::Enter) {}
    }
  }
  set_print_screen_handler(nullptr);
  set_cursor_shape(6, 7);
  if (hooks.before_end != nullptr) hooks.before_end(code, text);
  plat::session_exit(code, text.c_str());
}

void* alloc_or_die(size_t size) {
  void* p = std::calloc(size == 0 ? 1 : size, 1);
  if (p != nullptr) return p;
  std::string message = format("\a\r\nMemory allocation error.\r\nmalloc()=%u, size=%d\n", 0u,
                               static_cast<int>(size));
  if (g_editing_active && exit_hooks().save_work != nullptr) exit_hooks().save_work();
  fatal_exit(kExitMemory, message);
}

}  // namespace x1007
