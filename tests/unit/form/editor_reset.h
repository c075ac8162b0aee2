// The form editor's state for the unit tests: one reset to what a fresh run
// starts with, and one way to stand on a page.
#pragma once
#include <cstdint>

#include "common/form_tables.h"
#include "common/keyboard.h"
#include "common/launcher.h"
#include "form/calc/calc.h"
#include "form/editor/state.h"

namespace formtest {

// Every value empty (the Custom page in its own shape), no key waiting, the
// editor as a fresh run starts (no field entered), no grid column, the
// screen output open, colour class k drawn as attribute 0x10 + k.
inline void reset_editor() {
  for (int k = 0; k < 16; ++k)
    x1007::set_setting_byte(x1007::setting::COLORS + k, static_cast<uint8_t>(0x10 + k));
  x1007::clear_values(true);
  x1007::clear_keys();
  form::g_ed = form::EditorState{};
  x1007::g_grid_column = 0;
  form::g_screen_output = true;
}

// The editor on a page: its index, letter and screen.
inline void stand_on_page(int page_index) {
  const x1007::Page& p = x1007::page(page_index);
  form::g_ed.page_index = page_index;
  form::g_ed.page_letter = p.letter;
  form::g_ed.screen = p.screen;
}

}  // namespace formtest
