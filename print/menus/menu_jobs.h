// The print jobs the menus start: one PAK run with its display, the copy
// count and the progress line, and what every job puts back when it ends.
#pragma once
#include <string_view>

#include "print/start/state.h"

namespace print {

// One PAK run with its display: "Executing" and the block titles at (row,
// col). Returns ESC when the job was stopped or queued, else 0.
int doprint(int row, int col, std::string_view pak_path, int mode);

// The progress line with the current copy, number of copies and page letter.
void show_progress();
void set_progress(int copy, int copies, char page_letter);
char progress_page_letter();

// Where the last job went, on the message row until the next key.
void show_job_report(int row);

bool is_digit_key(int key);
// The next copy of a copy loop: '1' up to the key; with infinite copies '9'
// goes on at '0'. False when the loop is done.
bool next_copy(char& c, char key);
// A forced block order of the printer replaces the order of the job; returns
// the order to put back at its end.
ConfigOption<BlockOrder> apply_forced_order();
// What every job puts back when it ends.
void end_job(ConfigOption<BlockOrder> saved_order);

}  // namespace print
