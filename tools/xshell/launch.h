// The launch loop: run a command, then the command line the program left in
// the launcher block, until a program leaves none.
#pragma once
#include <string>

#include "tools/xshell/install.h"

namespace xshell {

// What a command line names.
enum class Target { form, print, selector, missing };
struct Command {
  Target target = Target::missing;
  std::string program;  // DOS path as written
  std::string tail;     // arguments
};
// FORM1007.EXE (or SELFNAME) is the form program, K1007.EXE (or PRINTNAME)
// the print program, fq.exe and pickr.exe the report selector; anything else
// is a sibling that is not installed here.
Command classify(const std::string& line, const Settings& s);

// Runs the loop from the first command; returns xshell's exit code. On a
// terminal the suite stays in one screen: each program shows its exit
// message there and the next paints over it. messages: what the program
// whose error ended the loop wrote to standard error (empty otherwise).
int launch_loop(const Installation& inst, const std::string& first, std::string& messages);

}  // namespace xshell
