// The report check in the print program: its menu item, the list of
// findings and the question before the Complete report prints.
#include "print/menus/check_desk.h"

#include <string>

#include "common/keyboard.h"
#include "common/screen.h"
#include "common/text.h"
#include "platform/dosfs.h"
#include "print/menus/menu_items.h"
#include "print/menus/menu_screen.h"
#include "print/messages/messages.h"
#include "print/output/job_report.h"
#include "print/output/output.h"
#include "print/pak/pak_run.h"
#include "print/start/report_paths.h"
#include "print/start/state.h"

namespace print {

namespace {

using namespace x1007;
using review::Finding;
using review::Severity;

// Runs the report check from the print program and shows its result. run_report_check starts the
// check's menu item as a PAK and reads the findings back from the review file into a CheckResult;
// show_findings lets the user browse one, and check_before_printing uses one to decide whether to
// ask before printing. The run borrows the job settings in g_print_state and g_output, so they are
// saved before it and restored after it. A result with ran false means that no findings could be
// read, which differs from an empty list.
constexpr int kListTop = 5, kListRows = 14;  // rows 5..18
constexpr int kTagCol = 11, kPageCol = 20, kMessageCol = 29;

// The job settings a check run changes, put back when it ends.
struct SavedJob {
  // Kept as whole options, because run_report_check assigns a new pair to each.
  ConfigOption<bool> spawn, queuing;
  bool printer_matching;
  int printer, block, command;
  bool stop;
};

// The values are matched to SavedJob by position. Printer, block and command are all int, so
// swapping two of them would still compile.
SavedJob save_job() {
  return {g_print_state.spawn,   g_print_state.queuing, g_print_state.printer_matching,
          g_print_state.printer, g_print_state.block,   g_print_state.command,
          g_output.stop};
}

void restore_job(const SavedJob& s) {
  g_print_state.spawn = s.spawn;
  g_print_state.queuing = s.queuing;
  g_print_state.printer_matching = s.printer_matching;
  g_print_state.block = s.block;
  g_print_state.command = s.command;
  g_output.stop = s.stop;
  // The printer goes back through make_printer_current instead of a plain assignment, and only
  // when the run left a different one current.
  if (g_print_state.printer != s.printer) make_printer_current(s.printer);
}

// The row is blanked before the index is tested, so rows past the end of a short list lose their
// old text. Selection takes precedence over severity in the choice of colour.
void show_list_row(const CheckResult& r, int index, int row, bool selected) {
  clear_rect(cls::blank, row, 1, row, 78);
  if (index < 0 || index >= int(r.findings.size())) return;
  const Finding& f = r.findings[size_t(index)];
  int colour =
      selected ? cls::highlight : (f.severity == Severity::error ? cls::message : cls::label);
  put_text(row, 2, kind_text(f.severity), colour);
  put_text(row, kTagCol, f.tag, colour);
  put_text(row, kPageCol, page_to_open(f.tag), colour);
  // The limit is 78 - 29 = 49 columns, so the text ends at column 77 and leaves the box edge at 79
  // alone.
  put_text_cut(row, kMessageCol, f.message, colour, 78 - kMessageCol);
}

void show_selected(const CheckResult& r, int index) {
  clear_rect(cls::blank, 20, 1, 22, 78);
  if (index < 0 || index >= int(r.findings.size())) return;
  const Finding& f = r.findings[size_t(index)];
  std::vector<std::string> lines = wrap_text(f.message, 76, 2);
  for (size_t i = 0; i < lines.size(); ++i) put_text(20 + int(i), 2, lines[i], cls::value);
  put_text_cut(22, 2, how_to_open(f.tag), cls::field_label, 76);
}

void show_list_screen(const CheckResult& r, int first, int selected) {
  clear_screen(cls::blank);
  put_box(0, 0, 24, 79);
  put_line(2, 0, 1, 79);
  put_centered(0, "*** CHECK THE REPORT [1007 Form] ***", cls::heading);
  put_text_cut(1, 2, g_report_path, cls::label, 40);
  int errors = review::error_count(r.findings);
  // Whatever is not counted as an error counts as a warning: 5 findings with 2 errors read "2
  // errors, 3 warnings".
  int warnings = int(r.findings.size()) - errors;
  std::string summary;
  if (!r.ran) summary = "The report could not be checked.";
  else if (r.findings.empty()) summary = "Nothing found: the report is ready to go.";
  else
    summary = format("%d error%s, %d warning%s", errors, errors == 1 ? "" : "s", warnings,
                     warnings == 1 ? "" : "s");
  put_text(3, 2, summary, errors > 0 ? cls::message : cls::highlight);
  put_text(4, 2, "Kind", cls::field_label);
  put_text(4, kTagCol, "Field", cls::field_label);
  put_text(4, kPageCol, "Open", cls::field_label);
  put_text(4, kMessageCol, "Problem", cls::field_label);
  for (int i = 0; i < kListRows; ++i)
    show_list_row(r, first + i, kListTop + i, first + i == selected);
  put_line(19, 0, 1, 79);
  show_selected(r, selected);
  put_text(23, 2, "Up/Down PgUp/PgDn Home/End: move    Esc: back to the print menu",
           cls::underscore);
  set_cursor(24, 79);
}

}  // namespace

// Finds the check by its exact title among the enabled items that have a PAK. A return of 0 means
// the menu offers no check; callers test for it before using the letter.
char check_item_letter() {
  for (int i = 0; i < kItemSlots && 'A' + i <= kLastItem; ++i) {
    const MenuItem& it = g_items[i];
    if (it.enabled && !it.pak.empty() && it.title == kCheckTitle) return char('A' + i);
  }
  return 0;
}

bool is_complete_report(char item) {
  const MenuItem& it = menu_item(item);
  return it.enabled && !it.pak.empty() && starts_with_nocase(it.title, "Complete report");
}

std::string_view kind_text(Severity s) { return s == Severity::error ? "Error" : "Warning"; }

std::string page_to_open(std::string_view tag) {
  char letter = 0;
  int screen = 0;
  if (!review::tag_page(tag, letter, screen)) return {};
  return format("page %c", letter);
}

std::string how_to_open(std::string_view tag) {
  char letter = 0;
  int screen = 0;
  if (!review::tag_page(tag, letter, screen)) return {};
  // Takes the part after the last hyphen, so "X-Y-7" gives "7". Without a hyphen, rfind returns
  // npos, adding 1 wraps to 0, and the whole tag is used.
  std::string field(tag.substr(tag.rfind('-') + 1));
  std::string where = format("In the form program: F1, then %c", letter);
  if (screen > 1) where += format(", PgDn to screen %d", screen);
  return where + ", field " + field + " (" + std::string(tag) + ")";
}

CheckResult run_report_check() {
  CheckResult r;
  char letter = check_item_letter();
  if (letter == 0) return r;
  const std::string review = review::review_path(g_report_path);
  // Findings of an earlier check must not stand for this one.
  plat::file_delete(review);
  // Must come before the assignments below, or restore_job would put the check's own settings
  // back.
  SavedJob saved = save_job();
  // The check is a short program that draws nothing: it runs directly, is
  // never queued, and no printer is matched to it.
  g_print_state.spawn = {true, false};
  g_print_state.queuing = {false, false};
  g_print_state.printer_matching = false;
  clear_menu_row(menu_screen(kMainMenu).message_row);
  put_text(menu_screen(kMainMenu).message_row, 10, "Checking the report...", cls::computed);
  run_pak(menu_item(letter).pak, -1, false, 0, 0);
  restore_job(saved);
  std::string text;
  // The old file was deleted before the run, so one found here is taken as this run's output. If
  // it is absent or cannot be read, ran stays false.
  if (plat::file_exists(review) && plat::read_whole_file(review, text, 1u << 20)) {
    r.ran = true;
    r.findings = review::parse_text(text);
  }
  return r;
}

void show_findings(const CheckResult& r) {
  const int count = int(r.findings.size());
  int selected = 0, first = 0;
  for (;;) {
    // Moves the window just far enough to hold the selection: with first 0, selecting index 14
    // makes first 1 and shows 1 to 14.
    if (selected < first) first = selected;
    if (selected >= first + kListRows) first = selected - kListRows + 1;
    show_list_screen(r, first, selected);
    int k = read_key();
    if (k == key::Esc || k == key::F1 || k == key::F3 || k == key::Enter) return;
    int to = selected;
    if (k == key::Up || k == key::ctrl('E')) to = selected - 1;
    else if (k == key::Down || k == key::ctrl('X')) to = selected + 1;
    else if (k == key::PgUp) to = selected - kListRows;
    else if (k == key::PgDn) to = selected + kListRows;
    else if (k == key::Home) to = 0;
    else if (k == key::End) to = count - 1;
    else {
      beep();
      continue;
    }
    // Page moves may overshoot: PgDn from 10 among 20 findings gives 24, cut to 19. With no
    // findings, End gives -1, which becomes 0, so the selection never goes negative.
    if (to < 0) to = 0;
    if (to > count - 1) to = count > 0 ? count - 1 : 0;
    // Also sounds when the limits above cancelled the move, such as Up on the first finding.
    if (to == selected) beep();
    selected = to;
  }
}

// Returns true when printing may go ahead. A menu without a check item does not hold printing up;
// otherwise the check runs afresh, and the user is asked only if it gave no result or found
// errors.
bool check_before_printing() {
  if (check_item_letter() == 0) return true;
  CheckResult r = run_report_check();
  const int row = menu_screen(kMainMenu).message_row;
  std::string question;
  int errors = review::error_count(r.findings);
  if (!r.ran) question = "The report could not be checked. Print anyway? (Y/N)";
  else if (errors > 0)
    question =
        format("The report has %d problem%s. Print anyway? (Y/N)", errors, errors == 1 ? "" : "s");
  clear_menu_row(row);
  // Still empty when the check ran and found no errors, so warnings alone do not stop the print.
  if (question.empty()) return true;
  put_text(row, 10, question, cls::message);
  set_cursor(row, 10 + int(question.size()) + 1);
  for (;;) {
    int k = to_upper(char(read_key() & 0xFF));
    if (k == 'Y') break;
    if (k == 'N' || k == key::Esc) {
      clear_menu_row(row);
      // The menu says so until the next key.
      begin_job_report("");
      note_job_output(r.ran ? format("Not printed: the report has %d problem%s (%c lists them)",
                                     errors, errors == 1 ? "" : "s", check_item_letter())
                            : std::string("Not printed: the report could not be checked"));
      end_job_report();
      return false;
    }
    beep();
  }
  clear_menu_row(row);
  return true;
}

}  // namespace print
