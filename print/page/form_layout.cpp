// Reading the description of a drawn form page.
#include "print/page/form_layout.h"

#include <cstdlib>
#include <map>

#include "common/launcher.h"
#include "common/text.h"
#include "platform/dosfs.h"
#include "print/page/placement.h"

namespace print {

namespace {

// Reads a small line-based language into the geometry of a form page: rules, fills, labels and
// cells inside one box. Each line, cut at its comment, is handled on its own, and column and row
// names are resolved at once, so a name must be defined above its first use and the box size
// before everything else. The first faulty line ends the parse with its reason, and the caller's
// layout is replaced only after full success. Parsed pages are cached by page number, and callers
// receive pointers into that cache.
constexpr size_t kLayoutMax = 128 * 1024;

struct Span {
  double a, b;
};

// Lives for one parse. Columns and rows have separate names, and redefining a name affects only
// the lines after it, because shapes store numbers and not names.
struct Reader {
  std::map<std::string, Span> cols, rows;
  FormLayout out;
  int stacks = 0;
  std::string why;  // the first problem of the line
};

// Splits off at most max words and leaves what follows in rest, with its inner spacing intact.
// With max 6, "LABEL a b L 8 R Gross  rent" leaves "Gross  rent".
std::vector<std::string> words(std::string_view line, size_t max, std::string& rest) {
  std::vector<std::string> w;
  size_t i = 0;
  while (w.size() < max) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
    w.emplace_back(line.substr(i, j - i));
    i = j;
  }
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  rest = std::string(line.substr(i < line.size() ? i : line.size()));
  return w;
}

// The whole word must be used up, so "12pt" fails. The range test also refuses NaN, as every
// comparison with it is false. v may be overwritten even on failure.
bool number(const std::string& s, double& v) {
  if (s.empty()) return false;
  char* end = nullptr;
  v = std::strtod(s.c_str(), &end);
  return end == s.c_str() + s.size() && v >= 0 && v < 10000;
}

// A length, or the edge of a named column (l, r) or row (t, b).
bool edge(Reader& r, const std::string& s, double& v) {
  if (number(s, v)) return true;
  // The last dot divides name from edge, so a name may hold dots itself: "a.b.l" is the left edge
  // of column "a.b". Plain numbers such as "12.5" were already taken above.
  size_t dot = s.rfind('.');
  if (dot == std::string::npos || dot + 2 != s.size()) {
    r.why = "bad length [" + s + "]";
    return false;
  }
  std::string name = s.substr(0, dot);
  char e = s[dot + 1];
  if (e == 'l' || e == 'r') {
    auto it = r.cols.find(name);
    if (it == r.cols.end()) {
      r.why = "unknown column [" + name + "]";
      return false;
    }
    v = e == 'l' ? it->second.a : it->second.b;
    return true;
  }
  if (e == 't' || e == 'b') {
    auto it = r.rows.find(name);
    if (it == r.rows.end()) {
      r.why = "unknown row [" + name + "]";
      return false;
    }
    v = e == 't' ? it->second.a : it->second.b;
    return true;
  }
  r.why = "bad edge [" + s + "]";
  return false;
}

bool rect(Reader& r, const std::string& col, const std::string& row, LayoutRect& out) {
  auto c = r.cols.find(col);
  if (c == r.cols.end()) {
    r.why = "unknown column [" + col + "]";
    return false;
  }
  auto w = r.rows.find(row);
  if (w == r.rows.end()) {
    r.why = "unknown row [" + row + "]";
    return false;
  }
  // Turns edges into origin and extent: a column 10 to 40 and a row 5 to 15 give x 10, y 5, w 30,
  // h 10.
  out = {c->second.a, w->second.a, c->second.b - c->second.a, w->second.b - w->second.a};
  return true;
}

// "2.104" or "2.104/51": a data table 1..12, a field, and a format.
bool key(Reader& r, const std::string& s, int& table, int& field, int& format) {
  char* end = nullptr;
  long t = std::strtol(s.c_str(), &end, 10);
  if (*end != '.') {
    r.why = "bad field [" + s + "]";
    return false;
  }
  const char* f = end + 1;
  long n = std::strtol(f, &end, 10);
  // -1 stands for no format given, which layout_cells treats as fitting any format.
  long fmt = -1;
  // end == f means there was no digit after the dot. Apart from a format, nothing may follow the
  // field number.
  if (end == f || (*end != 0 && *end != '/')) {
    r.why = "bad field [" + s + "]";
    return false;
  }
  if (*end == '/') {
    const char* g = end + 1;
    fmt = std::strtol(g, &end, 10);
    if (end == g || *end != 0) {
      r.why = "bad field [" + s + "]";
      return false;
    }
  }
  // Tested while the values are still long, so a huge number is refused before it is narrowed to
  // int.
  if (t < 1 || t > 12 || n < 0 || n > 400 || fmt > 99) {
    r.why = "bad field [" + s + "]";
    return false;
  }
  table = static_cast<int>(t);
  field = static_cast<int>(n);
  format = static_cast<int>(fmt);
  return true;
}

// The small tolerance absorbs rounding in sums of doubles, so a cell that ends on the border is
// not refused.
bool inside(const FormLayout& l, const LayoutRect& r) {
  return r.w >= 0 && r.h >= 0 && r.x + r.w <= l.width + 1e-6 && r.y + r.h <= l.height + 1e-6;
}

bool align(Reader& r, const std::string& s, char& a) {
  if (s == "L" || s == "C" || s == "R") {
    a = s[0];
    return true;
  }
  r.why = "bad alignment [" + s + "]";
  return false;
}

bool size(Reader& r, const std::string& s, double& v) {
  if (number(s, v) && v >= 4 && v <= 40) return true;
  r.why = "bad font size [" + s + "]";
  return false;
}

bool statement(Reader& r, std::string_view line) {
  std::string rest;
  // Seven words cover the statements of fixed form with their optional last value. LABEL and STACK
  // split the line again with limits of their own.
  std::vector<std::string> w = words(line, 7, rest);
  if (w.empty()) return true;
  const std::string& op = w[0];
  // n counts the statement word itself, so the message gives one less: need(3) for SIZE asks for 2
  // values.
  auto need = [&](size_t n) {
    if (w.size() < n) r.why = op + " needs " + std::to_string(n - 1) + " values";
    return w.size() >= n;
  };
  FormLayout& l = r.out;
  if (op == "SIZE") {
    if (!need(3)) return false;
    if (!number(w[1], l.width) || !number(w[2], l.height) || l.width < 1 || l.height < 1) {
      r.why = "bad size";
      return false;
    }
    return true;
  }
  // A positive width is the sign that SIZE has been read; the edge tests below depend on it.
  if (l.width <= 0) {
    r.why = "SIZE must come first";
    return false;
  }
  if (op == "COL" || op == "ROW") {
    if (!need(4)) return false;
    Span s{};
    // Edges may refer to names defined earlier: "COL b a.r 50" starts where column a ends. A name
    // cannot refer to itself on its first definition.
    if (!edge(r, w[2], s.a) || !edge(r, w[3], s.b)) return false;
    double limit = op == "COL" ? l.width : l.height;
    if (s.b < s.a || s.b > limit + 1e-6) {
      r.why = op + " [" + w[1] + "] outside the box";
      return false;
    }
    (op == "COL" ? r.cols : r.rows)[w[1]] = s;
    return true;
  }
  if (op == "RULE") {
    if (!need(5)) return false;
    // 0.5 is the line width used when the statement gives none.
    LayoutRule rule{0, 0, 0, 0, 0.5};
    if (!edge(r, w[1], rule.x0) || !edge(r, w[2], rule.y0) || !edge(r, w[3], rule.x1) ||
        !edge(r, w[4], rule.y1))
      return false;
    if (w.size() > 5 && !number(w[5], rule.width)) {
      r.why = "bad width [" + w[5] + "]";
      return false;
    }
    if (rule.x0 > l.width || rule.x1 > l.width || rule.y0 > l.height || rule.y1 > l.height) {
      r.why = "RULE outside the box";
      return false;
    }
    l.rules.push_back(rule);
    return true;
  }
  if (op == "BOX" || op == "FILL" || op == "AREA") {
    if (!need(op == "FILL" ? 4 : op == "AREA" ? 4 : 3)) return false;
    LayoutRect box;
    // AREA carries its own name before the column and row, which moves both one word along.
    size_t c = op == "AREA" ? 2 : 1;
    if (!rect(r, w[c], w[c + 1], box)) return false;
    if (op == "BOX") {
      double width = 0.5;
      if (w.size() > 3 && !number(w[3], width)) {
        r.why = "bad width [" + w[3] + "]";
        return false;
      }
      // The rectangle is kept as well as its four sides, which are added as ordinary rules in the
      // order top, bottom, left, right.
      l.boxes.push_back(box);
      l.rules.push_back({box.x, box.y, box.x + box.w, box.y, width});
      l.rules.push_back({box.x, box.y + box.h, box.x + box.w, box.y + box.h, width});
      l.rules.push_back({box.x, box.y, box.x, box.y + box.h, width});
      l.rules.push_back({box.x + box.w, box.y, box.x + box.w, box.y + box.h, width});
    } else if (op == "FILL") {
      double grey = 0;
      if (!number(w[3], grey) || grey > 1) {
        r.why = "bad grey [" + w[3] + "]";
        return false;
      }
      l.fills.emplace_back(box, grey);
    } else {
      l.areas.push_back({w[1], box});
    }
    return true;
  }
  if (op == "LABEL") {
    // Split again with a limit of 6, because the split into seven has already taken the first word
    // of the text and would lose it.
    std::vector<std::string> v = words(line, 6, rest);
    if (v.size() < 6 || rest.empty()) {
      r.why = "LABEL needs column, row, alignment, size, font and text";
      return false;
    }
    LayoutLabel lab;
    if (!rect(r, v[1], v[2], lab.r) || !align(r, v[3], lab.align) || !size(r, v[4], lab.size))
      return false;
    if (v[5] != "R" && v[5] != "B") {
      r.why = "bad font [" + v[5] + "]";
      return false;
    }
    lab.bold = v[5] == "B";
    lab.text = rest;
    l.labels.push_back(lab);
    return true;
  }
  if (op == "CELL") {
    if (!need(5)) return false;
    LayoutCell c;
    if (!key(r, w[1], c.table, c.field, c.format) || !rect(r, w[2], w[3], c.r) ||
        !align(r, w[4], c.align))
      return false;
    // Without a size word the cell keeps the default size of LayoutCell.
    if (w.size() > 5 && !size(r, w[5], c.size)) return false;
    l.cells.push_back(c);
    return true;
  }
  if (op == "STACK") {
    std::vector<std::string> v = words(line, 64, rest);
    if (v.size() < 6) {
      r.why = "STACK needs column, row, alignment, size and fields";
      return false;
    }
    LayoutCell c;
    if (!rect(r, v[1], v[2], c.r) || !align(r, v[3], c.align) || !size(r, v[4], c.size))
      return false;
    // All cells of one STACK share this number and the same rectangle; their order in the list is
    // the order in the file. Numbering starts at 1.
    c.stack = ++r.stacks;
    for (size_t k = 5; k < v.size(); ++k) {
      // Cells already added by a line that then fails do no harm, since the failed parse discards
      // the whole Reader.
      if (!key(r, v[k], c.table, c.field, c.format)) return false;
      l.cells.push_back(c);
    }
    return true;
  }
  if (op == "CHECK") {
    if (!need(5)) return false;
    LayoutCheck c;
    if (!key(r, w[1], c.table, c.field, c.format) || !rect(r, w[2], w[3], c.r)) return false;
    if (w[4] != "+" && w[4] != "-") {
      r.why = "bad sign [" + w[4] + "]";
      return false;
    }
    c.sign = w[4] == "+" ? 1 : -1;
    l.checks.push_back(c);
    return true;
  }
  r.why = "unknown statement [" + op + "]";
  return false;
}

struct Cached {
  std::string path;
  bool ok = false;
  std::string message;
  FormLayout layout;
};
Cached g_layouts[kMaxPages + 1];

}  // namespace

