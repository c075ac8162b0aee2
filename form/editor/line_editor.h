// The text line editor: every text the appraiser types (form fields, prompt
// answers, addendum lines) is edited here in the one edit line, painted
// through a field layout of screen segments with word wrap. Editing ends by
// pushing the key that left the text back on the key stack.
#pragma once
#include <cstdint>
#include <string_view>

#include "common/form_tables.h"

namespace form {

constexpr int kEditLineSize = 1000;   // bytes of the edit line
constexpr int kTextLimit = 998;       // characters a text may hold
constexpr int kLoadLimit = 999;       // longest text that may be loaded
constexpr int kLayoutPairs = 12;      // a layout needing the 12th pair is fatal
constexpr int kAddendumLineMax = 78;  // an addendum line is handed back here

// One screen segment: a row, a start column and a width (0 ends the list).
struct Segment {
  int row = 0;
  int col = 0;
  int width = 0;
};

// The screen segments of one text field, in pairs: pair k has a segment on
// row r and one on row r + 1 (the continuation of the same line).
struct FieldLayout {
  Segment seg[2 * kLayoutPairs] = {};
  int count = 0;       // segments in use
  int max_len = 0;     // characters the field holds
  bool marks = true;   // '+' / '-' marks left of continuation rows (not on the grid)
  bool right = false;  // one segment, the text shown against its right end (numbers)
  int view = 0;        // one row shown in fewer columns than it holds: those columns
};

// Where each character of the text stands on the screen.
struct TextPlace {
  int seg = 0;  // segment index; count when beyond the layout
  int col = 0;  // offset within the segment
};

struct LineEditor {
  char line[kEditLineSize] = {};  // the edit line, NUL-terminated
  int len = 0;
  int cursor = 0;  // index into the line, 0..len
  FieldLayout layout;
  bool prompt = false;            // a prompt or one-line dialogue input
  bool addendum_mode = false;     // editing one line of the addendum
  bool ruler = false;             // the addendum line is a tab ruler
  int align_count = 0;            // 0 none, > 0 aligned typing, -1 just ended
  bool align_decimal = false;     // aligned typing at a decimal stop
  bool reached_line_end = false;  // addendum mode: the line reached 78 characters
  int help_topic = 2;             // help record for Alt-H in form fields
  char field_id[16] = {};         // position tag of the form field ("E-1-1")
  int scrap_mark[2] = {-1, -1};   // text positions shown in class 5, -1 none
  int scroll = 0;                 // a layout with a view: the first character shown
};
extern LineEditor g_line;

// What a hook makes of a key typed into a form field.
enum class HookAct {
  pass,  // the editor handles the key as usual
  stay,  // taken: editing goes on
  end,   // editing ends; the key (as the hook left it) is pushed back
};

// The document keys of form fields (F6, Shift-F6, Alt-F6).
HookAct document_field_key(int& key);
void document_field_edit(bool starting);

// Calls the editor's owner makes into the line editor's loop; an unset
// entry does nothing.
struct LineEditorHooks {
  void (*before_key)(int cursor) = nullptr;  // before each key is read
  // Form fields only (not prompts, not the addendum): every key before the
  // editor's own handling, and the start and end of a field's editing.
  HookAct (*field_key)(int& key) = document_field_key;
  void (*field_edit)(bool starting) = document_field_edit;
};
extern LineEditorHooks g_line_hooks;

// A nested edit (a prompt over a field being edited, the addendum editor's
// lines, an extraction's questions) keeps the edit line of the text under it:
// the guard copies it on construction and puts it back when it goes out of
// scope, on every way out.
struct SavedEditLine {
  LineEditor line = g_line;
  SavedEditLine() = default;
  SavedEditLine(const SavedEditLine&) = delete;
  SavedEditLine& operator=(const SavedEditLine&) = delete;
  ~SavedEditLine() { g_line = line; }
};
// The hooks in force for a nested edit; the ones before are put back when
// the guard goes out of scope.
struct ScopedLineHooks {
  LineEditorHooks saved = g_line_hooks;
  explicit ScopedLineHooks(const LineEditorHooks& in_force) { g_line_hooks = in_force; }
  ScopedLineHooks(const ScopedLineHooks&) = delete;
  ScopedLineHooks& operator=(const ScopedLineHooks&) = delete;
  ~ScopedLineHooks() { g_line_hooks = saved; }
};

// Inserts text at a position of the edit line; false, with nothing changed,
// when the text would no longer fit the field.
bool insert_text_at(int at, std::string_view text);
// Removes n characters from a position (the cursor follows the text).
void erase_text(int at, int n);

// Builds the segments of a text-area record; more than 11 pairs is fatal
// with "SCREEN_CONVERT: Text field too large".
void build_field_layout(const x1007::TextArea& area, bool grid_page);
// A one-row layout (prompts, single-line fields).
void build_line_layout(int row, int col, int width);
// A one-row layout wider than the shown columns becomes a view of them: the
// text scrolls sideways with the cursor, a mark at the edge where text is
// hidden. Any other layout stays as it is.
void scroll_layout(int shown);

// Copies the text into the edit line (empty for nullptr), puts the cursor at
// the start and paints the field. A text longer than 999 characters is fatal
// with "INIT_TEXT: String too long".
void load_field_text(const char* text);

// Paints the text through the layout: characters in class 7, the rest of the
// layout as '_' in class 6, a '-' after a word cut at a row's end. A paint
// from the cursor on repaints the whole field as well: a change at the
// cursor can move every row after it.
void paint_field(bool whole = true);

// Edits the loaded text from start, returns the edit line. The key that ended
// editing is pushed back on the key stack.
const char* edit_text(int start, bool prompt);

// Lays a value into a text area's outline (used when a page is painted).
void show_area_text(const x1007::TextArea& area, bool grid_page, const char* text);

// Screen position of every text index 0..len (the cursor may stand at len).
// Returns false when the text does not fit the layout.
bool place_text(const FieldLayout& layout, const char* text, int len, TextPlace* places);

// Insert or overtype, kept in the launcher settings byte INSERTMODE.
bool insert_mode();
void set_insert_mode(bool on);
void show_insert_mode();

// Aligned typing at a right ('R') or decimal ('D') tab stop.
void start_aligned_typing(bool decimal);

// A one-line answer typed at (row, col) in width cells: loads text, edits it
// as a prompt and returns the edit line. The ending key stays on the stack.
const char* prompt_input(int row, int col, int width, const char* text);

}  // namespace form
