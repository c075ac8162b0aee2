// The print menus: menu set-up for a report and the main print menu.
#pragma once
#include <string>

namespace print {

// Sets up the menu items of the loaded report (once per report).
void p_init();
// Runs the print menus until the user leaves them.
void run_menus();
// The PAK path of a main-menu item 'A'..'I', empty when it has none.
std::string item_pak_path(char item);
// True when item C has a PAK (chooses the built-in queue state line).
bool item_c_present();

}  // namespace print
