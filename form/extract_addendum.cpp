// Extraction of an addendum section from another report: the questions, the
// other report's addendum file, and insert, append or replace.
#include "form/extract_addendum.h"

#include <string>
#include <vector>

#include "common/keyboard.h"
#include "common/launcher.h"
#include "common/screen.h"
#include "common/text.h"
#include "common/window.h"
#include "form/addendum_file.h"
#include "form/addendum_pool.h"
#include "form/line_editor.h"
#include "platform/dosfs.h"

namespace form {

namespace {

using namespace x1007::key;
namespace cls = x1007::cls;

constexpr int kLeft = 11, kTop = 9, kRight = 67, kBottom = 15;
constexpr int kNameMax = 40;

void clear_question() { x1007::clear_rect(cls::blank, 12, 12, 13, 66); }

// An error under the question: a beep, a key, then the row is cleared.
void show_error(int row, int col, const char* text) {
  x1007::put_text(row, col, text, cls::dialog);
  x1007::beep();
  x1007::read_key();
  x1007::clear_rect(cls::blank, row, col, row, 66);
}

// One entry of the window; false for Esc.
bool entry(int col, int width, const char* initial, std::string& answer) {
  x1007::put_text(24, 74, " TEXT ", cls::label);
  std::string text = prompt_input(12, col, width, initial);
  int k = x1007::read_key();
  x1007::set_text_cursor(24, 1);
  x1007::put_repeat(8, ' ', cls::blank);
  answer = std::string(x1007::skip_white(text));
  return k != Esc;
}

struct OtherReport {
  std::string path;
  bool directory_typed = false;
};

// "Report Name:" until a file is found; false when cancelled.
bool ask_report(OtherReport& out) {
  for (;;) {
    x1007::put_text(12, 13, "Report Name:", cls::highlight);
    std::string name;
    if (!entry(26, kNameMax, "", name) || name.empty()) return false;
    if (name.size() > kNameMax) name.resize(kNameMax);
    std::string file = std::string(x1007::cut_at_dot(name)) + "." + x1007::report_extension();
    // The dot may stand in a directory: cut only the last component.
    size_t slash = name.find_last_of('\\');
    if (slash != std::string::npos) {
      std::string_view last = std::string_view(name).substr(slash + 1);
      file = name.substr(0, slash + 1) + std::string(x1007::cut_at_dot(last)) + "." + x1007::report_extension();
    }
    out.directory_typed = file.find('\\') != std::string::npos;
    if (out.directory_typed) {
      out.path = file;
    } else if (file.size() >= 2 && file[1] == ':') {
      out.path = x1007::build_path(x1007::setting::DATPATH, file.substr(2));
      if (!out.path.empty()) out.path[0] = x1007::to_upper(file[0]);
    } else {
      out.path = x1007::build_path(x1007::setting::DATPATH, file);
    }
    if (plat::file_exists(out.path)) return true;
    show_error(13, 28, "Error...File not found!");
    clear_question();
  }
}

// "Insert/Append/Replace (I/A/R):"; false when cancelled.
bool ask_mode(ExtractMode& mode) {
  for (;;) {
    clear_question();
    x1007::put_text(12, 13, "Insert/Append/Replace (I/A/R):", cls::highlight);
    std::string a;
    if (!entry(44, 1, "", a) || a.empty()) return false;
    char c = x1007::to_upper(a[0]);
    if (c == 'I') mode = ExtractMode::insert;
    if (c == 'A') mode = ExtractMode::append;
    if (c == 'R') mode = ExtractMode::replace;
    if (c == 'I' || c == 'A' || c == 'R') return true;
    show_error(13, 22, "Error...Invalid Response!");
  }
}

// The other report's section, read into the hidden head.
void read_other(const char* path, int section) {
  free_chain(kHiddenSection);
  readAddendum(kReadExplicit, section, path, kHiddenSection);
}

// The lines of the hidden chain from its first text line on, unlinked from
// the hidden head; its rulers and template heading are freed.
std::vector<int> take_read_chain() {
  std::vector<int> out;
  int first = sectionFirstLine(kHiddenSection, false);
  for (int c = g_pool.head[kHiddenSection]; c >= 0 && c != first;) {
    int n = line_at(c).next;
    unlink_line(kHiddenSection, c);
    freeLine(c);
    c = n;
  }
  for (int c = g_pool.head[kHiddenSection]; c >= 0; c = line_at(c).next) out.push_back(c);
  for (int c : out) line_at(c).prev = line_at(c).next = -1;
  g_pool.head[kHiddenSection] = -1;
  return out;
}

// The section gives up its lines and takes the whole hidden chain.
void replace_by_hidden(int section) {
  std::vector<int> chain;
  for (int c = g_pool.head[kHiddenSection]; c >= 0; c = line_at(c).next) chain.push_back(c);
  for (int c : chain) line_at(c).prev = line_at(c).next = -1;
  g_pool.head[kHiddenSection] = -1;
  free_chain(section);
  for (int c : chain) link_after(section, last_line(section), c);
  if (g_pool.head[section] < 0) append_empty_line(section);
}

void free_lines(const std::vector<int>& lines) {
  for (int c : lines) freeLine(c);
}

bool holds_text(const std::vector<int>& lines) {
  for (int c : lines)
    if (line_length(c) > 0) return true;
  return false;
}

}  // namespace

std::string other_addendum_path(std::string_view report_path, bool directory_typed) {
  if (report_path.empty()) return {};
  std::string p(report_path);
  p.back() = 'A';
  if (!plat::file_exists(p) && !directory_typed)
    p = x1007::build_path(x1007::setting::ADDPATH, x1007::file_name_of(p));
  return p;
}

int extract_addendum_from(const char* path, ExtractMode mode, int section, int& line, int& col) {
  if (mode == ExtractMode::replace) {
    read_other(path, section);
    replace_by_hidden(section);
    line = g_pool.head[section];
    col = 0;
    return 1;
  }
  // The split line is taken before anything is read: a pool that runs out
  // leaves the section as it was.
  int len = line_length(line);
  bool split = mode == ExtractMode::insert && col >= 1 && col < len;
  int rest = -1;
  if (split && (rest = allocLine()) < 0) return 0;
  read_other(path, section);
  std::vector<int> chain = take_read_chain();
  if (!holds_text(chain)) {
    free_lines(chain);
    if (rest >= 0) freeLine(rest);
    return 0;
  }
  if (mode == ExtractMode::append) {
    for (int c : chain) link_after(section, last_line(section), c);
    line = chain.front();
    col = 0;
    return 1;
  }
  int before = line;
  if (split) {
    AddendumLine& cur = line_at(line);
    AddendumLine& r = line_at(rest);
    x1007::copy_text(r.text, kLineTextSize, std::string_view(cur.text + col, static_cast<size_t>(len - col)));
    r.flags = cur.flags;
    cur.text[col] = '\0';
    cur.flags &= static_cast<uint8_t>(~lineflag::PARA_END);
    link_after(section, line, rest);
    before = rest;
  }
  for (int c : chain) link_before(section, before, c);
  if (col == 0) line = chain.front();
  return 1;
}

int extract_addendum(int section, int& line, int& col) {
  // The questions are typed as form entries, not as addendum lines.
  const bool was_addendum = g_line.addendum_mode;
  LineEditor saved = g_line;
  LineEditorHooks saved_hooks = g_line_hooks;
  g_line_hooks = LineEditorHooks{};
  g_line.addendum_mode = false;
  x1007::save_window(kTop, kLeft, kBottom + 1, kRight + 1);
  x1007::put_dialog(kLeft, kTop, kRight, kBottom, "Extract Section From Report", cls::blank);
  OtherReport other;
  ExtractMode mode = ExtractMode::insert;
  bool go = ask_report(other) && ask_mode(mode);
  x1007::restore_window(kTop, kLeft, kBottom + 1, kRight + 1);
  int result = 0;
  if (go) {
    std::string path = other_addendum_path(other.path, other.directory_typed);
    result = extract_addendum_from(path.c_str(), mode, section, line, col);
  }
  g_line = saved;
  g_line_hooks = saved_hooks;
  g_line.addendum_mode = was_addendum;
  return result;
}

void extract_addendum_link(const char* field_id, const std::string& report_path, bool directory_typed,
                           bool& asked, bool& declined, bool (*ask)()) {
  int s = section_of_id(field_id);
  if (s < 0 || declined) return;
  if (!asked) {
    asked = true;
    if (ask != nullptr && !ask()) {
      declined = true;
      return;
    }
  }
  std::string path = other_addendum_path(report_path, directory_typed);
  read_other(path.c_str(), s);
  replace_by_hidden(s);
}

}  // namespace form
