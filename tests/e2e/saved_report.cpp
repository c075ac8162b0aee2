// Reading back what a headless form1007 run saved and showed.
#include "tests/e2e/saved_report.h"

#include <cstdio>
#include <cstdlib>

#include "common/form_tables.h"
#include "tests/support/test_support.h"

namespace e2e {

void dump_if_asked(const RunResult& r) {
  if (std::getenv("GRID_DUMP") == nullptr) return;
  for (const Snapshot& s : r.snaps) {
    std::fprintf(stderr, "--- %d %s cursor %d,%d bells %d\n", s.number, s.reason.c_str(),
                 s.cursor_row, s.cursor_col, s.bells);
    for (const std::string& row : s.rows) std::fprintf(stderr, "%s|\n", row.c_str());
  }
}

std::string page_tag(const Snapshot& s) {
  if (s.rows.empty()) return "";
  std::string t = s.rows[0].substr(0, 10);
  // With no space in the first ten bytes, find gives npos and all ten are kept.
  return t.substr(0, t.find(' '));
}

std::string data_file_bytes(const Install& inst, const std::string& name) {
  std::string path = host_path(inst, "DATA\\" + name);
  // A missing file and an empty one look the same to the caller.
  return testsupport::file_exists(path) ? testsupport::read_file(path) : "";
}

std::string saved_value(const std::string& bytes, int i) {
  size_t at = 129;
  // Values are NUL-terminated, so i = 2 steps over two NULs; after the last one's NUL, at equals
  // the size and the result is empty.
  for (int k = 0; k < i && at < bytes.size(); ++k) at = bytes.find('\0', at) + 1;
  if (at >= bytes.size()) return "";
  return bytes.substr(at, bytes.find('\0', at) - at);
}

int report_field(int page_index, int f) {
  return x1007::table(x1007::page(page_index).table).first_report_field + f;
}

std::string row_cells(const std::string& line, int col, int width) {
  std::string out;
  int column = 0;
  for (size_t i = 0; i < line.size();) {
    size_t n = 1;
    unsigned char c = static_cast<unsigned char>(line[i]);
    // The lead byte gives the character's length, so i never lands on a continuation byte and
    // column counts characters, not bytes.
    if (c >= 0xF0) n = 4;
    else if (c >= 0xE0) n = 3;
    else if (c >= 0xC0) n = 2;
    if (column >= col && column < col + width) out += line.substr(i, n);
    ++column;
    i += n;
  }
  return out;
}

GridTotals grid_totals(const std::string& bytes, int comp) {
  // Each comparable has four consecutive fields, in the order of GridTotals: comp 1 starts at 104,
  // comp 2 at 108, comp 3 at 112.
  int t = report_field(1, 104 + 4 * (comp - 1));
  return {saved_value(bytes, t), saved_value(bytes, t + 1), saved_value(bytes, t + 2),
          saved_value(bytes, t + 3)};
}

}  // namespace e2e
