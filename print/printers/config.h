// The print program's printer configuration: "morv.pcd" read at menu set-up
// into g_pcd and the print state, the current printer's loaded definition,
// matching the printer to a block's paper, and the printer list of the menus.
#pragma once
#include <string>

#include "print/printers/printer_config.h"

namespace print {

constexpr int kPrintersMax = kConfiguredPrinters;
constexpr int kNoPrinterMatch = -902;  // no configured printer has the paper type

// The loaded printer: command n is commands[n - 1], number n numbers[n - 1].
using LoadedPrinter = PrinterDefinition;

// Printer commands by number.
namespace pcmd {
constexpr int start = 1, end = 2, before_mark = 5, line_feed = 6, stopped = 7;
// On plain paper: 3 ends every page (the form feed), 4 selects the
// compressed pitch before a page wider than 80 columns.
constexpr int page_end = 3, wide_page = 4;
constexpr int mark_start = 8, mark_end = 9, align_end = 10, align_step = 11;
}  // namespace pcmd

// The configuration read from the PAK path; until then no printer is configured.
extern PrinterConfig g_pcd;

// Reads "morv.pcd" from the PAK path into g_pcd, takes its default options
// into the print state, makes printer 1 current and loads its definition.
// Every error ends in the error box.
void read_configuration();
// loadpt: loads printer definition 1..10 into g_pcd.loaded; errors end in
// the error box.
void load_printer_definition(int definition);
// Matches the current printer to a block of the loaded PAK by the paper type
// the block wants for the stage; true when another printer became current.
bool config_ok(int block);
// Called after config_ok ran, so that the menus show the printer list and
// the top status line again; nullptr while no menu is showing.
extern void (*g_printer_shown)();

// A page printer whose alignment end command starts with 'A', 'I' or 'N'
// forces that block order on a job (not while a state line is replayed);
// false when no order is forced.
bool forced_order(BlockOrder& out);

// "1 Text file / Continuous / Plain paper": configured printer n for the menus.
std::string printer_list_line(int n);

// The current printer's command text n (1..11) with its type letter, the
// check character and the left margin.
const std::string& printer_command_text(int n);
char check_character();
int printer_left_margin();
bool page_printer();  // paper mode 3: trailing blank lines are not sent

}  // namespace print
