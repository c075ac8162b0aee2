// Steps of the diagnostic data dump that read the menus and the page tables:
// the menu items (2), the loaded printer definition (3), the page field
// tables (7) and the single page records (8). Each shows its screen and returns false when
// the user ended the dump with ESC.
#pragma once

namespace print {

bool dump_menu_items();
bool dump_printer_definition();
bool dump_page_fields();
bool dump_single_pages();

}  // namespace print
