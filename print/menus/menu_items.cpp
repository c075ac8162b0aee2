// The menu items of a report: the PAKs 1007-A.PAK .. 1007-I.PAK found in the
// PAK directory, with the single page menus B and D standing in for missing
// ones, and the set-up of the print state for a new report.
#include "print/menus/menu_items.h"

#include "common/launcher.h"
#include "common/text.h"
#include "print/menus/menu_jobs.h"
#include "print/menus/menu_screen.h"
#include "print/menus/single_page_menu.h"
#include "print/messages/errmsg.h"
#include "print/messages/messages.h"
#include "print/output/output.h"
#include "print/pak/pak.h"
#include "print/pak/pak_run.h"
#include "print/pak/replace.h"
#include "print/printers/config.h"
#include "print/start/report_paths.h"
#include "print/start/state.h"

namespace print {

// Fills the table of menu items for one report and answers lookups in it by letter.
// set_up_menu_items empties the item and page tables, puts the print state back to its start
// values, and then tries the PAK files item by item. An item whose PAK header cannot be read falls
// back to another file or to a single page menu, or stays disabled. The lookups read the same
// table, so they answer for the latest set-up.
MenuItem g_items[kItemSlots];

namespace {

using namespace x1007;

std::string pak_path(std::string_view file) { return build_path(setting::PAKPATH, file); }

// The item takes the PAK when it exists: its title and printer.
bool take_pak(MenuItem& it, const std::string& path) {
  // Title and printer are read into locals, so a failed read leaves the item untouched and the
  // caller can try another file on it.
  std::string title;
  int printer = 0;
  if (!read_pak_header(path, title, printer)) return false;
  it.enabled = true;
  it.pak = path;
  it.title = title;
  it.printer = printer;
  return true;
}

std::string item_file(char letter) { return std::string(kFormPrefix) + "-" + letter + ".PAK"; }

}  // namespace

std::string item_pak_file(char letter) { return pak_path(item_file(letter)); }

int set_of_item(char item) { return (item == 'D' || item == 'C') ? 1 : 0; }

// Set 0 gives slot 0 (item A); any other set gives slot 2 (item C).
const MenuItem& source_item(int set) { return g_items[set == 0 ? 0 : 2]; }

MenuItem& menu_item(char letter) {
  // 'C' gives 2; a letter outside A..J falls back to item A, so the index always stays inside the
  // table.
  int i = to_upper(letter) - 'A';
  if (i < 0 || i >= kItemSlots) i = 0;
  return g_items[i];
}

std::string item_pak_path(char item) { return menu_item(item).pak; }

bool item_c_present() { return !g_items[2].pak.empty(); }

void set_up_menu_items() {
  for (MenuItem& it : g_items) it = MenuItem{};
  for (SinglePages& sp : g_spage) sp = SinglePages{};
  if (g_report_path.empty()) error("p_init() file_spec size out");
  g_print_state.page_set = 0;
  g_print_state.printer_matching = true;
  g_print_state.infinite = false;
  g_print_state.resume = false;
  if (output_is_open()) prtclose();
  g_output.d_device.clear();
  g_output.stop = false;
  g_print_state.dev_block = 255;
  g_print_state.dev_command = 255;
  g_docommand = docommand;
  install_run_display({show_top_status, show_progress, menu_prompt_row});
  read_configuration();
  g_print_state.printer = 1;
  g_print_state.item = 'A';

  MenuItem& a = g_items[0];
  if (!take_pak(a, pak_path(item_file('A'))) &&
      !take_pak(a, pak_path(std::string(kFormPrefix) + "0.PAK")))
    errmsg(pakerr::no_main_pak, 0, pak_path(item_file('A')));

  MenuItem& b = g_items[1];
  if (!take_pak(b, pak_path(item_file('B')))) {
    b = MenuItem{true, kSingleMenuOf, "", "Single page menu for above item A."};
  }

  MenuItem& c = g_items[2];
  if (!take_pak(c, pak_path(item_file('C')))) {
    std::string client;
    std::string pattern = std::string(kFormPrefix) + "&CLIENT&.PAK";
    // When the replacement fails, the unreplaced pattern itself is tried as a file name before the
    // -X PAK.
    if (!replace(pattern, client, kReplaceSize)) client = pattern;
    if (client.empty() || !take_pak(c, pak_path(client))) {
      if (!take_pak(c, pak_path(std::string(kFormPrefix) + "-X.PAK"))) c = MenuItem{};
    }
  }

  MenuItem& d = g_items[3];
  if (!take_pak(d, pak_path(item_file('D')))) {
    d = MenuItem{};
    // D can only stand for the pages of C, so C must be settled before this point.
    if (c.enabled) d = MenuItem{true, kSingleMenuOf, "", "Single page menu for above item C."};
  }

  for (char l = 'E'; l <= kLastItem; ++l) {
    MenuItem& it = menu_item(l);
    if (!take_pak(it, pak_path(item_file(l)))) it = MenuItem{};
  }
}

}  // namespace print
