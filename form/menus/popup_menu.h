// The pop-up list menu: a framed list with a highlight bar and one-letter hot
// keys over a saved part of the screen.
#pragma once

namespace form {

// Items end with an empty text or nullptr; the first character of each is
// its hot key, the rest is shown ("GGLA Adjustment Factor"). Returns the
// index chosen with Enter, -1 for Esc or F3.
int popup_menu(int left, int top, int right, int bottom, const char* title,
               const char* const* items, int first);

}  // namespace form
