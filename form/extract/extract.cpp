// Extraction from another report: reading its values in file order, the
// window with its questions, and the copy of comparables or of a section.
#include "form/extract/extract.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "common/comp_columns.h"
#include "common/form_tables.h"
#include "common/keyboard.h"
#include "common/launcher.h"
#include "common/numfmt.h"
#include "common/screen.h"
#include "common/text.h"
#include "common/window.h"
#include "form/calc/calc.h"
#include "form/calc/calc_hooks.h"
#include "form/calc/market_grid.h"
#include "form/editor/editor_commands.h"
#include "form/editor/line_editor.h"
#include "form/editor/page_editor.h"
#include "form/editor/state.h"
#include "form/extract/extract_addendum_link.h"
#include "form/extract/extract_photos.h"

namespace form {

namespace {

using namespace x1007::key;
namespace cls = x1007::cls;
namespace kind = x1007::kind;

constexpr uint8_t kFormCode[5] = {'C', 'R', 'S', ':', '\0'};
constexpr uint8_t kSeparator = 0x1A;
constexpr int kVersionAt = 6;

// ---- Reading the other report ----

// The next byte of the file, -1 at its end or on a read error.
int next_byte(SourceReport& src) {
  if (src.pos == src.len) {
    src.len = src.open ? plat::file_read(src.file, src.buf, sizeof src.buf) : 0;
    src.pos = 0;
    if (src.len <= 0) {
      src.len = 0;
      return -1;
    }
  }
  return src.buf[src.pos++];
}

// Uses up the next logical field: true when the file's version lacks it.
bool take_missing(SourceReport& src) {
  bool missing = source_field_missing(src);
  if (missing) {
    x1007::ConversionEntry& e = src.conversions.entry[src.next_conversion];
    if (--e.count == 0) ++src.next_conversion;
  }
  ++src.field;
  return missing;
}

// ---- The window ----

struct Question {
  const char* text;
  int entry_col;
  int width;
  const char* initial;
};
// Index = question number; the window and message numbers hold no question.
constexpr Question kQuestions[8] = {
    {nullptr, 0, 0, nullptr},
    {nullptr, 0, 0, nullptr},
    {"Report Name:", 26, 40, ""},
    {"Comparable Number:", 32, 1, ""},
    {nullptr, 0, 0, nullptr},
    {"Extract Adjustments (y/n):", 40, 1, "Y"},
    {"Insert/Append/Replace (I/A/R):", 44, 1, ""},
    {"Extract Addendum with Section (Y/N):", 50, 1, ""},
};
constexpr int kQuestionRow = 12, kQuestionCol = 13;

struct Message {
  int row, col;
  const char* text;
};
constexpr Message kFileNotFound{13, 28, "Error...File not found!"};
constexpr Message kInvalidComp{13, 22, "Error...Invalid Comparable Number!"};
constexpr Message kInvalidResponse{13, 22, "Error...Invalid Response!"};
constexpr Message kBadReportText{12, 22, "Error...Incompatible or Bad Report!"};

constexpr int kBoxLeft = 11, kBoxTop = 9, kBoxRight = 67, kBoxBottom = 15;
constexpr int kInnerLeft = 12, kInnerRight = 66;

void show_window(const char* title) {
  x1007::put_dialog(kBoxLeft, kBoxTop, kBoxRight, kBoxBottom, title, cls::blank);
}

// Beeps, waits for a key, clears the message to the window's inner edge.
void show_error(const Message& m) {
  x1007::beep();
  x1007::put_text(m.row, m.col, m.text, cls::dialog);
  x1007::read_key();
  x1007::clear_rect(cls::blank, m.row, m.col, m.row, kInnerRight);
}

// Edits one answer; false for Esc. Only Enter and Esc end the question:
// other keys that leave the line go back to editing it.
bool edit_answer(int question, std::string& out) {
  const Question& q = kQuestions[question];
  if (question != kAskReportName)
    x1007::clear_rect(cls::blank, kQuestionRow, kInnerLeft, kQuestionRow + 1, kInnerRight);
  x1007::put_text(kQuestionRow, kQuestionCol, q.text, cls::highlight);
  x1007::put_text(24, 74, " TEXT ", cls::label);
  std::string typed = q.initial;
  int key = 0;
  x1007::set_cursor_shape(0, 7);
  // A one-letter answer is typed over its proposal ("Y"), whatever mode the
  // appraiser types in elsewhere.
  const bool insert = insert_mode();
  if (q.width == 1) set_insert_mode(false);
  for (;;) {
    typed = prompt_input(kQuestionRow, q.entry_col, q.width, typed.c_str());
    key = x1007::read_key();
    if (key == Enter || key == Esc) break;
  }
  set_insert_mode(insert);
  x1007::put_text(24, 1, "        ", cls::blank);
  std::string_view t = x1007::trim(typed);
  out.assign(t.substr(0, static_cast<size_t>(q.width)));
  return key != Esc;
}

bool ask_report_name(ExtractAnswers& a) {
  for (;;) {
    std::string typed;
    if (!edit_answer(kAskReportName, typed) || typed.empty()) return false;
    std::string path = source_report_path(typed);
    if (!path.empty() && plat::file_exists(path)) {
      a.path = path;
      return true;
    }
    show_error(kFileNotFound);
  }
}

bool ask_comp_number(ExtractAnswers& a) {
  for (;;) {
    std::string typed;
    if (!edit_answer(kAskCompNumber, typed) || typed.empty()) return false;
    if (typed == "S" || typed == "s") {
      a.comparable = 0;
      return true;
    }
    const x1007::Number read = x1007::parse_number(typed, static_cast<int>(typed.size()));
    const double v = read.value;
    int n = static_cast<int>(v);
    if (read.flags.valid && v >= 0 && n >= 0 && n <= 3) {
      a.comparable = n;
      return true;
    }
    show_error(kInvalidComp);
  }
}

// A one-letter answer from allowed (either case); 0 for Esc or empty.
char ask_letter(int question, const char* allowed) {
  for (;;) {
    std::string typed;
    if (!edit_answer(question, typed) || typed.empty()) return 0;
    char c = x1007::to_upper(typed[0]);
    if (typed.size() == 1 && std::strchr(allowed, c) != nullptr) return c;
    show_error(kInvalidResponse);
  }
}

// ---- Copying ----

int screen_table(int screen) { return screen == x1007::kRentScreen ? rent_table() : grid_table(); }
int kind_of(int table, int field) { return x1007::field_def(table, field).kind_byte & 0x0F; }

// A copied value: when longer than the field, its leading blanks are
// dropped and it is cut at the width; otherwise it is taken as it is.
void store_copied(int table, int field, std::string value) {
  const size_t width = x1007::field_width(table, field);
  if (value.size() > width) {
    size_t lead = value.find_first_not_of(' ');
    value.erase(0, lead == std::string::npos ? value.size() : lead);
    if (value.size() > width) value.resize(width);
  }
  x1007::copy_text(x1007::field_text(table, field), width + 1, value);
}

void show_bad_report(int window) {
  ExtractAnswers none;
  x1007::save_window(kExtractTop, kExtractLeft, kExtractBottom, kExtractRight);
  extract_prompt(window, none);
  extract_prompt(kBadReport, none);
  x1007::restore_window(kExtractTop, kExtractLeft, kExtractBottom, kExtractRight);
}

// One column of the other report into one column of this one, on one
// screen. False when the other report could not be read to the end of it.
bool copy_column(const ExtractAnswers& a, int screen, int target, int source) {
  const int t = screen_table(screen);
  SourceReport src;
  if (!open_source_report(src, a.path, x1007::report_field(t, x1007::column_first(source, screen))))
    return false;
  for (int r = 0; r < x1007::column_rows(screen); ++r) {
    const int to = x1007::column_field(target, screen, r);
    std::string value;
    // The subject's fields stand for some rows only; the others get nothing.
    const bool reads = source != x1007::kSubjectColumn || x1007::subject_field(screen, r) >= 0;
    if (reads && !next_source_field(src, value)) return false;
    if (!a.adjustments && kind_of(t, to) == kind::adjust) value.clear();
    store_copied(t, to, value);
    if (kind_of(t, to) != kind::hidden) table_show(t, to);
  }
  close_source_report(src);
  return true;
}

}  // namespace

// ---- Reading the other report ----

bool source_field_missing(const SourceReport& src) {
  return src.next_conversion < src.conversions.size &&
         src.conversions.entry[src.next_conversion].position <= src.field;
}

void close_source_report(SourceReport& src) {
  if (src.open) plat::file_close(src.file);
  src.open = false;
  src.conversions = x1007::ConversionList{};
  src.next_conversion = 0;
}

bool open_source_report(SourceReport& src, std::string_view path, int field_index) {
  close_source_report(src);
  src.len = src.pos = 0;
  src.field = 0;
  src.file = plat::file_open(path, plat::OpenMode::read);
  if (!src.file) return false;
  src.open = true;
  uint8_t header[x1007::kHeaderSize] = {};
  for (uint8_t& b : header) {
    int c = next_byte(src);
    if (c < 0) {
      close_source_report(src);
      return false;
    }
    b = static_cast<uint8_t>(c);
  }
  const int version = header[kVersionAt];
  src.conversions = x1007::conversion_list(version);
  bool ok = std::memcmp(header, kFormCode, sizeof kFormCode) == 0 &&
            (version == x1007::kReportVersion || src.conversions.size > 0) &&
            next_byte(src) == kSeparator;
  std::string skipped;
  while (ok && src.field < field_index) ok = next_source_field(src, skipped);
  if (!ok) close_source_report(src);
  return ok;
}

bool read_source_value(SourceReport& src, std::string& out) {
  out.clear();
  for (;;) {
    int c = next_byte(src);
    // A damaged file ends here as the report reader ends: at its end or at
    // a 0xFF byte.
    if (c < 0 || c == 0xFF) {
      close_source_report(src);
      return false;
    }
    if (c == 0) return true;
    if (out.size() < static_cast<size_t>(kSourceValueMax)) out.push_back(static_cast<char>(c));
  }
}

bool next_source_field(SourceReport& src, std::string& out) {
  if (take_missing(src)) {
    out.clear();
    return true;
  }
  return read_source_value(src, out);
}

// ---- The window and its questions ----

std::string source_report_path(std::string_view typed) {
  std::string name(typed);
  const bool has_drive = name.size() >= 2 && name[1] == ':';
  const size_t sep = name.find_last_of("\\/");
  // Only the last component loses its extension: a dot in a folder name
  // ("..\OLD\SMITH", "C:\DATA.95\SMITH") is part of the path.
  size_t start = sep != std::string::npos ? sep + 1 : (has_drive ? 2 : 0);
  size_t dot = name.find('.', start);
  if (dot != std::string::npos) name.resize(dot);
  name += "." + x1007::report_extension();
  if (sep != std::string::npos) return name;
  if (has_drive) {
    std::string path = x1007::build_path(x1007::setting::DATPATH, name.substr(2));
    if (!path.empty()) path[0] = x1007::to_upper(name[0]);
    return path;
  }
  return x1007::build_path(x1007::setting::DATPATH, name);
}

bool extract_prompt(int question, ExtractAnswers& a) {
  switch (question) {
    case kWindowComps:
      show_window(x1007::g_grid_column == x1007::kSubjectColumn ? "Extract All Comps From Report"
                                                                : "Extract Comp From Report");
      return true;
    case kWindowSection: show_window("Extract Section From Report"); return true;
    case kAskReportName: return ask_report_name(a);
    case kAskCompNumber: return ask_comp_number(a);
    case kBadReport: show_error(kBadReportText); return true;
    case kAskAdjustments: {
      char c = ask_letter(kAskAdjustments, "YN");
      a.adjustments = c == 'Y';
      return c != 0;
    }
    case kAskInsertMode:
      a.insert_mode = ask_letter(kAskInsertMode, "IAR");
      return a.insert_mode != 0;
    case kAskAddendum:
      // Esc or nothing typed counts as no.
      a.addendum = ask_letter(kAskAddendum, "YN") == 'Y';
      return true;
    default: return false;
  }
}

bool ask_extract_addendum() {
  ExtractAnswers a;
  x1007::save_window(kExtractTop, kExtractLeft, kExtractBottom, kExtractRight);
  extract_prompt(kWindowSection, a);
  extract_prompt(kAskAddendum, a);
  x1007::restore_window(kExtractTop, kExtractLeft, kExtractBottom, kExtractRight);
  return a.addendum;
}

// ---- The commands ----

void extract_comps() {
  const int column = x1007::g_grid_column;
  if (column < x1007::kSubjectColumn || column > x1007::kLastComp) return;
  ExtractAnswers a;
  x1007::save_window(kExtractTop, kExtractLeft, kExtractBottom, kExtractRight);
  bool go = extract_prompt(kWindowComps, a) && extract_prompt(kAskReportName, a) &&
            (column == x1007::kSubjectColumn || extract_prompt(kAskCompNumber, a)) &&
            extract_prompt(kAskAdjustments, a);
  x1007::restore_window(kExtractTop, kExtractLeft, kExtractBottom, kExtractRight);
  if (!go) return;

  struct Pair {
    int target, source;
  };
  Pair pairs[3] = {};
  int count = 0;
  if (column == x1007::kSubjectColumn) {
    for (int c = x1007::kFirstComp; c <= x1007::kLastComp; ++c) pairs[count++] = {c, c};
  } else {
    int source = a.comparable == 0 ? x1007::kSubjectColumn : x1007::kFirstComp + a.comparable - 1;
    pairs[count++] = {column, source};
  }
  bool ok = true;
  for (int screen : {x1007::kRentScreen, x1007::kGridScreen})
    for (int i = 0; ok && i < count; ++i)
      ok = copy_column(a, screen, pairs[i].target, pairs[i].source);
  // What was copied stays; its totals are brought up to date either way.
  recompute_comparables(true);
  if (!ok) show_bad_report(kWindowComps);
}

void extract_page() {
  // Where the page editor stands: put back exactly afterwards.
  const char letter = g_ed.page_letter;
  const int screen = g_ed.screen;
  const int field = g_ed.current_field;
  const int page_index = g_ed.page_index;
  const int bound = g_ed.field_bound;
  const int grid_column = x1007::g_grid_column;
  char entry_copy[sizeof g_ed.entry_copy];
  std::memcpy(entry_copy, g_ed.entry_copy, sizeof entry_copy);

  ExtractAnswers a;
  x1007::save_window(kExtractTop, kExtractLeft, kExtractBottom, kExtractRight);
  bool go = extract_prompt(kWindowSection, a) && extract_prompt(kAskReportName, a);
  x1007::restore_window(kExtractTop, kExtractLeft, kExtractBottom, kExtractRight);
  if (!go) return;

  const int first_page = x1007::find_page_of_letter(letter);
  if (first_page < 0) return;
  SourceReport src;
  bool ok = open_source_report(src, a.path, x1007::report_field(x1007::page(first_page).table, 0));
  AddendumLink link{a.path};
  for (int s = 0;
       ok && first_page + s < x1007::kPageCount && x1007::page(first_page + s).letter == letter;
       ++s) {
    const int pi = first_page + s;
    const int t = x1007::page(pi).table;
    for (int j = 0; ok && j < x1007::table(t).count; ++j) {
      std::string value;
      ok = next_source_field(src, value);
      if (!ok) break;
      g_ed.page_letter = letter;
      g_ed.screen = s;
      g_ed.page_index = pi;
      // The field that starts the entry becomes current, as the page editor
      // makes it before editing.
      int k = j;
      while (k > 0 && kind_of(t, k) == kind::continuation) --k;
      g_ed.current_field = k;
      x1007::copy_text(g_ed.entry_copy, sizeof g_ed.entry_copy, x1007::field_text(t, k));
      x1007::copy_text(x1007::field_text(t, j), x1007::field_width(t, j) + 1u, value);
      // Every hook of the field reacts as if the value had been typed; only
      // the screen on display is drawn on.
      g_screen_output = s == screen;
      calc_field_exit(-1, Enter);
      x1007::g_grid_column = grid_column;
      if (s == screen) repaint_field(pi, j);
      g_screen_output = true;
      const std::string tag = x1007::format("%c-%d-%d", letter, s + 1, j + 1);
      extract_addendum_link(tag.c_str(), link);
    }
  }
  close_source_report(src);
  // The photo pages' pictures come along with their captions.
  if (ok && letter == 'I') {
    const PhotoCopies copies = extract_photos(a.path, g_ed.report_name);
    if (!copies.failure.empty()) {
      x1007::beep();
      x1007::put_text_cut(23, 0, copies.failure, cls::message, 80);
      x1007::read_key();
      x1007::clear_rect(cls::blank, 23, 0, 23, 79);
    }
  }

  g_ed.page_letter = letter;
  g_ed.screen = screen;
  g_ed.current_field = field;
  g_ed.page_index = page_index;
  g_ed.field_bound = bound;
  x1007::g_grid_column = grid_column;
  std::memcpy(g_ed.entry_copy, entry_copy, sizeof entry_copy);
  g_screen_output = true;
  calc_page_shown(screen, letter);
  x1007::clear_keys();
  if (!ok) show_bad_report(kWindowSection);
}

// ---- Call point of the page editor ----

void extract_key(bool grid_page) {
  if (grid_page) extract_comps();
  else extract_page();
}

}  // namespace form
