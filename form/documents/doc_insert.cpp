// Inserting documents and scraps into the addendum: the number prompt, the
// texts and the fill of the lines at the cursor.
#include "form/documents/doc_insert.h"

#include <algorithm>
#include <cstdio>

#include "common/form_tables.h"
#include "common/keyboard.h"
#include "common/screen.h"
#include "common/text.h"
#include "common/window.h"
#include "form/documents/doc_browser.h"
#include "form/documents/doc_keys.h"
#include "form/documents/doc_library.h"

namespace form {

namespace {

using namespace x1007::key;
namespace cls = x1007::cls;

constexpr int kListMax = 40;
constexpr int kListCol = 22, kListEnd = 78;

bool breaks_at(char c) { return c == ' ' || c == '-'; }

// The browser's view of a section library: a field's sections look like the
// field, the free sections "1" and "2" like the scraps.
BrowseView section_view(bool scraps, std::string_view id, int line_row) {
  if (scraps) return scrap_view(line_row, line_row);
  char letter = 0;
  int screen = 0, field = 0;
  if (id.size() >= 5 &&
      std::sscanf(std::string(id).c_str(), "%c-%d-%d", &letter, &screen, &field) == 3) {
    int first = x1007::find_page_of_letter(letter);
    int page_index = first + screen - 1;
    if (first >= 0 && page_index < x1007::kPageCount && x1007::page(page_index).letter == letter &&
        field >= 1 && field <= x1007::table(x1007::page(page_index).table).count) {
      BrowseView v = field_view(page_index, x1007::page(page_index).table, field - 1);
      v.avoid_top = line_row;  // the line being edited stays in sight
      v.avoid_bottom = line_row;
      return v;
    }
  }
  BrowseView v = scrap_view(line_row, line_row);  // the free sections look like the scraps
  v.scraps = false;
  v.id = std::string(id);
  v.library = library_path(id);
  return v;
}

void show_list(int row, const std::string& list) {
  x1007::put_text(row, kListCol, list, cls::highlight);
  x1007::set_text_cursor(row, kListCol + static_cast<int>(list.size()));
  x1007::put_repeat(kListEnd - kListCol - static_cast<int>(list.size()) + 1, x1007::box::horizontal,
                    cls::frame);
  x1007::set_cursor(row, kListCol + static_cast<int>(list.size()));
}

}  // namespace

FilledLines fill_lines(std::string_view line, int cursor, std::string_view text, int free_lines) {
  FilledLines out;
  cursor = std::clamp(cursor, 0, static_cast<int>(line.size()));
  std::string rest(line.substr(static_cast<size_t>(cursor)));
  if (!rest.empty()) {
    if (free_lines <= 0) {
      // The rest of the line has nowhere to go: nothing is inserted.
      out.lines.emplace_back(line);
      out.cursor_col = cursor;
      out.stopped = !text.empty();
      return out;
    }
    --free_lines;
  }
  std::string buf = std::string(line.substr(0, static_cast<size_t>(cursor))) + std::string(text);
  while (static_cast<int>(buf.size()) > kInsertLineMax) {
    int cut = kInsertLineMax;
    while (cut >= 1 && !breaks_at(buf[static_cast<size_t>(cut)])) --cut;
    std::string next;
    if (cut >= 1) {
      next = buf.substr(static_cast<size_t>(buf[static_cast<size_t>(cut)] == ' ' ? cut + 1 : cut));
      buf.resize(static_cast<size_t>(cut));
    } else {
      next = buf.substr(kInsertLineMax);
      buf.resize(kInsertLineMax);
    }
    out.lines.push_back(buf);
    if (free_lines <= 0) {
      out.stopped = true;
      buf.clear();
      break;
    }
    --free_lines;
    buf = next;
  }
  if (!out.stopped || out.lines.empty()) out.lines.push_back(buf);
  out.cursor_line = static_cast<int>(out.lines.size()) - 1;
  out.cursor_col = static_cast<int>(out.lines.back().size());
  if (!rest.empty()) {
    out.lines.push_back(rest);
    out.rest_line = true;
  }
  return out;
}

std::string documents_text(const std::string& library, const std::vector<int>& numbers) {
  std::string text;
  bool first = true;
  for (int n : numbers) {
    std::optional<Document> d = read_document(library, n);
    if (!d || is_deleted(*d) || d->empty()) continue;
    if (!first) text += ' ';
    text += (*d)[0];
    first = false;
  }
  return text;
}

std::string choose_documents(bool scraps, std::string_view section_id, int prompt_row,
                             int line_row) {
  const std::string library = scraps ? scrap_library_path() : library_path(section_id);
  const bool exists = library_state(library) != LibraryState::none;
  release_library_claims();
  if (!exists) {
    // The message stands on the frame until the next key, which puts the
    // frame back and then goes to the editor as typed.
    x1007::save_window(prompt_row, 0, prompt_row, 79);
    x1007::put_text(prompt_row, 10, "No Documents Available", cls::message);
    int k = x1007::read_key();
    x1007::restore_window(prompt_row, 0, prompt_row, 79);
    x1007::push_key(k);
    return {};
  }
  // The prompt row is the window's frame: it is put back as it was, and
  // before the browser opens, so that the two never hold two window levels.
  x1007::save_window(prompt_row, 0, prompt_row, 79);
  x1007::put_text(prompt_row, 1,
                  scraps ? "   Scraps Available: " : "Documents Available: ", cls::highlight);
  std::string list;
  for (;;) {
    show_list(prompt_row, list);
    int k = x1007::read_key();
    if (k == Esc) break;
    if (k == Enter) {
      x1007::restore_window(prompt_row, 0, prompt_row, 79);
      if (list.empty()) browse_library(section_view(scraps, section_id, line_row), &list);
      return list.empty() ? std::string() : documents_text(library, number_list(list));
    }
    if (k == Backspace) {
      if (!list.empty()) list.pop_back();
    } else if ((x1007::is_digit(k) || k == ',') && static_cast<int>(list.size()) < kListMax) {
      list += static_cast<char>(k);
    } else {
      x1007::beep();
    }
  }
  x1007::restore_window(prompt_row, 0, prompt_row, 79);
  return {};
}

}  // namespace form
