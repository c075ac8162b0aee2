// The editing main loop: the index screen, the page dispatcher with its
// automatic save, the end-of-page prompt and the confirmation dialogues.
#include "form/editor/main_loop.h"

#include <cstring>
#include <string>

#include "common/build_info.h"
#include "common/comp_columns.h"
#include "common/exit.h"
#include "common/keyboard.h"
#include "common/launcher.h"
#include "common/report.h"
#include "common/screen.h"
#include "common/text.h"
#include "common/window.h"
#include "form/addendum/addendum.h"
#include "form/calc/calc.h"
#include "form/editor/editor_commands.h"
#include "form/editor/frame.h"
#include "form/editor/page_editor.h"
#include "form/editor/state.h"
#include "platform/dosfs.h"
#include "platform/memory_info.h"

namespace form {

namespace {

using namespace x1007::key;
namespace cls = x1007::cls;

// Corners of the shared dialogue box and, below, of the wider one exchange_prompt uses. The
// dialogues take text columns from the left edge but write their rows, and exit_warning's cursor
// column 52, as plain numbers, so moving a box means changing those too.
constexpr int kBoxLeft = 20, kBoxTop = 8, kBoxRight = 59, kBoxBottom = 14;
constexpr int kXLeft = 15, kXTop = 9, kXRight = 64, kXBottom = 13;
constexpr const char kSections[] = "ABCDEF";
constexpr const char kFormTitle[] = "SINGLE FAMILY COMPARABLE RENT SCHEDULE";
constexpr const char kExtraLetters[] = "GHIIIJK";

struct IndexText {
  int row, col;
  const char* text;
  int colour_class;
};

constexpr IndexText kIndexTexts[] = {
    {0, 22, "SINGLE FAMILY COMPARABLE RENT SCHEDULE", cls::heading},
    {1, 26, "Please Make a Selection < >", cls::highlight},
    {2, 27, "F3 to Exit", cls::label},
    {2, 40, "<ALT-H> Help", cls::label},
    {6, 28, "COMPARABLE RENT SCHEDULE", cls::label},
    {8, 20, "Subject", cls::label},
    {8, 30, "Comp. #1", cls::label},
    {8, 41, "Comp. #2", cls::label},
    {8, 52, "Comp. #3", cls::label},
    {10, 22, "A.", cls::label},
    {10, 33, "B.", cls::label},
    {10, 44, "C.", cls::label},
    {10, 55, "D.", cls::label},
    {12, 20, "E. Comments on Rental Data", cls::label},
    {14, 20, "F. Final Reconciliation", cls::label},
    {19, 16, "G. Invoice", cls::label},
    {19, 40, "H. Letter of Transmittal", cls::label},
    {20, 16, "I. Extra Photo Pages", cls::label},
    {20, 40, "J. Options", cls::label},
    {21, 16, "K. Custom", cls::label},
    {24, 7, "<Alt> P - PRINT", cls::label},
    {24, 33, "<Alt> D - PLOT", cls::label},
    {24, 55, "<Alt> A - ADDENDUM", cls::label},
};

// The range test comes first for two reasons: strchr would find the terminating NUL for k = 0, and
// it narrows k to a char, so a key code above 127 could pass for a letter.
bool in(const char* letters, int k) {
  return k > 0 && k < 128 && std::strchr(letters, k) != nullptr;
}
bool is_section(int k) { return in(kSections, k); }
bool is_extra(int k) { return in(kExtraLetters, k); }

// The results that stop main_loop. F1, Shift-F1 and F4 are absent because they only move between
// the pages and the index screen.
bool ends_run(int k) {
  return k == F3 || k == Esc || k == AltC || k == AltE || k == AltI || k == AltM || k == AltP ||
         k == AltR;
}

// Wipes the end-of-page question: both of its wordings are 21 characters long, so 22 blanks cover
// either one.
void blank_row24() {
  x1007::set_text_cursor(24, 0);
  x1007::put_repeat(22, ' ', cls::blank);
}

void paint_index() {
  x1007::clear_screen(cls::blank);
  for (const IndexText& t : kIndexTexts) x1007::put_text(t.row, t.col, t.text, t.colour_class);
  const std::string& version = g_ed.release_version;
  // Right-aligned to end in column 64: a version of 4 characters starts at 61.
  x1007::put_text(22, 65 - static_cast<int>(version.size()), version, cls::frame);
  x1007::set_cursor_shape(0, 7);
  // The blank between the brackets of "< >": the line starts in column 26 and the blank is its
  // character 25, counted from 0.
  x1007::set_cursor(1, 51);
}

void information_screen() {
  x1007::clear_screen(cls::blank);
  // The memory lines carry this program's own figures: the heap's free
  // bytes, the stack left, the largest block it could still get (in the
  // place of the heap's break) and the host's free memory. The segment
  // registers have no counterpart and stay 0.
  const plat::MemoryFigures mem = plat::memory_figures();
  std::string text = x1007::format("Form: %s", kFormTitle);
  text += x1007::format("\nCompile version: %s", x1007::compile_version());
  text += x1007::format("\nRelease version: %s", g_ed.release_version.c_str());
  text += x1007::format("\n\nHeap: \n_memavl()=%llu \nstackavail()=%llu \nsbrk(0)=%llu",
                        static_cast<unsigned long long>(mem.heap_free),
                        static_cast<unsigned long long>(mem.stack_free),
                        static_cast<unsigned long long>(mem.largest_block));
  text += x1007::format("\n\nFree system memory: %llu   \nds=%u \ncs=%u",
                        static_cast<unsigned long long>(mem.system_free), 0u, 0u);
  int row = 0;
  size_t start = 0;
  // Cuts the text at its newlines, one row each; two newlines in a row leave an empty row. The
  // last piece has no newline, so end becomes the text size and start then passes it, which ends
  // the loop.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    x1007::put_text(row++, 0, std::string_view(text).substr(start, end - start), cls::label);
    start = end + 1;
  }
  x1007::set_cursor(row, 0);
  x1007::read_key();
}

x1007::Dialog show_common_box() {
  return x1007::open_dialog(kBoxLeft, kBoxTop, kBoxRight, kBoxBottom, "", cls::dialog);
}

// Called once for each page shown, repaints included. With a setting of 5 it saves, sets the
// countdown to 4, lets four calls count down to 0 and saves again on the next, so every fifth call
// saves. A setting of 0 turns saving off. The setting is read only when the countdown is 0, so a
// change waits until the current countdown has run out.
void autosave_step() {
  if (g_ed.autosave_countdown > 0) {
    --g_ed.autosave_countdown;
    return;
  }
  int every = x1007::setting_byte(x1007::setting::AUTOSAVE);
  if (every == 0) return;
  g_ed.autosave_countdown = every - 1;
  write_addendum_file();
  x1007::save_with_retry(g_ed.report_path, current_position(), "");
}

// Position of a page within its letter (0 for the first page of a letter).
int screen_within_letter(int page_index) {
  int first = x1007::find_page_of_letter(x1007::page(page_index).letter);
  return first < 0 ? 0 : page_index - first;
}

// Both parts are needed: a grid page without a chosen column is handled as an ordinary page, with
// all its fields.
bool on_grid_page() { return is_grid_page(g_ed.page_index) && x1007::g_grid_column != 0; }

}  // namespace


