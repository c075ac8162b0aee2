// The words of a text as the spelling check sees them, and which of them it
// looks up at all.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace form {

// A word of a text: letters, digits and apostrophes between them.
struct WordSpan {
  int start = 0;
  int len = 0;
};
std::vector<WordSpan> words_in(std::string_view text);

// The appraiser's abbreviations (ABBREVS of the launcher settings): each
// entry's key letter and the words of its text, upper-cased.
std::vector<std::string> abbreviation_words();

// Whether the check asks the dictionary about a word: not a word with a
// digit, one letter, an abbreviation in capitals ("GLA", "HVAC"), a word of
// the appraiser's abbreviations, nor one with characters outside ASCII.
bool word_is_checked(std::string_view word, const std::vector<std::string>& abbreviations);

}  // namespace form
