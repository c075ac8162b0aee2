// The parts every print menu screen shows: frame and title, the top status
// line, the status words, the printer list, and the menu key reader.
#include "print/menus/menu_screen.h"

#include <string>

#include "common/keyboard.h"
#include "common/launcher.h"
#include "common/screen.h"
#include "common/text.h"
#include "print/menus/dump_steps.h"
#include "print/messages/messages.h"
#include "print/output/output.h"
#include "print/pak/replace.h"
#include "print/printers/config.h"
#include "print/start/program.h"
#include "print/start/state.h"

namespace print {

namespace {

using namespace x1007;

// Draws the parts the print menu screens share and reads their keys. The menu number in the print
// state selects an entry of this table, so changing that number also moves the rows used for
// prompts, messages and the progress line. The status line, status words and printer list are
// drawn afresh from the print state and the printer configuration on each call. Changing the
// printer goes through make_printer_current, and printer_changed then redraws the places that show
// it.
constexpr ScreenInfo kScreens[4] = {
    {"", 14, 15},
    {"*** MAIN PRINT-MENU [1007 Form] ***", 14, 15},
    {"*** SINGLE PAGE PRINT-MENU [1007 Form] ***", 21, 22},
    {"*** CONFIGURATION PRINT-MENU [1007 Form] ***", 21, 22},
};

// A menu number outside 1..3, 0 included, uses the rows of the main menu, whereas menu_screen
// accepts 0 as an entry of its own.
const ScreenInfo& screen_info() {
  return kScreens[(g_print_state.menu >= 1 && g_print_state.menu <= 3) ? g_print_state.menu : 1];
}

}  // namespace

const ScreenInfo& menu_screen(int menu) { return kScreens[(menu >= 0 && menu <= 3) ? menu : 1]; }

void clear_menu_row(int row) { clear_rect(cls::blank, row, 1, row, 78); }

// Printers count from 1. A number outside 1..count loads nothing and leaves the loaded definition
// as it is.
void load_current_printer() {
  if (g_print_state.printer >= 1 && g_print_state.printer <= g_pcd.count)
    load_printer_definition(g_pcd.printers[g_print_state.printer].definition);
}

void make_printer_current(int p) {
  if (p < 1 || p > g_pcd.count || p > kPrintersMax) return;
  // Choosing the current printer again reloads only when no definition is loaded yet. The number
  // is stored first because load_current_printer reads it from the print state.
  if (p != g_print_state.printer || !g_pcd.loaded.loaded) {
    g_print_state.printer = p;
    load_current_printer();
  }
}

void show_frame(int menu) {
  // Wipes the whole screen, so the frame has to be drawn before any other part of a menu. The menu
  // number must be 0..3, as it indexes the table directly.
  clear_screen(cls::blank);
  put_box(0, 0, 24, 79);
  put_line(2, 0, 1, 79);
  put_centered(0, kScreens[menu].title, cls::heading);
  std::string v = kReleaseVersion;
  // Right-aligned to end in column 77: a version of 5 characters starts in column 73.
  put_text(0, 78 - int(v.size()), v, cls::heading);
}

void show_printer_list(int row) {
  put_text(row, 3, "CURRENT PRINTER CONFIGURATION (PRINTER / FEED / PAPER):", cls::field_label);
  // Printer p stands p rows below the heading: with the heading on row 17, printer 1 is on row 18.
  for (int p = 1; p <= g_pcd.count && p <= kPrintersMax; ++p)
    put_text_cut(row + p, 5, printer_list_line(p),
                 p == g_print_state.printer ? cls::highlight : cls::label, 73);
}

// After the printer changed during a job: the printer list of the screen
// and the top status line show the new one.
void printer_changed() {
  // The single page menu has no printer list, so there only the status line is redrawn.
  if (g_print_state.menu == kMainMenu) show_printer_list(17);
  else if (g_print_state.menu == kConfigMenu) show_printer_list(3);
  show_top_status();
}

int menu_prompt_row() { return screen_info().prompt_row; }
int menu_message_row() { return screen_info().message_row; }

void show_top_status() {
  clear_menu_row(1);
  std::string name = (g_print_state.printer >= 1 && g_print_state.printer <= kPrintersMax)
                         ? g_pcd.printers[g_print_state.printer].name
                         : "";
  put_text_cut(1, 5, name, cls::highlight, 40);
  // The device follows the name after one blank: a name of 12 characters puts it in column 18. The
  // length is capped at 40 like the name shown, so it starts in column 46 at the latest.
  if (!g_output.d_device.empty())
    put_text_cut(1, 5 + int(name.size() > 40 ? 40 : name.size()) + 1, g_output.d_device,
                 cls::computed, 20);
  // Cut to 20 characters and right-aligned to end in column 74, clear of the device text.
  std::string report = g_report_name.substr(0, 20);
  put_text(1, 75 - int(report.size()), report, cls::highlight);
  if (g_print_state.trace) put_text(0, 0, "PAK TRACE", cls::dialog);
}

void show_status_words(int row) {
  clear_menu_row(row);
  if (g_print_state.diagnostics) {
    put_char_at(row, 1, expando_test_flag() ? '#' : '*', cls::computed);
    if (g_print_state.resume) {
      put_text(row, 3, "Run-", cls::dialog);
      put_char_at(row, 7,
                  uint8_t(g_print_state.stateline.empty() ? ' ' : g_print_state.stateline[0]),
                  cls::dialog);
    }
  }
  if (g_print_state.infinite) put_text(row, 12, "Inf copies", cls::computed);
  if (!g_print_state.printer_matching) put_text(row, 24, "Config LOCKED", cls::computed);
  // A locked option is not shown.
  if (!g_print_state.order.locked) {
    switch (g_print_state.order.value) {
      case BlockOrder::normal: put_text(row, 39, "Order NORM", cls::computed); break;
      case BlockOrder::inverse: put_text(row, 39, "Order INV ", cls::computed); break;
      case BlockOrder::alternate: put_text(row, 39, "Order ALT ", cls::computed); break;
    }
  }
  const ConfigOption<bool> queuing = g_print_state.queuing;
  // Queuing is shown only while it is on, whereas the stage is shown for both of its values unless
  // locked.
  if (queuing.value && !queuing.locked) put_text(row, 51, "Q ON", cls::computed);
  const ConfigOption<Stage> stage = g_print_state.stage;
  if (!stage.locked)
    put_text(row, 57, stage.value == Stage::final ? "Stage FINAL" : "Stage DRAFT", cls::computed);
  if (!g_print_state.copies_locked)
    put_text(row, 70, format("Copies %c", g_print_state.copies_default), cls::computed);
}

// A key of the print menus: the diagnostic sequence and keys, the data dump
// among them, are served here (0 then), letters are upper-cased, '^' counts as RETURN and Alt-0 turns on
// infinite copies as the key '9'.
int read_menu_key() {
  int k = read_key();
  if (k == 0xFF || k == 0xFE) {
    diagnostic_sequence();
    return 0;
  }
  // Without diagnostics Ctrl-D is not served here and goes on to the tests below.
  if (k == key::ctrl('D') && g_print_state.diagnostics) {
    data_dump();
    return 0;
  }
  if (diagnostic_key(k)) return 0;
  // Codes from 256 up are not characters and must pass unchanged; the cast to char would turn them
  // into other keys.
  if (k < 256) k = to_upper(char(k));
  if (k == '^') k = key::Enter;
  if (k == key::Alt0) {
    // Flag and key belong together: the '9' takes the caller into its digit branch, and next_copy
    // then ignores it as a limit because the flag is set.
    g_print_state.infinite = true;
    k = '9';
  }
  return k;
}

}  // namespace print