void save_once() {
  write_addendum_file();
  x1007::save_with_retry(g_ed.report_path, current_position(), "");
}

// Returns an upper-case letter A to K, F3, F4, Alt-P or Alt-M; the other keys are dealt with here
// and the loop goes on. save_on_exit is set on the way out to tell whether the form is still to be
// saved.
int index_screen() {
  paint_index();
  for (;;) {
    int k = x1007::read_key();
    if (k > 0 && k < 128) k = x1007::to_upper(static_cast<char>(k));
    if (k >= 'A' && k <= 'K') return k;
    switch (k) {
      case F3:
      case F4: return k;
      case Esc:
        if (exit_warning()) {
          // Holds for both ways of agreeing: the user gave up the changes, or pressed F3 in the
          // warning, which has already saved them.
          g_ed.save_on_exit = false;
          return F3;
        }
        break;
      case AltP: g_ed.save_on_exit = true; return k;
      case AltM:
        // The data service, for the page the appraiser was on last.
        if (exchange_prompt(k)) {
          g_ed.save_on_exit = true;
          return k;
        }
        paint_index();
        break;
      case AltD:
        sketch_menu_key();
        g_ed.save_on_exit = true;
        // The save before a sketch program blanks the key line's start.
        paint_index();
        break;
      case AltA:
        addendum_sections_key();
        paint_index();
        break;
      case AltH:
        x1007::show_help("FORM.HLP", 6);
        paint_index();
        break;
      case F2:
        save_once();
        blank_row24();
        paint_index();
        break;
      case AltT:
        information_screen();
        paint_index();
        break;
      default: break;
    }
  }
}

