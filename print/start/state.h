// The print state record and the state line that carries it across a
// restart of the print program.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace print {

constexpr int kStateLineMax = 74;
constexpr int kSelectionSize = 26;
constexpr char kStateLineVersion = '4';

// Menu screens.
constexpr int kMainMenu = 1, kSinglePageMenu = 2, kConfigMenu = 3;

// The print stage: which paper a PAK block asks for.
enum class Stage : uint8_t { final, draft };
// The order the blocks of a PAK are printed in: NORM, INV, ALT.
enum class BlockOrder : uint8_t { normal, inverse, alternate };
// An option of the printer configuration; a locked one is shown, not changed
// on the configuration menu.
template <typename T>
struct ConfigOption {
  T value{};
  bool locked = false;
};

struct PrintState {
  ConfigOption<Stage> stage{Stage::final};
  bool copies_locked = false;      // the default copies may not be changed
  ConfigOption<bool> queuing;      // on: jobs go to the queue, off: to the printer
  ConfigOption<BlockOrder> order;  // block order
  ConfigOption<bool> spawn{true};  // on: W and Z start their program directly
  int menu = kMainMenu;            // screen that is showing
  bool resume = false;             // a state line is being replayed
  char item = 'A';                 // main-menu item 'A'..'I'
  char job_copies = '1';           // copies key of the current job
  char copies_default = '1';       // copies RETURN prints
  bool infinite = false;           // infinite copies
  int printer = 1;                 // current printer 1..5
  bool first_page = true;          // the next align command asks for alignment
  bool printer_matching = true;    // the printer follows the paper of each block
  int block = 0;                   // PAK run position
  int command = 0;
  int dev_block = 255;  // position of the last D command; 255 none
  int dev_command = 255;
  char main_copy = '1';  // copy counter of the main-menu copy loop
  char page_copy = '1';  // copy counter of the single-page copy loop
  int page_index = 0;
  bool loop_done = false;  // L loop and block repetition of the PAK run
  int loop_count = 0;
  int block_repeat = 0;
  int loop_block = 0;
  int prtline = 1;     // value of &PRTLINE&
  int reserved_a = 1;  // carried through the state line unchanged
  bool diagnostics = false;
  bool trace = false;           // PAK trace
  int page_set = 0;             // 0 the PAK of item A, 1 that of item C
  int menu_screen[2] = {1, 1};  // current screen of the single page menu, per set
  char selection[kSelectionSize + 1] = "@@@@@@@@@@@@@@@@@@@@@@@@@@";
  std::string stateline;   // at most 74 characters
  std::string queue_name;  // queue file being processed, empty when none
  std::string saved_text;  // the launcher's saved text, written back at exit
};

extern PrintState g_print_state;

// The state lines used for queue printing when none is given.
constexpr const char* kQueueStateLineA =
    "F~A1~0101NF1F01TN0000FFFF~1~130~F000100~FF~01@@@@@@@@@@@@@@@@@@@@@@@@@@~4";
constexpr const char* kQueueStateLineC =
    "F~C1~0101NF1F01TN0000FFFF~1~130~F000100~FF~01@@@@@@@@@@@@@@@@@@@@@@@@@@~4";

// The letters of the options, as the state line, the printer configuration
// and the diagnostic dump spell them: stage 'F'/'D', order 'N'/'I'/'A',
// queuing and spawning 'N' on / 'F' off, copies 'N' free / 'L' locked; a
// locked option in lower case.
char stage_letter(ConfigOption<Stage> o);
char order_letter(ConfigOption<BlockOrder> o);
char switch_letter(ConfigOption<bool> o);
char copies_letter(bool locked);
// The option a letter names (upper or lower case); false for another letter.
bool stage_from_letter(char c, ConfigOption<Stage>& out);
bool order_from_letter(char c, ConfigOption<BlockOrder>& out);

// ---- Pure forms (return an error message, empty when all is well) ----

// Writes the state of s under a function letter into out.
std::string make_stateline(PrintState& s, char function, std::string& out);
// Checks a state line's length, characters, groups and version.
std::string check_stateline(std::string_view line);
// Reads the state from the fixed positions of a checked line into s.
std::string restore_stateline(PrintState& s, std::string_view line);

// ---- The program's forms: on g_print_state, with the trace warning and the error box ----

// Builds g_print_state.stateline under the function letter and checks it.
void build_stateline(char function);
void ck_stateline(std::string_view line);
// Checks and restores; with PRINT_QZX set turns trace and diagnostics on and
// unlocks the options.
void get_stateline_data(std::string_view line);

}  // namespace print
