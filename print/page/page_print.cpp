// Sending a composed page to the printer and the paper alignment marks.
#include "print/page/page_print.h"

#include <set>
#include <string>

#include "common/keyboard.h"
#include "common/launcher.h"
#include "platform/keys.h"
#include "print/messages/messages.h"
#include "print/output/output.h"
#include "print/page/addendum_pages.h"
#include "print/page/form_background.h"
#include "print/page/photo_pages.h"
#include "print/page/placement_pages.h"
#include "print/printers/config.h"

namespace print {

PageImage g_page_image;

namespace {

// The user answers at the keyboard; keys pushed for the menus stay pushed.
int alignment_key() {
  for (;;) {
    int key = plat::key_wait();
    if (key == x1007::key::Enter || key == ' ' || key == x1007::key::Esc) return key;
    x1007::beep();
  }
}

void send_blanks(int n) {
  if (n > 0) prtstr(std::string(static_cast<size_t>(n), ' '));
}

// A page wider than this gets the printer's compressed pitch on plain paper.
constexpr int kNarrowPage = 80;

// Each background problem is told once per run, not once per page.
std::set<std::string> g_background_warned;

// Lines 1..lines after the top offset, each after the left margin and
// followed by a line feed (not after a page printer's last line). The stop
// test runs before every line; a stop ends the page.
void send_lines(const PageImage& image, int lines, bool page, int extra_margin) {
  int margin = printer_left_margin() + left_offset() + extra_margin;
  for (int i = 0; i < top_offset(); ++i) line_feed();
  for (int n = 1; n <= lines; ++n) {
    if (stop_test()) return;
    send_blanks(margin);
    std::string text = image_line(image, n);
    prt_fwrite(text.data(), text.size());
    if (!(page && n == lines)) line_feed();
  }
}

}  // namespace

int top_offset() { return (x1007::setting_byte(x1007::setting::PRINTOFFSETS) >> 4) & 0x0F; }

int left_offset() { return x1007::setting_byte(x1007::setting::PRINTOFFSETS) & 0x0F; }

int page_line_count(const PageImage& image, bool page_printer) {
  if (page_printer) {
    for (int n = kImageLines - 1; n >= 1; --n)
      if (!image_line(image, n).empty()) return n;
    return 0;
  }
  const Placement* t = placement_table(image.page);
  if (t == nullptr) return 0;
  int rows = 0;
  for (int i = 0; t[i].format != kEnd; ++i)
    if (t[i].row > rows) rows = t[i].row;
  return rows < kImageLines ? rows : kImageLines - 1;
}

void send_page(const PageImage& image, int extra_margin) {
  bool page = page_printer();
  int lines = page_line_count(image, page);
  if (lines == 0 && page) return;
  send_lines(image, lines, page, extra_margin);
}

void send_plain_page(const PageImage& image, int extra_margin) {
  // Trailing blank lines are not sent: the form feed follows the last line.
  bool page = page_printer();
  int lines = page_line_count(image, true);
  int widest = 0;
  for (int n = 1; n <= lines; ++n) {
    int w = static_cast<int>(image_line(image, n).size());
    if (w > widest) widest = w;
  }
  if (widest > kNarrowPage) printer_command(pcmd::wide_page);
  send_lines(image, lines, page, extra_margin);
  if (g_output.stop) return;
  // The file number and the page's number in the job, below the page; a PDF
  // draws its own.
  if (!pdf_output() && lines > 0) {
    if (!page) line_feed();
    line_feed();
    std::string footer = plain_page_footer();
    int shown = static_cast<int>(footer.size()) - 6;  // the count mark stands for one digit
    int indent = widest > shown ? (widest - shown) / 2 : 0;
    send_blanks(printer_left_margin() + left_offset() + extra_margin + indent);
    prtstr(footer);
  }
  // A definition of its own for the page end wins; without one the page
  // still ends with a form feed.
  if (!printer_command_text(pcmd::page_end).empty()) printer_command(pcmd::page_end);
  else put_printer_char('\f');
}

void print_page(int page, int extra_margin, bool only_filled) {
  if (only_filled && !part_holds_something(page)) return;
  // The addendum is composed from its file, as many pages as it takes.
  if (page == kAddendumPrintPage) {
    print_addendum_pages(extra_margin);
    return;
  }
  MapResult r = mappage(g_page_image, page, check_character(), !preprinted_paper());
  if (!r.error.empty()) error("%s", r.error.c_str());
  if (!r.warning.empty()) warning("%s", r.warning.c_str());
  if (preprinted_paper()) {
    send_page(g_page_image, extra_margin);
    return;
  }
  if (pdf_output() && r.warning.empty()) {
    PdfPagePlan plan;
    plan.page = page;
    if (is_photo_print_page(page)) plan.photos = photo_page_plan(page - kFirstPhotoPrintPage + 1);
    else plan.values = placed_values(page, check_character());
    note_pdf_page(std::move(plan));
  }
  // A photo page has no form under its captions.
  if (r.warning.empty() && !is_photo_print_page(page)) {
    std::string why = merge_background(g_page_image, page);
    if (!why.empty() && g_background_warned.insert(why).second) warning("%s", why.c_str());
  }
  send_plain_page(g_page_image, extra_margin);
}

Alignment alignment_from_payload(std::string_view payload, char& prompt_mode) {
  auto byte = [&](size_t i) {
    return i < payload.size() ? static_cast<unsigned char>(payload[i]) : 0;
  };
  Alignment a;
  a.left_col = byte(0);
  a.positions = byte(1);
  a.step = byte(2);
  a.left_mark = static_cast<char>(byte(3));
  a.right_col = byte(4);
  a.right_mark = static_cast<char>(byte(5));
  prompt_mode = static_cast<char>(byte(6));
  a.line_feeds = byte(7);
  return a;
}

void position_form(const Alignment& a) {
  if (a.left_col <= 0 || a.right_col > 102)
    error("position_form() Bad values in align command of current PAK");
  // No positions at all would never show a mark: one is the least.
  int positions = a.positions > 0 ? a.positions : 1;
  // A page printer with commands of its own for the marks positions itself.
  bool own_positioning = has_alignment_commands(g_pcd.loaded);
  int key = 0;
  for (int i = 0;; i = (i + 1) % positions) {
    int offset = a.left_col + i * a.step - 1;
    if (own_positioning) {
      printer_command(pcmd::mark_start);
      for (int s = 0; s < offset; ++s) printer_command(pcmd::align_step);
      printer_command(pcmd::mark_end);
      key = alignment_key();
      if (key != ' ') {
        printer_command(pcmd::align_end);
        break;
      }
    } else {
      printer_command(pcmd::before_mark);
      send_blanks(offset);
      put_printer_char(a.left_mark);
      int gap = a.right_col - i * a.step - a.left_col;
      if (gap > 0) {
        send_blanks(gap - 1);
        put_printer_char(a.right_mark);
      }
      key = alignment_key();
      if (key != ' ') {
        printer_command(pcmd::before_mark);
        break;
      }
    }
  }
  for (int i = 0; i < a.line_feeds; ++i) line_feed();
  if (key == x1007::key::Esc) g_output.stop = true;
}

}  // namespace print