// Shows and edits pages from start_letter on until a key or a letter not allowed here ends the
// run. r carries the key that ended one page into the next pass, where it decides the start field.
// With extra set, the run ends as soon as the letter changes; menu_mode makes the return value the
// plain key.
int dispatch_pages(int start_letter, bool extra, bool menu_mode) {
  int first = x1007::find_page_of_letter(static_cast<char>(start_letter));
  if (first < 0) first = 0;
  // The resume screen is added whether or not resume_flag is set, so callers zero it to start at
  // the first page. An offset that runs past the last page or into another letter falls back to
  // that first page.
  g_ed.page_index = first + g_ed.resume.screen;
  if (g_ed.page_index >= x1007::kPageCount || x1007::page(g_ed.page_index).letter != start_letter)
    g_ed.page_index = first;
  int resume_field = -1;
  if (g_ed.resume_flag) {
    g_ed.screen = g_ed.page_index - first;
    resume_field = g_ed.resume.field;
    g_ed.resume.screen = 0;
    // The flag works once; a later run starts afresh unless main_loop sets it again after F4.
    g_ed.resume_flag = false;
  } else {
    g_ed.screen = 0;
  }
  int r = 0;
  int shown_before = -1;  // page shown last, to tell a way back from a repaint
  for (;;) {
    if (g_ed.page_index >= x1007::kPageCount) break;
    char letter = x1007::page(g_ed.page_index).letter;
    bool allowed = is_section(letter) || ((extra || x1007::g_grid_column != 0) && is_extra(letter));
    if (!allowed) break;
    if (r == F1 || r == ShiftF1 || r == F3 || r == F4 || r == AltC || r == AltE || r == AltM) break;
    g_ed.page_letter = letter;
    g_ed.screen = x1007::page(g_ed.page_index).screen;
    autosave_step();
    // Taken before show_page so that the way back below can put the earlier bound back.
    int bound_kept = g_ed.field_bound;
    show_page(g_ed.page_index);
    // On the very first page a step back leaves the page index as it was; comparing with
    // shown_before keeps that repaint from jumping to the last field.
    if (r == -1 && shown_before != g_ed.page_index) {
      // Back from the following page: start at the last field (on the grid
      // pages the last field of the column).
      int last = g_ed.last_field - 1;
      if (x1007::g_grid_column != 0) {
        int col = x1007::g_grid_column;
        int column_last = x1007::column_last(col, g_ed.screen);
        last = std::min(bound_kept, column_last);
        g_ed.field_bound = bound_kept;
      }
      g_ed.start_field = std::max(last, 0);
    }
    if (resume_field >= 0) {
      // A resumed start returns to the exact field (one the page has).
      if (resume_field < x1007::table(x1007::page(g_ed.page_index).table).count)
        g_ed.start_field = resume_field;
      resume_field = -1;
    }
    // Esc here can be an F10 from the end-of-page prompt, which end_of_page turns into Esc.
    if (r == Esc || r == PgUp || r == PgDn) {
      // A page turn: the column's range is set for the new page at once.
      // (Handing F10 to the first field instead would end that field with
      // F10 and stop at the end-of-page prompt.)
      x1007::put_text(0, 0, x1007::format("%c-%d-%c", g_ed.page_letter, g_ed.screen + 1, '1'),
                      cls::field_label);
      if (is_grid_page(g_ed.page_index) && x1007::g_grid_column != 0) {
        if (g_ed.screen == 0) column_range_rent(-1, F10);
        else column_range_grid(-1, F10);
        g_ed.start_field = g_ed.column_first;
      }
    }
    shown_before = g_ed.page_index;
    const x1007::Page& p = x1007::page(g_ed.page_index);
    r = edit_page(p.table, p.areas, p.area_count, menu_mode);
    // Alt-Z empties just the chosen column on a grid page, otherwise every field of the page;
    // computed fields also get their number set to 0. The page index stays, so the next pass
    // paints the same page again.
    if (r == AltZ) {
      if (on_grid_page()) clear_comp_column();
      else
        for (int i = 0; i < x1007::table(p.table).count; ++i) {
          char* v = x1007::field_text(p.table, i);
          v[0] = '\0';
          if ((x1007::field_def(p.table, i).kind_byte & 0x0F) == x1007::kind::computed)
            field_store_number(i, 0.0);
        }
      continue;
    }
    // With a grid column chosen, or on the first page, there is no step back and the same page is
    // shown again.
    if (r == -1 || r == PgUp) {
      if (g_ed.page_index > 0 && x1007::g_grid_column == 0) {
        --g_ed.page_index;
        g_ed.screen = screen_within_letter(g_ed.page_index);
      }
      continue;
    }
    if (r == F1 || r == F3 || r == ShiftF1 || r == AltC || r == AltE || r == AltM) break;
    char before = x1007::page(g_ed.page_index).letter;
    // A letter goes to the first page of its section, so E typed on a later page of E returns to
    // the first. The comparison with page_letter lets the extra letters, which is_section refuses,
    // do the same for their own pages.
    if ((r > 0 && r < 128 && is_section(r)) || r == g_ed.page_letter) {
      g_ed.page_index = std::max(x1007::find_page_of_letter(static_cast<char>(r)), 0);
    } else if (!(r == PgDn && g_ed.page_index >= 11 && !extra)) {
      ++g_ed.page_index;
    }
    if (g_ed.page_index < x1007::kPageCount) {
      char now = x1007::page(g_ed.page_index).letter;
      if (now != before) {
        if (g_ed.page_index < 12 || extra) g_ed.screen = 0;
        if (extra) break;
      } else {
        g_ed.screen = screen_within_letter(g_ed.page_index);
      }
    }
  }
  // In a run not started from the index, reaching page index 11 or beyond gives F1 instead of the
  // key, which makes main_loop open the index screen. page_letter is set first because main_loop
  // decides by it whether there is a section to return to.
  if (g_ed.page_index < 11 || menu_mode || r == F3) return r;
  if (g_ed.page_index < x1007::kPageCount) g_ed.page_letter = x1007::page(g_ed.page_index).letter;
  return F1;
}

