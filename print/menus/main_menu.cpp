// The main print menu: the items A..I with their titles, the prompt of the
// current item, the printer list; RETURN or a digit prints the item that
// many times, S opens the configuration menu, B and D the single page menus.
#include "print/menus/main_menu.h"

#include <string>

#include "common/keyboard.h"
#include "common/screen.h"
#include "common/text.h"
#include "common/window.h"
#include "print/menus/check_desk.h"
#include "print/menus/config_menu.h"
#include "print/menus/menu_items.h"
#include "print/menus/menu_jobs.h"
#include "print/menus/menu_screen.h"
#include "print/menus/single_page_menu.h"
#include "print/messages/messages.h"
#include "print/output/job_report.h"
#include "print/output/output.h"
#include "print/pak/pak_run.h"
#include "print/printers/config.h"
#include "print/start/state.h"

namespace print {

namespace {

using namespace x1007;

// The prompt of the current item; it also makes the item's printer current.
void show_item_prompt(bool main_menu) {
  int row = menu_screen(kMainMenu).message_row;
  if (main_menu) clear_menu_row(row);
  if (g_print_state.resume) return;
  if (!g_print_state.printer_matching) {
    if (main_menu) put_text(row, 10, "Press RETURN to process selected PAK.", cls::underscore);
    return;
  }
  MenuItem& it = menu_item(g_print_state.item);
  if (it.printer == kNoPrinterMatch) {
    if (main_menu)
      put_text(row, 10, "!!! No match up printer to this PAKs' first page !!!", cls::dialog);
    return;
  }
  if (it.printer == kSingleMenuOf) {
    int p = source_item(set_of_item(g_print_state.item)).printer;
    if (p == kNoPrinterMatch || p < 1) p = g_print_state.printer;
    make_printer_current(p);
    if (main_menu) {
      std::string t = "Press RETURN for list of pages from above PAK  .";
      t[t.size() - 2] = g_print_state.item == 'B' ? 'A' : 'C';
      put_text(row, 10, t, cls::underscore);
    }
    return;
  }
  // The check prints nothing: the printer stays the one in force.
  if (g_print_state.item == check_item_letter()) {
    if (main_menu) put_text(row, 10, "Press RETURN to check the report.", cls::underscore);
    return;
  }
  make_printer_current(it.printer);
  if (!main_menu) return;
  static constexpr const char* kTexts[] = {
      "Press RETURN to process selected PAK.",
      "When file media ready, press RETURN to process selected PAK.",
      "When printer ready, press RETURN to process selected PAK.",
      "When LASER printer ready, press RETURN to process selected PAK.",
  };
  int kind = (g_print_state.printer >= 1 && g_print_state.printer <= kPrintersMax)
                 ? g_pcd.printers[g_print_state.printer].kind
                 : 0;
  put_text(row, 10, kTexts[(kind >= 0 && kind <= 3) ? kind : 0], cls::underscore);
}

void show_main_screen() {
  show_frame(1);
  put_line(16, 0, 1, 79);
  put_text(4, 3, "Print:", cls::field_label);
  char last = 'A';
  for (int i = 0; i < kItemSlots && 'A' + i <= kLastItem; ++i) {
    const MenuItem& it = g_items[i];
    if (!it.enabled) continue;
    char letter = char('A' + i);
    last = letter;
    int colour = letter == g_print_state.item ? cls::highlight : cls::label;
    put_char_at(4 + i, 10, uint8_t(letter), colour);
    put_text_cut(4 + i, 12, it.title, colour, 67);
  }
  show_item_prompt(true);
  show_printer_list(17);
  show_status_words(3);
  show_top_status();
  put_text(15, 68, "ALT-H HELP", cls::empty_addendum);
  put_text(15, 3, "Enter: _        A-  Select PAK   RETURN Execute   ESC Exit", cls::underscore);
  put_char_at(15, 21, uint8_t(last), cls::underscore);
  set_cursor(15, 10);
}

// Printing the current item from the main menu with that many copies.
void print_from_main(char key) {
  MenuItem& it = menu_item(g_print_state.item);
  g_print_state.job_copies = key;
  g_print_state.first_page = true;
  bool replaying = g_print_state.resume;
  char first = replaying ? g_print_state.main_copy : '1';
  if (first < '0' || first > '9') first = '1';
  begin_job_report(std::string(1, g_print_state.item) + " " + it.title);
  clear_menu_row(14);
  clear_menu_row(15);
  set_progress(1, key - '0', ' ');
  show_progress();
  load_current_printer();
  ConfigOption<BlockOrder> saved_order = apply_forced_order();
  run_pak(it.pak, 0, false, 0, 0);
  config_ok(0);
  prtopen();
  start_output();
  for (char c = first;;) {
    if (stop_test()) break;
    g_print_state.main_copy = c;
    set_progress(c - '0', key - '0', progress_page_letter());
    show_progress();
    if (doprint(14, 3, it.pak, -2) == key::Esc) break;
    if (!next_copy(c, key)) break;
  }
  end_job(saved_order);
}

void main_menu() {
  g_print_state.menu = kMainMenu;
  for (;;) {
    g_print_state.menu = kMainMenu;
    show_main_screen();
    show_job_report(menu_screen(kMainMenu).message_row);
    int k = read_menu_key();
    if (k == 0) continue;
    if (k >= 'A' && k <= kLastItem) {
      if (menu_item(char(k)).enabled) g_print_state.item = char(k);
      else beep();
      continue;
    }
    if (k == key::Up || k == key::F5 || k == key::ctrl('E') || k == key::Down || k == key::F9 ||
        k == key::ctrl('X')) {
      int step = (k == key::Up || k == key::F5 || k == key::ctrl('E')) ? -1 : 1;
      int n = kLastItem - 'A' + 1;
      int i = g_print_state.item - 'A';
      for (int tries = 0; tries < n; ++tries) {
        i = (i + step + n) % n;
        if (g_items[i].enabled) break;
      }
      g_print_state.item = char('A' + i);
      continue;
    }
    switch (k) {
      case key::AltA:
        if (g_pcd.count >= 1) {
          g_print_state.printer =
              g_print_state.printer >= g_pcd.count ? 1 : g_print_state.printer + 1;
          load_current_printer();
        }
        continue;
      case key::AltC: g_print_state.printer_matching = !g_print_state.printer_matching; continue;
      case key::AltH: show_help(kHelpFile, kHelpRecord); continue;
      case key::AltT: show_information(); continue;
      case 'S':
        if (config_menu(true) == key::F3) return;
        continue;
      case key::F3:
      case key::Esc:
        if (ask_stop(true)) {
          clear_menu_row(14);
          put_text(14, 10, "Exiting print...", cls::message);
          return;
        }
        continue;
      default: break;
    }
    const MenuItem& it = menu_item(g_print_state.item);
    if (k == key::Enter) {
      bool b_menu = g_print_state.item == 'B' && it.pak.empty();
      bool d_menu = g_print_state.item == 'D' && it.pak.empty() && !g_items[2].pak.empty();
      if (b_menu || d_menu) {
        if (single_page_menu() == key::F3) return;
        continue;
      }
      k = g_print_state.copies_default;
    }
    if (is_digit_key(k)) {
      if (it.title.empty() || it.pak.empty()) {
        beep();
      } else if (g_print_state.item == check_item_letter()) {
        // The check prints nothing: its findings are listed instead.
        show_findings(run_report_check());
      } else if (g_print_state.resume || !is_complete_report(g_print_state.item) ||
                 check_before_printing()) {
        print_from_main(char(k));
      }
      continue;
    }
    beep();
  }
}

}  // namespace

void run_menus() {
  g_printer_shown = printer_changed;
  main_menu();
  g_printer_shown = nullptr;
}

void show_menu_screen(int menu) {
  switch (menu) {
    case kMainMenu: show_main_screen(); break;
    case kSinglePageMenu: show_single_screen(); break;
    case kConfigMenu: show_config_screen(true); break;
    default: warning("redoscreen()");
  }
}

}  // namespace print
