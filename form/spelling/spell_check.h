// Ctrl-Q L: the spelling check of a text field (the text in the edit line)
// and of an addendum section. Each unknown word is highlighted in turn with
// up to five suggestions in a box: a number takes one, Space skips the word,
// A adds it to the personal word list, Esc stops.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace form {

struct AddendumEditor;

constexpr int kSuggestionsShown = 5;

// What the appraiser answered for one word.
enum class SpellAnswer { pick, skip, add, stop };
struct SpellChoice {
  SpellAnswer answer = SpellAnswer::stop;
  int pick = 0;  // the suggestion taken (pick)
};

// The box for one word standing on screen row word_row (the box keeps clear
// of it); reads keys until one answers.
SpellChoice ask_about_word(std::string_view word, const std::vector<std::string>& suggestions,
                           int word_row);

// The text field being edited (the edit line and its layout).
void check_field_spelling();
// The section of the addendum editor; the editor repaints afterwards.
void check_section_spelling(AddendumEditor& ed);

}  // namespace form