// Returns -1 when the page is to be left, with k holding the key to act on, or else the index of
// the field where editing goes on. k may be replaced by the key answered at the prompt.
int end_of_page(int& k) {
  if (k == F3 && !g_ed.save_on_exit) {
    if (exit_warning()) return -1;
    // After a refusal the next F3 skips the warning and gets the plain "Are you sure" question.
    g_ed.save_on_exit = true;
    return g_ed.current_field;
  }
  if (k == AltC || k == AltE || k == AltI || k == AltM) {
    if (exchange_prompt(k)) return -1;
    g_ed.save_on_exit = true;
    return g_ed.current_field;
  }
  if (k == AltR) {
    if (review_screen()) return -1;
    g_ed.save_on_exit = true;
    return g_ed.current_field;
  }
  if (k == AltZ) {
    if (zap_prompt()) return -1;
    return g_ed.current_field;
  }
  const bool grid = on_grid_page();
  const int col = x1007::g_grid_column;
  const int first = grid ? x1007::column_first(col, g_ed.screen) : 0;
  // One past the last field to land on: Up below goes to last - 1.
  const int last = grid ? std::min(g_ed.field_bound, g_ed.last_field) : g_ed.last_field;
  int answer = -2;  // -2: ask again
  while (answer == -2) {
    x1007::put_text(24, 0, k == F3 ? "Are you sure <Y/N>? Y" : "Are these OK <Y/N>? Y",
                    cls::highlight);
    x1007::set_cursor(24, 20);
    int c = x1007::read_key();
    if (c > 0 && c < 128) c = x1007::to_upper(static_cast<char>(c));
    if (c == 'Y' || c == Enter) {
      answer = -1;
    } else if (c == 'N' || c == Down || c == F9 || c == ctrl('X')) {
      answer = first;
    } else if (c == Up || c == F5 || c == ctrl('E')) {
      answer = std::max(last - 1, 0);
    } else if (c >= '0' && c <= '9') {
      // A digit jumps that many tenths into the range: with first 10 and last 30, 5 gives 10 + 0.5
      // * 20 = 20. The fraction is cut off, and 9 is the furthest, so last itself is not reached.
      answer = first + static_cast<int>((c - '0') / 10.0 * (last - first));
    } else if ((c > 0 && c < 128 && is_section(c)) || c == g_ed.page_letter) {
      k = c;
      answer = -1;
    } else if (c == F1 || c == ShiftF1 || c == F3) {
      k = c;
      answer = -1;
    } else if (c == F10) {
      k = Esc;
      answer = -1;
    } else if (c == PgUp || c == PgDn) {
      column_page_key(c);
      k = c;
      answer = -1;
    } else if (c >= CtrlF1 && c <= CtrlF6) {
      // Without a grid column, or when the command is not taken, answer stays -2 and the question
      // is asked again. After a command that is taken, the next key read ends the page.
      if (grid && column_command_key(c)) {
        k = x1007::read_key();
        answer = -1;
      }
    } else if (c == AltH) {
      x1007::show_help("FORM.HLP", 7);
    } else if (c == F2) {
      save_once();
    }
  }
  blank_row24();
  g_ed.column_first = -1;
  return answer;
}

