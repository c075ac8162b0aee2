// Finding the words of a text for the spelling check.
#include "form/spelling/words.h"

#include <algorithm>

#include "common/launcher.h"
#include "common/text.h"

namespace form {

namespace {

bool letter_or_digit(char c) { return x1007::is_letter(c) || x1007::is_digit(c); }

constexpr int kAbbrevCount = 11;
constexpr int kAbbrevSize = 15;  // key letter, text, NUL

}  // namespace

std::vector<WordSpan> words_in(std::string_view text) {
  std::vector<WordSpan> out;
  const int n = static_cast<int>(text.size());
  int i = 0;
  while (i < n) {
    if (!letter_or_digit(text[static_cast<size_t>(i)])) {
      ++i;
      continue;
    }
    int start = i;
    // An apostrophe between letters belongs to the word ("tenant's").
    while (i < n && (letter_or_digit(text[static_cast<size_t>(i)]) ||
                     (text[static_cast<size_t>(i)] == '\'' && i + 1 < n &&
                      letter_or_digit(text[static_cast<size_t>(i + 1)]))))
      ++i;
    out.push_back(WordSpan{start, i - start});
  }
  return out;
}

std::vector<std::string> abbreviation_words() {
  std::vector<std::string> out;
  for (int k = 0; k < kAbbrevCount; ++k) {
    std::string entry = x1007::setting_text(x1007::setting::ABBREVS + k * kAbbrevSize, kAbbrevSize);
    if (entry.empty()) continue;
    out.push_back(x1007::upper(entry.substr(0, 1)));
    std::string text = entry.substr(1);
    for (const WordSpan& w : words_in(text))
      out.push_back(x1007::upper(text.substr(static_cast<size_t>(w.start), size_t(w.len))));
  }
  return out;
}

bool word_is_checked(std::string_view word, const std::vector<std::string>& abbreviations) {
  if (word.size() < 2) return false;
  bool capitals = true;
  for (char c : word) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u >= 0x80 || x1007::is_digit(c)) return false;
    if (x1007::is_letter(c) && x1007::to_upper(c) != c) capitals = false;
  }
  if (capitals) return false;
  const std::string up = x1007::upper(word);
  return std::find(abbreviations.begin(), abbreviations.end(), up) == abbreviations.end();
}

}  // namespace form
