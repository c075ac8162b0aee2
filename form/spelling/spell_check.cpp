// The spelling check's dialogue over a form field and an addendum section.
#include "form/spelling/spell_check.h"

#include <algorithm>
#include <cstring>

#include "common/keyboard.h"
#include "common/screen.h"
#include "common/text.h"
#include "common/window.h"
#include "form/addendum/addendum_editor.h"
#include "form/editor/line_editor.h"
#include "form/spelling/dictionary.h"
#include "form/spelling/words.h"

namespace form {

namespace {

namespace cls = x1007::cls;
using namespace x1007::key;

constexpr int kBoxLeft = 18, kBoxRight = 61;

// The next word from index `from` on that the dictionary does not know; -1
// when none is left.
int next_unknown(std::string_view text, const std::vector<WordSpan>& words, size_t from,
                 const std::vector<std::string>& abbreviations) {
  for (size_t i = from; i < words.size(); ++i) {
    std::string_view w = text.substr(static_cast<size_t>(words[i].start), size_t(words[i].len));
    if (word_is_checked(w, abbreviations) && !spelling_known(w)) return static_cast<int>(i);
  }
  return -1;
}

// The answer acted on for the word; false when the check stops.
bool take_answer(const SpellChoice& c, std::string_view word) {
  if (c.answer == SpellAnswer::stop) return false;
  if (c.answer == SpellAnswer::add && !spelling_add_personal(word))
    x1007::show_notice("Cannot write the word list " + std::string(kPersonalWordsFile));
  return true;
}

}  // namespace

SpellChoice ask_about_word(std::string_view word, const std::vector<std::string>& suggestions,
                           int word_row) {
  const int n = std::min(static_cast<int>(suggestions.size()), kSuggestionsShown);
  const int rows = std::max(n, 1);
  // The title's row, the suggestions, the keys' row inside the frame.
  const int top = word_row >= 12 ? 2 : 13;
  const int bottom = top + rows + 3;
  const int first = top + 2;
  std::string title = "Not in the dictionary: " + std::string(word.substr(0, 16));
  x1007::Dialog box = x1007::open_dialog(kBoxLeft, top, kBoxRight, bottom, title, cls::dialog);
  for (int i = 0; i < n; ++i)
    x1007::put_text(first + i, kBoxLeft + 2,
                    x1007::format("%d  %.36s", i + 1, suggestions[static_cast<size_t>(i)].c_str()),
                    cls::dialog);
  if (n == 0) x1007::put_text(first, kBoxLeft + 2, "(no suggestions)", cls::dialog);
  std::string keys = n > 0 ? x1007::format("1-%d Take  ", n) : std::string();
  keys += "Space Skip  A Add  Esc Stop";
  x1007::put_text(bottom - 1, kBoxLeft + 2, keys, cls::dialog);
  SpellChoice c;
  for (;;) {
    int k = x1007::read_key();
    if (k >= '1' && k < '1' + n) {
      c = SpellChoice{SpellAnswer::pick, k - '1'};
      break;
    }
    if (k == ' ') c.answer = SpellAnswer::skip;
    else if (k == 'A' || k == 'a') c.answer = SpellAnswer::add;
    else if (k == Esc) c.answer = SpellAnswer::stop;
    else {
      x1007::beep();
      continue;
    }
    break;
  }
  x1007::close_dialog(box);
  return c;
}

void check_field_spelling() {
  if (!spelling_available()) {
    x1007::show_notice("No dictionary installed");
    return;
  }
  const std::vector<std::string> abbreviations = abbreviation_words();
  // Where the appraiser was typing; it moves with the text when a word
  // before it is replaced by a longer or shorter one.
  int cursor = g_line.cursor;
  size_t from = 0;
  for (;;) {
    paint_field();  // the text as it stands now, without the last highlight
    std::string_view text(g_line.line, static_cast<size_t>(g_line.len));
    std::vector<WordSpan> words = words_in(text);
    int i = next_unknown(text, words, from, abbreviations);
    if (i < 0) {
      x1007::show_notice("Spelling checked");
      break;
    }
    const WordSpan w = words[static_cast<size_t>(i)];
    const std::string word(text.substr(static_cast<size_t>(w.start), size_t(w.len)));
    // The word in the highlight colour where the field shows it.
    static TextPlace places[kEditLineSize + 1];
    place_text(g_line.layout, g_line.line, g_line.len, places);
    int row = g_line.layout.count > 0 ? g_line.layout.seg[0].row : 24;
    for (int k = 0; k < w.len; ++k) {
      const TextPlace& p = places[w.start + k];
      if (p.seg >= g_line.layout.count || p.col >= g_line.layout.seg[p.seg].width) continue;
      const Segment& s = g_line.layout.seg[p.seg];
      if (k == 0) row = s.row;
      x1007::put_char_at(s.row, s.col + p.col, static_cast<uint8_t>(word[size_t(k)]),
                         cls::highlight);
    }
    std::vector<std::string> suggestions = spelling_suggestions(word, kSuggestionsShown);
    SpellChoice c = ask_about_word(word, suggestions, row);
    if (!take_answer(c, word)) break;
    from = static_cast<size_t>(i) + 1;
    if (c.answer != SpellAnswer::pick) continue;
    const std::string& taken = suggestions[static_cast<size_t>(c.pick)];
    erase_text(w.start, w.len);
    if (!insert_text_at(w.start, taken)) {
      insert_text_at(w.start, word);  // the field has no room for it
      x1007::beep();
      continue;
    }
    const int taken_len = static_cast<int>(taken.size());
    if (cursor >= w.start + w.len) cursor += taken_len - w.len;
    else if (cursor > w.start) cursor = w.start + taken_len;  // inside the word: after it
    from = static_cast<size_t>(i) + std::max<size_t>(words_in(taken).size(), 1);
  }
  g_line.cursor = std::clamp(cursor, 0, g_line.len);
  paint_field();
}

void check_section_spelling(AddendumEditor& ed) {
  if (!spelling_available()) {
    x1007::show_notice("No dictionary installed");
    return;
  }
  const std::vector<std::string> abbreviations = abbreviation_words();
  // The words of the section in order, over its lines (rulers have none);
  // a word is found again by its number, which a reflow does not change.
  struct Found {
    int line = -1;
    WordSpan span;
  };
  auto section_words = [&ed] {
    std::vector<Found> out;
    for (int l = g_pool.head[ed.section]; l >= 0; l = line_at(l).next) {
      if (is_ruler(l)) continue;
      for (const WordSpan& w : words_in(line_at(l).text)) out.push_back(Found{l, w});
    }
    return out;
  };
  size_t from = 0;
  for (;;) {
    std::vector<Found> words = section_words();
    int i = -1;
    for (size_t k = from; k < words.size() && i < 0; ++k) {
      const Found& f = words[k];
      std::string_view w(line_at(f.line).text + f.span.start, size_t(f.span.len));
      if (word_is_checked(w, abbreviations) && !spelling_known(w)) i = static_cast<int>(k);
    }
    if (i < 0) {
      repaint_window(ed);
      x1007::show_notice("Spelling checked");
      break;
    }
    const Found f = words[static_cast<size_t>(i)];
    const std::string word(line_at(f.line).text + f.span.start, size_t(f.span.len));
    ed.cur = f.line;
    ed.col = f.span.start;
    repaint_window(ed);
    for (int k = 0; k < f.span.len && 1 + f.span.start + k < 79; ++k)
      x1007::put_char_at(ed.row, 1 + f.span.start + k, static_cast<uint8_t>(word[size_t(k)]),
                         cls::highlight);
    std::vector<std::string> suggestions = spelling_suggestions(word, kSuggestionsShown);
    SpellChoice c = ask_about_word(word, suggestions, ed.row);
    if (!take_answer(c, word)) break;
    from = static_cast<size_t>(i) + 1;
    if (c.answer != SpellAnswer::pick) continue;
    const std::string& taken = suggestions[static_cast<size_t>(c.pick)];
    AddendumLine& line = line_at(f.line);
    std::string text(line.text);
    text.replace(static_cast<size_t>(f.span.start), size_t(f.span.len), taken);
    if (static_cast<int>(text.size()) > kLineKeep) {
      x1007::beep();  // no room on the line for it
      continue;
    }
    x1007::copy_text(line.text, sizeof line.text, text);
    ed.cur = reflow_paragraph(ed.section, f.line, -1, &ed.marks);
    if (ed.marks.begin_line < 0) ed.block_state = BlockState::none;
    from = static_cast<size_t>(i) + std::max<size_t>(words_in(taken).size(), 1);
  }
  ed.col = std::clamp(ed.col, 0, line_length(ed.cur));
  repaint_window(ed);
}

}  // namespace form
