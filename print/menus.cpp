// The print menus: menu set-up for a report, the main print menu with its
// copy loop, the single page menu, the configuration menu, the status words
// and the custom PAK writer.
#include "print/menus.h"

#include <chrono>
#include <thread>

#include "common/exit.h"
#include "common/keyboard.h"
#include "common/launcher.h"
#include "common/screen.h"
#include "common/text.h"
#include "common/window.h"
#include "platform/clock.h"
#include "platform/dosfs.h"
#include "platform/safe_write.h"
#include "platform/keys.h"
#include "print/config.h"
#include "print/dump_steps.h"
#include "print/errmsg.h"
#include "print/copy_limit.h"
#include "print/job_report.h"
#include "print/messages.h"
#include "print/output.h"
#include "print/pak_run.h"
#include "print/program.h"
#include "print/replace.h"
#include "print/state.h"

namespace print {

// Runs the print menus for one report: p_init fills the item table from the PAK files it finds,
// then run_menus loops in the main menu, which leads to the single page menu, the configuration
// menu and the copy loops. The menu loops redraw their screen from the shared state in st, g_items
// and g_spage on every pass, so key handlers mostly change state and go round. A print job opens
// the output, calls doprint per copy or per page and finishes through end_job. The single page
// code reads loaded_pak(), so dopmenu2 has to load the source PAK first.
MenuItem g_items[kItemSlots];
// Page selections by page set: index 0 belongs to the pages of item A, index 1 to those of item C.
// st.page_set says which one is in use.
SinglePages g_spage[2];

namespace {

using namespace x1007;

struct ScreenInfo {
  const char* title;
  int message_row;
  int prompt_row;
};
// Indexed by menu number. print_from_main and print_pages use rows 14/15 and 21/22 as plain
// numbers, so a row changed here must be changed there too.
constexpr ScreenInfo kScreens[4] = {
    {"", 14, 15},
    {"*** MAIN PRINT-MENU [1007 Form] ***", 14, 15},
    {"*** SINGLE PAGE PRINT-MENU [1007 Form] ***", 21, 22},
    {"*** CONFIGURATION PRINT-MENU [1007 Form] ***", 21, 22},
};

// A menu number outside 1 to 3 falls back to the main menu's rows, so the array is not read out of
// bounds.
const ScreenInfo& screen_info() {
  return kScreens[(st.menu >= 1 && st.menu <= 3) ? st.menu : 1];
}

// State of the progress line. It is kept apart from the drawing so that show_progress can be
// called again without knowing the copy or page.
int g_copy = 1, g_copies = 1;
char g_page_letter = ' ';

std::string pak_path(std::string_view file) { return build_path(setting::PAKPATH, file); }

// The item takes the PAK when it exists: its title and printer.
bool take_pak(MenuItem& it, const std::string& path) {
  std::string title;
  int printer = 0;
  if (!read_pak_header(path, title, printer)) return false;
  it.enabled = true;
  it.pak = path;
  it.title = title;
  it.printer = printer;
  return true;
}

std::string item_file(char letter) { return std::string(kFormPrefix) + "-" + letter + ".PAK"; }

// Columns 0 and 79 hold the frame, so clearing stops at 1 and 78.
void clear_row(int row) { clear_rect(cls::blank, row, 1, row, 78); }

// Items C and D share set 1; the other letters, A and B among them, give set 0.
int set_of_item(char item) { return (item == 'D' || item == 'C') ? 1 : 0; }

// The item whose PAK supplies the pages of a set: slot 0 is item A, slot 2 is item C.
const MenuItem& source_item(int set) { return g_items[set == 0 ? 0 : 2]; }

// Does nothing when st.printer is outside the configured printers, which leaves the definition
// loaded before in place.
void load_current_printer() {
  if (st.printer >= 1 && st.printer <= g_pcd.count) loadpt(g_pcd.printers[st.printer].definition);
}

void make_printer_current(int p) {
  if (p < 1 || p > g_pcd.count || p > kPrintersMax) return;
  // The definition is loaded again only when the printer differs or none is loaded yet, as this
  // runs with every redraw of the main menu.
  if (p != st.printer || !g_pcd.loaded.loaded) {
    st.printer = p;
    load_current_printer();
  }
}

// The prompt of the current item; it also makes the item's printer current.
void show_item_prompt(bool main_menu) {
  int row = kScreens[1].message_row;
  if (main_menu) clear_row(row);
  // While a run is being resumed the item neither shows a prompt nor switches the printer, so the
  // printer in st stays as it is.
  if (st.resume) return;
  // With the configuration locked, the return comes before make_printer_current, so the printer
  // chosen by the user survives moving between items.
  if (to_upper(st.config_check) == 'F') {
    if (main_menu) put_text(row, 10, "Press RETURN to process selected PAK.", cls::underscore);
    return;
  }
  MenuItem& it = menu_item(st.item);
  if (it.printer == kNoPrinterMatch) {
    if (main_menu) put_text(row, 10, "!!! No match up printer to this PAKs' first page !!!", cls::dialog);
    return;
  }
  // Such an item has no PAK of its own, so the printer comes from item A or C. Without a usable
  // number there, the current printer stays.
  if (it.printer == kSingleMenuOf) {
    int p = source_item(set_of_item(st.item)).printer;
    if (p == kNoPrinterMatch || p < 1) p = st.printer;
    make_printer_current(p);
    if (main_menu) {
      std::string t = "Press RETURN for list of pages from above PAK  .";
      // The text ends in two blanks and a full stop; the second blank, at size - 2, is overwritten
      // with the letter, giving "PAK A." for item B.
      t[t.size() - 2] = st.item == 'B' ? 'A' : 'C';
      put_text(row, 10, t, cls::underscore);
    }
    return;
  }
  make_printer_current(it.printer);
  if (!main_menu) return;
  static constexpr const char* kTexts[] = {
      "Press RETURN to process selected PAK.",
      "When file media ready, press RETURN to process selected PAK.",
      "When printer ready, press RETURN to process selected PAK.",
      "When LASER printer ready, press RETURN to process selected PAK.",
  };
  // The printer kind picks the text; a kind outside 0 to 3 uses the neutral first one.
  int kind = (st.printer >= 1 && st.printer <= kPrintersMax) ? g_pcd.printers[st.printer].kind : 0;
  put_text(row, 10, kTexts[(kind >= 0 && kind <= 3) ? kind : 0], cls::underscore);
}

void show_frame(int menu) {
  clear_screen(cls::blank);
  put_box(0, 0, 24, 79);
  put_line(2, 0, 1, 79);
  put_centered(0, kScreens[menu].title, cls::heading);
  std::string v = kReleaseVersion;
  put_text(0, 78 - int(v.size()), v, cls::heading);
}

void show_printer_list(int row) {
  put_text(row, 3, "CURRENT PRINTER CONFIGURATION (PRINTER / FEED / PAPER):", cls::field_label);
  for (int p = 1; p <= g_pcd.count && p <= kPrintersMax; ++p)
    put_text_cut(row + p, 5, printer_list_line(p), p == st.printer ? cls::highlight : cls::label, 73);
}

// After the printer changed during a job: the printer list of the screen
// and the top status line show the new one.
void printer_changed() {
  if (st.menu == kMainMenu) show_printer_list(17);
  else if (st.menu == kConfigMenu) show_printer_list(3);
  show_top_status();
}

void show_main_screen() {
  show_frame(1);
  put_line(16, 0, 1, 79);
  put_text(4, 3, "Print:", cls::field_label);
  char last = 'A';
  // An item keeps its row, 4 plus its index, even when items before it are disabled, so item D is
  // on row 7 with or without item C.
  for (int i = 0; i < kItemSlots && 'A' + i <= kLastItem; ++i) {
    const MenuItem& it = g_items[i];
    if (!it.enabled) continue;
    char letter = char('A' + i);
    last = letter;
    int colour = letter == st.item ? cls::highlight : cls::label;
    put_char_at(4 + i, 10, uint8_t(letter), colour);
    put_text_cut(4 + i, 12, it.title, colour, 67);
  }
  // Must come before the printer list and the status line: the prompt may make another printer
  // current, and both of them show the current printer.
  show_item_prompt(true);
  show_printer_list(17);
  miscinfo(3);
  show_top_status();
  put_text(15, 68, "ALT-H HELP", cls::empty_addendum);
  put_text(15, 3, "Enter: _        A-  Select PAK   RETURN Execute   ESC Exit", cls::underscore);
  // Completes the "A-" of the line above with the last enabled letter: the text starts at column 3
  // and the place after the hyphen is column 21.
  put_char_at(15, 21, uint8_t(last), cls::underscore);
  set_cursor(15, 10);
}

// Counts the lettered pages of the screen being shown; hidden blocks have letter 0 and drop out.
int pages_on_screen(const SinglePages& sp, const Pak& pak) {
  int n = 0;
  for (int b = 0; b < pak.block_count; ++b)
    if (sp.letter[b] != 0 && sp.shownpg[b] == sp.page) ++n;
  return n;
}

// Counts over all menu screens, not just the one being shown, so a selection made on another
// screen still counts for printing and building.
int selected_count(const SinglePages& sp, const Pak& pak) {
  int n = 0;
  for (int b = 0; b < pak.block_count; ++b)
    if (sp.letter[b] != 0 && sp.selected[b]) ++n;
  return n;
}

void show_single_screen() {
  SinglePages& sp = g_spage[st.page_set];
  const Pak& pak = loaded_pak();
  show_frame(2);
  put_centered(4, menu_item(st.item).title, cls::label);
  miscinfo(3);
  show_top_status();
  int n = pages_on_screen(sp, pak);
  // Up to 14 pages fit in one column. With 15, the first column takes (15 + 1) / 2 = 8 pages on
  // rows 6 to 13 and the other 7 go to column 41, again from row 6.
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
  int prompt = kScreens[2].prompt_row;
  // The screen counter and the paging keys appear only when the pages need more than one menu
  // screen.
  if (sp.num_shown > kPagesPerScreen) {
    put_text(19, 19, format("Menu screen %d of %d", sp.page, sp.maxpage), cls::computed);
    put_text(19, 44, format("Selected: %3d out of %3d", selected_count(sp, pak), sp.num_shown),
             cls::computed);
    put_text(prompt, 1, "Enter: _  A-  PgUp/Dn Select   RETURN Execute   ESC Exit", cls::underscore);
  } else {
    put_text(prompt, 1, "Enter: _  A-  Select   RETURN Execute   ESC Exit", cls::underscore);
  }
  put_char_at(prompt, 13, uint8_t(sp.menuend), cls::underscore);
  put_text(prompt, 68, "ALT-H HELP", cls::empty_addendum);
  set_cursor(prompt, 8);
}

void show_config_screen(bool) {
  show_frame(3);
  show_printer_list(3);
  miscinfo(10);
  show_top_status();
  put_text(11, 3, "MODIFY CONFIGUATION MENU:", cls::field_label);
  int row = 12;
  put_text(row++, 5, "ESC.......Exit this menu.", cls::label);
  put_text(row++, 5, "P.........Change current selected printer.", cls::label);
  // Options are listed only when their setting has one of the values that config_menu can change,
  // so the rows below move up. With all options the choice prompt is on row 19, with just ESC and
  // P on row 15.
  if (st.copies_f == 'N') put_text(row++, 5, "C.........Change default copies number.", cls::label);
  if (st.stage_f == 'F' || st.stage_f == 'D')
    put_text(row++, 5, "S.........Toggle print stage final/draft.", cls::label);
  if (st.queue_f == 'N' || st.queue_f == 'F')
    put_text(row++, 5, "Q.........Toggle print queuing on/off.", cls::label);
  if (st.order_f == 'N' || st.order_f == 'I' || st.order_f == 'A')
    put_text(row++, 5, "O.........Switch PAK page order (NORM, INV, ALT).", cls::label);
  put_text(row + 1, 3, "_ Your choice?", cls::underscore);
  put_text(22, 5, copy_limit_text(), cls::computed);
  set_cursor(row + 1, 3);
}

// Waits at most 15 times 20 ms, that is 300 ms. A key ends the wait early and is consumed, so it
// does not reach the menu.
void short_pause() {
  for (int i = 0; i < 15; ++i) {
    if (plat::key_ready()) {
      plat::key_wait();
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// Where the last job went, on the message row until the next key.
void show_job_report(int row) {
  // Called after the screen is drawn, as it overwrites the message row; the next redraw of the
  // menu removes the text. With no report the row keeps what it had.
  std::string where = take_job_report();
  if (where.empty()) return;
  clear_row(row);
  put_text_cut(row, 3, where, cls::highlight, 75);
}

// Zero is left out: a copy count runs from 1 to 9.
bool is_digit_key(int key) { return key >= '1' && key <= '9'; }

// The next copy of a copy loop: '1' up to the key; with infinite copies '9'
// goes on at '0'. False when the loop is done.
bool next_copy(char& c, char key) {
  // With infinite copies the key is ignored and c goes 8, 9, 0, 1 and so on, until
  // infinite_copies_may_go_on() refuses.
  if (st.infinite == 'N') {
    if (!infinite_copies_may_go_on()) return false;
    c = c == '9' ? '0' : char(c + 1);
    return true;
  }
  // The caller has already printed copy c. With key '3' the calls turn '1' into '2' and '2' into
  // '3', and the third call returns false after three copies.
  if (c >= key) return false;
  ++c;
  return true;
}

// What every job puts back when it ends.
void end_job(char saved_order) {
  end_output();
  prtclose();
  end_job_report();
  // saved_order must be the value apply_forced_order returned for this job, otherwise a forced
  // order would stay in force after it.
  st.order_f = saved_order;
  g_output.d_device.clear();
  g_output.stop = false;
  st.dev_block = 255;
  st.dev_command = 255;
  // Infinite copies hold for one job; the user has to press Alt-0 again for the next.
  st.infinite = 'F';
}

char apply_forced_order() {
  char saved = st.order_f;
  // Zero means that nothing is forced and the order of the job stays. The old value is returned in
  // both cases, so callers can restore it unconditionally.
  char forced = forced_order();
  if (forced != 0) st.order_f = forced;
  return saved;
}

// Printing the current item from the main menu with that many copies.
void print_from_main(char key) {
  MenuItem& it = menu_item(st.item);
  st.job_copies = key;
  st.first_page = true;
  bool replaying = st.resume;
  // A resumed run goes on with the copy noted in st.main_copy. '0' is accepted too, as infinite
  // copies pass through it; anything else starts at '1'.
  char first = replaying ? st.main_copy : '1';
  if (first < '0' || first > '9') first = '1';
  begin_job_report(std::string(1, st.item) + " " + it.title);
  clear_row(14);
  clear_row(15);
  set_progress(1, key - '0', ' ');
  show_progress();
  load_current_printer();
  char saved_order = apply_forced_order();
  // A run in mode 0 without display, made before the output is opened. It calls run_pak directly
  // because doprint rejects mode 0.
  run_pak(it.pak, 0, false, 0, 0);
  config_ok(0);
  prtopen();
  start_output();
  for (char c = first;;) {
    if (stop_test()) break;
    // Noted before the copy is printed, so a resumed run repeats the copy that was under way
    // instead of skipping it.
    st.main_copy = c;
    set_progress(c - '0', key - '0', g_page_letter);
    show_progress();
    // ESC means stopped or queued; both end the copy loop, and end_job below still runs.
    if (doprint(14, 3, it.pak, -2) == key::Esc) break;
    if (!next_copy(c, key)) break;
  }
  end_job(saved_order);
}

// Printing the selected pages of the single page menu.
int print_pages(char key) {
  SinglePages& sp = g_spage[st.page_set];
  const Pak& pak = loaded_pak();
  const MenuItem& src = source_item(st.page_set);
  // Hidden blocks do not count as a selection, so without a chosen page nothing is printed, not
  // even the hidden blocks.
  if (selected_count(sp, pak) == 0) {
    beep();
    return 0;
  }
  // Hidden blocks are printed along with the selected pages, although the menu does not offer
  // them.
  for (int b = 0; b < pak.block_count; ++b)
    sp.print[b] = sp.selected[b] || pak.blocks[size_t(b)].hidden;
  st.job_copies = key;
  st.first_page = true;
  bool replaying = st.resume;
  char first = replaying ? st.page_copy : '1';
  if (first < '0' || first > '9') first = '1';
  // On a resumed run the first copy starts at the block noted in st.page_index; the later copies
  // start at block 0 again.
  int first_index = replaying ? st.page_index : 0;
  begin_job_report(std::string(1, st.item) + " " + menu_item(st.item).title);
  clear_row(21);
  clear_row(22);
  set_progress(1, key - '0', ' ');
  show_progress();
  prtopen();
  start_output();
  int result = 0;
  for (char c = first;;) {
    if (stop_test()) break;
    st.page_copy = c;
    bool esc = false;
    for (int b = first_index; b < pak.block_count; ++b) {
      if (!sp.print[b]) continue;
      st.page_index = b;
      // Hidden blocks have no letter, so the progress line shows '*' for them.
      set_progress(c - '0', key - '0', pak.blocks[size_t(b)].hidden ? '*' : sp.letter[b]);
      show_progress();
      // The mode is the block number counted from 1: block 0 is passed as 1, since doprint rejects
      // 0.
      if (doprint(21, 3, src.pak, b + 1) == key::Esc) {
        esc = true;
        break;
      }
    }
    // Without this reset a resumed job would leave out the leading pages in the remaining copies
    // as well.
    first_index = 0;
    if (esc) {
      result = key::Esc;
      break;
    }
    if (!next_copy(c, key)) break;
  }
  return result;
}

// Waits until a printable character or one of the three editing keys arrives and beeps at anything
// else, so the caller needs no check of its own.
char title_key() {
  for (;;) {
    int k = read_key();
    if (k == key::Enter || k == key::Esc || k == key::Backspace) return char(k);
    if (k > 0 && k < 256 && is_printable(k)) return char(k);
    beep();
  }
}

// Asks Y or N (ESC as N); with ctrl letters A..I choosing the target item.
int yes_no_target(char& target) {
  for (;;) {
    int k = read_key();
    // Ctrl-C has code 3 and gives 'A' + 3 - 1 = 'C'. The code returned is neither Y, N nor ESC, so
    // the loop in build_a_pak goes round and shows the new target.
    if (k >= key::ctrl('A') && k <= key::ctrl('I')) {
      target = char('A' + k - 1);
      return k;
    }
    if (k < 256) k = to_upper(char(k));
    if (k == 'Y' || k == 'N' || k == key::Esc) return k;
    beep();
  }
}

void show_build_target(char target) {
  int row = screen_info().message_row;
  clear_row(row);
  clear_row(row + 1);
  std::string path = pak_path(item_file(target));
  put_text(row, 3, "BUILD CUSTOM PAK: " + path, cls::field_label);
  put_text(row + 1, 3, "  (Y/N) Build custom PAK from selected pages?", cls::underscore);
}

bool wait_yes() {
  for (;;) {
    int k = read_key();
    if (k < 256) k = to_upper(char(k));
    if (k == 'Y') return true;
    if (k == 'N' || k == key::Esc) return false;
    beep();
  }
}

// Copies the selection and the screen number into st, from where dopmenu2 takes them back on a
// resumed run.
void store_selection() {
  SinglePages& sp = g_spage[st.page_set];
  encode_selection(sp, loaded_pak(), st.selection);
  st.menu_screen[st.page_set] = sp.page;
}

}  // namespace

// Accepts either case. A letter without a slot gives item A rather than an error, so callers have
// to check letters themselves where that matters.
MenuItem& menu_item(char letter) {
  int i = to_upper(letter) - 'A';
  if (i < 0 || i >= kItemSlots) i = 0;
  return g_items[i];
}

std::string item_pak_path(char item) { return menu_item(item).pak; }

// Tests the PAK path, not the enabled flag.
bool item_c_present() { return !g_items[2].pak.empty(); }

int menu_prompt_row() { return screen_info().prompt_row; }
int menu_message_row() { return screen_info().message_row; }

void set_progress(int copy, int copies, char page_letter) {
  g_copy = copy;
  g_copies = copies;
  g_page_letter = page_letter;
}

void show_progress() {
  int row = menu_prompt_row();
  put_text(row, 3, "PRINTING COPY # OF #   ......   Hit P anytime to stop printing", cls::empty_addendum);
  // Columns 17 and 22 are the two '#' of the text, which starts at column 3. One digit each is all
  // there is room for, hence the remainder by 10.
  put_char_at(row, 17, uint8_t('0' + (g_copy % 10)), cls::empty_addendum);
  put_char_at(row, 22, uint8_t('0' + (g_copies % 10)), cls::empty_addendum);
  put_char_at(row, 24, uint8_t(g_page_letter), cls::empty_addendum);
}

void show_top_status() {
  clear_row(1);
  std::string name = (st.printer >= 1 && st.printer <= kPrintersMax) ? g_pcd.printers[st.printer].name : "";
  // The name is cut at 40 characters and the device follows after one blank: a name of 8 puts it
  // at column 14, a longer one than 40 at column 46.
  put_text_cut(1, 5, name, cls::highlight, 40);
  if (!g_output.d_device.empty())
    put_text_cut(1, 5 + int(name.size() > 40 ? 40 : name.size()) + 1, g_output.d_device, cls::computed, 20);
  std::string report = g_report_name.substr(0, 20);
  // Right-aligned so that the report name ends at column 74; a name of 12 characters starts at 63.
  put_text(1, 75 - int(report.size()), report, cls::highlight);
  if (st.trace) put_text(0, 0, "PAK TRACE", cls::dialog);
}

void miscinfo(int row) {
  clear_row(row);
  if (st.diagnostics) {
    put_char_at(row, 1, expando_test_flag() ? '#' : '*', cls::computed);
    if (st.resume) {
      put_text(row, 3, "Run-", cls::dialog);
      put_char_at(row, 7, uint8_t(st.stateline.empty() ? ' ' : st.stateline[0]), cls::dialog);
    }
  }
  if (st.infinite == 'N') put_text(row, 12, "Inf copies", cls::computed);
  if (st.config_check == 'F') put_text(row, 24, "Config LOCKED", cls::computed);
  switch (st.order_f) {
    case 'N': put_text(row, 39, "Order NORM", cls::computed); break;
    case 'I': put_text(row, 39, "Order INV ", cls::computed); break;
    case 'A': put_text(row, 39, "Order ALT ", cls::computed); break;
    // A lower-case order shows no word, and the configuration menu does not offer to change it
    // either.
    case 'n': case 'i': case 'a': break;
    default: error("miscinfo()");
  }
  if (st.queue_f == 'N') put_text(row, 51, "Q ON", cls::computed);
  if (st.stage_f == 'F') put_text(row, 57, "Stage FINAL", cls::computed);
  else if (st.stage_f == 'D') put_text(row, 57, "Stage DRAFT", cls::computed);
  if (st.copies_f == 'N') put_text(row, 70, format("Copies %c", st.copies_default), cls::computed);
}

// Puts the menu state back to its start values and then finds the PAK of each item. It must run
// before run_menus, which expects the items and the printer configuration to be there.
void p_init() {
  for (MenuItem& it : g_items) it = MenuItem{};
  for (SinglePages& sp : g_spage) sp = SinglePages{};
  if (g_report_path.empty()) error("p_init() file_spec size out");
  st.page_set = 0;
  st.config_check = 'N';
  st.infinite = 'F';
  st.resume = false;
  // Output left open by an earlier job is closed before the state that describes it is cleared.
  if (output_is_open()) prtclose();
  g_output.d_device.clear();
  g_output.stop = false;
  st.dev_block = 255;
  st.dev_command = 255;
  g_docommand = docommand;
  read_configuration();
  st.printer = 1;
  st.item = 'A';

  MenuItem& a = g_items[0];
  // The "-A.PAK" name comes first, then the one ending in "0.PAK". If neither can be read, the
  // error names the first.
  if (!take_pak(a, pak_path(item_file('A'))) &&
      !take_pak(a, pak_path(std::string(kFormPrefix) + "0.PAK")))
    errmsg(pakerr::no_main_pak, 0, pak_path(item_file('A')));

  MenuItem& b = g_items[1];
  if (!take_pak(b, pak_path(item_file('B')))) {
    // An enabled item with an empty PAK path stands for the single page menu; main_menu tests
    // exactly that when RETURN is pressed.
    b = MenuItem{true, kSingleMenuOf, "", "Single page menu for above item A."};
  }

  MenuItem& c = g_items[2];
  // Three names are tried for item C: "-C.PAK", the name with the client filled in, and "-X.PAK".
  // If none can be read the item stays disabled.
  if (!take_pak(c, pak_path(item_file('C')))) {
    std::string client;
    std::string pattern = std::string(kFormPrefix) + "&CLIENT&.PAK";
    if (!replace(pattern, client, kReplaceSize)) client = pattern;
    if (client.empty() || !take_pak(c, pak_path(client))) {
      if (!take_pak(c, pak_path(std::string(kFormPrefix) + "-X.PAK"))) c = MenuItem{};
    }
  }

  MenuItem& d = g_items[3];
  if (!take_pak(d, pak_path(item_file('D')))) {
    d = MenuItem{};
    // Item C must be settled before this, because the page menu in D exists only for an enabled C.
    if (c.enabled) d = MenuItem{true, kSingleMenuOf, "", "Single page menu for above item C."};
  }

  for (char l = 'E'; l <= kLastItem; ++l) {
    MenuItem& it = menu_item(l);
    if (!take_pak(it, pak_path(item_file(l)))) it = MenuItem{};
  }
}

int doprint(int row, int col, std::string_view path, int mode) {
  // Valid modes here are -2 for the whole PAK, as the main menu passes it, and block numbers from
  // 1; mode 0 is for calls that go to run_pak directly.
  if (mode == 0 || mode == -1) error("doprint() arg4");
  st.block = 0;
  st.command = 0;
  if (queuing_on()) {
    clear_row(row);
    put_text(row, col, "Queuing being processed", cls::computed);
    short_pause();
  }
  clear_row(row);
  put_text_cut(row, col, "Executing " + std::string(path), cls::label, 76 - col);
  run_pak(path, mode, true, row, col);
  int result = 0;
  // The stop request is turned into the return value and cleared, so it does not stop the next run
  // as well.
  if (g_output.stop) {
    g_output.stop = false;
    result = key::Esc;
  }
  clear_row(row);
  // A queued job is queued once, not once per copy.
  if (queuing_on()) result = key::Esc;
  return result;
}

void redoscreen(int menu) {
  switch (menu) {
    case kMainMenu: show_main_screen(); break;
    case kSinglePageMenu: show_single_screen(); break;
    case kConfigMenu: show_config_screen(true); break;
    default: warning("redoscreen()");
  }
}

int find_bi(char letter) {
  const SinglePages& sp = g_spage[st.page_set];
  const Pak& pak = loaded_pak();
  for (int b = 0; b < pak.block_count; ++b)
    if (sp.letter[b] == letter && sp.shownpg[b] == sp.page) return b;
  error("find_bi()");
}

// Numbers the visible blocks in order and clears the old selection. The page with running number n
// gets letter 'A' + n % kPagesPerScreen on screen n / kPagesPerScreen + 1.
void build_single_pages(SinglePages& sp, const Pak& pak) {
  sp = SinglePages{};
  int n = 0;
  for (int b = 0; b < pak.block_count && b < kBlocksMax; ++b) {
    // The first block without a title ends the list, even if more blocks follow.
    if (pak.blocks[size_t(b)].title.empty()) break;
    sp.last_block = b;
    if (pak.blocks[size_t(b)].hidden) continue;
    sp.letter[b] = char('A' + n % kPagesPerScreen);
    sp.shownpg[b] = n / kPagesPerScreen + 1;
    ++n;
  }
  sp.num_shown = n;
  // Rounds up, so a partly filled last screen counts as one; with no pages the result is 0.
  sp.maxpage = (n + kPagesPerScreen - 1) / kPagesPerScreen;
  set_single_screen(sp, pak, 1);
}

// Brings n into the range 1 to maxpage, then finds the first block and the last letter of that
// screen. dopmenu2 uses menuend as the upper limit for letter keys.
void set_single_screen(SinglePages& sp, const Pak& pak, int n) {
  if (n < 1) n = 1;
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

// Packs the selection into one character per letter, with one bit per menu screen added to '@'.
// Letter C selected on screens 1 and 3 sets bits 1 and 4, so out[2] becomes '@' + 5 = 'E'.
// Unselected letters stay '@', which keeps the text printable.
void encode_selection(const SinglePages& sp, const Pak& pak, char out[27]) {
  for (int i = 0; i < kSelectionSize; ++i) out[i] = '@';
  out[kSelectionSize] = 0;
  for (int b = 0; b < pak.block_count; ++b) {
    if (sp.letter[b] == 0 || !sp.selected[b]) continue;
    int screen = sp.shownpg[b] - 1;
    if (screen < 0 || screen >= kPageScreens) continue;
    out[sp.letter[b] - 'A'] = char(out[sp.letter[b] - 'A'] | (1 << screen));
  }
}

// The reverse of encode_selection: 'E' - '@' = 5 selects the letter on screens 1 and 3. Blocks
// without a letter and characters below '@' come out as not selected. The pages must be numbered
// by build_single_pages first.
void decode_selection(SinglePages& sp, const Pak& pak, const char* in) {
  for (int b = 0; b < pak.block_count; ++b) {
    sp.selected[b] = false;
    if (sp.letter[b] == 0) continue;
    int screen = sp.shownpg[b] - 1;
    if (screen < 0 || screen >= kPageScreens) continue;
    unsigned char c = static_cast<unsigned char>(in[sp.letter[b] - 'A']);
    sp.selected[b] = c >= '@' && ((c - '@') & (1 << screen)) != 0;
  }
}

void build_a_pak() {
  SinglePages& sp = g_spage[st.page_set];
  const Pak& pak = loaded_pak();
  int msg = menu_message_row();
  if (selected_count(sp, pak) == 0) {
    info("You must have at least one page selected for BUILD A PAK");
    return;
  }
  // Item C is proposed; a control letter in the prompt changes it.
  char target = 'C';
  for (;;) {
    show_build_target(target);
    int k = yes_no_target(target);
    if (k == 'Y') break;
    if (k == 'N' || k == key::Esc) return;
  }
  clear_row(msg);
  clear_row(msg + 1);
  put_text(msg, 3, "Enter PAK title: ", cls::field_label);
  put_text(msg, 20, std::string(kCustomTitleMax, '_'), cls::underscore);
  std::string title;
  for (;;) {
    set_cursor(msg, 20 + int(title.size()));
    char k = title_key();
    if (k == key::Esc) return;
    if (k == key::Enter) break;
    if (k == key::Backspace) {
      if (!title.empty()) {
        title.pop_back();
        put_char_at(msg, 20 + int(title.size()), '_', cls::underscore);
      }
      continue;
    }
    // The limit equals the length of the underscore field, so typing cannot run past it on the
    // screen.
    if (int(title.size()) >= kCustomTitleMax) {
      beep();
      continue;
    }
    put_char_at(msg, 20 + int(title.size()), uint8_t(k), cls::value);
    title.push_back(k);
  }
  std::string path = pak_path(item_file(target));
  // Asked after the title is entered; answering no leaves both the file and the menu item as they
  // were.
  if (plat::file_exists(path)) {
    put_text(msg + 1, 3, "  (Y/N) Overwrite existing PAK file?", cls::underscore);
    if (!wait_yes()) return;
  }
  plat::Date today = plat::today();
  CustomDate date{today.month, today.day, today.year};
  // to_upper makes the lower-case inverse order count as well.
  bool inverse = to_upper(st.order_f) == 'I';
  std::string text = custom_pak_text(pak, sp, title, date, inverse);
  // Replaced whole: a failure midway leaves the old PAK as it was.
  if (!plat::write_file_safely(path, text).ok) error("build_a_pak() file open error");
  // The item is updated by hand so that the main menu offers the new PAK at once, without another
  // p_init. The printer is taken over from the source item.
  MenuItem& it = menu_item(target);
  it.enabled = true;
  it.pak = path;
  it.title = format("[CUSTOM %d-%d-%d] %s", date.month, date.day, date.year - 1900, title.c_str());
  it.printer = source_item(st.page_set).printer;
  if (target == 'B' || target == 'D') {
    for (int b = 0; b < pak.block_count; ++b) sp.selected[b] = false;
  }
  // The menu shows the pages of the PAK just replaced: it is built again.
  if ((target == 'A' && st.page_set == 0) || (target == 'C' && st.page_set == 1)) {
    // The keys are played back to the menus: ESC leaves the single page menu and RETURN opens it
    // again on the same item, which loads the new PAK and numbers its pages afresh.
    static constexpr int kRebuild[] = {key::Esc, key::Enter, 0};
    push_keys(kRebuild);
  }
  clear_row(msg);
  clear_row(msg + 1);
}

// Returns F3 when the user confirmed leaving print, otherwise 0. The menu entered from is put back
// in st.menu at the end, since the row functions and printer_changed depend on it.
int config_menu(bool from_main) {
  int previous = st.menu;
  st.menu = kConfigMenu;
  int result = 0;
  for (;;) {
    show_config_screen(from_main);
    int k = read_key();
    if (k < 256) k = to_upper(char(k));
    if (k == key::Esc) break;
    if (k == key::AltH) {
      show_help(kHelpFile, kHelpRecord);
      continue;
    }
    if (k == key::F3) {
      // F3 is refused unless the main menu is the caller.
      if (!from_main) {
        beep();
        continue;
      }
      if (ask_stop(true)) {
        result = key::F3;
        break;
      }
      continue;
    }
    switch (k) {
      case 'C': {
        if (st.copies_f != 'N') {
          beep();
          break;
        }
        save_window(11, 1, 22, 78);
        clear_rect(cls::blank, 11, 1, 22, 78);
        put_box(11, 1, 22, 78);
        put_text(11, 3, "CHANGE COPIES NUMBER", cls::field_label);
        put_text(13, 3, "_ Enter new copies number 1 to 9", cls::underscore);
        set_cursor(13, 3);
        for (;;) {
          int d = read_key();
          if (d == key::Esc) break;
          if (is_digit_key(d)) {
            st.copies_default = char(d);
            break;
          }
          beep();
        }
        restore_window(11, 1, 22, 78);
        break;
      }
      case 'O':
        // Cycles N, I, A and back to N; an order in lower case is not changed and beeps.
        if (st.order_f == 'N') st.order_f = 'I';
        else if (st.order_f == 'I') st.order_f = 'A';
        else if (st.order_f == 'A') st.order_f = 'N';
        else beep();
        break;
      case 'P': {
        save_window(11, 1, 22, 78);
        clear_rect(cls::blank, 11, 1, 22, 78);
        put_box(11, 1, 22, 78);
        put_text(11, 3, "CHANGE CURRENT PRINTER SELECTED", cls::field_label);
        put_text(13, 3, "_ Enter number of printer to select.", cls::underscore);
        set_cursor(13, 3);
        for (;;) {
          int d = read_key();
          if (d == key::Esc) break;
          // Both limits are needed: the digit must name a configured printer and lie within the
          // table.
          if (d >= '1' && d <= '0' + g_pcd.count && d <= '0' + kPrintersMax) {
            st.printer = d - '0';
            load_current_printer();
            // Choosing a printer locks the configuration; otherwise show_item_prompt would switch
            // back to the item's own printer when the main screen is drawn again.
            st.config_check = 'F';
            break;
          }
          beep();
        }
        restore_window(11, 1, 22, 78);
        break;
      }
      case 'Q':
        if (st.queue_f == 'N') st.queue_f = 'F';
        else if (st.queue_f == 'F') st.queue_f = 'N';
        else beep();
        break;
      case 'S':
        if (st.stage_f == 'F') st.stage_f = 'D';
        else if (st.stage_f == 'D') st.stage_f = 'F';
        else beep();
        break;
      default:
        beep();
    }
  }
  st.menu = previous;
  return result;
}

// A key of the print menus: the diagnostic sequence and keys are served here
// (0 then), letters are upper-cased, '^' counts as RETURN and Alt-0 turns on
// infinite copies as the key '9'.
int read_menu_key() {
  int k = read_key();
  // Tested on the raw code, before upper-casing can change it.
  if (k == 0xFF || k == 0xFE) {
    diagnostic_sequence();
    return 0;
  }
  if (diagnostic_key(k)) return 0;
  if (k < 256) k = to_upper(char(k));
  if (k == '^') k = key::Enter;
  if (k == key::Alt0) {
    st.infinite = 'N';
    // The '9' makes Alt-0 pass as a copies key, so the menus start the job through their normal
    // digit branch.
    k = '9';
  }
  return k;
}

// Loads the source PAK, numbers its pages and serves the keys until ESC or a confirmed F3. Returns
// F3 in the latter case so that main_menu ends too, otherwise 0.
int dopmenu2() {
  int previous = st.menu;
  st.menu = kSinglePageMenu;
  st.page_set = set_of_item(st.item);
  const MenuItem& src = source_item(st.page_set);
  put_centered(11, "....Loading....", cls::computed);
  load_current_printer();
  char saved_order = apply_forced_order();
  // Loads the PAK without display in mode 0, after the forced order is set. loaded_pak() below
  // refers to the result.
  run_pak(src.pak, 0, false, 0, 0);
  const Pak& pak = loaded_pak();
  SinglePages& sp = g_spage[st.page_set];
  build_single_pages(sp, pak);
  // build_single_pages has just cleared the selection, so a resumed run takes it and the screen
  // number back from st.
  if (st.resume) {
    decode_selection(sp, pak, st.selection);
    set_single_screen(sp, pak, st.menu_screen[st.page_set]);
  }
  int result = 0;
  if (sp.num_shown == 0) {
    warning("No single pages to select from this PAK");
    // This early way out has to undo the same two things as the normal end: the order and the menu
    // number.
    st.order_f = saved_order;
    st.menu = previous;
    return 0;
  }
  for (;;) {
    // Done on each pass, so st holds the effect of the previous key before the next one is read.
    store_selection();
    show_single_screen();
    show_job_report(kScreens[2].message_row);
    int k = read_menu_key();
    if (k == 0) continue;
    // RETURN becomes the default number of copies and then takes the digit branch below.
    if (k == key::Enter) k = st.copies_default;
    if (k >= 'A' && k <= sp.menuend) {
      int b = find_bi(char(k));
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
      for (int b = 0; b < pak.block_count; ++b) sp.selected[b] = false;
    } else if (k == key::ShiftF10) {
      // Selects the pages of all menu screens. Hidden blocks stay unselected; print_pages adds
      // them itself.
      for (int b = 0; b < pak.block_count; ++b) sp.selected[b] = sp.letter[b] != 0;
    } else if (k == key::AltB) {
      build_a_pak();
    } else if (k == key::AltH) {
      show_help(kHelpFile, kHelpRecord);
    } else if (is_digit_key(k)) {
      store_selection();
      print_pages(char(k));
      end_job(saved_order);
      // end_job has put the original order back, so the forced one is applied again for the next
      // job from this menu.
      saved_order = apply_forced_order();
    } else if (k == key::Esc) {
      break;
    } else if (k == key::F3) {
      if (ask_stop(true)) {
        result = key::F3;
        break;
      }
    } else {
      beep();
    }
  }
  st.order_f = saved_order;
  st.menu = previous;
  return result;
}

namespace {
void main_menu();
}  // namespace

void run_menus() {
  // The hook is set only while the menus run, as printer_changed draws on their screens.
  g_printer_shown = printer_changed;
  main_menu();
  g_printer_shown = nullptr;
}

namespace {

void main_menu() {
  st.menu = kMainMenu;
  for (;;) {
    st.menu = kMainMenu;
    show_main_screen();
    show_job_report(kScreens[1].message_row);
    int k = read_menu_key();
    if (k == 0) continue;
    // Item letters are taken before the command keys, and a disabled item beeps and leaves the
    // selection as it was.
    if (k >= 'A' && k <= kLastItem) {
      if (menu_item(char(k)).enabled) st.item = char(k);
      else beep();
      continue;
    }
    if (k == key::Up || k == key::F5 || k == key::ctrl('E') || k == key::Down || k == key::F9 ||
        k == key::ctrl('X')) {
      int step = (k == key::Up || k == key::F5 || k == key::ctrl('E')) ? -1 : 1;
      int n = kLastItem - 'A' + 1;
      int i = st.item - 'A';
      for (int tries = 0; tries < n; ++tries) {
        // Adding n keeps the remainder from going negative: up from item A gives (0 - 1 + n) % n =
        // n - 1, the last item. The loop makes at most n steps and so comes back to the current
        // item if no other is enabled.
        i = (i + step + n) % n;
        if (g_items[i].enabled) break;
      }
      st.item = char('A' + i);
      continue;
    }
    switch (k) {
      case key::AltA:
        if (g_pcd.count >= 1) {
          // Steps through the configured printers and goes from the last back to 1.
          st.printer = st.printer >= g_pcd.count ? 1 : st.printer + 1;
          load_current_printer();
        }
        continue;
      case key::AltC:
        st.config_check = st.config_check == 'N' ? 'F' : 'N';
        continue;
      case key::AltH:
        show_help(kHelpFile, kHelpRecord);
        continue;
      case key::AltT:
        show_information();
        continue;
      case 'S':
        if (config_menu(true) == key::F3) return;
        continue;
      case key::F3: case key::Esc:
        if (ask_stop(true)) {
          clear_row(14);
          put_text(14, 10, "Exiting print...", cls::message);
          return;
        }
        continue;
      default:
        break;
    }
    const MenuItem& it = menu_item(st.item);
    if (k == key::Enter) {
      bool b_menu = st.item == 'B' && it.pak.empty();
      // Item D opens the page menu only when item C has a PAK to take the pages from.
      bool d_menu = st.item == 'D' && it.pak.empty() && !g_items[2].pak.empty();
      if (b_menu || d_menu) {
        if (dopmenu2() == key::F3) return;
        continue;
      }
      // An item with its own PAK is printed with the default number of copies, through the same
      // check as a digit key.
      k = st.copies_default;
    }
    if (is_digit_key(k)) {
      if (!it.title.empty() && !it.pak.empty()) print_from_main(char(k));
      else beep();
      continue;
    }
    beep();
  }
}

}  // namespace

}  // namespace print
