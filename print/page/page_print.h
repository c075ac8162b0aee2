// Printing a composed page: the P command's page (mapped, then sent line by
// line with the margins and the top offset) and the A command's paper
// alignment marks.
#pragma once
#include <string_view>

#include "print/page/placement.h"

namespace print {

// The page image of the print program, composed by every P command.
extern PageImage g_page_image;

// The launcher's print offsets: the high nibble of the byte is the top
// offset in lines, the low nibble the left offset in characters.
int top_offset();
int left_offset();

// The number of image lines a page sends: for a page printer the last line
// that is not blank (0 when all are), else the largest row of the page's
// placement table.
int page_line_count(const PageImage& image, bool page_printer);

// Sends the image: the top offset's line feeds, then lines 1..n, each after
// the left margin (the printer's, the launcher's and extra_margin) and
// followed by a line feed (not after a page printer's last line). The stop
// test runs before every line; a stop ends the page.
void send_page(const PageImage& image, int extra_margin);

// A page on plain paper: the compressed pitch (command 4) first when a line
// is wider than 80 columns, the lines up to the last that is not blank, and
// the page end (command 3, the form feed) after them.
void send_plain_page(const PageImage& image, int extra_margin);

// The P command: composes the page and sends it; on plain paper with the
// form's background merged under the values (a pre-printed form gets the
// values alone). A broken placement ends in
// the error box; an undefined page is a warning and sends a blank page.
// P commands name page n + kOnlyFilledPages for print_page(n, m, true).
constexpr int kOnlyFilledPages = 100;
// With only_filled the invoice without an amount and the letter without an
// addressee are left out, as an addendum without text always is.
void print_page(int page, int extra_margin, bool only_filled = false);

// The A command's alignment marks.
struct Alignment {
  int left_col = 0;   // column of the left mark
  int positions = 1;  // marks offered before starting again at the first
  int step = 0;       // columns between positions
  char left_mark = 0;
  int right_col = 0;  // column of the right mark
  char right_mark = 0;
  int line_feeds = 0;  // sent when the alignment ends
};

// The eight bytes of an A command's payload (left column, positions, step,
// left mark, right column, right mark, prompt mode, line feeds); the prompt
// mode goes to prompt_mode. Missing bytes count as 0.
Alignment alignment_from_payload(std::string_view payload, char& prompt_mode);

// Shows alignment marks until the user presses RETURN or ESC (SPACE moves
// on to the next position). ESC sets the stop flag of the run.
void position_form(const Alignment& a);

}  // namespace print
