// The print program from start to exit: the report or queue named on the
// command line, the start modes of the state line, chaining and the exit.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace print {

constexpr const char* kReleaseVersion = "1.63.??";
constexpr const char* kProgramFile = "k1007.exe";
constexpr int kQueueLineMax = 98;  // report name characters of a queue line

// Loads one report and its header numbers; false when it is skipped.
bool load_one_report(std::string_view name);

// The menu start: argv[2] and after, the start modes C, F, J and K.
void menu_start(const std::vector<std::string>& args);

// The characters of group 1 of a state line, pushed so that they are read
// first to last.
void push_group1_keys(std::string_view stateline);
std::string group1_of(std::string_view stateline);

// The launcher's saved text while another program runs: the print program in
// mode J with the state line and the previous saved text.
std::string chain_return_command(std::string_view stateline);
// Leaves the print program so that the launcher runs next_command and then
// the return command; code 0, no message.
[[noreturn]] void chain_exit(std::string_view next_command, std::string_view stateline);

int run(int argc, char** argv);

}  // namespace print
