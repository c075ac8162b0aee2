// The key reader: the 51-code push-back stack, choice keys and the bell.
#include "common/keyboard.h"

#include "platform/keys.h"
#include "platform/presenter.h"

namespace x1007 {

bool g_print_screen_request = false;

namespace {

// Keys pushed back by the program: read before anything typed, last pushed
// first.
struct KeyStack {
  int codes[kKeyStackSize] = {};
  int top = -1;  // -1 when empty
};
KeyStack g_stack;

PrintScreenHandler g_print_screen_handler = nullptr;
WaitHook g_before_wait = nullptr;

// Keys that terminals and desktops often take for themselves, and the Ctrl
// letter typed in their place. The twin is read as the key itself, so every
// screen that knows the key knows its twin.
struct KeyTwin {
  int twin;  // the Ctrl letter typed
  int key;   // the key it stands for
};
constexpr KeyTwin kKeyTwins[] = {
    // twin       key
    {key::ctrl('W'), key::F1},  // many terminals open their own help on F1
};

int key_of_twin(int code) {
  for (const KeyTwin& t : kKeyTwins)
    if (code == t.twin) return t.key;
  return code;
}

// Pushes the n codes of a list so that they are read first to last; stops at
// the first code the full stack refuses.
template <typename Code>
void push_reversed(const Code* codes, size_t n) {
  for (size_t i = n; i > 0; --i) {
    if (push_key(static_cast<int>(codes[i - 1])) != 0) return;
  }
}

}  // namespace

int read_key() {
  if (g_stack.top >= 0) return g_stack.codes[g_stack.top--];
  serve_print_screen();
  if (g_before_wait != nullptr) {
    WaitHook hook = g_before_wait;
    g_before_wait = nullptr;  // the hook may read keys itself
    hook();
  }
  return key_of_twin(plat::key_wait());
}

void call_before_next_wait(WaitHook hook) { g_before_wait = hook; }

int push_key(int code) {
  if (g_stack.top >= kKeyStackSize - 1) return 1;
  g_stack.codes[++g_stack.top] = code;
  return 0;
}

void push_keys(const int* codes) {
  if (codes == nullptr) return;
  size_t n = 0;
  while (codes[n] != 0) ++n;
  push_reversed(codes, n);
}

void push_text(std::string_view text) {
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text.data());
  size_t n = 0;
  while (n < text.size() && bytes[n] != 0) ++n;
  push_reversed(bytes, n);
}

int peek_key() { return g_stack.top >= 0 ? g_stack.codes[g_stack.top] : 0; }

void clear_keys() { g_stack.top = -1; }

int key_stack_depth() { return g_stack.top + 1; }

bool key_waiting() {
  if (g_stack.top >= 0) return true;
  serve_print_screen();
  return plat::key_ready();
}

int get_choice_key(std::string_view allowed, bool upper_case) {
  for (;;) {
    int key = read_key();
    if (upper_case && key >= 'a' && key <= 'z') key -= 'a' - 'A';
    // Keys without a character are tested by their scan code moved above
    // the character range, so that an allowed text can name them.
    if (key > 128) key = key / 256 + 128;
    if (key > 0 && key < 256 && allowed.find(static_cast<char>(key)) != std::string_view::npos)
      return key;
    beep();
  }
}

void beep() { plat::presenter_bell(); }

PrintScreenHandler set_print_screen_handler(PrintScreenHandler handler) {
  PrintScreenHandler previous = g_print_screen_handler;
  g_print_screen_handler = handler;
  return previous;
}

void serve_print_screen() {
  if (!g_print_screen_request) return;
  if (g_print_screen_handler != nullptr) g_print_screen_handler();
  g_print_screen_request = false;
}

}  // namespace x1007
