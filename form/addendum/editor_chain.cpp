// Positions, rulers and block marks in a section's line chain, for the
// addendum editor.
#include "form/addendum/editor_chain.h"

namespace form::aed {

// ---- Positions in the chain ----

int position_of(int section, int line) {
  int n = 0;
  for (int c = g_pool.head[section]; c >= 0 && n <= kPoolLines; c = next_of(c), ++n)
    if (c == line) return n;
  return -1;
}

int lines_above(int line) {
  int n = 0;
  for (int c = prev_of(line); c >= 0 && n < kPoolLines; c = prev_of(c)) ++n;
  return n;
}

int ruler_for(int line) {
  for (int c = line; c >= 0; c = prev_of(c))
    if (is_ruler(c)) return c;
  return -1;
}

bool in_block(const AddendumEditor& ed, int line, int col) {
  if (ed.block_state != BlockState::shown || ed.marks.begin_line < 0 || ed.marks.end_line < 0)
    return false;
  int p = position_of(ed.section, line);
  int b = position_of(ed.section, ed.marks.begin_line);
  int e = position_of(ed.section, ed.marks.end_line);
  if (p < b || p > e) return false;
  if (p == b && col < ed.marks.begin_col) return false;
  if (p == e && col > ed.marks.end_col) return false;
  return true;
}

void drop_block(AddendumEditor& ed) {
  ed.block_state = BlockState::none;
  ed.marks = BlockMarks{};
}

// Takes count lines from the pool, all or none.
bool take_lines(int count, std::vector<int>& out) {
  out.clear();
  for (int i = 0; i < count; ++i) {
    int n = alloc_line();
    if (n < 0) {
      for (int m : out) free_line(m);
      out.clear();
      return false;
    }
    out.push_back(n);
  }
  return true;
}

}  // namespace form::aed
