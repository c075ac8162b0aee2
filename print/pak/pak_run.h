// The PAK run: blocks, repetitions and commands of a loaded PAK, jumps and
// loops, queuing the job, and the commands that reach the printer, files and
// other programs.
#pragma once
#include <string>
#include <string_view>

namespace print {

constexpr const char* kQueuePak = "1007-Q.PAK";
constexpr int kWorkBuffer = 127;  // replaced text of one command

// The run's loop state; saved into the print state before a command that
// leaves the program.
struct LoopState {
  bool loop_done = false;
  int loop_count = 0;
  int block_repeat = 0;  // repetitions of the current block still to run
  int loop_block = 0;    // block in which the current command started
};

// What a run shows on the screen of the menu it was started from. The menus
// install theirs when they are set up for a report; until then a run shows
// nothing of its own (the alignment prompt stands on the main menu's row).
struct RunDisplay {
  void (*status)();     // row 1 again after the D device changed
  void (*progress)();   // the copy and page line again after the alignment prompt
  int (*prompt_row)();  // the row of the alignment prompt
};
extern RunDisplay g_run_display;
void install_run_display(const RunDisplay& display);

// Set while the queue PAK runs, so that its own commands are not queued again.
extern bool g_queue_running;

// mode 0 load only, -1 load and run all blocks, -2 run the loaded PAK, n > 0
// run only block n-1; with show, each block's title is written at (row, col).
void run_pak(std::string_view pak_path, int mode, bool show, int row, int col);

// Executes one command: its first character is its type, the rest its payload.
void docommand(std::string_view text);

// "%s. {B%d C%d [%s]}": a structural fault of the PAK ends the program.
[[noreturn]] void pak_errmsg(int code, std::string_view pak_name);
// The message of a run error code, empty for an unknown one.
std::string_view pak_error_text(int code);

// The block and command index of the label a jump names (case and leading
// blanks of the target ignored); false when no block has it.
bool find_label(std::string_view target, int& block, int& command);

// The I test: tokens Y/N, file name, label. Returns -1 for a malformed line,
// 1 when the jump is taken, 0 when not.
int i_test(std::string_view payload, std::string& label);
// The J test: case flag, left text, operator, right text, label. -1 for a
// malformed line, 1 when the jump is taken, 0 when not.
int j_test(std::string_view payload, std::string& label);

// The command tail a directly started program receives: a length byte, a
// blank, the arguments and a carriage return.
std::string command_tail(std::string_view arguments);

}  // namespace print
