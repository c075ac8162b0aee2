// The file picker: pattern, list, input line, PgUp / PgDn, and resolving the
// input into a file name.
#include "form/menus/file_picker.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "common/keyboard.h"
#include "common/launcher.h"
#include "common/screen.h"
#include "common/text.h"
#include "common/window.h"
#include "platform/dosfs.h"

namespace form {

namespace {

using namespace x1007::key;
namespace cls = x1007::cls;

// Runs a modal loop in which a pattern fills a sorted list of names and typed keys build an input
// line. Each key passes pick_accepts before it joins the input; Enter sends the input through
// resolve_pick, which yields a file name or, when it names a directory or holds a '*', leads to a
// new pattern and a rebuilt list. Picker carries the state between the drawing helpers and the
// loop. The screen is saved before the first drawing and restored on the single way out.
constexpr std::string_view kNameSet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890";
constexpr std::string_view kPathSet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890*\\.:-";
constexpr int kInputMax = 20, kNamePartMax = 8, kExtPartMax = 3;
constexpr int kMaxNames = 300, kListRows = 10;
constexpr int kBoxLeft = 26, kBoxTop = 8, kBoxRight = 51, kBoxBottom = 23;
constexpr int kInputRow = 11, kInputCol = 29, kListTop = 13, kListCol = 33, kExtCol = 42;

bool has_wildcard(std::string_view s) { return s.find_first_of("*?") != std::string_view::npos; }

// The extension of a pattern from its last '.' (with the '.'), "" when none.
std::string_view extension_of(std::string_view pattern) {
  size_t slash = pattern.find_last_of('\\');
  size_t dot = pattern.find_last_of('.');
  // A dot left of the last backslash belongs to a directory: C:\A.B\X has no extension.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  return pattern.substr(dot);
}

std::string directory_of(std::string_view pattern) {
  size_t slash = pattern.find_last_of('\\');
  return slash == std::string_view::npos ? std::string()
                                         : std::string(pattern.substr(0, slash + 1));
}

std::string document_extension() { return x1007::derived_extension('D'); }

std::string docpath() { return x1007::build_path(x1007::setting::DOCPATH, ""); }

// Serves both the list and the typed name, so a reserved name is neither shown nor accepted when
// typed in full.
bool reserved_name(std::string_view name, bool names_only) {
  std::string_view base = x1007::cut_at_dot(x1007::file_name_of(name));
  if (x1007::equals_nocase(base, "SCRAP")) return true;
  // The section libraries are written by the document keys, never as blocks.
  return names_only && (base == "1" || base == "2");
}


// first is the index in names of the top row shown. Changing pattern alone is not enough: show_box
// must follow, since it rebuilds names and resets first and input.
struct Picker {
  std::string pattern;
  std::vector<std::string> names;
  int first = 0;
  bool show_ext = false;
  std::string input;
  bool names_only = true;
};

void show_list(Picker& p) {
  x1007::clear_rect(cls::blank, kListTop, kBoxLeft + 1, kListTop + kListRows - 1, kBoxRight - 1);
  for (int i = 0; i < kListRows && p.first + i < static_cast<int>(p.names.size()); ++i) {
    const std::string& n = p.names[static_cast<size_t>(p.first + i)];
    size_t dot = n.find('.');
    x1007::put_text(kListTop + i, kListCol, n.substr(0, dot), cls::value);
    if (p.show_ext && dot != std::string::npos)
      x1007::put_text(kListTop + i, kExtCol, n.substr(dot + 1), cls::value);
  }
}

void show_input(const Picker& p) {
  x1007::set_text_cursor(kInputRow, kInputCol);
  x1007::put_repeat(kInputMax, '_', cls::underscore);
  x1007::put_text(kInputRow, kInputCol, p.input, cls::value);
  x1007::set_cursor(kInputRow, kInputCol + static_cast<int>(p.input.size()));
}

void show_box(Picker& p, const char* title) {
  std::string shown = p.pattern;
  int room = kBoxRight - kBoxLeft - 3;
  // The frame leaves 22 columns for the pattern; a longer one keeps its last 19 characters behind
  // "...", so the file part stays visible.
  if (static_cast<int>(shown.size()) > room)
    shown = "..." + shown.substr(shown.size() - static_cast<size_t>(room - 3));
  x1007::put_dialog(kBoxLeft, kBoxTop, kBoxRight, kBoxBottom, shown, cls::blank);
  int tlen = static_cast<int>(std::strlen(title));
  x1007::put_text(10, kBoxLeft + (kBoxRight - kBoxLeft + 1 - tlen) / 2, title, cls::frame);
  x1007::put_text(kBoxBottom, 34, "PGUP/PGDN", cls::frame);
  p.names.clear();
  plat::FindState st;
  plat::FindEntry e;
  // The limit counts listed names and applies before the sort: with more than 300, the first 300
  // found are kept, not the first 300 of the alphabet.
  for (bool ok = plat::find_first(p.pattern, st, e);
       ok && static_cast<int>(p.names.size()) < kMaxNames; ok = plat::find_next(st, e))
    if (pick_lists(e.name, p.names_only)) p.names.push_back(e.name);
  std::sort(p.names.begin(), p.names.end(), [](const std::string& a, const std::string& b) {
    return x1007::upper(a) < x1007::upper(b);
  });
  p.first = 0;
  // With the document extension as pattern, the rows would all repeat it, so the column is shown
  // for other patterns only.
  p.show_ext = !x1007::equals_nocase(extension_of(p.pattern), "." + document_extension());
  show_list(p);
  p.input.clear();
  show_input(p);
}

// Something matches the name (a wildcard pattern) in its directory.
bool anything_matches(const std::string& name) {
  plat::FindState st;
  plat::FindEntry e;
  return plat::find_first(name, st, e);
}

}  // namespace

bool pick_lists(std::string_view name, bool names_only) {
  std::string_view base = x1007::cut_at_dot(name);
  if (base.empty()) return false;
  // What may be typed may be listed: '-' belongs to names in the paths mode
  // (the libraries of the fields, E-1-1).
  for (char c : base) {
    char u = x1007::to_upper(c);
    if (kNameSet.find(u) == std::string_view::npos && (names_only || u != '-')) return false;
  }
  return !reserved_name(name, names_only);
}

// Replays the whole input for each key instead of keeping state, so Backspace needs no
// bookkeeping. In names-only mode the character set already excludes '.', ':' and '\', which
// leaves the name length as the remaining rule.
bool pick_accepts(std::string_view input, char c, bool names_only) {
  c = x1007::to_upper(c);
  std::string_view set = names_only ? kNameSet : kPathSet;
  if (set.find(c) == std::string_view::npos) return false;
  if (static_cast<int>(input.size()) >= kInputMax) return false;
  // The state: the current name part, the extension part, the run of '.'.
  int name_len = 0, ext_len = -1, dots = 0;
  for (char d : input) {
    if (d == '\\' || d == ':') {
      name_len = 0;
      ext_len = -1;
      dots = 0;
    } else if (d == '.') {
      ++dots;
      ext_len = 0;
    } else {
      dots = 0;
      if (ext_len >= 0) ++ext_len;
      else ++name_len;
    }
  }
  if (c == '.') return dots < 2;
  // A colon fits only as the second character, behind a drive letter.
  if (c == ':') return input.size() == 1;
  if (c == '\\') return input.empty() || input.back() != '\\';
  // After ".." only a backslash can follow, as the parent directory is not the start of a name.
  if (dots >= 2) return false;
  if (ext_len >= 0) return ext_len < kExtPartMax;
  return name_len < kNamePartMax;
}

// Completes the input in two steps: first a directory from the input itself, the pattern or
// docpath, then an extension. With pattern C:\DOCS\*.RND, JONES becomes C:\DOCS\JONES.RND.
std::string resolve_pick(std::string_view pattern, std::string_view input, std::string_view docpath,
                         std::string_view doc_ext) {
  if (input.empty()) return {};
  std::string base;
  if (input.find('\\') != std::string_view::npos || (input.size() >= 2 && input[1] == ':'))
    base = input;
  else if (!pattern.empty()) base = directory_of(pattern) + std::string(input);
  else base = std::string(docpath) + std::string(input);
  std::string_view pext = extension_of(pattern);
  std::string fallback = pext.empty() ? std::string(".??D") : std::string(pext);
  // A name of its own never takes a wildcard: it gets the document extension.
  std::string for_name =
      has_wildcard(pext) || pext.empty() ? "." + std::string(doc_ext) : std::string(pext);
  if (pattern.empty()) for_name = fallback;
  size_t slash = base.find_last_of('\\');
  // The search for a dot starts behind the last backslash, or behind the drive when there is none,
  // so that a dot in a directory name is not cut at.
  size_t last_start =
      slash == std::string::npos ? (base.size() >= 2 && base[1] == ':' ? 2 : 0) : slash + 1;
  size_t dot = base.find('.', last_start);
  if (dot == std::string::npos) {
    if (!base.empty() && base.back() == '\\') return base + "*" + fallback;
    if (has_wildcard(std::string_view(base).substr(last_start))) return base + fallback;
    return base + for_name;
  }
  std::string_view ext = std::string_view(base).substr(dot + 1);
  // An extension ending in D, in either case, stays as typed; others are replaced, so JONES.TXT
  // under *.RND gives JONES.RND.
  if (!ext.empty() && x1007::to_upper(ext.back()) == 'D') return base;
  if (has_wildcard(std::string_view(base).substr(last_start)))
    return base.substr(0, dot) + fallback;
  return base.substr(0, dot) + for_name;
}

int pick_file(char* result, const char* title, bool names_only) {
  result[0] = '\0';
  x1007::save_window(0, 0, 24, 79);
  Picker p;
  p.names_only = names_only;
  const std::string dp = docpath();
  const std::string ext = document_extension();
  p.pattern = dp + "*." + ext;
  show_box(p, title);
  std::string chosen;
  for (;;) {
    int k = x1007::read_key();
    // Raising letters here keeps the input in capitals; codes outside 1 to 127 pass unchanged to
    // the key comparisons.
    if (k > 0 && k < 128) k = x1007::to_upper(static_cast<char>(k));
    if (k == Esc) break;
    if (k == Backspace) {
      if (!p.input.empty()) {
        p.input.pop_back();
        show_input(p);
      }
      continue;
    }
    if (k == PgUp || k == PgDn) {
      int count = static_cast<int>(p.names.size());
      if (k == PgUp && p.first > 0) p.first = std::max(p.first - kListRows, 0);
      // The last page is kept full: with 25 names the top row goes 0, 10, 15 and then stays at 15.
      // Lists shorter than a page stay at 0.
      if (k == PgDn && p.first < count)
        p.first =
            p.first + 2 * kListRows >= count ? std::max(count - kListRows, 0) : p.first + kListRows;
      show_list(p);
      show_input(p);
      continue;
    }
    if (k == Enter) {
      if (p.input.empty()) break;
      std::string in = p.input;
      if (in.back() == ':') in += '.';
      std::string resolved = resolve_pick(p.pattern, in, dp, ext);
      std::string base = in.find('\\') != std::string::npos || (in.size() >= 2 && in[1] == ':')
                             ? in
                             : directory_of(p.pattern) + in;
      bool is_dir = plat::directory_exists(base);
      const bool drive_only = in.size() == 3 && in[1] == ':' && in[2] == '.';
      if (drive_only) in += '\\';  // a drive alone names its current directory
      // A directory opens only when no file matches the resolved name, so with both JONES.RND and
      // a directory JONES, typing JONES picks the file. A trailing backslash forces the directory.
      if (in.find('*') != std::string::npos || in.back() == '\\' ||
          (is_dir && !anything_matches(resolved))) {
        if (is_dir && base.back() != '\\') base += '\\';
        std::string next =
            resolve_pick("", base.find('\\') != std::string::npos ? base : in, dp, ext);
        // A pattern too long for a result is refused with a beep, and the old pattern and list
        // stay in use.
        if (next.size() >= kPickResultSize) {
          x1007::beep();
        } else {
          p.pattern = next;
          show_box(p, title);
        }
        p.input.clear();
        show_input(p);
        continue;
      }
      // Size 80 is refused as well, because the result buffer needs one place for the terminator.
      if (reserved_name(resolved, names_only) || resolved.size() >= kPickResultSize) {
        x1007::beep();
        p.input.clear();
        show_input(p);
        continue;
      }
      chosen = resolved;
      break;
    }
    if (k > 0 && k < 128 && pick_accepts(p.input, static_cast<char>(k), names_only)) {
      p.input += static_cast<char>(k);
      show_input(p);
      continue;
    }
    x1007::beep();
  }
  x1007::restore_window(0, 0, 24, 79);
  // Esc and Enter on an empty input arrive here with chosen still empty, giving an empty result
  // and 0. The caller's buffer must hold kPickResultSize characters.
  x1007::copy_text(result, kPickResultSize, chosen);
  return static_cast<int>(chosen.size());
}

}  // namespace form
