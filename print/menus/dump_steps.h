// The diagnostic data dump, which reads the menus, the loaded PAK and the page
// tables; it sits beside the menus, and the menu key reader starts it. Each
// step shows its screens and returns false when the user ended the dump with
// ESC.
#pragma once

namespace print {

// Ctrl-D in diagnostic mode: every step in turn, until one is ended with ESC.
void data_dump();

bool dump_menu_items();
bool dump_printer_definition();
bool dump_page_fields();
bool dump_single_pages();

}  // namespace print
