// The library browser: the documents of one library (a field's, a section's
// or the scraps) page by page in a window that leaves the field in sight;
// the appraiser picks documents by number and keeps the library in order
// (delete, find, renumber, alphabetize, print).
#pragma once
#include <string>
#include <vector>

namespace form {

// How one string of a document is shown in an entry: its field's length,
// the width of its rows and the rows it takes.
struct EntryPart {
  int max_len = 0;
  int width = 0;
  int rows = 1;
};

// What the browser shows and where it must not cover the screen.
struct BrowseView {
  std::string library;  // DOS path of the library
  std::string id;       // identifier shown in the title ("E-1-1")
  bool scraps = false;
  std::vector<EntryPart> parts;  // one per string of a document
  int width = 0;                 // window width; 0: from the parts
  int avoid_top = 0;             // rows of the field the window leaves free
  int avoid_bottom = -1;
};

// The scraps' entries: one text of 96 characters on two rows of 48.
BrowseView scrap_view(int avoid_top, int avoid_bottom);
// The entry part of a field whose text area is total characters long, in
// rows of row_width (row_width 0: one row).
EntryPart field_part(int total, int row_width);

// The window: inside the frame, a blank row under the title, the entries,
// the prompt row above the bottom frame.
struct BrowseGeometry {
  int top = 0, left = 0, bottom = 0, right = 0;
  int rows_per_entry = 1;
  int entries = 1;  // entries per page
};
BrowseGeometry browse_geometry(const BrowseView& view);

// Shows the library; returns the number in force when Enter is pressed (0
// for none, on Esc and when the library is empty). numbers (may be null)
// receives the number list as typed ("2,5").
int browse_library(const BrowseView& view, std::string* numbers = nullptr);

// The numbers of a list as typed ("2,5,"): each between commas, in order,
// the empty ones left out.
std::vector<int> number_list(const std::string& list);
// The number after the last comma, 0 when none.
int number_in_force(const std::string& list);

}  // namespace form
