// Commands on whole comparable columns of the rent schedule (pages A..D):
// shortcuts typed into a field, exchanging two comparables, clearing a
// column and jumping to a comparable's page.
#pragma once
#include "common/form_tables.h"

namespace form {

// A field of the current column was left with Enter, Down, F9 or Ctrl-X; its
// typed text is in its value. A single letter becomes its abbreviation (text
// fields), "=" the subject's value of the row, "=N" Comparable No. N's,
// "==" and "==N" fill the whole column. Anything else stays as typed.
void column_shortcut(int table_index, int field, const x1007::TextArea& area);
// Alt-1..Alt-3 exchange the current comparable with Comparable No. 1..3;
// any other key, or the Subject page, beeps.
void column_swap(int key);
// Empties the current column on both screens (computed fields get their
// zero); the caller shows the page again.
void column_clear();
// Ctrl-F1..Ctrl-F3: pushes the comparable's page letter and returns it;
// Ctrl-F4..Ctrl-F6 return 0.
int column_jump(int key);

}  // namespace form
