// The PAK run: walks the blocks of the loaded PAK, repeats them, follows
// jumps and loops, queues the job when queuing is on, and executes each
// command (printer codes, pages, files, devices, other programs).
#include "print/pak/pak_run.h"

#include <cstring>
#include <vector>

#include "common/exit.h"
#include "common/keyboard.h"
#include "common/launcher.h"
#include "common/report.h"
#include "common/save_prompt.h"
#include "common/screen.h"
#include "common/text.h"
#include "platform/dosfs.h"
#include "platform/process.h"
#include "print/messages/messages.h"
#include "print/output/job_report.h"
#include "print/output/output.h"
#include "print/page/page_print.h"
#include "print/pak/pak.h"
#include "print/pak/replace.h"
#include "print/printers/config.h"
#include "print/start/program.h"
#include "print/start/report_paths.h"
#include "print/start/script_memo.h"
#include "print/start/state.h"

namespace print {

// Runs a PAK like a small program: run_pak walks blocks, repetitions and commands, skips those not
// meant for the current printer, fills in replacements and passes each text to run_command. Jumps
// work by changing the block and command in g_print_state, which the walk steps on from before
// each fetch. The counters in g_loop are copied to g_print_state before commands that may end the
// program, so that a resumed run can go on behind them. With queuing on, the queue PAK runs in
// place of the job, and g_queue_running keeps that inner run from being queued again.
bool g_queue_running = false;

namespace {
void show_nothing() {}
int main_menu_prompt_row() { return 15; }
}  // namespace

// Starts with harmless defaults, so the run can call the three functions without testing for null.
RunDisplay g_run_display{show_nothing, show_nothing, main_menu_prompt_row};

// A null member selects the default again instead of keeping the one installed before.
void install_run_display(const RunDisplay& display) {
  g_run_display.status = display.status != nullptr ? display.status : show_nothing;
  g_run_display.progress = display.progress != nullptr ? display.progress : show_nothing;
  g_run_display.prompt_row =
      display.prompt_row != nullptr ? display.prompt_row : main_menu_prompt_row;
}

namespace {

using x1007::to_upper;

LoopState g_loop;

// Must run before build_stateline in leave_through_launcher, because the program ends there and
// g_loop is lost with it.
void save_loop_state() {
  g_print_state.loop_done = g_loop.loop_done;
  g_print_state.loop_count = g_loop.loop_count;
  g_print_state.block_repeat = g_loop.block_repeat;
  g_print_state.loop_block = g_loop.loop_block;
}

// Counterpart of save_loop_state, called in run_pak after get_stateline_data.
void take_loop_state() {
  g_loop.loop_done = g_print_state.loop_done;
  g_loop.loop_count = g_print_state.loop_count;
  g_loop.block_repeat = g_print_state.block_repeat;
  g_loop.loop_block = g_print_state.loop_block;
}

// Shared by nested runs; run_pak notes the old values on entry and puts them back when its walk
// ends.
bool show_titles = false;
int title_row = 0, title_col = 0;

void show_block_title() {
  if (!show_titles) return;
  const Pak& pak = loaded_pak();
  if (g_print_state.block < 0 || g_print_state.block >= pak.block_count) return;
  // The title may use the columns up to 74: starting at column 60 it gets 15 characters. From
  // column 75 on nothing is cleared and the width is 0.
  if (title_col <= 74) x1007::clear_rect(x1007::cls::blank, title_row, title_col, title_row, 74);
  x1007::put_text_cut(title_row, title_col, pak.blocks[size_t(g_print_state.block)].title,
                      x1007::cls::label, 75 - title_col > 0 ? 75 - title_col : 0);
}

// Null means there is nothing more to run in this block, whether the index is past the end or the
// text is empty; run_pak ends the repetition on it.
const PakCommand* command_at(int block, int command) {
  const Pak& pak = loaded_pak();
  if (block < 0 || block >= pak.block_count) return nullptr;
  const PakBlock& b = pak.blocks[size_t(block)];
  if (command < 0 || command >= b.command_count || command >= kCommandSlots) return nullptr;
  const PakCommand& c = b.commands[size_t(command)];
  return c.text.empty() ? nullptr : &c;
}

// Empty strings between two joins are kept, so the tokens hold their positions for i_test and
// j_test. An empty payload gives no token at all.
std::vector<std::string> split_tokens(std::string_view payload) {
  std::vector<std::string> out;
  if (payload.empty()) return out;
  size_t start = 0;
  for (;;) {
    size_t at = payload.find(kJoin, start);
    out.emplace_back(payload.substr(start, at == std::string_view::npos ? at : at - start));
    if (at == std::string_view::npos) break;
    start = at + 1;
  }
  return out;
}

// A jump continues after the label: the run position becomes the label's.
void jump_to(std::string_view target) {
  int b = 0, c = 0;
  if (!find_label(target, b, c)) pak_errmsg(3, loaded_pak().name);
  g_print_state.block = b;
  // run_pak adds one before its next fetch, so a label at command 4 leads on to command 5.
  g_print_state.command = c;
}

int copies_number() {
  char c = g_print_state.job_copies;
  return (c >= '1' && c <= '9') ? c - '0' : 1;
}

// A count of 0 means that no loop is under way, and the number of copies starts one. With 3 copies
// the L line counts to 2 and jumps, to 1 and jumps, then to 0 and falls through, so the body has
// run three times. There is a single counter: another L line met during a loop counts it down too.
void l_command(std::string_view label) {
  if (g_loop.loop_count == 0) g_loop.loop_count = copies_number();
  --g_loop.loop_count;
  if (g_loop.loop_count < 1) g_loop.loop_done = true;
  if (g_loop.loop_done) {
    g_loop.loop_done = false;
    return;
  }
  jump_to(label);
}

// Bit n of a mask stands for kind or feed n, a mask of 0 excludes nothing, and both masks must
// fit. A modifier "02" gives the kind mask 5 (bits 0 and 2), so a printer of kind 1 is left out.
// Without a valid current printer every command runs.
bool kind_excluded(const PakCommand& c) {
  int p = g_print_state.printer;
  if (p < 1 || p > kPrintersMax) return false;
  const ConfiguredPrinter& cp = g_pcd.printers[p];
  if (c.kind_mask != 0 && (cp.kind < 0 || cp.kind > 7 || (c.kind_mask & (1u << cp.kind)) == 0))
    return true;
  if (c.feed_mask != 0 && (cp.feed < 0 || cp.feed > 7 || (c.feed_mask & (1u << cp.feed)) == 0))
    return true;
  return false;
}

// strchr also finds the terminating zero of the list, so t == 0 has to be ruled out separately.
// The types not listed run exactly as loaded.
bool replaced_type(char t) { return std::strchr("BDEIJKORSWZ{", t) != nullptr && t != 0; }

// Executes one command of the run by its type.
void run_command(std::string_view text) {
  // The text is never empty here, since command_at gives null for an empty command and run_pak
  // skips empty replacements.
  char type = text[0];
  std::string_view payload = text.substr(1);
  switch (type) {
    case ':': return;
    case 'G': jump_to(payload); return;
    case 'I': {
      std::string label;
      // 1 jumps, 0 goes on with the next command, and a negative result means the line has too few
      // strings.
      int r = i_test(payload, label);
      if (r < 0) pak_errmsg(1, loaded_pak().name);
      if (r == 1) jump_to(label);
      return;
    }
    case 'J': {
      std::string label;
      int r = j_test(payload, label);
      if (r < 0) pak_errmsg(4, loaded_pak().name);
      if (r == 1) jump_to(label);
      return;
    }
    case 'L': l_command(payload); return;
    // clang-format off
    case 'O': case 'R': case 'W': case 'Z':
      // clang-format on
      // A command that may leave the program carries the loop state with it.
      save_loop_state();
      docommand(text);
      return;
    // clang-format off
    case 'A': case 'B': case 'C': case 'D': case 'E': case 'K': case 'S': case 'X': case '{':
      // clang-format on
      docommand(text);
      return;
    case 'P': {
      // The loader drops zero bytes, so P 102 0 arrives as the single byte 102 and the missing
      // margin is taken as 0.
      int page = payload.size() >= 1 ? static_cast<unsigned char>(payload[0]) : 0;
      int margin = payload.size() >= 2 ? static_cast<unsigned char>(payload[1]) : 0;
      // A page number above 100 is that page less 100, left out when it
      // holds nothing (P 102 0: the invoice, when it has an amount).
      bool only_filled = page > kOnlyFilledPages;
      print_page(only_filled ? page - kOnlyFilledPages : page, margin, only_filled);
      return;
    }
    default: pak_errmsg(2, loaded_pak().name);
  }
}

// The job goes to the queue: the report is saved with a 'Q' state line and
// the queue PAK runs in its place.
void queue_job(int row, int col) {
  // A queued job has not begun, so the loop values are reset before the state line is built.
  g_print_state.loop_done = false;
  g_print_state.loop_count = 0;
  g_print_state.block_repeat = 1;
  g_print_state.loop_block = 0;
  build_stateline('Q');
  std::string qpath = x1007::build_path(x1007::setting::PAKPATH, kQueuePak);
  std::string title;
  int printer = 0;
  // Reading the header first lets a missing queue PAK end in a warning; loadpak would report it
  // through error().
  if (!read_pak_header(qpath, title, printer)) {
    warning("Q PAK not found ......... will continue");
    return;
  }
  // Set before the nested run_pak, whose queuing test would otherwise lead straight back here.
  g_queue_running = true;
  // Only the state line changes: the values and the form program's resume
  // position stay as they are on the disk, newer than ours if saved since.
  x1007::save_state_line_with_retry(g_report_path, g_print_state.stateline);
  bool shown = show_titles;
  size_t noted = job_outputs_noted();
  run_pak(qpath, -1, shown, row, col);
  // append_line notes its own output during a queue run; this general note is made only when
  // nothing was noted.
  if (job_outputs_noted() == noted) note_job_output("Sent to the print queue");
  g_queue_running = false;
}

// The directory comes without its leading backslash: drive C and "FORMS" give C:\FORMS. The
// directory change is tried even when the drive could not be set, and one warning covers both.
void restore_directory(char drive, const std::string& dir) {
  bool ok = plat::set_current_drive(drive);
  std::string path = std::string(1, drive) + ":\\" + dir;
  if (!plat::change_directory(path)) ok = false;
  if (!ok) warning("docommand() chdir()");
}

// O, R, and W and Z through the launcher: the program ends and the launcher
// runs the command, then starts the print program again to go on after it.
[[noreturn]] void leave_through_launcher(std::string_view command_line) {
  // The output is closed first because chain_exit does not return. The 'J' is what run_pak looks
  // for on resuming, to go on inside the block.
  prtclose();
  build_stateline('J');
  chain_exit(command_line, g_print_state.stateline);
}

// Runs a W or Z program as a child while this one waits. A program that cannot be started stops
// the run for both types; how the program ended is looked at for Z alone.
void spawn_directly(char type, std::string_view payload) {
  // A run that opened no output (the report check) gets none afterwards.
  const bool was_open = output_is_open();
  prtclose();
  std::string_view rest = x1007::skip_white(payload);
  // The first blank parts the program from its arguments: "SORT /R A.TXT" gives "SORT" and "/R
  // A.TXT".
  size_t blank = rest.find(' ');
  std::string program(rest.substr(0, blank));
  std::string arguments(blank == std::string_view::npos ? std::string_view()
                                                        : x1007::skip_white(rest.substr(blank)));
  // Noted before the start because the child may change them. Drive 0 means they could not be
  // read, and then nothing is restored.
  char drive = plat::current_drive();
  std::string dir = plat::current_directory(drive);
  bool have_dir = drive != 0;
  if (!have_dir) warning("docommand() getcwd()");
  std::string tail = command_tail(arguments);
  // The platform takes the text of the tail without its length byte.
  forget_script_memo();
  int result = plat::run_program(program, std::string_view(tail).substr(1));
  if (g_print_state.trace)
    warning("PAK TRACE spawn() = 0x%04X up=exit low=spawn", unsigned(result));
  // From 0xFF00 up the program did not start and the low byte is the error: 0xFF02 reports a file
  // not found. Below that, a value of 256 or more means a break or hard error, and a smaller one
  // is the exit code: 3 stops a Z command without a message.
  if (result >= 0xFF00) {
    g_output.stop = true;
    int low = result & 0xFF;
    if (low == 2) warning("spawn() File not found: %s", program.c_str());
    else if (low == 8) warning("spawn() Insufficient memory: %s", program.c_str());
    else warning("spawn() error 0x%X: %s", unsigned(low), program.c_str());
  } else if (type == 'Z') {
    if (result >= 256) {
      g_output.stop = true;
      warning("spawn() CTRL-C or hard error 0x%X: %s", unsigned(result), program.c_str());
    } else if ((result & 0xFF) != 0) {
      g_output.stop = true;
    }
  }
  if (was_open) prtopen();
  if (have_dir) restore_directory(drive, dir);
}

// Unlike spawn_directly, this opens the output afterwards whether or not it was open before. A
// failed call gives a warning and the run goes on.
void system_command(std::string_view payload) {
  char drive = plat::current_drive();
  std::string dir = plat::current_directory(drive);
  prtclose();
  // Called before each step that may change files: here, before a spawned program, an append and a
  // delete.
  forget_script_memo();
  int rc = plat::run_command(payload);
  if (rc < 0) {
    int e = plat::host_errno();
    std::string why = std::string("system() ") + (e != 0 ? std::strerror(e) : "failed");
    warning("%s [b %d c %d]", why.c_str(), g_print_state.block, g_print_state.command);
  }
  prtopen();
  if (drive != 0) restore_directory(drive, dir);
}

void append_line(std::string_view payload) {
  // The first blank ends the file name and is dropped, while further blanks belong to the text.
  // With no blank an empty line is appended.
  size_t blank = payload.find(' ');
  std::string name(payload.substr(0, blank));
  std::string text(blank == std::string_view::npos ? std::string_view()
                                                   : payload.substr(blank + 1));
  forget_script_memo();
  plat::File f = plat::file_open(name, plat::OpenMode::append);
  if (!f) {
    warning("docommand() open error [%s]", name.c_str());
    return;
  }
  text += "\r\n";
  bool ok = plat::file_write(f, text.data(), text.size());
  // file_close stands on the left of && so that the file is closed even after a failed write.
  ok = plat::file_close(f) && ok;
  if (!ok) warning("docommand() write error [%s]", name.c_str());
  else if (g_queue_running) note_job_output("Queued in " + name);
}

// The printer's end codes must go out before prtclose and its start codes after prtopen. They are
// sent only when leaving or returning to the empty device name; a change between two named devices
// sends neither. An empty payload returns to the empty name.
void change_device(std::string_view payload) {
  if (g_output.d_device.empty()) printer_command(pcmd::end);
  prtclose();
  g_output.d_device = std::string(x1007::trim(payload));
  g_print_state.dev_block = g_print_state.block;
  g_print_state.dev_command = g_print_state.command;
  prtopen();
  if (g_output.d_device.empty()) printer_command(pcmd::start);
  g_run_display.status();
}

void alignment(std::string_view payload) {
  const PrinterDefinition& d = g_pcd.loaded;
  if (d.numbers[2] != 2) return;
  // Bytes the line does not give stay 0; a line with seven bytes therefore asks for no line feeds.
  unsigned char b[8] = {};
  for (size_t i = 0; i < 8 && i < payload.size(); ++i)
    b[i] = static_cast<unsigned char>(payload[i]);
  Alignment a;
  a.left_col = b[0];
  a.positions = b[1];
  a.step = b[2];
  a.left_mark = char(b[3]);
  a.right_col = b[4];
  a.right_mark = char(b[5]);
  char prompt_mode = char(b[6]);
  a.line_feeds = b[7];
  // Mode 'A' asks at every A line, other modes only while first_page is set. That flag is cleared
  // at the end of the method, so leaving with Esc keeps it.
  if (to_upper(prompt_mode) == 'A' || g_print_state.first_page) {
    int row = g_run_display.prompt_row();
    x1007::clear_rect(x1007::cls::blank, row, 1, row, 78);
    x1007::put_text(row, 3, "_ Press RETURN to print or SPACE to align paper.",
                    x1007::cls::underscore);
    x1007::set_cursor(row, 3);
    int key = 0;
    for (;;) {
      key = x1007::read_key();
      if (key == x1007::key::Enter || key == ' ' || key == x1007::key::Esc) break;
      x1007::beep();
    }
    if (key == x1007::key::Esc) {
      g_output.stop = true;
      x1007::clear_rect(x1007::cls::blank, row, 1, row, 78);
      return;
    }
    if (key == ' ') {
      // The columns on the line are relative to the printer's left margin, which is added just for
      // position_form.
      a.left_col += printer_left_margin();
      a.right_col += printer_left_margin();
      position_form(a);
    } else {
      // RETURN does the same as a line that did not ask: the codes before the mark, then the line
      // feeds.
      printer_command(pcmd::before_mark);
      for (int i = 0; i < a.line_feeds; ++i) line_feed();
    }
    x1007::clear_rect(x1007::cls::blank, row, 1, row, 78);
  } else {
    printer_command(pcmd::before_mark);
    for (int i = 0; i < a.line_feeds; ++i) line_feed();
  }
  g_run_display.progress();
  g_print_state.first_page = false;
}

[[noreturn]] void x_command(std::string_view payload) {
  int code = payload.empty() ? 0 : static_cast<unsigned char>(payload[0]);
  // The loader stores a zero on an X line as 255, because zero bytes are not kept in the command
  // text; here it becomes exit code 0 again.
  if (code == 255) code = 0;
  std::string message(payload.empty() ? std::string_view() : payload.substr(1));
  // What the printer has been sent so far reaches it before the end.
  prtclose();
  x1007::fatal_exit(code, message);
}

}  // namespace

std::string_view pak_error_text(int code) {
  switch (code) {
    case 1: return "Bad I line";
    case 2: return "propak() Wrong line type";
    case 3: return "Label missing";
    case 4: return "Bad J line";
    default: return {};
  }
}

void pak_errmsg(int code, std::string_view pak_name) {
  std::string_view text = pak_error_text(code);
  if (text.empty()) error("pak_errmsg()");
  // Copied because %s needs terminated text, which a string_view does not promise. Block and
  // command in the message count from 0.
  std::string t(text), n(pak_name);
  // What the job printed before the fault still reaches the printer.
  prtclose();
  error("%s. {B%d C%d [%s]}", t.c_str(), g_print_state.block, g_print_state.command, n.c_str());
}

// Searches all blocks in their present order, ignoring case, and the first match wins, so a later
// label of the same name cannot be reached. The outputs are untouched when nothing matches. Stored
// labels end at their first blank, so a target with a blank inside never matches.
bool find_label(std::string_view target, int& block, int& command) {
  std::string_view want = x1007::trim(target);
  const Pak& pak = loaded_pak();
  for (int b = 0; b < pak.block_count; ++b) {
    const PakBlock& pb = pak.blocks[size_t(b)];
    for (int c = 0; c < pb.command_count && c < kCommandSlots; ++c) {
      const std::string& t = pb.commands[size_t(c)].text;
      if (t.empty() || t[0] != ':') continue;
      if (x1007::equals_nocase(x1007::trim(std::string_view(t).substr(1)), want)) {
        block = b;
        command = c;
        return true;
      }
    }
  }
  return false;
}

// The strings are Y or N, a file name and a label: N jumps when the file is missing. Any other
// first letter never jumps.
int i_test(std::string_view payload, std::string& label) {
  std::vector<std::string> t = split_tokens(payload);
  if (t.size() < 3) return -1;
  label = t[2];
  char yn = t[0].empty() ? 0 : to_upper(t[0][0]);
  bool exists = plat::file_exists(t[1]);
  return ((yn == 'Y' && exists) || (yn == 'N' && !exists)) ? 1 : 0;
}

// The strings are a case mode, the left value, == or !=, the right value and the label. Mode N
// compares in capitals; the label is raised with the rest, which does no harm since find_label
// ignores case.
int j_test(std::string_view payload, std::string& label) {
  std::string text(payload);
  std::vector<std::string> t = split_tokens(text);
  if (t.size() < 5) return -1;
  if (!t[0].empty() && to_upper(t[0][0]) == 'N') {
    text = x1007::upper(text);
    t = split_tokens(text);
  }
  const std::string& op = t[2];
  if (op != "==" && op != "!=") return -1;
  const std::string& left = t[1];
  const std::string& right = t[3];
  // Only the length of the left value is compared: "AB" equals "ABC", but "ABC" does not equal
  // "AB". An empty left value takes the right one's length, as a length of 0 would make it equal
  // to everything.
  size_t n = left.empty() ? right.size() : left.size();
  bool equal = std::strncmp(left.c_str(), right.c_str(), n) == 0;
  label = t[4];
  // Jumps when the outcome agrees with the operator: != with unequal values compares false with
  // false and gives 1.
  return (op == "==") == equal ? 1 : 0;
}

std::string command_tail(std::string_view arguments) {
  std::string tail;
  // The length byte counts the blank and the arguments; a DOS tail holds 127 bytes.
  std::string args(arguments.substr(0, 125));
  // The closing return is not counted: "/A" gives a length byte of 3, then the blank, "/A" and the
  // return.
  tail.push_back(char(args.size() + 1));
  tail.push_back(' ');
  tail += args;
  tail.push_back('\r');
  return tail;
}

// Runs one command outside the control flow, with replacements already made. Labels, jumps, tests,
// loops and pages belong to run_command and end here in the warning for unknown types.
void docommand(std::string_view text) {
  if (text.empty()) return;
  std::string_view payload = text.substr(1);
  switch (text[0]) {
    case 'A': alignment(payload); return;
    case 'B':
    case 'C': run_printer_text(text); return;
    case 'D': change_device(payload); return;
    case 'E': append_line(payload); return;
    case 'K': {
      std::string name(x1007::trim(payload));
      forget_script_memo();
      plat::file_delete(name);
      return;
    }
    case 'O':
    // No return follows, because leave_through_launcher never comes back; the same holds for
    // x_command below.
    case 'R': leave_through_launcher(x1007::skip_white(payload));
    case 'W':
    case 'Z':
      if (!g_print_state.spawn.value) leave_through_launcher(x1007::skip_white(payload));
      spawn_directly(text[0], payload);
      return;
    case 'S': system_command(payload); return;
    case 'X': x_command(payload);
    case '{': {
      std::string p(payload);
      // Passed through %s so that a percent sign in the text is not taken as a format.
      info("%s", p.c_str());
      return;
    }
    default: {
      std::string t(text);
      warning("docommand() unknown [%s]", t.c_str());
    }
  }
}

// Mode 0 only loads; -1 and values below -2 load and run all blocks; -2 runs all blocks of the PAK
// already loaded; a positive mode runs that one block, counted from 1, also without loading.
void run_pak(std::string_view pak_path, int mode, bool show, int row, int col) {
  g_docommand = docommand;
  std::string path(pak_path);
  if (mode == 0 || mode == -1 || mode < -2) {
    loadpak(path);
    if (mode == 0) return;
  }
  if (queuing_on() && !g_queue_running) {
    show_titles = show;
    title_row = row;
    title_col = col;
    queue_job(row, col);
    // The queue PAK took over the one block table, so the job's own PAK is loaded again for the
    // caller.
    loadpak(path);
    return;
  }
  bool saved_show = show_titles;
  int saved_row = title_row, saved_col = title_col;
  show_titles = show;
  title_row = row;
  title_col = col;
  const Pak& pak = loaded_pak();
  bool single = mode > 0;
  bool mid_block = false;  // continuing after the command that left the program
  if (g_print_state.resume) {
    get_stateline_data(g_print_state.stateline);
    // Cleared at once, so that the next run starts from its beginning.
    g_print_state.resume = false;
    take_loop_state();
    char f = g_print_state.stateline.empty() ? 0 : to_upper(g_print_state.stateline[0]);
    if (f == 'J') {
      mid_block = true;
      // Repetitions left over belong to the block the command stood in; after a move to another
      // block they no longer count.
      if (g_print_state.block != g_loop.loop_block) g_loop.block_repeat = 0;
    } else if (f != 'C' && f != 'F' && f != 'Q') {
      warning("Bad function in stateline[0] ascii(%d)", int(static_cast<unsigned char>(f)));
      show_titles = saved_show;
      return;
    }
  }
  if (!mid_block) {
    g_loop.loop_done = false;
    g_loop.loop_count = 0;
    // One less than the wanted index, as the walk adds one first: mode 3 sets 1 and starts at
    // index 2, the third block.
    g_print_state.block = single ? mode - 2 : -1;
  } else {
    show_block_title();
  }
  for (;;) {  // blocks
    if (!mid_block) {
      ++g_print_state.block;
      // An empty title ends the run just as the end of the table does.
      if (g_print_state.block < 0 || g_print_state.block >= pak.block_count ||
          pak.blocks[size_t(g_print_state.block)].title.empty())
        break;
      g_loop.block_repeat = pak.blocks[size_t(g_print_state.block)].rep;
      config_ok(g_print_state.block);
      show_block_title();
    }
    bool run_ends = false;
    for (;;) {  // repetitions
      if (!mid_block) {
        if (g_loop.block_repeat <= 0) {
          // A single block is finished once its repetitions are used up; otherwise the walk goes
          // on with the next block.
          run_ends = single;
          break;
        }
        // Counted down before the commands run, so a saved value tells how many repetitions are
        // still to come.
        --g_loop.block_repeat;
        g_print_state.command = -1;
      }
      // Only the first pass after a resume skips the block and repetition setup; it continues
      // behind the saved command.
      mid_block = false;
      for (;;) {  // commands
        ++g_print_state.command;
        const PakCommand* c = command_at(g_print_state.block, g_print_state.command);
        if (c == nullptr) break;
        if (stop_test()) {
          show_titles = saved_show;
          title_row = saved_row;
          title_col = saved_col;
          return;
        }
        if (kind_excluded(*c)) continue;
        if (g_print_state.trace)
          warning("PAK TRACE %d %d >%s", g_print_state.block, g_print_state.command,
                  c->text.c_str());
        // A copy, so that replacements do not alter the table and each repetition starts from the
        // loaded text.
        std::string text = c->text;
        if (replaced_type(text[0])) {
          std::string work;
          if (replace_command(text, work)) {
            // A text that could not be replaced was warned about: it is not run.
            if (work.empty()) continue;
            if (work.size() > size_t(kWorkBuffer - 1)) work.resize(size_t(kWorkBuffer - 1));
            text = work;
            if (g_print_state.trace) warning("--REPLACED >%s", text.c_str());
          }
        }
        int started_in = g_print_state.block;
        // Set before the command runs, so that save_loop_state carries the block the command
        // stands in.
        g_loop.loop_block = started_in;
        run_command(text);
        // A jump to another block drops the old block's repetitions. From a block with 3 runs into
        // block 5, the rest of block 5 runs once and the walk goes on with block 6. A jump inside
        // the same block keeps the count.
        if (g_print_state.block != started_in) {
          g_loop.block_repeat = 0;
          config_ok(g_print_state.block);
          show_block_title();
        }
      }
    }
    if (run_ends) break;
  }
  show_titles = saved_show;
  title_row = saved_row;
  title_col = saved_col;
}

}  // namespace print
