// Any keys on any page of the form: the page editor, the line editor, the
// calculations, the calculator and the grid dialogs run in this process on
// the key stack. When the stack runs dry the key reader serves the
// print-screen request first; the handler installed here ends the input
// there by unwinding back to the driver, so no input ever reaches the
// keyboard. An end of the program (a fatal exit) would be a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/form_tables.h"
#include "common/keyboard.h"
#include "common/launcher.h"
#include "common/window.h"
#include "form/editor/page_editor.h"
#include "form/editor/state.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using namespace x1007::key;

// Keys without a character, for the bytes that are not printable.
// clang-format off
constexpr int kKeys[] = {
    Enter, Esc, Tab, Backspace, ShiftTab, F1, F2, F3, F4, F5, F6, F7, F8, F9, F10,
    ShiftF1, ShiftF6, ShiftF9, ShiftF10, CtrlF1, CtrlF6, AltF1, AltF6, Home, Up, PgUp,
    Left, Right, End, Down, PgDn, Ins, Del, CtrlLeft, CtrlRight, CtrlEnd, CtrlPgDn,
    CtrlHome, CtrlPgUp, Alt1, Alt0, AltMinus, AltEquals, AltQ, AltW, AltE, AltR, AltT,
    AltY, AltU, AltI, AltO, AltP, AltA, AltS, AltD, AltF, AltG, AltH, AltJ, AltK, AltL,
    AltZ, AltX, AltC, AltV, AltB, AltN, AltM, 1, 2, 3, 4, 5, 6, 7, 11, 12, 14, 16, 17,
    18, 19, 20, 21, 22, 23, 24, 25, 26, 0x5500, 0x5F00, 0x6900, 0x7000, 0x8500, 0x8C00,
};
// clang-format on

void reset() {
  static bool once = false;
  if (!once) {
    once = true;
    for (int k = 0; k < 16; ++k)
      x1007::set_setting_byte(x1007::setting::COLORS + k, static_cast<uint8_t>(0x10 + k));
    x1007::set_setting_byte(x1007::setting::INSERTMODE, 1);
    x1007::set_setting_byte(x1007::setting::ZEROTEXT, '0');
    // The document keys write their libraries in a folder of the run's own.
    fuzz::drive_c();
    fuzz::documents_on_drive_c();
  }
  while (x1007::window_level() >= 0) x1007::restore_window(0, 0, 24, 79);
  x1007::clear_keys();
  x1007::clear_values(true);
  form::g_ed.report_name = "SMITH.RNT";
  form::g_ed.current_field = -1;
  form::g_ed.start_field = -1;
  form::g_ed.resume_field = -1;
  form::g_ed.last_key = 0;
  form::g_ed.save_on_exit = true;
  x1007::g_grid_column = 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  reset();
  // The high bit starts over a report whose every field is filled to its
  // width with a negative number of nines.
  if (data[0] & 0x80) {
    for (int n = 0; n < x1007::kFieldCount; ++n) {
      int t = 0, f = 0;
      if (!x1007::locate_report_field(n, t, f)) continue;
      int width = x1007::field_width(t, f);
      char* v = x1007::report_value(n);
      for (int i = 0; i < width; ++i) v[i] = i == 0 && width > 1 ? '-' : '9';
      v[width] = '\0';
    }
  }
  int page_index = (data[0] & 0x7F) % x1007::kPageCount;
  int codes[x1007::kKeyStackSize] = {};
  int n = 0;
  for (size_t i = 1; i < size && n < x1007::kKeyStackSize - 1; ++i) {
    uint8_t b = data[i];
    codes[n++] = b >= 32 && b <= 126 ? b : kKeys[b % (sizeof kKeys / sizeof kKeys[0])];
  }
  for (int i = n; i > 0; --i) x1007::push_key(codes[i - 1]);
  x1007::set_print_screen_handler(fuzz::keys_ran_out);
  x1007::g_print_screen_request = true;
  try {
    // Page after page, as the main loop turns them, until the keys run out.
    for (int guard = 0; guard < 1000; ++guard) {
      const x1007::Page& p = x1007::page(page_index);
      form::g_ed.page_index = page_index;
      form::g_ed.page_letter = p.letter;
      form::g_ed.screen = p.screen;
      form::show_page(page_index);
      int depth = x1007::key_stack_depth();
      int key = form::edit_page(p.table, p.areas, p.area_count, false);
      if (x1007::key_stack_depth() == 0 && depth == 0) break;
      page_index = (page_index + (key == -1 ? x1007::kPageCount - 1 : 1)) % x1007::kPageCount;
    }
  } catch (const fuzz::KeysRanOut&) {}
  x1007::set_print_screen_handler(nullptr);
  x1007::g_print_screen_request = false;
  return 0;
}
