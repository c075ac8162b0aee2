// The main print menu: the items of the report, the current printer, and
// the copy loop of the item chosen.
#pragma once

namespace print {

// Runs the print menus until the user leaves them.
void run_menus();
// redoscreen: shows menu screen 1, 2 or 3 again.
void show_menu_screen(int menu);

}  // namespace print