// Returns 1 when the user may leave, 0 to stay. Enter means No, so a stray Enter loses nothing;
// keys other than N, Y, Enter and F3 are ignored.
int exit_warning() {
  const x1007::Dialog box = show_common_box();
  const int l = kBoxLeft;
  x1007::put_text(9, l + 16, "WARNING!", cls::dialog);
  x1007::put_text(10, l + 2, "You Are About To Exit Without Saving", cls::dialog);
  x1007::put_text(11, l + 6, "Exit Without Saving? (Y/N)", cls::dialog);
  x1007::put_text(13, l + 8, "or F3 to Save and Exit", cls::dialog);
  x1007::set_cursor(11, 52);
  int result = 0;
  for (;;) {
    int c = x1007::read_key();
    if (c == 'N' || c == 'n' || c == Enter) break;
    if (c == 'Y' || c == 'y') {
      result = 1;
      break;
    }
    if (c == F3) {
      save_once();
      blank_row24();
      result = 1;
      break;
    }
  }
  x1007::close_dialog(box);
  return result;
}

// Expects one of the four keys tested below; for another the text stays empty. Each cursor column
// is that of the Y ending the question: for Alt-I the text starts at l + 14 and its Y is character
// 21, giving l + 35.
int exchange_prompt(int key) {
  const x1007::Dialog box = x1007::open_dialog(kXLeft, kXTop, kXRight, kXBottom, "", cls::dialog);
  const int l = kXLeft;
  const char* text = "";
  int col = 0, cursor = 0;
  if (key == AltC) text = "Import Market Grid Data from Comps? Y", col = l + 6, cursor = l + 42;
  if (key == AltE) text = "Export Market Grid Data to Comps? Y", col = l + 7, cursor = l + 41;
  if (key == AltI) text = "Scan Data Into Form? Y", col = l + 14, cursor = l + 35;
  if (key == AltM && g_ed.page_letter == 'I')
    text = "Attach Photos with the Data Service? Y", col = l + 6, cursor = l + 43;
  else if (key == AltM)
    text = "Import Market Grid Data from Data Service? Y", col = l + 3, cursor = l + 46;
  x1007::put_text(11, col, text, cls::dialog);
  x1007::set_cursor(11, cursor);
  int c = x1007::get_choice_key("YN\r", true);
  x1007::close_dialog(box);
  // Enter counts as Yes, matching the Y shown.
  return c == 'N' ? 0 : 1;
}

