// The addendum file beside the report: its name and place, the DEFAULTS
// template the empty sections take their heading from, reading it into the
// line pool and writing the pool back. The bytes themselves (a version byte,
// then the records of the four sections in order) are decoded and encoded by
// common/addendum_format.h, which the print program reads them with too.
#pragma once
#include <string>
#include <string_view>

namespace form {

constexpr int kAddendumVersion = 2;
constexpr int kReadReport = 0;    // the open report's addendum
constexpr int kReadExplicit = 1;  // with a path: another addendum; without: the template

// The addendum file of a report name ("SMITH.RNT" -> C:\DATA\SMITH.RNA),
// where it is written.
std::string addendum_path_of(std::string_view report_name);

// Reads the sections (section -1: all of them) of the open report's addendum
// (mode 0), of the DEFAULTS template (mode 1, no path) or of another
// addendum file (mode 1 with a path). Every section read ends with at least
// one line.
// With into set, the one section read goes to that head instead (the hidden
// head of extraction), leaving the section itself alone.
void read_addendum(int mode, int section, const char* path, int into = -1);
// The same from the bytes of a file (have_file false: the file is missing);
// template_mode reads the DEFAULTS template itself for its headings.
void read_addendum_bytes(int mode, bool template_mode, int section, std::string_view bytes,
                         bool have_file, int into = -1);

// The open report's addendum could not be read whole (random bytes, a cut
// end, impossible lengths, more than any save writes): the message that says
// so, where the file is kept and which sections were loaded from it; empty
// when it read well. The file is kept under that name at the first save
// over it (never deleted).
std::string addendum_damage_notice();
// Shows that message on rows 23 and 24 and waits for a key.
void show_addendum_damage_notice();

// The file's bytes for the sections as they stand; any_text tells whether
// some section holds text (a file without any is not kept).
std::string addendum_bytes(bool& any_text);

// Writes the open report's addendum, or deletes it when no section holds
// text. False when the file could not be written (the old one is kept).
bool write_addendum();

// The same with a retry prompt on row 23 until it is written or the
// appraiser gives up (the save of the report goes on either way).
void write_addendum_with_retry();

}  // namespace form
