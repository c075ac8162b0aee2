// The frame of form1007: start, the main loop call, the save and chaining at
// the end.
#pragma once
#include <string>
#include <string_view>

namespace form {

int run(int argc, char** argv);

// ---- Pieces of the frame (release.cpp) ----

// The release version: line 8 after the Ctrl-Z of RPTEXT + "_MAP.FMI" in the
// current directory, when the file is there and its first line starts with
// '1'; otherwise the version text stays as it was.
std::string read_release_version(std::string_view rptext, std::string_view current);

// Empty when RPTEXT and the report name (argument 1, when given) may be used;
// otherwise the message to end with (exit code 1), before any file is
// touched.
std::string check_start_names(int argc, char** argv);

// The print-screen key: on a terminal the request is served as a no-op.
void install_print_screen();
void restore_print_screen();

// ---- The start of the run (frame.cpp) ----

// Where the editor starts, from what opening the report found: a new report
// (or "create") starts at section A; an existing one at the page it was left
// on when that position was restored, else on the index screen.
struct StartChoice {
  int key = 0;                // start key handed to the main loop
  bool menu_start = false;    // start on the index screen
  bool resume_flag = false;   // the first dispatch resumes the stored position
  bool clear_resume = false;  // the stored position is dropped
};
StartChoice choose_start(bool existing, bool create, bool resumed, int resume_letter);

// ---- The end of the run (frame.cpp) ----

// The next-command line for an exit key, and whether a return-command line
// is written with it.
struct ChainCommand {
  std::string next;
  bool write_return = true;
  std::string message;
};
ChainCommand chain_command(int exit_key);
// The return-command line: the form program again with the same report.
std::string return_command();
// The review file: the report's path in DATPATH with its extension replaced
// by ".$R$".
std::string review_file_path();
// Alt-R: the reviewer on the existing review file, or the new analysis of the
// report's form code (g_ed.review_choice).
std::string review_command();

// ---- The comparables database as a child (comps_child.cpp) ----

// Runs "cmpdb.exe" from the current directory on the report (" -A" added for
// the export), with the launcher block handed on; then waits, asking for the
// data disk, until the report file is back, and reads it again. A report that
// cannot be read back ends the program with exit code 2. The caller shows
// the current page again.
void run_comps_database(bool export_mode);

}  // namespace form