std::string layout_file_name(int page) { return x1007::format("1007-P%d.LAY", page); }

bool parse_layout(std::string_view text, FormLayout& out, std::string& error,
                  std::string_view name) {
  Reader r;
  int n = 0;
  size_t i = 0;
  while (i < text.size()) {
    size_t end = text.find('\n', i);
    // A last line without a line end is still read; i then becomes size + 1, which ends the loop.
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(i, end - i);
    i = end + 1;
    ++n;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    size_t semi = line.find(';');
    // A label's text may hold a ';' only when it is not a comment: labels
    // keep their whole line.
    std::string_view head = line;
    while (!head.empty() && (head[0] == ' ' || head[0] == '\t')) head.remove_prefix(1);
    if (head.rfind("LABEL", 0) != 0 && semi != std::string_view::npos) line = line.substr(0, semi);
    if (!statement(r, line)) {
      error = x1007::format("Form layout [%.*s] line %d: %s", static_cast<int>(name.size()),
                            name.data(), n, r.why.c_str());
      return false;
    }
  }
  // Reached when the text holds nothing but blank lines and comments, as any other statement would
  // have failed without SIZE.
  if (r.out.width <= 0) {
    error =
        x1007::format("Form layout [%.*s]: no SIZE", static_cast<int>(name.size()), name.data());
    return false;
  }
  // Columns and rows were tested against the size in force when they were defined. A later SIZE
  // can shrink the box, so cells are tested again against the final one.
  for (const LayoutCell& c : r.out.cells)
    if (!inside(r.out, c.r)) {
      error = x1007::format("Form layout [%.*s]: the cell of %d.%d lies outside the box",
                            static_cast<int>(name.size()), name.data(), c.table, c.field);
      return false;
    }
  out = std::move(r.out);
  return true;
}

