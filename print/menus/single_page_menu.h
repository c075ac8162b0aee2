// The single page print menu: the pages of item A's or item C's PAK, 26 to a
// screen, chosen one by one and printed, and their selection encoded for the
// state line.
#pragma once

#include "print/pak/pak.h"

namespace print {

constexpr int kPagesPerScreen = 26;
constexpr int kPageScreens = 5;  // selection characters hold five screens

// One page set of the single page menu (0 the PAK of item A, 1 that of C).
struct SinglePages {
  char letter[kBlocksMax] = {};  // letter shown, 0 for a hidden block
  int shownpg[kBlocksMax] = {};  // screen it is shown on, from 1
  bool selected[kBlocksMax] = {};
  bool print[kBlocksMax] = {};
  char menuend = 'A';  // last letter on the current screen
  int last_block = -1;
  int num_shown = 0;  // pages offered
  int page = 1;       // current screen
  int ablock = 0;     // first block of the current screen
  int maxpage = 0;    // number of screens
};
extern SinglePages g_spage[2];

// dopmenu2: the single page menu of the current item; F3 when the program
// should end.
int single_page_menu();
void show_single_screen();
// find_bi: the block shown with that letter on the current single page screen.
int block_of_letter(char letter);
// Pages selected in a set.
int selected_count(const SinglePages& sp, const Pak& pak);

// The single page records of the loaded PAK for a set (selections cleared).
void build_single_pages(SinglePages& sp, const Pak& pak);
// Moves a set to screen n (1..maxpage): ablock and menuend follow.
void set_single_screen(SinglePages& sp, const Pak& pak, int n);
// The selection characters of the state line and back.
void encode_selection(const SinglePages& sp, const Pak& pak, char out[27]);
void decode_selection(SinglePages& sp, const Pak& pak, const char* in);

}  // namespace print
