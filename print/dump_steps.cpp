// Steps of the diagnostic data dump that show the loaded printer definition
// (3) and the placement tables of the printable pages (7); the menu items (2)
// and the single page records (8) come with the menus.
#include "print/dump_steps.h"

#include "common/keyboard.h"
#include "common/screen.h"
#include "common/text.h"
#include "print/config.h"
#include "print/messages.h"
#include "print/placement.h"

namespace print {

bool dump_menu_items() { return true; }

bool dump_printer_definition() {
  x1007::clear_screen(x1007::cls::blank);
  tty_home();
  const LoadedPrinter& d = g_pcd.loaded;
  tty_print(x1007::format("\n%2d %s", 1, d.name.c_str()));
  tty_print(x1007::format("\n%2d %s", 2, d.device.c_str()));
  for (int n = 1; n <= kPrinterCommands; ++n)
    tty_print(x1007::format("\n%2d %s", n + 2, d.commands[n - 1].c_str()));
  tty_print(x1007::format("\n14 %d   %d   %d %d", d.numbers[0], d.numbers[1], d.numbers[2], d.numbers[3]));
  hit_return();
  return true;
}

bool dump_page_fields() {
  x1007::clear_screen(x1007::cls::blank);
  tty_home();
  tty_print("Dump page[] FFIELD data, or hit ESC to skip.");
  if (x1007::read_key() == x1007::key::Esc) return true;
  for (int page = 1; page <= kMaxPages; ++page) {
    const Placement* t = placement_table(page);
    if (t == nullptr) continue;
    x1007::clear_screen(x1007::cls::blank);
    tty_home();
    tty_print(x1007::format("\n---------- page[%d]\nxxx -  row scol ecol format\n", page));
    for (int i = 0; t[i].format != kEnd; ++i)
      tty_print(x1007::format("%3d - %4d %4d %4d %d\n", i, t[i].row, t[i].scol, t[i].ecol, t[i].format));
    hit_return();
  }
  return true;
}

bool dump_single_pages() { return true; }

}  // namespace print
