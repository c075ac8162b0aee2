// PLACEHOLDER for the editing main loop: it paints the index screen texts
// and returns the first exit key typed. The form editor replaces this file
// with the real main loop (page dispatch, end-of-page prompt, dialogues).
#include "form/main_loop.h"

#include "common/keyboard.h"
#include "common/screen.h"
#include "form/state.h"

namespace form {

namespace {

// Draws a fixed table of positioned texts, adds the release version held in g_ed, then blocks on
// the keyboard until a key of the exit set arrives. That key is the return value; nothing is
// dispatched here. The version must be in g_ed before the call, and neither argument is read.
struct IndexText {
  int row, col;
  const char* text;
  int colour_class;
};

constexpr IndexText kIndexTexts[] = {
    {0, 22, "SINGLE FAMILY COMPARABLE RENT SCHEDULE", x1007::cls::heading},
    {1, 26, "Please Make a Selection < >", x1007::cls::highlight},
    {2, 27, "F3 to Exit", x1007::cls::label},
    {2, 40, "<ALT-H> Help", x1007::cls::label},
    {6, 28, "COMPARABLE RENT SCHEDULE", x1007::cls::label},
    {8, 20, "Subject", x1007::cls::label},
    {8, 30, "Comp. #1", x1007::cls::label},
    {8, 41, "Comp. #2", x1007::cls::label},
    {8, 52, "Comp. #3", x1007::cls::label},
    {10, 22, "A.", x1007::cls::label},
    {10, 33, "B.", x1007::cls::label},
    {10, 44, "C.", x1007::cls::label},
    {10, 55, "D.", x1007::cls::label},
    {12, 20, "E. Comments on Rental Data", x1007::cls::label},
    {14, 20, "F. Final Reconciliation", x1007::cls::label},
    {19, 16, "G. Invoice", x1007::cls::label},
    {19, 40, "H. Letter of Transmittal", x1007::cls::label},
    {20, 16, "I. Extra Photo Pages", x1007::cls::label},
    {20, 40, "J. Options", x1007::cls::label},
    {21, 16, "K. Custom", x1007::cls::label},
    {24, 7, "<Alt> P - PRINT", x1007::cls::label},
    {24, 33, "<Alt> D - PLOT", x1007::cls::label},
    {24, 55, "<Alt> A - ADDENDUM", x1007::cls::label},
};

bool is_exit_key(int key) {
  using namespace x1007::key;
  return key == F3 || key == Esc || key == AltP || key == AltM || key == AltC || key == AltE ||
         key == AltI || key == AltR;
}

}  // namespace

int main_loop(int, bool) {
  x1007::clear_screen(x1007::cls::blank);
  for (const IndexText& t : kIndexTexts) x1007::put_text(t.row, t.col, t.text, t.colour_class);
  const std::string& version = g_ed.release_version;
  // The start column is counted back from 65, so the last character stands in column 64 whatever
  // the length: a four-character version starts at 61.
  x1007::put_text(22, 65 - static_cast<int>(version.size()), version, x1007::cls::frame);
  // The prompt starts at column 26 and the blank between < and > is 25 characters further on,
  // hence 51; moving the prompt means changing this too.
  x1007::set_cursor(1, 51);
  for (;;) {
    int key = x1007::read_key();
    if (is_exit_key(key)) return key;
  }
}

}  // namespace form