// Cells naming this exact format win; those without a format are returned only when there are
// none. With cells 2.104/51 and 2.104, format 51 gives the first and format 7 the second. The
// pointers hold only while l.cells is unchanged.
std::vector<const LayoutCell*> layout_cells(const FormLayout& l, int table, int field, int format) {
  std::vector<const LayoutCell*> exact, any;
  for (const LayoutCell& c : l.cells) {
    if (c.table != table || c.field != field) continue;
    if (c.format == format) exact.push_back(&c);
    else if (c.format == -1) any.push_back(&c);
  }
  return exact.empty() ? any : exact;
}

// The pointer leads into the cache and stays valid for the program's life, but its content is
// replaced if the page's path changes and the new file parses. A page number out of range gives
// null and leaves why untouched.
const FormLayout* page_layout(int page, std::string& why) {
  if (page < 1 || page > kMaxPages) return nullptr;
  std::string path = x1007::build_path(x1007::setting::PAKPATH, layout_file_name(page));
  Cached& c = g_layouts[page];
  // A failure is cached like a success, so a missing or faulty file gives the same message on each
  // call without being read again.
  if (c.path != path) {
    c.path = path;
    c.ok = false;
    c.message.clear();
    std::string text;
    if (!plat::read_whole_file(path, text, kLayoutMax))
      c.message =
          x1007::format("Form layout [%s] not found: the page is printed as text", path.c_str());
    else c.ok = parse_layout(text, c.layout, c.message, path);
  }
  why = c.message;
  // After a failed reload the slot may still hold the previous layout; ok keeps it from being
  // handed out.
  return c.ok ? &c.layout : nullptr;
}

}  // namespace print
