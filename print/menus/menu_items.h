// The items of the main print menu for the loaded report: the PAK each
// letter A..I runs, its title and the printer its first page wants.
#pragma once
#include <string>

namespace print {

constexpr const char* kFormPrefix = "1007";
constexpr int kItemSlots = 10;  // letters A..J; A..I are offered
constexpr char kLastItem = 'I';
constexpr int kSingleMenuOf = -901;  // the item is the single page menu of another

struct MenuItem {
  bool enabled = false;
  int printer = 0;  // 1..5, kNoPrinterMatch, or kSingleMenuOf
  std::string pak;  // DOS path of its PAK, empty when it has none
  std::string title;
};
extern MenuItem g_items[kItemSlots];
MenuItem& menu_item(char letter);

// p_init: sets up the menu items of the loaded report (once per report), and with
// them the print state, the printer configuration and the run's display.
void set_up_menu_items();
// The PAK path of a main-menu item 'A'..'I', empty when it has none.
std::string item_pak_path(char item);
// True when item C has a PAK (chooses the built-in queue state line).
bool item_c_present();
// DOS path of the PAK file that belongs to an item letter ("1007-C.PAK" in
// the PAK directory), whether it exists or not.
std::string item_pak_file(char letter);

// The page set of the single page menu an item shows: 0 the pages of item
// A's PAK (items A and B), 1 those of item C's (items C and D).
int set_of_item(char item);
// The item whose PAK a page set shows.
const MenuItem& source_item(int set);

}  // namespace print
