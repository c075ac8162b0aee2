// Print menus. Until the menu screens are built, the menu is a placeholder
// that shows the report's name and waits for F3 or Esc; the diagnostic keys
// and Alt-T already work in it.
#include "print/menus.h"

#include "common/keyboard.h"
#include "common/screen.h"
#include "print/config.h"
#include "print/messages.h"
#include "print/replace.h"
#include "print/state.h"

namespace print {

// Menu set-up: the printer configuration is read (printer 1 current).
void p_init() { read_configuration(); }

std::string item_pak_path(char) { return {}; }

bool item_c_present() { return false; }

void run_menus() {
  st.menu = kMainMenu;
  for (;;) {
    x1007::clear_screen(x1007::cls::blank);
    x1007::put_centered(1, "*** MAIN PRINT-MENU [1007 Form] ***", x1007::cls::heading);
    x1007::put_text(3, 3, "Report: " + g_report_name, x1007::cls::label);
    x1007::put_text(14, 3, "F3 Exit print.", x1007::cls::message);
    int key = x1007::read_key();
    if (key == x1007::key::F3 || key == x1007::key::Esc) return;
    if (key == x1007::key::AltT) {
      show_information();
    } else if (key == 0xFF || key == 0xFE) {
      diagnostic_sequence();
    } else if (!diagnostic_key(key)) {
      bool menu_key = (key >= 'A' && key <= 'I') || (key >= 'a' && key <= 'i') ||
                      (key >= '1' && key <= '9') || key == '^' || key == x1007::key::Enter;
      if (!menu_key) x1007::beep();
    }
  }
}

}  // namespace print
