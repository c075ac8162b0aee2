// The print menus: the menu items of a report, the main print menu, the
// single page menu, the configuration menu, the copy loops that start PAK
// runs, and the custom PAK writer.
#pragma once
#include <string>
#include <string_view>

#include "print/custom_pak.h"
#include "print/pak.h"

namespace print {

constexpr const char* kFormPrefix = "1007";
constexpr const char* kHelpFile = "FORM.HLP";
constexpr int kHelpRecord = 8;      // the print menus' first help record
constexpr int kItemSlots = 10;      // letters A..J; A..I are offered
constexpr char kLastItem = 'I';
constexpr int kSingleMenuOf = -901; // the item is the single page menu of another
constexpr int kPagesPerScreen = 26;
constexpr int kPageScreens = 5;     // selection characters hold five screens
constexpr int kCustomTitleMax = 40;

struct MenuItem {
  bool enabled = false;
  int printer = 0;     // 1..5, kNoPrinterMatch, or kSingleMenuOf
  std::string pak;     // DOS path of its PAK, empty when it has none
  std::string title;
};
extern MenuItem g_items[kItemSlots];
MenuItem& menu_item(char letter);

// One page set of the single page menu (0 the PAK of item A, 1 that of C).
struct SinglePages {
  char letter[kBlocksMax] = {};   // letter shown, 0 for a hidden block
  int shownpg[kBlocksMax] = {};   // screen it is shown on, from 1
  bool selected[kBlocksMax] = {};
  bool print[kBlocksMax] = {};
  char menuend = 'A';  // last letter on the current screen
  int last_block = -1;
  int num_shown = 0;   // pages offered
  int page = 1;        // current screen
  int ablock = 0;      // first block of the current screen
  int maxpage = 0;     // number of screens
};
extern SinglePages g_spage[2];

// Sets up the menu items of the loaded report (once per report).
void p_init();
// Runs the print menus until the user leaves them.
void run_menus();
// The PAK path of a main-menu item 'A'..'I', empty when it has none.
std::string item_pak_path(char item);
// True when item C has a PAK (chooses the built-in queue state line).
bool item_c_present();

// Row of the prompts of the screen that shows (the alignment prompt uses it).
int menu_prompt_row();
int menu_message_row();
// The progress line with the current copy, number of copies and page letter.
void show_progress();
void set_progress(int copy, int copies, char page_letter);
// Row 1: current printer, the D device and the report name.
void show_top_status();
// The status words on a row.
void miscinfo(int row);

// One PAK run with its display: "Executing" and the block titles at (row,
// col). Returns ESC when the job was stopped or queued, else 0.
int doprint(int row, int col, std::string_view pak_path, int mode);
// The single page menu of the current item; F3 when the program should end.
int dopmenu2();
// The configuration menu; F3 when the program should end.
int config_menu(bool from_main);
// Builds a custom PAK from the selected pages of the set shown.
void build_a_pak();
// Shows screen 1, 2 or 3 again.
void redoscreen(int menu);
// The block shown with that letter on the current single page screen.
int find_bi(char letter);

// The single page records of the loaded PAK for a set (selections cleared).
void build_single_pages(SinglePages& sp, const Pak& pak);
// Moves a set to screen n (1..maxpage): ablock and menuend follow.
void set_single_screen(SinglePages& sp, const Pak& pak, int n);
// The selection characters of the state line and back.
void encode_selection(const SinglePages& sp, const Pak& pak, char out[27]);
void decode_selection(SinglePages& sp, const Pak& pak, const char* in);


}  // namespace print
