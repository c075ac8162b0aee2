// Steps of the diagnostic data dump: the menu items (2), the loaded printer
// definition (3), the placement tables of the printable pages (7) and the
// single page records (8).
#include "print/dump_steps.h"

#include "common/keyboard.h"
#include "common/screen.h"
#include "common/text.h"
#include "print/config.h"
#include "print/menu_items.h"
#include "print/single_page_menu.h"
#include "print/messages.h"
#include "print/placement.h"

namespace print {

// Writes internal tables of the print program to the screen as plain text, one function for each
// step of the dump. Every step clears the screen, homes the output position, sends formatted lines
// through tty_print and pauses in hit_return. The data comes from shared state: the menu items,
// g_pcd.loaded, the placement tables and g_spage[0]. The page field and single page steps read a
// key first, and ESC there skips the listing but still returns true.
bool dump_menu_items() {
  x1007::clear_screen(x1007::cls::blank);
  tty_home();
  for (char l = 'A'; l <= kLastItem; ++l) {
    const MenuItem& it = menu_item(l);
    tty_print(x1007::format("%c = <%-20.20s> <%-20.20s> printer %d\n", l, it.title.c_str(),
                            it.pak.c_str(), it.printer));
  }
  hit_return();
  return true;
}

bool dump_printer_definition() {
  x1007::clear_screen(x1007::cls::blank);
  tty_home();
  const LoadedPrinter& d = g_pcd.loaded;
  tty_print(x1007::format("\n%2d %s", 1, d.name.c_str()));
  tty_print(x1007::format("\n%2d %s", 2, d.device.c_str()));
  // Labels continue after name (1) and device (2): commands[0] prints as 3 and commands[10] as 13.
  // The literal 14 of the numbers line follows on only while kPrinterCommands is 11.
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
    // The table carries no length; the entry whose format is kEnd stops the loop and is not
    // printed.
    for (int i = 0; t[i].format != kEnd; ++i)
      tty_print(x1007::format("%3d - %4d %4d %4d %d\n", i, t[i].row, t[i].scol, t[i].ecol, t[i].format));
    hit_return();
  }
  return true;
}

bool dump_single_pages() {
  x1007::clear_screen(x1007::cls::blank);
  tty_home();
  tty_print("List spage[0] data, or hit ESC to skip.");
  if (x1007::read_key() == x1007::key::Esc) return true;
  const SinglePages& sp = g_spage[0];
  tty_print(x1007::format("\npage:       %d", sp.page));
  tty_print(x1007::format("\nmaxpage:    %d", sp.maxpage));
  tty_print(x1007::format("\nmenuend:    %c", sp.menuend));
  tty_print(x1007::format("\nablock:     %d", sp.ablock));
  tty_print(x1007::format("\nnum_shown:  %d", sp.num_shown));
  tty_print(x1007::format("\nlast_block: %d\n", sp.last_block));
  // Lists every slot, used or not; a letter of 0 is shown as a space.
  for (int b = 0; b < kBlocksMax; ++b)
    tty_print(x1007::format("\n%3d - shown: %c, shownpg: %d, selected: %d, block: %d", b,
                            sp.letter[b] != 0 ? sp.letter[b] : ' ', sp.shownpg[b],
                            int(sp.selected[b]), int(sp.print[b])));
  hit_return();
  return true;
}

}  // namespace print
