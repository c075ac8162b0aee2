// Documents and scraps inserted into the addendum: the number prompt on the
// addendum window's bottom row (or the browser), the chosen texts, and how
// they are filled into the lines at the cursor.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace form {

constexpr int kInsertLineMax = 77;  // characters an inserted line holds

// The lines an insertion makes: lines[0] is the current line as it becomes,
// every further entry a new line to be placed after it, in order. When the
// cursor stood inside the line, its rest is the last entry (rest_line). The
// paragraph end of the current line moves to the last new line; the new
// lines take the current line's other flags.
struct FilledLines {
  std::vector<std::string> lines;
  int cursor_line = 0;  // the line the cursor ends on, after the text
  int cursor_col = 0;
  bool rest_line = false;  // the last entry holds the rest of the old line
  bool stopped = false;    // no line was free for the whole text
};

// Fills text into line at cursor, at most 77 characters a line: a line that
// would be longer is cut at the last blank or '-' going back from there (a
// blank at the cut is dropped, a '-' begins the next line; without either
// the line keeps 77). free_lines is how many new lines the addendum has
// left; when none is left the insertion stops there.
FilledLines fill_lines(std::string_view line, int cursor, std::string_view text, int free_lines);

// The first strings of the listed documents, in order, from the second on
// each preceded by one blank (documents that are missing or deleted are
// passed over).
std::string documents_text(const std::string& library, const std::vector<int>& numbers);

// F6 (documents of the section's library) or Shift-F6 (scraps) in the
// addendum: asks for the numbers on the window's bottom row prompt_row (or
// in the browser, which leaves line_row in sight, on Enter with none) and
// returns their text, empty when nothing is to be inserted; the row is put
// back as it was; "No Documents Available" when the library does not exist
// stays there until the next key, which is pushed back for the editor.
// section_id names the library ("E-1-1", "1").
std::string choose_documents(bool scraps, std::string_view section_id, int prompt_row,
                             int line_row);

}  // namespace form
