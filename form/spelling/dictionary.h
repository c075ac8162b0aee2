// The spelling dictionary: the system's hunspell dictionary for American
// English and the appraiser's own word list (WORDS.DIC in DOCPATH), behind
// a few calls so that nothing else in the program sees the library.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace form {

constexpr const char* kPersonalWordsFile = "WORDS.DIC";  // in DOCPATH, one word a line
constexpr const char* kSystemDictionary = "/usr/share/hunspell/en_US";  // .aff and .dic

// Opens the dictionary on first use (X1007_DICTIONARY names another one, the
// path of its .aff and .dic without the extension) and adds the personal
// words; false when no dictionary is installed.
bool spelling_available();
// True for a word the dictionary or the personal list knows.
bool spelling_known(std::string_view word);
// At most `most` suggestions for an unknown word, the likeliest first.
std::vector<std::string> spelling_suggestions(std::string_view word, size_t most);
// Adds a word to the personal list (the file replaced whole) and to the
// dictionary of this run; false when the file could not be written (the
// word is still known for this run).
bool spelling_add_personal(std::string_view word);
// Forgets the open dictionary (tests, and a changed X1007_DICTIONARY).
void spelling_close();

}  // namespace form
