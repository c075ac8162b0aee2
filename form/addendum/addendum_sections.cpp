// The addendum sections as the form sees them: loading and writing the
// file with the report, the sections menu of the index screen, the visit
// that moves a comment field's text into its section and back, Alt-A and the
// automatic spill of a full field, and the "ADDEND" tag.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "common/form_tables.h"
#include "common/keyboard.h"
#include "common/launcher.h"
#include "common/screen.h"
#include "common/text.h"
#include "form/addendum/addendum.h"
#include "form/addendum/addendum_editor.h"
#include "form/addendum/addendum_file.h"
#include "form/addendum/addendum_pool.h"
#include "form/editor/editor_commands.h"
#include "form/editor/line_editor.h"
#include "form/editor/state.h"
#include "form/menus/popup_menu.h"

namespace form {

namespace {

namespace cls = x1007::cls;
namespace setting = x1007::setting;

constexpr const char* kSeeAttached = "See Attached Addendum.";
constexpr int kWrapLook = 10;  // a field's text breaks at a blank within 10 columns

int g_menu_choice = 0;   // the bar of the sections menu, for the rest of the run
int g_field_visits = 0;  // visits from a comment field now running

// Marks a visit from a field for as long as it runs.
struct FieldVisit {
  bool on;
  explicit FieldVisit(bool from_field) : on(from_field) { g_field_visits += on ? 1 : 0; }
  ~FieldVisit() { g_field_visits -= on ? 1 : 0; }
  FieldVisit(const FieldVisit&) = delete;
  FieldVisit& operator=(const FieldVisit&) = delete;
};

// Where a bound section's field lives: page index, table, field.
struct FieldPlace {
  int page_index = -1;
  int table = -1;
  int field = -1;
  int screen = 0;
  char letter = 0;
};

FieldPlace place_of(const char* id) {
  FieldPlace p;
  if (id == nullptr || std::strlen(id) < 5 || id[1] != '-' || id[3] != '-') return p;
  int first = x1007::find_page_of_letter(id[0]);
  int screen = id[2] - '1';
  int field = std::atoi(id + 4) - 1;
  if (first < 0 || screen < 0 || field < 0) return p;
  int page_index = first + screen;
  if (page_index >= x1007::kPageCount || x1007::page(page_index).letter != id[0]) return p;
  int table = x1007::page(page_index).table;
  if (field >= x1007::table(table).count) return p;
  p = FieldPlace{page_index, table, field, screen, id[0]};
  return p;
}

std::string see_attached() {
  std::string s = kSeeAttached;
  if (x1007::setting_byte(setting::UPCASE) != 0) s = x1007::upper(s);
  return s;
}

bool is_see_attached(std::string_view v) { return x1007::equals_nocase(v, kSeeAttached); }

// Breaks a field's text into lines of at most 77 characters, chained from
// the line `first` on; false when the pool ran out.
bool convert_into(int section, int first, std::string_view text) {
  int line = first;
  size_t at = 0;
  while (at < text.size()) {
    size_t n = std::min<size_t>(kReflowWidth, text.size() - at);
    size_t skip = 0;
    if (at + n < text.size()) {
      if (text[at + n] == ' ') {
        skip = 1;  // the line ends at a word's end already
      } else {
        // Back up to a blank or '-' within the last ten columns.
        for (size_t j = n; j > 0 && j + kWrapLook > n; --j) {
          char c = text[at + j - 1];
          if (c == '-') {
            n = j;
            break;
          }
          if (c == ' ') {
            n = j - 1;
            skip = 1;
            break;
          }
        }
      }
    }
    if (line < 0) {
      line = alloc_line();
      if (line < 0) return false;
      link_after(section, last_line(section), line);
    }
    x1007::copy_text(line_at(line).text, kLineTextSize, text.substr(at, n));
    line_at(line).flags = 0;
    at += n + skip;
    line = -1;
  }
  return true;
}

// The characters and lines of the non-ruler lines from a line to the end.
void text_measure(int from, int& chars, int& lines) {
  chars = lines = 0;
  for (int c = from; c >= 0; c = line_at(c).next) {
    if (is_ruler(c)) continue;
    chars += line_length(c);
    ++lines;
  }
}

std::string joined_text(int from) {
  std::string out;
  for (int c = from; c >= 0; c = line_at(c).next) {
    if (is_ruler(c)) continue;
    if (!out.empty() && out.back() != ' ') out += ' ';
    out += line_at(c).text;
  }
  return out;
}

void free_from(int section, int first) {
  for (int c = line_at(first).next; c >= 0;) {
    int n = line_at(c).next;
    unlink_line(section, c);
    free_line(c);
    c = n;
  }
  line_at(first).text[0] = '\0';
  line_at(first).flags &= static_cast<uint8_t>(~lineflag::PARA_END);
}

bool ask_import() {
  x1007::put_text(24, 1, "Import Addendum Field?", cls::message);
  x1007::set_cursor(24, 24);
  int k = x1007::get_choice_key("YN", true);
  return k == 'Y';
}

void set_value(const FieldPlace& f, std::string_view text) {
  char* v = x1007::field_text(f.table, f.field);
  x1007::copy_text(v, static_cast<size_t>(x1007::field_width(f.table, f.field)) + 1, text);
}

}  // namespace

void open_section(int section, bool from_menu) {
  FieldVisit visit(!from_menu);
  FieldPlace f;
  std::string source;
  // A field's edit line is kept around the editor, whatever way it ends.
  std::optional<SavedEditLine> keep_line;
  if (!from_menu) {
    f = place_of(g_sections[section].id);
    if (f.table < 0) return;
    // The text typed so far is the field's value; the whole edit line is
    // what moves into the section (a spilled character included).
    source.assign(g_line.line, static_cast<size_t>(g_line.len));
    set_value(f, source);
    keep_line.emplace();
  }
  open_addendum_window();
  int first = section_first_line(section, false);
  if (first < 0 && g_pool.head[section] < 0) {
    append_empty_line(section);
    first = section_first_line(section, false);
  }
  if (first < 0) {
    close_addendum_window();
    return;
  }
  bool moved = false;
  if (!from_menu && line_length(first) == 0 && line_at(first).next < 0 && !source.empty() &&
      !is_see_attached(source)) {
    convert_into(section, first, source);
    moved = true;
  }
  int cur = last_line(section);
  run_editor(section, cur, line_length(cur));
  if (!from_menu) {
    const std::string see = see_attached();
    char* v = x1007::field_text(f.table, f.field);
    int max_len = x1007::field_width(f.table, f.field);
    bool holds = section_holds_text(section);
    bool refers = (v[0] == '\0' || is_see_attached(v) || moved) && holds;
    int ft = holds ? section_first_line(section, true) : -1;
    int chars = 0, lines = 0;
    if (ft >= 0) text_measure(ft, chars, lines);
    if (chars != 0 && refers && chars + lines < max_len &&
        (x1007::setting_byte(setting::AUTOIMPORT) != 0 || ask_import())) {
      set_value(f, joined_text(ft));
      free_from(section, ft);
    } else if (refers) {
      set_value(f, see);
    }
    if (is_see_attached(v) && !section_holds_text(section)) set_value(f, "");
  }
  close_addendum_window();
  if (!from_menu) {
    // The field's tag tells again whether its section holds text.
    x1007::put_text(24, 74, "ADDEND",
                    section_holds_text(section) ? cls::label : cls::empty_addendum);
    keep_line.reset();
    g_line.cursor = 0;
    load_field_text(x1007::field_text(f.table, f.field));
  }
}

// ---- The form's calls ----

void load_addendum_file() {
  alloc_pool();
  read_addendum(kReadReport, -1, nullptr);
}

void write_addendum_file() {
  commit_addendum_line_in_edit();
  write_addendum_with_retry();
}

bool write_addendum_file_once() {
  commit_addendum_line_in_edit();
  return write_addendum();
}

bool addendum_visit_active() { return g_field_visits > 0; }

int addendum_section_of(const char* position_tag) { return section_of_id(position_tag); }

bool addendum_section_has_text(int section) {
  return section >= 0 && section < kSectionCount && section_holds_text(section);
}

void addendum_key_in_field(const char* field_id) {
  int s = section_of_id(field_id);
  if (s < 0) return;
  open_section(s, false);
}

bool auto_spill_key(int ch) {
  if (x1007::setting_byte(setting::AUTOSPILL) == 0) return false;
  int s = section_of_id(g_line.field_id);
  if (s < 0 || section_holds_text(s)) return false;
  // The typed character joins the text that moves into the section.
  if (g_line.len >= kTextLimit) return false;
  int at = std::clamp(g_line.cursor, 0, g_line.len);
  std::memmove(g_line.line + at + 1, g_line.line + at, static_cast<size_t>(g_line.len - at + 1));
  g_line.line[at] = static_cast<char>(ch);
  ++g_line.len;
  open_section(s, false);
  return true;
}

void addendum_sections_key() {
  char captions[kSectionCount][sizeof g_sections[0].caption];
  const char* items[kSectionCount + 1];
  for (;;) {
    for (int s = 0; s < kSectionCount; ++s) {
      int f = section_first_line(s, false);
      bool marked = f >= 0 && (line_length(f) > 0 || line_at(f).next >= 0);
      std::memcpy(captions[s], g_sections[s].caption, sizeof captions[s]);
      captions[s][1] = marked ? '*' : ' ';
      items[s] = captions[s];
    }
    items[kSectionCount] = nullptr;
    int s = popup_menu(22, 8, 57, 16, "ADDENDUM WRITER SECTIONS", items, g_menu_choice);
    if (s < 0) return;
    g_menu_choice = s;
    // A bound section's field is current while its section is open; the
    // position the appraiser left comes back afterwards.
    EditorState saved = g_ed;
    FieldPlace f = place_of(g_sections[s].id);
    if (f.table >= 0) {
      g_ed.page_index = f.page_index;
      g_ed.page_letter = f.letter;
      g_ed.screen = f.screen;
      g_ed.current_field = f.field;
    }
    x1007::copy_text(g_line.field_id, sizeof g_line.field_id, g_sections[s].id);
    g_line.line[0] = '\0';
    g_line.len = 0;
    g_line.cursor = 0;
    open_section(s, true);
    g_ed.page_index = saved.page_index;
    g_ed.page_letter = saved.page_letter;
    g_ed.screen = saved.screen;
    g_ed.current_field = saved.current_field;
  }
}

}  // namespace form
