// The pop-up calculator over the field being edited (Alt-=).
#pragma once

namespace form {

// Works on the line editor's edit line, whose text and cursor it restores.
// F3: the total is put into the edit line at the cursor (or replaces the
// text when the cursor stands at 0), the cursor moves past it, and the
// answer is true. Esc: false, nothing changed.
bool calculator_popup(int& cursor);

}  // namespace form
