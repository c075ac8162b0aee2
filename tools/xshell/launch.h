// The launch loop: run a command, then the command line the program left in
// the launcher block, until a program leaves none.
#pragma once
#include <string>

#include "tools/xshell/install.h"

namespace xshell {

// What a command line names.
enum class Target { form, print, selector, sibling, missing };
struct Command {
  Target target = Target::missing;
  std::string program;  // DOS path as written
  std::string tail;     // arguments
};
// FORM1007.EXE (or SELFNAME) is the form program, K1007.EXE (or PRINTNAME)
// the print program, fq.exe and pickr.exe the report selector. Anything else
// is a sibling program (the sketch programs, the comparables database, the
// data service, the scanner, the reviewer): installed when the child-program
// lookup finds a file for it (the DOS path, or its lower-case name without
// extension), missing otherwise.
Command classify(const std::string& line, const Settings& s);

// The command line that opens a report in the form program; a new report
// is first made from DEFAULTS (new_report.h) and opened as new.
std::string new_report_command(const Installation& inst, const std::string& report);

// Runs the loop from the first command; returns xshell's exit code. A
// sibling runs in its own folder with the words of its command line as its
// arguments; whatever way it ends, the return command follows (a failed end
// is named in a notice first), since the program that chained to it has
// saved its work. On a terminal the suite stays in one screen: each program
// shows its exit message there and the next paints over it. messages: what
// the program whose error ended the loop wrote to standard error (empty
// otherwise).
int launch_loop(const Installation& inst, const std::string& first, std::string& messages);

}  // namespace xshell
