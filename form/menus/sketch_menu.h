// The sketch-program menu of the index screen (Alt-D): the floor-plan sketch
// is drawn by one of two outside programs, reached through the launcher. The
// report is saved first; the sketch program's command line becomes the next
// command and form1007 again (argument 2 "PLOT" or "VRTX") the return command.
#pragma once
#include <string>
#include <string_view>

namespace form {

// "PLOT MENU": 1 Laser Plot, 2 Vrtx II; Esc or F3 does nothing.
void sketch_menu();
// Both end the program with exit code 0 when the sketch program is there and
// its command lines fit; otherwise they show an error window and return (the
// report has been saved). When the report could not be saved nothing is
// started and they return at once.
void run_plot();
void run_vrtx();
// The sketch program handed the report back (argument 2 PLOT or VRTX):
// nothing to do; answers 0.
int sketch_return(std::string_view program);

// ---- Pieces, for the menu and its tests ----

// The directory of the second sketch program from the VRTX3 environment
// text (nullptr when unset): the text after "DIR:" (looked for upper-cased)
// up to the next ';', a backslash added when missing; "\VRTX\" without it.
std::string vrtx_directory(const char* vrtx3);
// The report's picture file: the report name in PIMPATH (DEFPATH for the
// DEFAULTS report) with the last character of its extension made 'P'.
std::string report_picture_path(std::string_view report_name);
// DEFAULTS.<ext P> in DEFPATH when it exists there, else in PIMPATH.
std::string defaults_picture_path();
// The key the plot program expects as its last argument: PLOTTOKEN from the
// environment (the launcher hands it on from the installation's settings);
// empty when there is none, and then the plot program is not started.
std::string plot_token();
// "PROGRAM PICTURE DEFAULTS-PICTURE" and the token.
std::string plot_command(std::string_view program, std::string_view picture,
                         std::string_view defaults_picture, std::string_view token);
// "PROGRAM NAME._XY -x CURRENT NUL NAME" (XY: the first two characters of
// RPTEXT, CURRENT: drive and directory, at most 79 characters).
std::string vrtx_command(std::string_view program, std::string_view name, std::string_view rptext,
                         std::string_view current_dir);
// The description file for the second sketch program: nine lines, CR LF.
std::string vrtx_description();
// Writes it whole (beside, flushed, renamed); false when it could not be.
bool write_vrtx_description(const std::string& path);
// The report name up to its first '.'.
std::string report_stem(std::string_view report_name);

// Longest command line the launcher block holds (its text, NUL and one more
// NUL fit 126 bytes).
constexpr size_t kLauncherLineMax = 124;

}  // namespace form
