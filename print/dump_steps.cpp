// Dump steps of the menus, the printer definition and the page mapping: empty
// until those pieces exist.
#include "print/dump_steps.h"

namespace print {

bool dump_menu_items() { return true; }
bool dump_printer_definition() { return true; }
bool dump_page_fields() { return true; }
bool dump_single_pages() { return true; }

}  // namespace print
