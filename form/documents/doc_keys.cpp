// The document keys in form fields: a small state machine over the keys
// typed after F6, Shift-F6 or Alt-F6, the scrap marks, and scraps saved from
// and inserted into the text (documents go to the page editor with F6).
#include "form/documents/doc_keys.h"

#include <algorithm>

#include "common/form_tables.h"
#include "common/keyboard.h"
#include "common/screen.h"
#include "common/text.h"
#include "form/documents/doc_library.h"
#include "form/editor/line_editor.h"
#include "form/editor/state.h"

namespace form {

DocRequest g_doc_request;

namespace {

using namespace x1007::key;
namespace cls = x1007::cls;

constexpr int kListMax = 40;
constexpr int kMessageRow = 24, kMessageCol = 50;

// The states: 0 idle; 1 after F6 (the pending '~'); 2 after F6 F6; 3 a
// number being typed for a recall; 5 the first scrap mark set; 6 both set.
enum State { kIdle = 0, kPending = 1, kSave = 2, kNumber = 3, kMarking = 5, kMarked = 6 };

struct DocKeys {
  int state = kIdle;
  bool scraps = false;   // Shift-F6: the scrap library
  int inserted_at = -1;  // where the characters this command put in the text stand
  int inserted = 0;      // how many
  std::string list;      // the number list typed
  int shown = 0;         // of it, the characters shown in the text
};
DocKeys g_keys;

bool is_cursor_key(int k) {
  switch (k) {
    // clang-format off
    case F5: case F7: case F8: case F9: case Up: case Down: case Left: case Right:
    case CtrlLeft: case CtrlRight:
      // clang-format on
      return true;
    default:
      return k == ctrl('A') || k == ctrl('D') || k == ctrl('E') || k == ctrl('F') ||
             k == ctrl('S') || k == ctrl('X');
  }
}

std::string field_library() { return library_path(g_line.field_id); }
std::string current_library() { return g_keys.scraps ? scrap_library_path() : field_library(); }

// Takes the characters of the command out of the text again.
void remove_inserted() {
  if (g_keys.inserted > 0) erase_text(g_keys.inserted_at, g_keys.inserted);
  g_keys.inserted = 0;
  g_keys.inserted_at = -1;
  g_keys.shown = 0;
}

bool insert_shown(std::string_view s) {
  int at = g_keys.inserted > 0 ? g_keys.inserted_at + g_keys.inserted : g_line.cursor;
  if (!insert_text_at(at, s)) return false;
  if (g_keys.inserted == 0) g_keys.inserted_at = at;
  g_keys.inserted += static_cast<int>(s.size());
  g_line.cursor = g_keys.inserted_at + g_keys.inserted;
  return true;
}

void clear_marks() { g_line.scrap_mark[0] = g_line.scrap_mark[1] = -1; }

// Back to idle: the inserted characters and the marks go, the claims taken
// for a look are given up.
void finish(bool clear_state_text) {
  remove_inserted();
  clear_marks();
  g_keys.state = kIdle;
  g_keys.list.clear();
  g_keys.shown = 0;
  if (clear_state_text) clear_library_state();
  release_library_claims();
}

// A text position for a mark: the character under the cursor, the last one
// when the cursor stands after the text.
int mark_position() { return std::min(g_line.cursor, g_line.len - 1); }

bool is_f6(int k) { return k == F6 || (g_keys.scraps && k == ShiftF6); }

bool add_digit(int k) {
  if (static_cast<int>(g_keys.list.size()) >= kListMax) {
    x1007::beep();
    return false;
  }
  // The digit is shown in the text when the field has room for it; the
  // number counts either way.
  char c = static_cast<char>(k);
  if (g_keys.shown == static_cast<int>(g_keys.list.size()) && insert_shown(std::string_view(&c, 1)))
    ++g_keys.shown;
  g_keys.list += c;
  return true;
}

// ---- Scraps ----

void insert_scrap(int number) {
  std::optional<Document> d = read_document(scrap_library_path(), number);
  if (!d || is_deleted(*d) || d->empty() || !insert_text_at(g_line.cursor, (*d)[0])) x1007::beep();
}

void save_scrap() {
  int a = g_line.scrap_mark[0], b = g_line.scrap_mark[1];
  if (a < 0) {
    a = 0;  // Shift-F6 Shift-F6 Enter: the whole text
    b = g_line.len - 1;
  }
  if (b < 0) b = a;
  if (a > b) std::swap(a, b);
  std::string text(g_line.line + a, static_cast<size_t>(std::max(b - a + 1, 0)));
  const std::string lib = scrap_library_path();
  if (text.empty() || !show_library_state(lib, true)) {
    x1007::beep();
    return;
  }
  int at = write_document(lib, Document{text}, number_in_force(g_keys.list));
  if (at < 0) {
    x1007::beep();
    return;
  }
  clear_library_state();
  x1007::put_text(kMessageRow, kMessageCol, x1007::format("<Scrap saved as %d>", at + 1),
                  cls::underscore);
}

// ---- Recall without a number: the browser ----

int browse_for_number() {
  // The browser has its own prompt: the field's edit line is kept around it.
  SavedEditLine keep_line;
  const FieldLayout& field = keep_line.line.layout;
  int n = 0;
  if (g_keys.scraps) {
    int top = 24, bottom = 0;
    for (int s = 0; s < field.count; ++s) {
      top = std::min(top, field.seg[s].row);
      bottom = std::max(bottom, field.seg[s].row);
    }
    n = browse_library(scrap_view(top, bottom));
  } else {
    n = browse_library(
        field_view(g_ed.page_index, x1007::page(g_ed.page_index).table, g_ed.current_field));
  }
  return n;
}

// Recall: a scrap goes into the text here; a document goes back to the page
// editor with F6, which puts it in the field (group).
HookAct recall(int& key, int number) {
  remove_inserted();
  if (number == 0) {
    paint_field();  // the browser saves the screen without the command's characters
    number = browse_for_number();
  }
  if (number == 0) {
    finish(true);
    return HookAct::stay;
  }
  if (g_keys.scraps) {
    insert_scrap(number);
    finish(true);
    return HookAct::stay;
  }
  g_doc_request = DocRequest{true, false, number, g_line.cursor};
  finish(false);
  key = F6;
  return HookAct::end;
}

HookAct save(int& key) {
  remove_inserted();
  if (g_keys.scraps) {
    save_scrap();
    finish(false);
    return HookAct::stay;
  }
  g_doc_request = DocRequest{true, true, number_in_force(g_keys.list), g_line.cursor};
  finish(false);
  key = F6;
  return HookAct::end;
}

// Marking scraps: the first mark at the cursor, the command's characters out.
void start_marking() {
  remove_inserted();
  if (g_line.len == 0) {
    x1007::beep();
    finish(true);
    return;
  }
  g_line.scrap_mark[0] = mark_position();
  g_line.scrap_mark[1] = -1;
  g_keys.scraps = true;
  g_keys.state = kMarking;
}

HookAct on_idle(int k) {
  if (k == F6 || k == ShiftF6) {
    g_keys = DocKeys{};
    g_keys.scraps = k == ShiftF6;
    show_library_state(current_library(), g_keys.scraps);
    if (!insert_shown("~")) {
      x1007::beep();
      finish(true);
      return HookAct::stay;
    }
    g_keys.state = kPending;
    return HookAct::stay;
  }
  if (k == AltF6) {
    g_keys = DocKeys{};
    g_keys.scraps = true;
    show_library_state(scrap_library_path(), true);
    start_marking();
    return HookAct::stay;
  }
  return HookAct::pass;
}

}  // namespace

HookAct document_field_key(int& k) {
  switch (g_keys.state) {
    case kIdle: return on_idle(k);
    case kPending:
      if (is_f6(k)) {
        if (!insert_shown("~")) {
          x1007::beep();
          finish(false);
          return HookAct::stay;
        }
        g_keys.state = kSave;
        return HookAct::stay;
      }
      if (x1007::is_digit(k)) {
        if (add_digit(k)) g_keys.state = kNumber;
        return HookAct::stay;
      }
      if (k == Enter) return recall(k, 0);
      break;
    case kSave:
      if (is_f6(k)) {
        if (!g_keys.scraps) return save(k);
        start_marking();
        return HookAct::stay;
      }
      if (k == Enter) return save(k);
      if (x1007::is_digit(k)) {
        add_digit(k);
        return HookAct::stay;
      }
      if (g_keys.scraps && is_cursor_key(k)) {
        start_marking();
        return HookAct::pass;  // the cursor moves
      }
      break;
    case kNumber:
      if (x1007::is_digit(k) || k == ',') {
        add_digit(k);
        return HookAct::stay;
      }
      if (k == Backspace) {
        if (!g_keys.list.empty()) {
          if (g_keys.shown == static_cast<int>(g_keys.list.size())) {
            erase_text(g_keys.inserted_at + g_keys.inserted - 1, 1);
            --g_keys.inserted;
            --g_keys.shown;
          }
          g_keys.list.pop_back();
        }
        return HookAct::stay;
      }
      if (k == Enter) return recall(k, number_in_force(g_keys.list));
      if (g_keys.scraps && is_cursor_key(k)) {
        start_marking();
        return HookAct::pass;
      }
      break;
    case kMarking:
      if (is_cursor_key(k)) return HookAct::pass;
      if (k == AltF6) {
        g_line.scrap_mark[1] = mark_position();
        g_line.cursor = g_line.scrap_mark[1];
        g_keys.state = kMarked;
        return HookAct::stay;
      }
      break;
    case kMarked:
      if (k == Enter) return save(k);
      if (x1007::is_digit(k)) {
        // The number is shown after the marked text.
        if (g_keys.inserted == 0) g_line.cursor = g_line.scrap_mark[1] + 1;
        add_digit(k);
        return HookAct::stay;
      }
      break;
    default: break;
  }
  // Any other key ends the command and is handled as usual.
  finish(true);
  return HookAct::pass;
}

void document_field_edit(bool starting) {
  // A field's editing starts and ends with the keys idle and no marks; a
  // library changed while in the field is given up when it is left. At the
  // start the text is a new one: what an earlier command left is forgotten,
  // never taken out of it.
  if (!starting && (g_keys.state != kIdle || g_keys.inserted > 0)) finish(true);
  g_keys = DocKeys{};
  clear_marks();
  release_library_claims();
}

int document_key_state() { return g_keys.state; }

}  // namespace form
