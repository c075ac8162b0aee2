// Running the suite's programs one after another through the launcher block.
#include "tools/xshell/launch.h"

#include <algorithm>

#include "common/keyboard.h"
#include "common/launcher.h"
#include "common/screen.h"
#include "common/text.h"
#include "common/window.h"
#include "platform/dosfs.h"
#include "platform/process.h"
#include "tools/xshell/new_report.h"
#include "tools/xshell/selector.h"

namespace xshell {

static std::string file_part(std::string_view path) {
  return x1007::upper(x1007::file_name_of(path));
}

static bool same_program(const std::string& file, const std::string& name) {
  std::string n = file_part(name);
  if (n.empty()) return false;
  if (file == n) return true;
  // "K1007" names "K1007.EXE" too.
  std::string_view stem = x1007::cut_at_dot(n);
  return file == stem;
}

Command classify(const std::string& line, const Settings& s) {
  Command c;
  std::string_view text = x1007::trim(line);
  size_t blank = text.find(' ');
  c.program = std::string(text.substr(0, blank));
  c.tail = blank == std::string_view::npos ? "" : std::string(x1007::trim(text.substr(blank + 1)));
  std::string file = file_part(c.program);
  if (same_program(file, "FORM1007.EXE") || same_program(file, setting_value(s, "SELFNAME")))
    c.target = Target::form;
  else if (same_program(file, "K1007.EXE") || same_program(file, setting_value(s, "PRINTNAME")))
    c.target = Target::print;
  else if (same_program(file, "FQ.EXE") || same_program(file, "PICKR.EXE"))
    c.target = Target::selector;
  else c.target = plat::program_exists(c.program) ? Target::sibling : Target::missing;
  return c;
}

// How a sibling ended, for the notice before the return command; empty when
// it ended well.
static std::string sibling_end_text(const std::string& program, int code) {
  std::string name = file_part(program);
  if (name.empty() || name.size() > 12) name = program.substr(0, 30);
  if (code >= 0xFF00)
    return x1007::format("Cannot start %s (DOS error %d); press a key to go back.", name.c_str(),
                         code & 0xFF);
  if (code >= 0x100)
    return x1007::format("%s was stopped (signal %d); press a key to go back.", name.c_str(),
                         code & 0xFF);
  if (code != 0)
    return x1007::format("%s ended with code %d; press a key to go back.", name.c_str(), code);
  return {};
}

// How a failed print run ended, for the notice before the way back: the
// first line the print program wrote to its error output, when there is one.
static std::string print_end_text(const std::string& messages, int code) {
  std::string_view first = x1007::trim(std::string_view(messages).substr(0, messages.find('\n')));
  if (first.empty())
    return x1007::format("Nothing was printed (code %d); press a key to go back.", code);
  return x1007::format("Nothing was printed: %.*s; press a key to go back.",
                       static_cast<int>(std::min<size_t>(first.size(), 40)), first.data());
}

// A sibling runs with its own folder current, as the chaining program leaves
// it for the second sketch program, which finds its description file there;
// the launcher's own folder is current again afterwards.
static int run_sibling(const Command& c) {
  const char drive = plat::current_drive();
  const std::string before = std::string(1, drive) + ":\\" + plat::current_directory(0);
  size_t cut = c.program.find_last_of("\\/");
  if (cut != std::string::npos) {
    std::string folder = c.program.substr(0, cut);
    if (folder.empty() || (folder.size() == 2 && folder[1] == ':')) folder += '\\';  // a root
    if (folder.size() >= 2 && folder[1] == ':') plat::set_current_drive(x1007::to_upper(folder[0]));
    plat::change_directory(folder);
  }
  int code = plat::run_program(c.program, c.tail);
  plat::set_current_drive(drive);
  plat::change_directory(before);
  return code;
}

// The command line that starts the form program on a report.
static std::string form_command(const Settings& s, const std::string& report) {
  return setting_value(s, "PROGPATH") + setting_value(s, "SELFNAME") + " " + report;
}

std::string new_report_command(const Installation& inst, const std::string& report) {
  // A report made from DEFAULTS exists, but is new: the form opens it on
  // its first page as it does an empty one.
  std::string line = form_command(inst.settings, report);
  if (create_from_defaults(inst, report)) line += " create";
  return line;
}

int launch_loop(const Installation& inst, const std::string& first, std::string& messages) {
  std::string line = first;
  while (!line.empty()) {
    x1007::set_next_command("");
    Command c = classify(line, inst.settings);
    switch (c.target) {
      case Target::selector: {
        std::string report = run_selector(inst);
        if (report.empty()) return 0;
        x1007::set_next_command(new_report_command(inst, report));
        break;
      }
      case Target::form:
      case Target::print: {
        // Our own programs run from PROGPATH, whatever directory the line names;
        // C:\PROG\FORM1007.EXE is the host file prog/form1007 there.
        std::string program = setting_value(inst.settings, "PROGPATH") +
                              (c.target == Target::form ? "FORM1007.EXE" : "K1007.EXE");
        // The print program's way back, taken before it runs: a print run
        // that fails (its error box has told why) leaves none of its own.
        std::string back = x1007::get_return_command();
        int code = plat::run_suite_program(program, c.tail, messages);
        if (code >= 0xFF00) {
          x1007::show_notice(x1007::format("Cannot start %s (DOS error %d). Press a key.",
                                           c.program.c_str(), code & 0xFF));
          return 1;
        }
        // A program ended by a signal ends the suite as a shell reports it.
        if (code >= 0x100) return 128 + (code & 0xFF);
        if (code != 0 && c.target == Target::print && !back.empty()) {
          // The report was saved before printing: the appraiser goes back
          // to it, told why nothing was printed.
          x1007::show_notice(print_end_text(messages, code));
          messages.clear();
          x1007::set_next_command(back);
          break;
        }
        if (code != 0) return code;
        messages.clear();  // a program that ended well leaves nothing to show
        break;
      }
      case Target::sibling: {
        // The way back is taken before the sibling runs: it shares the block
        // and may leave anything there.
        std::string back = x1007::get_return_command();
        int code = run_sibling(c);
        std::string ended = sibling_end_text(c.program, code);
        if (!ended.empty()) x1007::show_notice(ended);
        x1007::set_next_command(back);
        break;
      }
      case Target::missing: {
        // A program reached through a link out of the drives is not run.
        const bool refused = plat::host_errno() == plat::kRefusedName;
        std::string back = x1007::get_return_command();
        x1007::show_notice(
            x1007::format(refused ? "%.40s leads outside the drives; press a key to go back."
                                  : "%.40s is not installed here; press a key to go back.",
                          c.program.c_str()));
        x1007::set_next_command(back);
        break;
      }
    }
    line = x1007::get_next_command();
  }
  return 0;
}

}  // namespace xshell
