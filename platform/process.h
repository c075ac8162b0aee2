// Child processes and the command processor.
#pragma once
#include <string>
#include <string_view>

namespace plat {

// Runs a program named by a DOS path (resolved through the drives; when no
// such file exists, the same name without its extension in lower case is
// tried). The tail (the command text only: no length byte, a trailing
// carriage return is ignored) is split at blanks into arguments; it never
// passes through a shell. The child inherits the
// environment (launcher block included) and the DOS current directory as its
// host working directory. The presenter is suspended and the key script
// position saved around the run. Returns the child's exit code, 0x100 plus
// the signal number when a signal ended it (an abnormal end), or 0xFF00 plus
// the DOS error (2 file not found, 8 insufficient memory) when it cannot start.
int run_program(std::string_view dos_program, std::string_view tail);

// As run_program, with what the child writes to standard error collected
// in messages (at most 64 KiB) instead of reaching the screen: for a program
// whose failure is told in this program's own words.
int run_program_collecting(std::string_view dos_program, std::string_view tail,
                           std::string& messages);

// True when run_program would find a file for the DOS program path: the path
// itself, or the same name without its extension in lower case.
bool program_exists(std::string_view dos_program);
// The launcher runs one of the suite's own programs: as run_program, but on
// a terminal the suite's screen is lent to the child (it draws over the
// launcher's screen, shows its exit message there and leaves its last
// screen standing), and what the child writes to standard error is
// collected in messages instead of reaching the screen. Without a terminal
// it is run_program and messages stay empty.
int run_suite_program(std::string_view dos_program, std::string_view tail, std::string& messages);

// Runs a command line through the command processor (/bin/sh -c), in the DOS
// current directory; returns its exit status (0x100 plus the signal number
// when a signal ended it), or -1 when it cannot start.
int run_command(std::string_view command);

}  // namespace plat
