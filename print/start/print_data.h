// The data files the print program writes for the programs a PAK starts: the
// print data file (one value per line, written when a report is opened) and
// the photo data file of an extra photo page.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace print {

constexpr int kPrintDataLines = 195;

// The 195 lines of the print data file for the report in memory.
std::vector<std::string> print_data_lines();
// Writes them ("%s\n" each) to the DOS path; false when it cannot be written.
bool write_print_data_file(std::string_view dos_path);
// The print data file of the loaded report (its extension ending in 'S'):
// written when the report is opened, deleted when the report is done. The
// program holds its claim meanwhile and removes it at every way out, a
// signal included. When it cannot be written: false, and why says so
// ("Cannot write the print data file C:\DATA\SMITH.RNS: No space left on
// device").
bool write_print_data(std::string& why);
void delete_print_data();
// The print data file left for the program the launcher runs next: not
// removed at this program's end.
void hand_on_print_data();

// The photo variables of photo page k (1..3).
bool photo_page_has_data(int k);
std::string photo_background_code(int k);  // "100", "101" or "102"
std::string photo_foreground_code(int k);  // "100".."106" or ""
std::vector<std::string> photo_data_lines(int k);
// &PHOTOk&: writes the photo data file when the page has data and a
// foreground code; "TRUE" when it was written, else "FALSE".
std::string photo_variable_value(int k, std::string_view photo_file_dos_path);

}  // namespace print
