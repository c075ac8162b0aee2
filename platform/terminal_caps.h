// What the terminal does that the escape sequences alone do not say. Only
// one thing matters to the writer: whether clearing the screen fills it with
// the current background colour ("back colour erase"). Most terminals do;
// GNU screen does not unless told to, and then a repaint that leaves the
// blanks of the clearing colour unsent shows them in the default colours.
#pragma once
#include <string>
#include <string_view>

namespace plat {

// What the decision is made from: the environment and the terminal's
// terminfo entry.
struct EraseFacts {
  std::string_view force;  // X1007_ERASE_IN_COLOUR: "yes" or "no" (any case) decides
  bool sty = false;        // STY set: GNU screen named itself
  bool tmux = false;       // TMUX set
  std::string_view term;   // TERM
  int terminfo_bce = -1;   // the entry's bce flag: 1, 0, or -1 not found
};

// True only when the terminal is known to erase in colour: forced so, tmux,
// a TERM that names no screen* terminal, or a terminfo entry with bce.
// GNU screen (STY, or TERM screen* without bce) and an unset TERM are not.
bool erases_in_colour(const EraseFacts& facts);

// The bce flag of a compiled terminfo entry: 1 set, 0 not, -1 not an entry.
int terminfo_bce(std::string_view compiled);

// The bce flag of TERM's entry in the terminfo folders ($TERMINFO,
// ~/.terminfo, $TERMINFO_DIRS, the system folders); -1 when none is found
// or the name is no plain terminal name.
int terminfo_bce_of(std::string_view term);

// The answer for this process's terminal (its environment, asked once).
bool terminal_erases_in_colour();

}  // namespace plat
