// The addendum editor's view of a section's line chain, shared by its
// keys, its painting and its block commands: the lines around a line, where
// a line stands in its section, the ruler in force, the block marks, and
// lines taken from the pool all or none.
#pragma once
#include <algorithm>
#include <vector>

#include "form/addendum/addendum_editor.h"

namespace form::aed {

inline AddendumLine& L(int i) { return line_at(i); }
inline uint8_t& flags(int i) { return line_at(i).flags; }
inline int next_of(int i) { return i < 0 ? -1 : line_at(i).next; }
inline int prev_of(int i) { return i < 0 ? -1 : line_at(i).prev; }

// The line's position in the section's chain (0 first), -1 when not in it.
int position_of(int section, int line);
// The lines above a line in its chain.
int lines_above(int line);
// The ruler in force for a line: the nearest ruler at or above it, or -1.
int ruler_for(int line);
// Whether the character at (line, col) is inside the shown block.
bool in_block(const AddendumEditor& ed, int line, int col);
// Forgets the block: no state, no marks.
void drop_block(AddendumEditor& ed);
// Keeps the cursor column within the current line.
inline void clamp_col(AddendumEditor& ed) { ed.col = std::clamp(ed.col, 0, line_length(ed.cur)); }
// Takes count lines from the pool, all or none.
bool take_lines(int count, std::vector<int>& out);

}  // namespace form::aed
