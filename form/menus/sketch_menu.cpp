// The sketch-program menu: save the report, hand the sketch program what it
// needs, write both command lines and leave through the launcher.
#include "form/menus/sketch_menu.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

#include "common/exit.h"
#include "common/form_tables.h"
#include "common/keyboard.h"
#include "common/launcher.h"
#include "common/report.h"
#include "common/save_prompt.h"
#include "common/screen.h"
#include "common/text.h"
#include "common/window.h"
#include "form/addendum/addendum.h"
#include "form/editor/editor_commands.h"
#include "form/editor/frame.h"
#include "form/editor/state.h"
#include "form/menus/popup_menu.h"
#include "platform/dosfs.h"
#include "platform/process.h"
#include "platform/safe_write.h"

namespace form {

namespace {

namespace setting = x1007::setting;
namespace cls = x1007::cls;

// An error window of one sketch program.
struct ErrorBox {
  int left, top, right, bottom;  // the box
  int text_row, text_col;        // first message line; a second goes below it
};
constexpr ErrorBox kPlotBox{22, 10, 58, 14, 12, 24};
constexpr ErrorBox kVrtxBox{20, 10, 59, 15, 12, 22};

void error_window(const ErrorBox& b, std::string_view text, std::string_view second) {
  const x1007::Dialog box = x1007::open_dialog(b.left, b.top, b.right, b.bottom, "", cls::message);
  x1007::put_text(b.text_row, b.text_col, text, cls::message);
  if (!second.empty()) {
    int room = b.right - b.text_col;
    x1007::put_text_cut(b.text_row + 1, b.text_col, second, cls::message, room);
  }
  x1007::beep();
  x1007::read_key();
  x1007::close_dialog(box);
}

// The report and the addendum file, saved before the sketch program runs.
// False when the report is not on the disk (the appraiser gave up at "Disk
// Full!" or at "Error writing"): then nothing may be started.
bool save_for_sketch() {
  write_addendum_file();
  g_ed.report_path = x1007::build_path(x1007::report_pair(g_ed.report_name), g_ed.report_name);
  bool saved = x1007::save_with_retry(g_ed.report_path, current_position(), "");
  x1007::set_text_cursor(24, 0);
  x1007::put_repeat(22, ' ', cls::blank);
  return saved;
}

bool fits(const std::string& line) { return !line.empty() && line.size() <= kLauncherLineMax; }

const char* value_of(char letter, int screen, int field) {
  int first = x1007::find_page_of_letter(letter);
  if (first < 0 || first + screen >= x1007::kPageCount ||
      x1007::page(first + screen).letter != letter)
    return "";
  int t = x1007::page(first + screen).table;
  if (field < 0 || field >= x1007::table(t).count) return "";
  return x1007::field_text(t, field);
}

// The current drive and directory as "C:\DATA", at most 79 characters.
std::string current_drive_dir() {
  std::string s(1, plat::current_drive());
  s += ":\\";
  s += plat::current_directory(0);
  if (s.size() > 79) s.resize(79);
  return s;
}

// The pieces of a command line, one after the other.
std::string joined(std::initializer_list<std::string_view> pieces) {
  std::string line;
  for (std::string_view p : pieces) line += p;
  return line;
}

}  // namespace

std::string report_stem(std::string_view report_name) {
  size_t cut = report_name.find_last_of("\\/:");
  size_t start = cut == std::string_view::npos ? 0 : cut + 1;
  size_t dot = report_name.find('.', start);
  return std::string(report_name.substr(0, dot));
}

std::string vrtx_directory(const char* vrtx3) {
  if (vrtx3 == nullptr) return "\\VRTX\\";
  std::string up(vrtx3);
  for (char& c : up) c = x1007::to_upper(c);
  size_t at = up.find("DIR:");
  if (at == std::string::npos) return "\\VRTX\\";
  std::string dir = up.substr(at + 4);
  dir = dir.substr(0, dir.find(';'));
  if (dir.empty() || dir.back() != '\\') dir += '\\';
  return dir;
}

std::string report_picture_path(std::string_view report_name) {
  std::string name(report_name);
  size_t dot = name.find('.');
  if (dot == std::string::npos || dot + 1 == name.size())
    name += (dot == std::string::npos ? ".P" : "P");
  else name.back() = 'P';
  int pair = x1007::is_defaults_name(report_name) ? setting::DEFPATH : setting::PIMPATH;
  return x1007::build_path(pair, name);
}

std::string defaults_picture_path() {
  std::string name = "DEFAULTS." + x1007::derived_extension('P');
  std::string in_defaults = x1007::build_path(setting::DEFPATH, name);
  if (!in_defaults.empty() && plat::file_exists(in_defaults)) return in_defaults;
  return x1007::build_path(setting::PIMPATH, name);
}

std::string plot_token() {
  const char* token = std::getenv("PLOTTOKEN");
  return token != nullptr ? token : "";
}

std::string plot_command(std::string_view program, std::string_view picture,
                         std::string_view defaults_picture, std::string_view token) {
  return joined({program, " ", picture, " ", defaults_picture, " ", token});
}

std::string vrtx_command(std::string_view program, std::string_view name, std::string_view rptext,
                         std::string_view current_dir) {
  char ext[3] = {rptext.size() > 0 ? rptext[0] : ' ', rptext.size() > 1 ? rptext[1] : ' ', '\0'};
  return joined({program, " ", name, "._", ext, " -x ", current_dir, " NUL ", name});
}

std::string vrtx_description() {
  // clang-format off
  const char* lines[9] = {
      value_of('F', 1, 0),   // File Number
      value_of('G', 0, 25),  // Borrower
      value_of('A', 0, 0),   // Subject address, first line
      value_of('A', 0, 1),   // Subject address, second line
      "", "", "",
      value_of('H', 0, 2),   // Client name
      "",
  };
  // clang-format on
  std::string text;
  for (const char* line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

bool write_vrtx_description(const std::string& path) {
  return plat::write_file_safely(path, vrtx_description()).ok;
}

void sketch_menu() {
  static const char* const kItems[] = {"11. Laser Plot", "22. Vrtx II", ""};
  x1007::set_cursor_shape(15, 0);
  int choice = popup_menu(31, 9, 48, 15, "PLOT MENU", kItems, 0);
  x1007::set_cursor_shape(0, 7);
  if (choice == 0) run_plot();
  if (choice == 1) run_vrtx();
}

void run_plot() {
  if (!save_for_sketch()) return;
  std::string picture = report_picture_path(g_ed.report_name);
  std::string program =
      x1007::pair_drive(setting::UTILPATH) + x1007::pair_dir(setting::UTILPATH) + "PLOT.EXE";
  const std::string looked_for = x1007::build_path(setting::UTILPATH, "PLOT.EXE");
  if (!plat::program_exists(looked_for)) {
    // A program reached through a link out of the drives is not started.
    if (plat::host_errno() == plat::kRefusedName)
      error_window(kPlotBox, "Error...Plot outside the drives", program);
    else error_window(kPlotBox, "Error...Cannot find Plot program", looked_for);
    return;
  }
  const std::string token = plot_token();
  // The plot program refuses to run without its key: better said here.
  if (token.empty()) {
    error_window(kPlotBox, "Error...No plot token set", "(PLOTTOKEN in the settings)");
    return;
  }
  // The command line is split at blanks: a key with a blank or a control
  // character in it would reach the plot program as several arguments.
  // The settings file refuses such a key; one set in the environment is
  // refused here.
  for (char c : token) {
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F) {
      error_window(kPlotBox, "Error...Plot token not one word", "(PLOTTOKEN in the settings)");
      return;
    }
  }
  std::string next = plot_command(program, picture, defaults_picture_path(), token);
  std::string back = return_command() + " PLOT";
  // A line cut to fit would lose the key or a file name.
  if (picture.empty() || !fits(next) || !fits(back)) {
    error_window(kPlotBox, "Error...Command line too long", "");
    return;
  }
  x1007::set_next_command(next);
  x1007::set_return_command(back);
  x1007::fatal_exit(x1007::kExitOk, "Loading Plot Program...");
}

void run_vrtx() {
  if (!save_for_sketch()) return;
  const std::string dir = vrtx_directory(std::getenv("VRTX3"));
  const std::string program = dir + "VRTX.EXE";
  if (!plat::program_exists(program)) {
    const bool refused = plat::host_errno() == plat::kRefusedName;
    error_window(kVrtxBox,
                 refused ? "Error...VRTX II outside the drives"
                         : "Error...Cannot find VRTX II program",
                 program);
    return;
  }
  const std::string name = report_stem(g_ed.report_name);
  std::string next = vrtx_command(program, name, x1007::report_extension(), current_drive_dir());
  std::string back = return_command() + " VRTX";
  if (!fits(next) || !fits(back)) {
    error_window(kVrtxBox, "Error...Command line too long", "");
    return;
  }
  // The description is a courtesy to the sketch program: a file that cannot
  // be written is left out without a word.
  write_vrtx_description(dir + name + ".VXI");
  // The sketch program's folder becomes current (its drive first).
  if (dir.size() >= 2 && dir[1] == ':') plat::set_current_drive(dir[0]);
  std::string folder = dir.size() > 1 ? dir.substr(0, dir.size() - 1) : dir;
  if (folder.size() == 2 && folder[1] == ':') folder += '\\';
  plat::change_directory(folder);
  x1007::set_next_command(next);
  x1007::set_return_command(back);
  x1007::fatal_exit(x1007::kExitOk, "Loading VRTX II Program...");
}

int sketch_return(std::string_view) { return 0; }

void sketch_menu_key() { sketch_menu(); }

}  // namespace form
