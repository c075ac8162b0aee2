// Extraction of one addendum section from another report into the section
// being edited: inserted at the cursor, appended, or in its place.
#pragma once
#include <string>
#include <string_view>

namespace form {

enum class ExtractMode { insert, append, replace };

// Asks for the report and the mode (Alt-X in the addendum editor); 1 when
// lines were taken (the editor repaints), 0 otherwise. line and col are the
// editor's current line and cursor column, updated.
int extract_addendum(int section, int& line, int& col);

// The work itself, once the other addendum file is known (missing: the
// section comes from the DEFAULTS template).
int extract_addendum_from(const char* addendum_path, ExtractMode mode, int section, int& line,
                          int& col);

// The other report's addendum: its path with the last character made 'A';
// when that file is missing and no directory was typed, the same name in
// ADDPATH.
std::string other_addendum_path(std::string_view report_path, bool directory_typed);

// Whether the other report's path names a directory of its own (not the
// DATPATH a bare name is looked for in).
bool directory_typed(std::string_view report_path);

// The addendum link of a section extraction: the section gives up its lines
// and takes the other report's section in their place.
void take_other_section(int section, std::string_view report_path);

}  // namespace form
