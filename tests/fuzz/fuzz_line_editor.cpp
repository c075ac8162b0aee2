// Any keys on any field layout: the edit line never holds more than its
// limit, the text always fits the layout it is painted through, and
// editing always ends with the key that left it on the key stack.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/form_tables.h"
#include "common/keyboard.h"
#include "common/launcher.h"
#include "common/window.h"
#include "form/editor/line_editor.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// The document keys may open the library browser, which reads keys of its
// own (fuzz::keys_ran_out ends them). Libraries the document keys write go
// to a folder of the run's own.
void set_up() {
  static bool done = false;
  if (done) return;
  done = true;
  fuzz::drive_c();
  fuzz::documents_on_drive_c();
}

// The keys the editor knows, and a few it does not.
// clang-format off
constexpr int kKeys[] = {
    x1007::key::Enter,  x1007::key::Tab,      x1007::key::ShiftTab, x1007::key::Backspace,
    x1007::key::Left,   x1007::key::Right,    x1007::key::Up,       x1007::key::Down,
    x1007::key::Home,   x1007::key::End,      x1007::key::Del,      x1007::key::Ins,
    x1007::key::CtrlLeft, x1007::key::CtrlRight, x1007::key::AltT,  x1007::key::AltEquals,
    x1007::key::F6,     x1007::key::F9,       x1007::key::PgUp,     x1007::key::AltC,
    1,  4,  5,  6,  7,  19, 20, 22, 24, 25,  // Ctrl-A, D, E, F, G, S, T, V, X, Y
    x1007::key::ShiftF6, x1007::key::AltF6, 0x7F00, 0x2F00,
};
// clang-format on

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 6) return 0;
  set_up();
  while (x1007::window_level() >= 0) x1007::restore_window(0, 0, 24, 79);
  // Layout: total, first length and width, further length and width.
  x1007::TextArea area{};
  area.total = static_cast<uint16_t>(1 + data[0] % 200);
  area.row = 2;
  area.col = 10;
  area.first_len = static_cast<uint16_t>(1 + data[1] % 100);
  area.first_width = static_cast<uint16_t>(1 + data[2] % 60);
  area.col2 = 10;
  area.next_len = static_cast<uint16_t>(20 + data[3] % 100);
  area.next_width = static_cast<uint16_t>(10 + data[4] % 60);
  // Layouts of more than eleven pairs end the program; keep within them.
  int pairs = 1 + (area.total > area.first_len
                       ? (area.total - area.first_len + area.next_len - 1) / area.next_len
                       : 0);
  if (pairs >= form::kLayoutPairs) return 0;
  bool addendum = (data[5] & 1) != 0;
  form::g_line.addendum_mode = addendum;
  form::g_line.ruler = addendum && (data[5] & 2) != 0;
  form::build_field_layout(area, (data[5] & 4) != 0);
  form::load_field_text("");

  x1007::clear_keys();
  int codes[x1007::kKeyStackSize] = {};
  int n = 0;
  for (size_t i = 6; i < size && n < x1007::kKeyStackSize - 2; ++i) {
    uint8_t b = data[i];
    codes[n++] = b >= 32 && b <= 126 ? b : kKeys[b % (sizeof kKeys / sizeof kKeys[0])];
  }
  codes[n++] = x1007::key::Enter;  // the last key always ends the editing
  for (int i = n; i > 0; --i) x1007::push_key(codes[i - 1]);
  x1007::set_print_screen_handler(fuzz::keys_ran_out);
  x1007::g_print_screen_request = true;
  try {
    while (x1007::key_stack_depth() > 0) {
      int before = x1007::key_stack_depth();
      const char* text = form::edit_text(0, false);
      size_t len = std::strlen(text);
      if (len > static_cast<size_t>(form::kTextLimit)) std::abort();
      if (!form::place_text(form::g_line.layout, text, static_cast<int>(len), nullptr) && !addendum)
        std::abort();
      if (form::g_line.reached_line_end) {
        if (len < static_cast<size_t>(form::kAddendumLineMax)) std::abort();
        form::load_field_text("");
        continue;
      }
      if (x1007::key_stack_depth() > before) std::abort();  // at least one key was used
      x1007::read_key();
    }
  } catch (const fuzz::KeysRanOut&) {}
  x1007::set_print_screen_handler(nullptr);
  x1007::g_print_screen_request = false;
  form::g_line.addendum_mode = false;
  form::g_line.ruler = false;
  return 0;
}
