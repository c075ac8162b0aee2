// The single page print menu: letters toggle pages, PgUp and PgDn change the
// screen, a digit prints the selected pages that many times, Alt-B builds a
// custom PAK of them; the selection travels in the state line as one
// character per letter with a bit per screen.
#include "print/menus/single_page_menu.h"

#include <string>

#include "common/keyboard.h"
#include "common/screen.h"
#include "common/text.h"
#include "common/window.h"
#include "platform/keys.h"
#include "print/menus/custom_pak.h"
#include "print/menus/menu_items.h"
#include "print/menus/menu_jobs.h"
#include "print/menus/menu_screen.h"
#include "print/messages/messages.h"
#include "print/output/job_report.h"
#include "print/output/output.h"
#include "print/pak/pak_run.h"
#include "print/start/state.h"

namespace print {

// Lets the user mark single pages of a PAK and prints the marked ones as one job. single_page_menu
// runs the PAK in mode 0, gives its blocks letters and screens, and restores an earlier selection
// when resuming. Its loop then stores the selection, draws the screen, reads a key and acts on it;
// a digit sends the marked blocks through doprint, copy by copy. The arrays of a page set are
// indexed by block number of the loaded PAK, so set and PAK must belong together.
SinglePages g_spage[2];

namespace {

using namespace x1007;

int pages_on_screen(const SinglePages& sp, const Pak& pak) {
  int n = 0;
  for (int b = 0; b < pak.block_count; ++b)
    if (sp.letter[b] != 0 && sp.shownpg[b] == sp.page) ++n;
  return n;
}

// Printing the selected pages of the single page menu.
int print_pages(char key) {
  SinglePages& sp = g_spage[g_print_state.page_set];
  const Pak& pak = loaded_pak();
  const MenuItem& src = source_item(g_print_state.page_set);
  // An empty selection ends here, before any job state is changed or the output is opened.
  if (selected_count(sp, pak) == 0) {
    beep();
    return 0;
  }
  // Hidden blocks are printed along with whatever is selected, in PAK order, although the menu
  // never offers them.
  for (int b = 0; b < pak.block_count; ++b)
    sp.print[b] = sp.selected[b] || pak.blocks[size_t(b)].hidden;
  g_print_state.job_copies = key;
  g_print_state.first_page = true;
  bool replaying = g_print_state.resume;
  char first = replaying ? g_print_state.page_copy : '1';
  // '0' is a valid start because infinite copies wrap from '9' to '0'; anything that is not a
  // digit starts at copy 1.
  if (first < '0' || first > '9') first = '1';
  int first_index = replaying ? g_print_state.page_index : 0;
  begin_job_report(std::string(1, g_print_state.item) + " " + menu_item(g_print_state.item).title);
  clear_menu_row(21);
  clear_menu_row(22);
  set_progress(1, key - '0', ' ');
  show_progress();
  prtopen();
  start_output();
  int result = 0;
  // A resumed job starts at its stored copy: with '2' stored and key '3', copies 2 and 3 are
  // printed. The loop ends by a stop, by ESC from doprint, or when next_copy has no further copy.
  for (char c = first;;) {
    if (stop_test()) break;
    g_print_state.page_copy = c;
    bool esc = false;
    for (int b = first_index; b < pak.block_count; ++b) {
      if (!sp.print[b]) continue;
      // Copy and block are stored before the page is printed, so the print state names the page in
      // work and a resumed job begins with it.
      g_print_state.page_index = b;
      set_progress(c - '0', key - '0', pak.blocks[size_t(b)].hidden ? '*' : sp.letter[b]);
      show_progress();
      if (doprint(21, 3, src.pak, b + 1) == key::Esc) {
        esc = true;
        break;
      }
    }
    // Only the first copy of a resumed job starts in the middle; later copies start again at block
    // 0.
    first_index = 0;
    if (esc) {
      result = key::Esc;
      break;
    }
    if (!next_copy(c, key)) break;
  }
  return result;
}

// Keeps the selection and the current screen in the print state, from which single_page_menu
// restores them when resuming.
void store_selection() {
  SinglePages& sp = g_spage[g_print_state.page_set];
  encode_selection(sp, loaded_pak(), g_print_state.selection);
  g_print_state.menu_screen[g_print_state.page_set] = sp.page;
}

}  // namespace

// Counts over all screens of the set, not just the current one.
int selected_count(const SinglePages& sp, const Pak& pak) {
  int n = 0;
  for (int b = 0; b < pak.block_count; ++b)
    if (sp.letter[b] != 0 && sp.selected[b]) ++n;
  return n;
}

void show_single_screen() {
  SinglePages& sp = g_spage[g_print_state.page_set];
  const Pak& pak = loaded_pak();
  show_frame(2);
  put_centered(4, menu_item(g_print_state.item).title, cls::label);
  show_status_words(3);
  show_top_status();
  int n = pages_on_screen(sp, pak);
  // Up to 14 pages stay in one column. 15 pages split into 8 and 7, and a full screen of 26 into
  // 13 and 13, which fills rows 6 to 18 and leaves row 19 for the screen count.
  int first_column = n > 14 ? (n + 1) / 2 : n;
  int k = 0;
  for (int b = 0; b < pak.block_count; ++b) {
    if (sp.letter[b] == 0 || sp.shownpg[b] != sp.page) continue;
    int row = 6 + (k < first_column ? k : k - first_column);
    int col = k < first_column ? 5 : 41;
    int colour = sp.selected[b] ? cls::highlight : cls::label;
    put_char_at(row, col, uint8_t(sp.letter[b]), colour);
    put_text_cut(row, col + 2, pak.blocks[size_t(b)].title, colour, k < first_column ? 34 : 36);
    ++k;
  }
  int prompt = menu_screen(kSinglePageMenu).prompt_row;
  if (sp.num_shown > kPagesPerScreen) {
    put_text(19, 19, format("Menu screen %d of %d", sp.page, sp.maxpage), cls::computed);
    put_text(19, 44, format("Selected: %3d out of %3d", selected_count(sp, pak), sp.num_shown),
             cls::computed);
    put_text(prompt, 1, "Enter: _  A-  PgUp/Dn Select   RETURN Execute   ESC Exit",
             cls::underscore);
  } else {
    put_text(prompt, 1, "Enter: _  A-  Select   RETURN Execute   ESC Exit", cls::underscore);
  }
  // Column 13 is the blank after "A-" in the prompt, so the line reads as the range of valid
  // letters; the cursor then goes to the underscore in column 8.
  put_char_at(prompt, 13, uint8_t(sp.menuend), cls::underscore);
  put_text(prompt, 68, "ALT-H HELP", cls::empty_addendum);
  set_cursor(prompt, 8);
}

// Letters repeat on every screen, so the current screen must match too. The letter has to lie in
// 'A'..menuend; one that is not found is an error.
int block_of_letter(char letter) {
  const SinglePages& sp = g_spage[g_print_state.page_set];
  const Pak& pak = loaded_pak();
  for (int b = 0; b < pak.block_count; ++b)
    if (sp.letter[b] == letter && sp.shownpg[b] == sp.page) return b;
  error("find_bi()");
}

void build_single_pages(SinglePages& sp, const Pak& pak) {
  sp = SinglePages{};
  int n = 0;
  for (int b = 0; b < pak.block_count && b < kBlocksMax; ++b) {
    // The first block without a title ends the list; blocks behind it keep letter 0 and are not
    // offered.
    if (pak.blocks[size_t(b)].title.empty()) break;
    sp.last_block = b;
    if (pak.blocks[size_t(b)].hidden) continue;
    // n counts only the visible blocks: n = 25 becomes 'Z' on screen 1, n = 26 becomes 'A' on
    // screen 2.
    sp.letter[b] = char('A' + n % kPagesPerScreen);
    sp.shownpg[b] = n / kPagesPerScreen + 1;
    ++n;
  }
  sp.num_shown = n;
  // Rounds up: 26 pages make 1 screen, 27 make 2, and none make 0.
  sp.maxpage = (n + kPagesPerScreen - 1) / kPagesPerScreen;
  set_single_screen(sp, pak, 1);
}

void set_single_screen(SinglePages& sp, const Pak& pak, int n) {
  if (n < 1) n = 1;
  // With no pages maxpage is 0, and the test keeps n from being pulled below screen 1.
  if (sp.maxpage >= 1 && n > sp.maxpage) n = sp.maxpage;
  sp.page = n;
  sp.ablock = 0;
  sp.menuend = 'A';
  bool first = true;
  for (int b = 0; b < pak.block_count; ++b) {
    if (sp.letter[b] == 0 || sp.shownpg[b] != n) continue;
    if (first) sp.ablock = b;
    first = false;
    sp.menuend = sp.letter[b];
  }
}

// Each letter has one character, starting at '@' (no bits set), with bit 0 for screen 1 up to bit
// 4 for screen 5. 'B' selected on screens 1 and 3 gives '@' + 1 + 4 = 'E' at index 1. The results
// stay within '@'..'_' and are thus printable. The buffer needs room for kSelectionSize characters
// and the closing zero.
void encode_selection(const SinglePages& sp, const Pak& pak, char out[27]) {
  for (int i = 0; i < kSelectionSize; ++i) out[i] = '@';
  out[kSelectionSize] = 0;
  for (int b = 0; b < pak.block_count; ++b) {
    if (sp.letter[b] == 0 || !sp.selected[b]) continue;
    int screen = sp.shownpg[b] - 1;
    // Pages beyond the fifth screen have no bit and are left out of the stored selection.
    if (screen < 0 || screen >= kPageScreens) continue;
    out[sp.letter[b] - 'A'] = char(out[sp.letter[b] - 'A'] | (1 << screen));
  }
}

void decode_selection(SinglePages& sp, const Pak& pak, const char* in) {
  for (int b = 0; b < pak.block_count; ++b) {
    sp.selected[b] = false;
    if (sp.letter[b] == 0) continue;
    int screen = sp.shownpg[b] - 1;
    if (screen < 0 || screen >= kPageScreens) continue;
    unsigned char c = static_cast<unsigned char>(in[sp.letter[b] - 'A']);
    // 'E' minus '@' is 5, so bits 0 and 2 select the letter on screens 1 and 3. A character below
    // '@' selects nothing.
    sp.selected[b] = c >= '@' && ((c - '@') & (1 << screen)) != 0;
  }
}

int single_page_menu() {
  int previous = g_print_state.menu;
  g_print_state.menu = kSinglePageMenu;
  // Set before anything is drawn or looked up, because the screen and letter functions find their
  // page set through this value.
  g_print_state.page_set = set_of_item(g_print_state.item);
  const MenuItem& src = source_item(g_print_state.page_set);
  put_centered(11, "....Loading....", cls::computed);
  load_current_printer();
  ConfigOption<BlockOrder> saved_order = apply_forced_order();
  run_pak(src.pak, 0, false, 0, 0);
  const Pak& pak = loaded_pak();
  SinglePages& sp = g_spage[g_print_state.page_set];
  build_single_pages(sp, pak);
  // Restoring comes after build_single_pages, which clears the selection and assigns the letters
  // that decoding relies on. The stored screen number is clamped to the screens present.
  if (g_print_state.resume) {
    decode_selection(sp, pak, g_print_state.selection);
    set_single_screen(sp, pak, g_print_state.menu_screen[g_print_state.page_set]);
  }
  int result = 0;
  if (sp.num_shown == 0) {
    warning("No single pages to select from this PAK");
    // This early way out must put back the order and the menu number just as the normal end does.
    g_print_state.order = saved_order;
    g_print_state.menu = previous;
    return 0;
  }
  for (;;) {
    // Done on every turn, so the stored selection includes the last change before the next key is
    // read.
    store_selection();
    show_single_screen();
    show_job_report(menu_screen(kSinglePageMenu).message_row);
    int k = read_menu_key();
    if (k == 0) continue;
    // RETURN becomes the default copies character before the tests below, so it prints through the
    // same branch as a digit.
    if (k == key::Enter) k = g_print_state.copies_default;
    if (k >= 'A' && k <= sp.menuend) {
      int b = block_of_letter(char(k));
      sp.selected[b] = !sp.selected[b];
    } else if (k == key::PgDn || k == key::PgUp) {
      if (sp.maxpage > 1) {
        int n = sp.page + (k == key::PgDn ? 1 : -1);
        if (n >= 1 && n <= sp.maxpage) set_single_screen(sp, pak, n);
        else beep();
      } else {
        beep();
      }
    } else if (k == key::ShiftF9) {
      // Clearing and selecting all work on every screen of the set; hidden blocks have letter 0
      // and stay unselected.
      for (int b = 0; b < pak.block_count; ++b) sp.selected[b] = false;
    } else if (k == key::ShiftF10) {
      for (int b = 0; b < pak.block_count; ++b) sp.selected[b] = sp.letter[b] != 0;
    } else if (k == key::AltB) {
      build_a_pak();
    } else if (k == key::AltH) {
      show_help(kHelpFile, kHelpRecord);
    } else if (is_digit_key(k)) {
      store_selection();
      print_pages(char(k));
      // end_job puts the saved order back, so a forced order has to be applied again for the next
      // job.
      end_job(saved_order);
      saved_order = apply_forced_order();
    } else if (k == key::Esc) {
      break;
    } else if (k == key::F3) {
      // A refused stop returns to the menu; a confirmed one hands F3 to the caller, while ESC
      // returns 0.
      if (ask_stop(true)) {
        result = key::F3;
        break;
      }
    } else {
      beep();
    }
  }
  g_print_state.order = saved_order;
  g_print_state.menu = previous;
  return result;
}

}  // namespace print
