// The configuration print menu: P picks the current printer, C the default
// copies, S toggles the stage, Q queuing, O the block order.
#include "print/menus/config_menu.h"

#include "common/keyboard.h"
#include "common/screen.h"
#include "common/text.h"
#include "common/window.h"
#include "print/menus/menu_jobs.h"
#include "print/menus/menu_screen.h"
#include "print/messages/messages.h"
#include "print/printers/config.h"
#include "print/printers/copy_limit.h"
#include "print/start/state.h"

namespace print {

using namespace x1007;

void show_config_screen(bool) {
  show_frame(3);
  show_printer_list(3);
  show_status_words(10);
  show_top_status();
  put_text(11, 3, "MODIFY CONFIGUATION MENU:", cls::field_label);
  int row = 12;
  put_text(row++, 5, "ESC.......Exit this menu.", cls::label);
  put_text(row++, 5, "P.........Change current selected printer.", cls::label);
  // Only the options the configuration left unlocked are offered.
  if (!g_print_state.copies_locked)
    put_text(row++, 5, "C.........Change default copies number.", cls::label);
  if (!g_print_state.stage.locked)
    put_text(row++, 5, "S.........Toggle print stage final/draft.", cls::label);
  if (!g_print_state.queuing.locked)
    put_text(row++, 5, "Q.........Toggle print queuing on/off.", cls::label);
  if (!g_print_state.order.locked)
    put_text(row++, 5, "O.........Switch PAK page order (NORM, INV, ALT).", cls::label);
  put_text(row + 1, 3, "_ Your choice?", cls::underscore);
  put_text(22, 5, copy_limit_text(), cls::computed);
  set_cursor(row + 1, 3);
}

int config_menu(bool from_main) {
  int previous = g_print_state.menu;
  g_print_state.menu = kConfigMenu;
  int result = 0;
  for (;;) {
    show_config_screen(from_main);
    int k = read_key();
    if (k < 256) k = to_upper(char(k));
    if (k == key::Esc) break;
    if (k == key::AltH) {
      show_help(kHelpFile, kHelpRecord);
      continue;
    }
    if (k == key::F3) {
      if (!from_main) {
        beep();
        continue;
      }
      if (ask_stop(true)) {
        result = key::F3;
        break;
      }
      continue;
    }
    switch (k) {
      case 'C': {
        if (g_print_state.copies_locked) {
          beep();
          break;
        }
        save_window(11, 1, 22, 78);
        clear_rect(cls::blank, 11, 1, 22, 78);
        put_box(11, 1, 22, 78);
        put_text(11, 3, "CHANGE COPIES NUMBER", cls::field_label);
        put_text(13, 3, "_ Enter new copies number 1 to 9", cls::underscore);
        set_cursor(13, 3);
        for (;;) {
          int d = read_key();
          if (d == key::Esc) break;
          if (is_digit_key(d)) {
            g_print_state.copies_default = char(d);
            break;
          }
          beep();
        }
        restore_window(11, 1, 22, 78);
        break;
      }
      case 'O':
        if (g_print_state.order.locked) {
          beep();
        } else {
          // NORM, INV, ALT and round again.
          BlockOrder& o = g_print_state.order.value;
          o = o == BlockOrder::normal    ? BlockOrder::inverse
              : o == BlockOrder::inverse ? BlockOrder::alternate
                                         : BlockOrder::normal;
        }
        break;
      case 'P': {
        save_window(11, 1, 22, 78);
        clear_rect(cls::blank, 11, 1, 22, 78);
        put_box(11, 1, 22, 78);
        put_text(11, 3, "CHANGE CURRENT PRINTER SELECTED", cls::field_label);
        put_text(13, 3, "_ Enter number of printer to select.", cls::underscore);
        set_cursor(13, 3);
        for (;;) {
          int d = read_key();
          if (d == key::Esc) break;
          if (d >= '1' && d <= '0' + g_pcd.count && d <= '0' + kPrintersMax) {
            g_print_state.printer = d - '0';
            load_current_printer();
            g_print_state.printer_matching = false;
            break;
          }
          beep();
        }
        restore_window(11, 1, 22, 78);
        break;
      }
      case 'Q':
        if (g_print_state.queuing.locked) beep();
        else g_print_state.queuing.value = !g_print_state.queuing.value;
        break;
      case 'S':
        if (g_print_state.stage.locked) beep();
        else
          g_print_state.stage.value =
              g_print_state.stage.value == Stage::final ? Stage::draft : Stage::final;
        break;
      default: beep();
    }
  }
  g_print_state.menu = previous;
  return result;
}

}  // namespace print
