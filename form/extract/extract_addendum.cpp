// Extraction of an addendum section from another report: the questions, the
// other report's addendum file, and insert, append or replace.
#include "form/extract/extract_addendum.h"

#include <string>
#include <vector>

#include "common/keyboard.h"
#include "common/launcher.h"
#include "common/screen.h"
#include "common/text.h"
#include "common/window.h"
#include "form/addendum/addendum_file.h"
#include "form/addendum/addendum_pool.h"
#include "form/editor/line_editor.h"
#include "form/extract/extract.h"
#include "platform/dosfs.h"

namespace form {

namespace {

// The other report's section, read into the hidden head.
void read_other(const char* path, int section) {
  free_chain(kHiddenSection);
  read_addendum(kReadExplicit, section, path, kHiddenSection);
}

// The lines of the hidden chain from its first text line on, unlinked from
// the hidden head; its rulers and template heading are freed.
std::vector<int> take_read_chain() {
  std::vector<int> out;
  int first = section_first_line(kHiddenSection, false);
  for (int c = g_pool.head[kHiddenSection]; c >= 0 && c != first;) {
    int n = line_at(c).next;
    unlink_line(kHiddenSection, c);
    free_line(c);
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
  for (int c : lines) free_line(c);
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
  if (split && (rest = alloc_line()) < 0) return 0;
  read_other(path, section);
  std::vector<int> chain = take_read_chain();
  if (!holds_text(chain)) {
    free_lines(chain);
    if (rest >= 0) free_line(rest);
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
    x1007::copy_text(r.text, kLineTextSize,
                     std::string_view(cur.text + col, static_cast<size_t>(len - col)));
    r.flags = cur.flags;
    cur.text[col] = '\0';
    cur.flags &= static_cast<uint8_t>(~lineflag::PARA_END);
    link_after(section, line, rest);
    before = rest;
  }
  for (int c : chain) link_before(section, before, c);
  // The cursor goes to the start of what came in, which the editor then
  // shows.
  line = chain.front();
  col = 0;
  return 1;
}

int extract_addendum(int section, int& line, int& col) {
  // The questions are typed as form entries, not as addendum lines, and
  // without the hooks of the text under them.
  SavedEditLine keep_line;
  ScopedLineHooks plain_hooks(LineEditorHooks{});
  g_line.addendum_mode = false;
  x1007::save_window(kExtractTop, kExtractLeft, kExtractBottom, kExtractRight);
  ExtractAnswers a;
  bool go = extract_prompt(kWindowSection, a) && extract_prompt(kAskReportName, a) &&
            extract_prompt(kAskInsertMode, a);
  x1007::restore_window(kExtractTop, kExtractLeft, kExtractBottom, kExtractRight);
  int result = 0;
  if (go) {
    ExtractMode mode = a.insert_mode == 'A'   ? ExtractMode::append
                       : a.insert_mode == 'R' ? ExtractMode::replace
                                              : ExtractMode::insert;
    std::string path = other_addendum_path(a.path, directory_typed(a.path));
    result = extract_addendum_from(path.c_str(), mode, section, line, col);
  }
  return result;
}

bool directory_typed(std::string_view report_path) {
  std::string datpath = x1007::build_path(x1007::setting::DATPATH, "");
  return !x1007::starts_with_nocase(report_path, datpath) ||
         report_path.find('\\', datpath.size()) != std::string_view::npos;
}

void take_other_section(int section, std::string_view report_path) {
  std::string path = other_addendum_path(report_path, directory_typed(report_path));
  read_other(path.c_str(), section);
  replace_by_hidden(section);
}

}  // namespace form
