// The library browser: window geometry, the pages of entries, the number
// list and the keys that pick and maintain documents.
#include "form/documents/doc_browser.h"

#include <algorithm>
#include <string_view>

#include "common/keyboard.h"
#include "common/launcher.h"
#include "common/screen.h"
#include "common/text.h"
#include "common/window.h"
#include "form/documents/doc_library.h"
#include "form/editor/line_editor.h"
#include "platform/process.h"

namespace form {

namespace {

using namespace x1007::key;
namespace cls = x1007::cls;

constexpr int kListMax = 40;      // characters of the number list
constexpr int kFindMax = 40;      // characters of a find string
constexpr int kOneRowMax = 65;    // a field up to this long is shown on one row
constexpr int kExtraColumns = 9;  // frame, margins and "%3d: "
constexpr int kMinWidth = 40, kMaxWidth = 79;
constexpr int kFrameRows = 4;    // top frame, blank row, prompt row, bottom frame
constexpr int kLowestRow = 23;   // row 24 keeps the status line
constexpr int kBelowLimit = 13;  // a field starting above this row gets the window below it
constexpr int kTextColumn = 6;   // entry text from the window's left edge
constexpr const char* kPrompt = "Enter Document Number:";

// ---- The browser's state ----

struct Browser {
  const BrowseView* view = nullptr;
  BrowseGeometry g;
  std::vector<Document> docs;  // the library as last read
  int count = 0;               // the library's count
  int page = 0;
  std::string list;  // the number list
  int found = 0;     // document of the last search, 0 none
  std::string find;  // the last find string, upper case
};

void load(Browser& b) {
  b.docs.clear();
  b.count = 0;
  LibraryImage img = read_library(b.view->library);
  if (!img.readable) return;
  if (img.readable && img.version != kLibraryVersion) {
    x1007::show_notice("Error...Bad Document Version Number.");
    return;
  }
  b.docs = all_documents(img);
  b.count = static_cast<int>(b.docs.size());
}

int last_page(const Browser& b) { return b.count == 0 ? 0 : (b.count - 1) / b.g.entries; }

// ---- Drawing ----

std::string title(const Browser& b) {
  if (b.view->scraps) return x1007::format("VIEW SCRAPS, %d Available", b.count);
  return x1007::format("VIEW DOCUMENTS (%s), %d Available", b.view->id.c_str(), b.count);
}

void draw_frame(const Browser& b) {
  const BrowseGeometry& g = b.g;
  x1007::clear_rect(cls::blank, g.top, g.left, g.bottom, g.right);
  x1007::put_box(g.top, g.left, g.bottom, g.right);
  std::string t = " " + title(b) + " ";
  int width = g.right - g.left - 1;
  if (static_cast<int>(t.size()) > width) t.resize(static_cast<size_t>(std::max(width, 0)));
  x1007::put_text(g.top, g.left + 1 + (width - static_cast<int>(t.size())) / 2, t, cls::heading);
}

// One string laid into its rows with the field's word wrap.
void draw_part(const EntryPart& part, int row, int col, const std::string& text) {
  FieldLayout l;
  l.marks = false;
  l.max_len = part.max_len;
  int rows = part.rows > 1 ? part.rows + 1 : 1;  // a long text may wrap into the spare row
  for (int r = 0; r < rows && r < 2 * kLayoutPairs; ++r)
    l.seg[l.count++] = Segment{row + r, col, part.width};
  std::string t = text.substr(0, static_cast<size_t>(std::min(part.max_len, kTextLimit)));
  static TextPlace places[kEditLineSize + 1];
  place_text(l, t.c_str(), static_cast<int>(t.size()), places);
  for (size_t i = 0; i < t.size(); ++i) {
    const TextPlace& p = places[i];
    if (p.seg >= l.count) break;
    if (p.col >= l.seg[p.seg].width) continue;  // the blank after a full row
    x1007::put_char_at(l.seg[p.seg].row, l.seg[p.seg].col + p.col, static_cast<uint8_t>(t[i]),
                       cls::value);
  }
}

void draw_prompt(const Browser& b) {
  const BrowseGeometry& g = b.g;
  int row = g.bottom - 1;
  int width = g.right - g.left - 1;
  x1007::put_text(row, g.left + 1, std::string(static_cast<size_t>(width), ' '), cls::highlight);
  x1007::put_text(row, g.left + 2, kPrompt, cls::highlight);
  int at = g.left + 2 + static_cast<int>(std::char_traits<char>::length(kPrompt)) + 1;
  x1007::put_text_cut(row, at, b.list, cls::highlight, std::max(0, g.right - at));
  x1007::set_cursor(row, std::min(at + static_cast<int>(b.list.size()), g.right - 1));
}

void draw_page(Browser& b) {
  // An empty page after the first shows the one before it.
  if (b.page > last_page(b)) b.page = last_page(b);
  const BrowseGeometry& g = b.g;
  draw_frame(b);
  int row = g.top + 2;
  for (int i = 0; i < g.entries; ++i, row += g.rows_per_entry) {
    int n = b.page * g.entries + i + 1;
    if (n > b.count) break;
    x1007::put_text(row, g.left + 1, x1007::format("%3d:", n),
                    n == b.found ? cls::empty_addendum : cls::label);
    const Document& d = b.docs[static_cast<size_t>(n - 1)];
    int r = row;
    for (size_t s = 0; s < b.view->parts.size() && s < d.size(); ++s) {
      draw_part(b.view->parts[s], r, g.left + kTextColumn, d[s]);
      r += b.view->parts[s].rows;
    }
  }
  draw_prompt(b);
}

// ---- Boxes ----

struct Box {
  int top, left, bottom, right;
};

Box open_box(int width, int height) {
  Box bx{};
  bx.left = (80 - width) / 2;
  bx.right = bx.left + width - 1;
  bx.top = (25 - height) / 2;
  bx.bottom = bx.top + height - 1;
  x1007::save_window(bx.top, bx.left, bx.bottom, bx.right);
  x1007::clear_rect(cls::dialog, bx.top, bx.left, bx.bottom, bx.right);
  x1007::put_box(bx.top, bx.left, bx.bottom, bx.right);
  return bx;
}

void close_box(const Box& bx) { x1007::restore_window(bx.top, bx.left, bx.bottom, bx.right); }

// A yes/no question: Y or y is yes; Enter, N or n no; other keys are ignored.
bool ask_yes_no(const char* question) {
  std::string q = std::string(question) + " N";
  Box bx = open_box(static_cast<int>(q.size()) + 4, 3);
  x1007::put_text(bx.top + 1, bx.left + 2, q, cls::dialog);
  x1007::set_cursor(bx.top + 1, bx.left + 2 + static_cast<int>(q.size()) - 1);
  bool yes = false;
  for (;;) {
    x1007::beep();
    int k = x1007::read_key();
    if (k == 'Y' || k == 'y') {
      yes = true;
      break;
    }
    if (k == Enter || k == 'N' || k == 'n') break;
  }
  close_box(bx);
  return yes;
}

// A message box that waits for a key.
// A reason, when given, stands between the two lines (cut to the screen).
void error_box(const std::string& line1, const char* line2, std::string_view reason = {}) {
  constexpr size_t kMostText = 74;
  reason = reason.substr(0, kMostText);
  size_t longest = std::max({line1.size(), std::char_traits<char>::length(line2), reason.size()});
  Box bx = open_box(static_cast<int>(longest) + 4, reason.empty() ? 4 : 5);
  int row = bx.top + 1;
  x1007::put_text(row++, bx.left + 2, line1, cls::dialog);
  if (!reason.empty()) x1007::put_text(row++, bx.left + 2, reason, cls::dialog);
  x1007::put_text(row, bx.left + 2, line2, cls::dialog);
  x1007::beep();
  x1007::read_key();
  close_box(bx);
}

// ---- Commands ----

bool may_write(const Browser& b) { return library_state(b.view->library) != LibraryState::in_use; }

void delete_listed(Browser& b) {
  for (int n : number_list(b.list)) {
    if (n < 1 || n > b.count) continue;
    write_document(b.view->library, Document{"", "", "", ""}, n);
  }
  b.list.clear();
  load(b);
}

bool contains_find(const Document& d, const std::string& find) {
  for (const std::string& s : d)
    if (x1007::upper(s).find(find) != std::string::npos) return true;
  return false;
}

void search(Browser& b, int from) {
  if (b.find.empty()) return;
  Box bx = open_box(24, 3);
  int hit = 0;
  for (int n = std::max(from, 1); n <= b.count; ++n) {
    x1007::put_text(bx.top + 1, bx.left + 2, x1007::format("Searching...(%3d)", n), cls::dialog);
    if (contains_find(b.docs[static_cast<size_t>(n - 1)], b.find)) {
      hit = n;
      break;
    }
  }
  close_box(bx);
  if (hit == 0) return;  // nothing more: the page stays
  b.found = hit;
  b.page = (hit - 1) / b.g.entries;
}

void ask_find(Browser& b) {
  Box bx = open_box(kFindMax + 21, 3);
  x1007::put_text(bx.top + 1, bx.left + 2, "Doc Find String:", cls::dialog);
  std::string typed;
  int k = 0;
  {
    // The field being edited under the browser keeps its edit line.
    SavedEditLine keep_line;
    typed = prompt_input(bx.top + 1, bx.left + 19, kFindMax, "");
    k = x1007::read_key();
  }
  close_box(bx);
  b.find = k == Esc ? std::string() : x1007::upper(x1007::trim(typed));
  search(b, b.found + 1);
}

// The box of a renumber or an alphabetize, and its progress figure.
struct Progress {
  const char* wait_text;
  Box box;
};
Progress* g_progress = nullptr;

void show_progress(int done, int) {
  if (g_progress == nullptr) return;
  x1007::put_text(g_progress->box.top + 1, g_progress->box.left + 2,
                  x1007::format("%s(%4d)", g_progress->wait_text, done), cls::dialog);
}

void rebuild(Browser& b, bool alphabetical) {
  const char* wait = alphabetical ? "Alphabetizing, Please wait..." : "Renumbering, Please wait...";
  const char* error =
      alphabetical ? "Alphabetizing, Error........." : "Renumbering, Error.........";
  Progress p{wait, open_box(40, 3)};
  g_progress = &p;
  show_progress(0, b.count);
  Rebuild r = rebuild_library(b.view->library, alphabetical, show_progress);
  g_progress = nullptr;
  if (r.error != 0) {
    x1007::put_text(p.box.top + 1, p.box.left + 2, x1007::format("%s(%4d)", error, r.error),
                    cls::dialog);
    x1007::beep();
    x1007::read_key();
  }
  close_box(p.box);
  b.list.clear();
  b.found = 0;
  b.page = 0;
  load(b);
}

void print_library(const Browser& b) {
  std::string name(x1007::file_name_of(b.view->library));
  // The printer reads the library itself: this program's claim must not
  // make it look in use.
  release_library_claims();
  std::string reason;
  int rc = run_document_printer(name, reason);
  if (rc >= 0xFF00) error_box("Error...Cannot Spawn DOC_PRNT.COM", "Press any key to continue");
  // The printer refused the job or the library could not be read: the
  // appraiser is told why rather than left to think it printed.
  else if (rc != 0)
    error_box("Error...DOC_PRNT.COM could not print", "Press any key to continue", reason);
}

bool is_list_key(int k) { return x1007::is_digit(k) || k == ',' || k == Backspace; }

void edit_list(Browser& b, int k) {
  if (k == Backspace) {
    if (!b.list.empty()) b.list.pop_back();
  } else if (static_cast<int>(b.list.size()) < kListMax) {
    b.list += static_cast<char>(k);
  } else {
    x1007::beep();
  }
}

void show_empty(const BrowseGeometry& g) {
  x1007::clear_rect(cls::blank, g.top, g.left, g.bottom, g.right);
  x1007::put_box(g.top, g.left, g.bottom, g.right);
  x1007::put_text(g.top + 2, g.left + 2, "No documents available.", cls::message);
  x1007::put_text(g.bottom - 1, g.left + 2, "Press any key to exit", cls::highlight);
  x1007::read_key();
}

}  // namespace

// ---- Geometry ----

EntryPart field_part(int total, int row_width) {
  total = std::max(total, 1);
  if (total <= kOneRowMax || row_width <= 0)
    return EntryPart{total, std::min(total, kOneRowMax), 1};
  int w = std::min(row_width, kOneRowMax);
  return EntryPart{total, w, (total + w - 1) / w};
}

BrowseView scrap_view(int avoid_top, int avoid_bottom) {
  BrowseView v;
  v.library = scrap_library_path();
  v.id = "SCRAP";
  v.scraps = true;
  v.parts = {EntryPart{96, 48, 2}};
  v.width = 62;
  v.avoid_top = avoid_top;
  v.avoid_bottom = avoid_bottom;
  return v;
}

BrowseGeometry browse_geometry(const BrowseView& view) {
  BrowseGeometry g;
  int text_rows = 0, widest = 0;
  for (const EntryPart& p : view.parts) {
    text_rows += std::max(p.rows, 1);
    widest = std::max(widest, p.width);
  }
  text_rows = std::max(text_rows, 1);
  g.rows_per_entry = text_rows == 1 ? 1 : text_rows + 1;
  int width = view.width > 0 ? std::min(view.width, 80)
                             : std::clamp(widest + kExtraColumns, kMinWidth, kMaxWidth);
  g.left = (80 - width) / 2;
  g.right = g.left + width - 1;

  // Below a field that starts high on the screen, above one that starts low.
  const bool below = view.avoid_top < kBelowLimit;
  int first = below ? std::max(view.avoid_bottom + 1, 0) : 0;
  int last = below ? kLowestRow : std::min(view.avoid_top - 1, kLowestRow);
  int room = last - first + 1;
  g.entries = (room - kFrameRows) / g.rows_per_entry;
  if (g.entries < 1) {
    // That side cannot hold one entry: the whole screen.
    first = 0;
    last = 24;
    g.entries = std::max((25 - kFrameRows) / g.rows_per_entry, 1);
  }
  int height = g.entries * g.rows_per_entry + kFrameRows;
  height = std::min(height, 25);
  if (below) {
    g.top = first;
    g.bottom = first + height - 1;
  } else {
    g.bottom = last;
    g.top = last - height + 1;
  }
  if (g.bottom > 24) {
    g.bottom = 24;
    g.top = std::max(0, 24 - height + 1);
  }
  if (g.top < 0) {
    g.top = 0;
    g.bottom = height - 1;
  }
  return g;
}

namespace {

// A typed number; anything beyond any library's count reads as 99999.
int to_number(std::string_view digits) {
  int n = 0;
  for (char c : digits) {
    if (!x1007::is_digit(c)) break;
    n = std::min(n * 10 + (c - '0'), 99999);
  }
  return n;
}

}  // namespace

std::vector<int> number_list(const std::string& list) {
  std::vector<int> out;
  size_t at = 0;
  while (at <= list.size()) {
    size_t comma = list.find(',', at);
    if (comma == std::string::npos) comma = list.size();
    std::string part = list.substr(at, comma - at);
    if (!part.empty()) out.push_back(to_number(part));
    at = comma + 1;
  }
  return out;
}

int number_in_force(const std::string& list) {
  size_t comma = list.rfind(',');
  std::string last = comma == std::string::npos ? list : list.substr(comma + 1);
  return to_number(last);
}

int browse_library(const BrowseView& view, std::string* numbers) {
  Browser b;
  b.view = &view;
  b.g = browse_geometry(view);
  if (numbers != nullptr) numbers->clear();
  // The screen is saved once; every box after it closes before the next.
  x1007::save_window(0, 0, 24, 79);
  int cursor_start = 0, cursor_end = 0;
  x1007::get_cursor_shape(cursor_start, cursor_end);
  x1007::set_cursor_shape(6, 7);
  load(b);
  int result = 0;
  if (b.count == 0) {
    show_empty(b.g);
  } else {
    for (;;) {
      draw_page(b);
      int k = x1007::read_key();
      if (k == Enter) {
        result = number_in_force(b.list);
        if (numbers != nullptr) *numbers = b.list;
        break;
      }
      if (k == Esc) break;
      if (is_list_key(k)) {
        edit_list(b, k);
      } else if (k == Up || k == PgUp || k == F5 || k == ctrl('E')) {
        if (b.page > 0) --b.page;
      } else if (k == Down || k == PgDn || k == F9 || k == ctrl('X')) {
        if ((b.page + 1) * b.g.entries < b.count) ++b.page;
      } else if (k == Home) {
        b.page = 0;
      } else if (k == End) {
        b.page = last_page(b);
      } else if (k == 'V' || k == 'v') {
        int n = number_in_force(b.list);
        if (n >= 1 && n <= b.count) b.page = (n - 1) / b.g.entries;
      } else if (k == Del || k == ctrl('G')) {
        if (may_write(b)) delete_listed(b);
        else x1007::beep();
      } else if (k == 'F' || k == 'f') {
        ask_find(b);
      } else if (k == 'N' || k == 'n') {
        search(b, b.found + 1);
      } else if (k == 'R' || k == 'r') {
        if (!may_write(b)) x1007::beep();
        else if (ask_yes_no("Renumber Documents <Y/N>?")) rebuild(b, false);
      } else if (k == 'A' || k == 'a') {
        if (!may_write(b)) x1007::beep();
        else if (ask_yes_no("Alphabetize Documents <Y/N>?")) rebuild(b, true);
      } else if (k == AltP) {
        print_library(b);
      } else if (k == AltH) {
        x1007::show_help("FORM.HLP", 3);
      } else {
        x1007::beep();
      }
      if (b.count == 0) {
        // Everything went (a renumber of deleted documents only).
        show_empty(b.g);
        break;
      }
    }
  }
  x1007::set_cursor_shape(cursor_start, cursor_end);
  x1007::restore_window(0, 0, 24, 79);
  release_library_claims();
  return result;
}

}  // namespace form
