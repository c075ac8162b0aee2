// The addendum editor: a text window over rows 12-24 in which the appraiser
// writes one section of the addendum, one line at a time through the text
// line editor, with reflow, rulers and tabs, paragraph marks, block commands
// with block files, reset from the template, extraction and saving.
#pragma once
#include "form/addendum/addendum_pool.h"

namespace form {

constexpr int kWinTop = 12, kWinBottom = 24;
constexpr int kFirstTextRow = 14, kLastTextRow = 23;
constexpr int kTextCols = 78;  // columns 1-78 of the text rows
constexpr uint8_t kRulerDot = 0xF9;

// A block of the ^K commands: none, its beginning marked (^K B), or marked
// at both ends and shown (^K K, ^K H).
enum class BlockState { none, marking, shown };

// The editor's state while it runs.
struct AddendumEditor {
  int section = 0;
  int cur = -1;  // current line
  int row = kFirstTextRow;
  int col = 0;  // wanted cursor column
  BlockState block_state = BlockState::none;
  BlockMarks marks;
  bool leave = false;    // Esc or F3 ended the loop
  bool running = false;  // run_editor is on
};
extern AddendumEditor g_aed;

// Commands other parts of form1007 provide to the editor: F6 and Shift-F6
// insert documents or scraps at the cursor. Each returns true when the
// section changed (the editor then reflows and repaints); unset, the key
// beeps.
struct AddendumEditorHooks {
  bool (*insert_documents)(AddendumEditor& ed, bool scraps) = nullptr;
};
extern AddendumEditorHooks g_addendum_hooks;

// One key of the editor's table (after the line editor handed it back).
using AddendumKeyFn = void (*)(AddendumEditor& ed, int key);
struct AddendumKey {
  int key;
  AddendumKeyFn run;
  bool in_block;     // allowed while a block is being marked or shown
  bool leaves_line;  // leaves the line up or down: its paragraph is reflowed first
};

void open_addendum_window();
void close_addendum_window();
// The editor loop; returns on Esc (no block) or F3.
void run_editor(int section, int line, int col);

// Painting (addendum_paint.cpp), for the commands that change the section.
void repaint_window(AddendumEditor& ed);
// Puts the current line on a row that keeps the window full where it can.
void settle_row(AddendumEditor& ed);

// Resets the section from the DEFAULTS template (Alt-Z after the prompt).
void reset_section(AddendumEditor& ed);

// While the editor runs, the line being typed (still in the edit line) is
// put into its line record, so that a save made now keeps it.
void commit_addendum_line_in_edit();

}  // namespace form
