// The diagnostic data dump (Ctrl-D) and its steps: the segments and the
// printers (1), the menu items (2), the loaded printer definition (3), the
// current item's PAK plain and replaced (4, 5), its labels (6), the placement
// tables of the printable pages (7) and the single page records (8).
#include "print/menus/dump_steps.h"

#include <cstring>
#include <string>

#include "common/keyboard.h"
#include "common/screen.h"
#include "common/text.h"
#include "print/menus/menu_items.h"
#include "print/menus/single_page_menu.h"
#include "print/messages/messages.h"
#include "print/page/placement.h"
#include "print/pak/pak.h"
#include "print/pak/replace.h"
#include "print/printers/config.h"
#include "print/start/state.h"

namespace print {

namespace {

using namespace x1007;

// Waits for a key after a prompt; false for ESC.
bool prompt(const std::string& text) {
  clear_screen(cls::blank);
  tty_home();
  tty_print(text);
  return answer_key() != key::Esc;
}

// Lines of a dump, a screen at a time; false when ESC ended it.
struct Pager {
  int rows = 0;
  bool line(const std::string& text) {
    if (rows == 0) {
      clear_screen(cls::blank);
      tty_home();
    }
    tty_print(text);
    tty_print("\n");
    if (++rows >= 23) {
      rows = 0;
      hit_return_or_esc();
      return !escaped;
    }
    return true;
  }
  void hit_return_or_esc() {
    put_text(24, 65, "* Hit RETURN *", cls::dialog);
    int key = answer_key();
    escaped = key == key::Esc;
  }
  bool escaped = false;
};

bool dump_step1() {
  clear_screen(cls::blank);
  tty_home();
  tty_print(format("\nDS:%x  CS:%x  SS:%x  ES:%x\n", 0, 0, 0, 0));
  tty_print(format("\n# of printers = %d   current = %d\n", g_pcd.count, g_print_state.printer));
  for (int p = 1; p <= kPrintersMax; ++p) {
    const ConfiguredPrinter& c = g_pcd.printers[p];
    tty_print(format("\npconfig[%d] = %2d  %2d  %2d  %2d  <%-25.25s> >%s", p, c.definition, c.feed,
                     c.paper, c.kind, c.name.c_str(), c.device.c_str()));
  }
  tty_print(format("\n\nstateline = <%s>\n", g_print_state.stateline.c_str()));
  // The options as their letters (lower case: locked).
  const char stage = stage_letter(g_print_state.stage);
  const char copies = copies_letter(g_print_state.copies_locked);
  const char queue = switch_letter(g_print_state.queuing);
  const char order = order_letter(g_print_state.order);
  const char spawn = switch_letter(g_print_state.spawn);
  tty_print(format("\nst.stage_f  = '%c' %d.", stage, stage));
  tty_print(format("\nst.copies_f = '%c' %d.", copies, copies));
  tty_print(format("\nst.queue_f  = '%c' %d.", queue, queue));
  tty_print(format("\nst.order_f  = '%c' %d.", order, order));
  tty_print(format("\nst.spawn_f  = '%c' %d.", spawn, spawn));
  hit_return();
  return true;
}

bool replaced_type(char t) { return std::strchr("BDEIJKORSWZ{", t) != nullptr && t != 0; }

// Steps 4 and 5: the blocks and commands of the current item's PAK, plain or
// replaced. False when ESC ends the dump.
bool dump_pak(bool with_replace) {
  std::string path = item_pak_path(g_print_state.item);
  const char* text = with_replace ? "Read selected pak with replace [%s], or hit ESC to exit."
                                  : "Read selected pak [%s], or hit ESC to skip.";
  if (!prompt(format(text, path.c_str()))) return !with_replace;
  if (path.empty()) return true;
  loadpak(path);
  const Pak& pak = loaded_pak();
  Pager pager;
  for (int b = 0; b < pak.block_count; ++b) {
    const PakBlock& blk = pak.blocks[size_t(b)];
    if (!pager.line(format("---------> ord %d, rep %d, pagetype %d, draft-ptype %d, "
                           "final-ptype %d   %s",
                           blk.ord, blk.rep, blk.pagetype, blk.draft_ptype, blk.final_ptype,
                           blk.hidden ? "HIDDEN" : blk.title.c_str())))
      return !with_replace;
    for (int c = 0; c < blk.command_count; ++c) {
      const PakCommand& cmd = blk.commands[size_t(c)];
      std::string shown = cmd.text;
      if (with_replace && !shown.empty() && replaced_type(shown[0])) {
        std::string out;
        if (replace_command(shown, out)) shown = out;
      }
      if (!pager.line(format("[%d][%d] %3u.%-3u >%s", b, c, unsigned(cmd.kind_mask),
                             unsigned(cmd.feed_mask), shown.c_str())))
        return !with_replace;
    }
  }
  if (pager.rows != 0) {
    pager.hit_return_or_esc();
    if (pager.escaped) return !with_replace;
  }
  return true;
}

bool dump_labels() {
  std::string path = item_pak_path(g_print_state.item);
  if (!prompt(format("List PAK labels for current pak [%s], or hit ESC to skip.", path.c_str())))
    return true;
  clear_screen(cls::blank);
  const Pak& pak = loaded_pak();
  int n = 0;
  for (int b = 0; b < pak.block_count; ++b) {
    const PakBlock& blk = pak.blocks[size_t(b)];
    for (int c = 0; c < blk.command_count; ++c) {
      const std::string& t = blk.commands[size_t(c)].text;
      if (t.empty() || t[0] != ':') continue;
      int row = n % 23, col = (n / 23) * 19;
      if (col + 19 > 80) {  // the screen is full: show it and start a new one
        hit_return();
        clear_screen(cls::blank);
        n = 0;
        row = 0;
        col = 0;
      }
      put_text_cut(row, col, std::string_view(t).substr(1), cls::blank, 18);
      ++n;
    }
  }
  hit_return();
  return true;
}

}  // namespace

void data_dump() {
  dump_step1();
  if (!dump_menu_items()) return;
  if (!dump_printer_definition()) return;
  if (!dump_pak(false)) return;
  if (!dump_pak(true)) return;
  dump_labels();
  if (!dump_page_fields()) return;
  dump_single_pages();
}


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
  for (int n = 1; n <= kPrinterCommands; ++n)
    tty_print(x1007::format("\n%2d %s", n + 2, d.commands[n - 1].c_str()));
  tty_print(x1007::format("\n14 %d   %d   %d %d", d.numbers[0], d.numbers[1], d.numbers[2],
                          d.numbers[3]));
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
      tty_print(
          x1007::format("%3d - %4d %4d %4d %d\n", i, t[i].row, t[i].scol, t[i].ecol, t[i].format));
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
  for (int b = 0; b < kBlocksMax; ++b)
    tty_print(x1007::format("\n%3d - shown: %c, shownpg: %d, selected: %d, block: %d", b,
                            sp.letter[b] != 0 ? sp.letter[b] : ' ', sp.shownpg[b],
                            int(sp.selected[b]), int(sp.print[b])));
  hit_return();
  return true;
}

}  // namespace print
