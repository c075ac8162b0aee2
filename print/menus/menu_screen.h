// What the three print menu screens share: the frame with its title, the
// status rows, the printer list, the rows of messages and prompts, the help
// record and the reader of menu keys.
#pragma once

namespace print {

constexpr const char* kHelpFile = "FORM.HLP";
constexpr int kHelpRecord = 8;  // the print menus' first help record

// Title and rows of a menu screen (index g_print_state.menu: 1 main, 2 single page,
// 3 configuration).
struct ScreenInfo {
  const char* title;
  int message_row;
  int prompt_row;
};
const ScreenInfo& menu_screen(int menu);

// Row of the prompts of the screen that shows (the alignment prompt uses it).
int menu_prompt_row();
int menu_message_row();
// Row 1: current printer, the D device and the report name.
void show_top_status();
// miscinfo: the status words (copies, lock, order, queue, stage) on a row.
void show_status_words(int row);
// Clears columns 1..78 of a row inside the frame.
void clear_menu_row(int row);
// The frame, the title of the menu and the release version.
void show_frame(int menu);
// The configured printers from the row on, the current one highlighted.
void show_printer_list(int row);
// The printer list of the screen and the top status line after the printer
// changed during a job.
void printer_changed();
// Loads the definition of the current printer; makes printer p current.
void load_current_printer();
void make_printer_current(int p);

// A key of the print menus: the diagnostic sequence and keys are served here
// (0 then), letters are upper-cased, '^' counts as RETURN and Alt-0 turns on
// infinite copies as the key '9'.
int read_menu_key();

}  // namespace print