// Reads a single key: one that is not offered closes the box and returns 0, leaving review_choice
// as it was. Enter is accepted only when the review file exists, since otherwise there is nothing
// to view.
int review_screen() {
  x1007::set_cursor_shape(15, 0);
  const x1007::Dialog box = show_common_box();
  const int l = kBoxLeft;
  bool exists = plat::file_exists(review_file_path());
  int result = 0;
  if (!exists) {
    x1007::put_text(10, l + 8, "On-Screen Check Desk", cls::dialog);
    x1007::put_text(12, l + 7, "Press A to begin Analysis", cls::dialog);
    int c = x1007::read_key();
    if (c == 'A' || c == 'a') {
      result = 1;
      g_ed.review_choice = kReviewNewAnalysis;
    }
  } else {
    x1007::put_text(9, l + 8, "On-Screen Check Desk", cls::dialog);
    x1007::put_text(10, l + 11, "Analysis Complete", cls::dialog);
    x1007::put_text(12, l + 7, "Press <Return> to View or", cls::dialog);
    x1007::put_text(13, l + 7, "Press A to begin Analysis", cls::dialog);
    int c = x1007::read_key();
    if (c == Enter) {
      result = 1;
      g_ed.review_choice = kReviewView;
    } else if (c == 'A' || c == 'a') {
      result = 1;
      g_ed.review_choice = kReviewNewAnalysis;
    }
  }
  x1007::close_dialog(box);
  x1007::set_cursor_shape(0, 7);
  return result;
}

// Only asks; dispatch_pages does the clearing when it gets Alt-Z. Both use on_grid_page, so the
// wording matches what will be cleared. Enter means No.
int zap_prompt() {
  const x1007::Dialog box = show_common_box();
  const int l = kBoxLeft;
  if (on_grid_page()) {
    x1007::put_text(11, l + 11, "ZAP Comp <Y/N>? N", cls::dialog);
    x1007::set_cursor(11, l + 27);
  } else {
    x1007::put_text(11, l + 10, "ZAP Screen <Y/N>? N", cls::dialog);
    x1007::set_cursor(11, l + 28);
  }
  int result = 0;
  for (;;) {
    int c = x1007::read_key();
    if (c == Enter || c == 'N' || c == 'n') break;
    if (c == 'Y' || c == 'y') {
      result = 1;
      break;
    }
  }
  x1007::close_dialog(box);
  return result;
}

// Alternates between section pages and the index screen until a key in ends_run turns up. u is the
// section to edit and res the last outcome. A start_key that is itself such a key is returned at
// once, with no page shown.
int main_loop(int start_key, bool menu_start) {
  int u = start_key;
  int res = 0;
  g_ed.menu_start = menu_start;
  int remembered_field = -1, remembered_screen = 0;
  while (!ends_run(res) && !ends_run(u)) {
    x1007::g_editing_active = true;
    res = g_ed.menu_start ? ShiftF1 : dispatch_pages(u, false, false);
    g_ed.resume.screen = 0;
    if (res == F1 || res == ShiftF1) {
      bool shift = false;
      // From an extra page there is no section to go back to, so the index acts as the starting
      // menu. From A to F the section, field and screen are kept, and F4 on the index returns to
      // them.
      if (g_ed.page_letter > 'F') {
        g_ed.menu_start = true;
      } else {
        shift = res == ShiftF1;
        u = g_ed.page_letter;
        remembered_field = g_ed.current_field;
        remembered_screen = g_ed.screen;
      }
      for (;;) {
        res = index_screen();
        // In the starting-menu state a section letter is not edited from inside the index loop: it
        // becomes u, and the F4 leads out to the outer loop, which opens it as the main section.
        if (g_ed.menu_start && is_section(res)) {
          g_ed.menu_start = false;
          u = res;
          // No field to return to: the page's own start field (on the grid
          // the column's first field) is used.
          remembered_field = -1;
          remembered_screen = 0;
          res = F4;
        }
        if (is_section(res) || is_extra(res)) {
          g_ed.current_field = -1;
          g_ed.resume.field = 0;
          g_ed.resume.screen = 0;
          res = dispatch_pages(res, shift || is_extra(res), true);
        }
        // Other results, such as F1 from a page, show the index again.
        if (res == F3 || res == F4 || res == AltP || res == AltI || res == AltR || res == AltC ||
            res == AltE || res == AltM)
          break;
      }
      g_ed.start_field = -1;
      g_ed.resume.field = remembered_field;
      g_ed.resume.screen = remembered_screen;
    }
    // Makes the next dispatch_pages use the remembered screen and field; a field of -1 leaves the
    // page's own start field in force.
    if (res == F4) g_ed.resume_flag = true;
  }
  return ends_run(res) ? res : u;
}

}  // namespace form
