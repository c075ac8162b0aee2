// Start and exit of k1007: the launcher handshake, one report or a queue of
// reports, the start modes of the state line, chaining and the exit routine.
#include "print/start/program.h"

#include <cstring>

#include "common/exit.h"
#include "common/form_tables.h"
#include "common/keyboard.h"
#include "common/launcher.h"
#include "common/leftovers.h"
#include "common/report.h"
#include "common/report_name.h"
#include "common/screen.h"
#include "common/text.h"
#include "common/window.h"
#include "platform/dosfs.h"
#include "platform/memory_info.h"
#include "platform/printer_device.h"
#include "platform/session.h"
#include "print/menus/main_menu.h"
#include "print/menus/menu_items.h"
#include "print/messages/critical.h"
#include "print/messages/messages.h"
#include "print/output/job_report.h"
#include "print/pak/pak.h"
#include "print/pak/replace.h"
#include "print/printers/config.h"
#include "print/start/print_data.h"
#include "print/start/report_paths.h"
#include "print/start/script_memo.h"
#include "print/start/state.h"

namespace print {

namespace {

using namespace x1007;

// The one exit routine's own step: the launcher returns to the program that
// started the print program.
void on_exit() {
  set_class_byte(kProgramClass);
  set_next_command(g_print_state.saved_text);
}

void release() { g_pak.reset(); }

// The first thing that kept a report from being printed. A run that ends
// with one and printed nothing is no success: the launcher is told.
std::string g_failure;

void not_printed(const std::string& text) {
  if (g_failure.empty()) g_failure = text;
  warning("%s", text.c_str());
}

uint16_t header_word(int offset) {
  return uint16_t(g_report.header[offset] | (g_report.header[offset + 1] << 8));
}

// The report file begins with the form code but carries another version.
bool old_version_file(std::string_view path) {
  plat::File f = plat::file_open(path, plat::OpenMode::read);
  if (!f) return false;
  unsigned char head[7] = {};
  long n = plat::file_read(f, head, sizeof head);
  return n == 7 && std::memcmp(head, "CRS:", 4) == 0 && head[6] != kReportVersion;
}

// The report's saved state line in its header (offset 33, 75 bytes).
std::string header_stateline() {
  const char* p = reinterpret_cast<const char*>(g_report.header + 33);
  size_t n = 0;
  while (n < 75 && p[n] != 0) ++n;
  return std::string(p, n);
}

// A damaged line ends in the error box before any of its keys is pushed.
void refuse_damaged(const std::string& line) {
  std::string bad = check_stateline(line);
  if (!bad.empty()) error("%s", bad.c_str());
}

void replay(std::string_view line) {
  g_print_state.resume = true;
  g_print_state.stateline = std::string(line);
  refuse_damaged(g_print_state.stateline);
  static constexpr int kTwoF3[] = {key::F3, key::F3, 0};
  push_keys(kTwoF3);
  push_group1_keys(g_print_state.stateline);
  get_stateline_data(g_print_state.stateline);
}

// The queue file read in blocks rather than a byte a call; the marks are
// written in place through the same file. Every refill reads from the file
// again, so that lines added to the queue while it prints are seen.
struct QueueReader {
  plat::File& f;
  long base = 0;  // file offset of buf[0]
  size_t at = 0;  // next byte in buf
  std::string buf;

  long tell() const { return base + long(at); }
  void rewind() {
    base = 0;
    at = 0;
    buf.clear();
  }
  // The next byte, or -1 at the end of the file (for now).
  int next() {
    if (at == buf.size()) {
      base += long(buf.size());
      at = 0;
      buf.assign(4096, '\0');
      long n = plat::file_seek(f, base, SEEK_SET) ? plat::file_read(f, buf.data(), buf.size()) : -1;
      buf.resize(n > 0 ? size_t(n) : 0);
      if (buf.empty()) return -1;
    }
    return static_cast<unsigned char>(buf[at++]);
  }
};

std::string read_queue_line(QueueReader& q, bool& got, bool& too_long) {
  std::string line;
  got = false;
  too_long = false;
  for (int c = q.next(); c >= 0; c = q.next()) {
    if (c == 0x1A) {  // the end of a DOS text file: every later read stops here too
      --q.at;
      break;
    }
    got = true;
    if (c == '\n') break;
    if (line.size() < size_t(kQueueLineMax) + 2) line.push_back(char(c));
    else too_long = true;
  }
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  if (line.size() > size_t(kQueueLineMax)) too_long = true;
  return line;
}

// Sets or clears the mark of the line at start; false when a seek fails.
bool write_mark(plat::File& f, long start, bool printed) {
  if (!plat::file_seek(f, start, SEEK_SET)) return false;
  unsigned char first = 0;
  if (plat::file_read(f, &first, 1) != 1) return false;
  first = printed ? uint8_t(first | 0x80) : uint8_t(first & 0x7F);
  if (!plat::file_seek(f, start, SEEK_SET)) return false;
  // The line is behind the reader, which never reads it again from its
  // block (a new pass reads the file afresh).
  return plat::file_write(f, &first, 1);
}

// A report the form program has open (it holds the report's claim) may hold
// typing not saved yet: the appraiser is told which copy prints.
void notice_open_in_form() {
  plat::SharedClaim probe;
  const bool free = plat::claim_shared_file(g_report_path, probe) == 1;
  plat::release_shared_file(probe);
  if (free || plat::dos_error() != plat::kErrSharing) return;
  show_notice(std::string(file_name_of(g_report_path)) +
              " is open in the form program; printing the last saved copy");
}

// With builtin_line the entry runs on the built-in queue state line, chosen
// once the menu items of the report are known. A queue entry prints without
// stopping for a notice.
void process_report(std::vector<std::string>& args, bool builtin_line = false,
                    bool from_queue = false) {
  if (!load_one_report(args[1])) {
    delete_print_data();
    return;
  }
  if (!from_queue) notice_open_in_form();
  std::string why;
  if (!write_print_data(why)) {
    // Every PAK reads the report's values from this file: without it there
    // is nothing to print.
    not_printed(why);
  } else {
    set_up_menu_items();
    if (builtin_line) {
      args.resize(2);
      args.push_back(item_c_present() ? kQueueStateLineC : kQueueStateLineA);
    }
    menu_start(args);
    run_menus();
  }
  delete_print_data();
}

void queue_loop(const std::string& queue_path, std::vector<std::string> args) {
  g_print_state.queue_name = args[1];
  plat::File f = plat::file_open(queue_path, plat::OpenMode::read_write);
  if (!f) {
    not_printed(format("Queue file <%s> not found", queue_path.c_str()));
    return;
  }
  bool given_stateline = args.size() >= 3;
  QueueReader q{f, 0, 0, {}};
  begin_script_memo();
  struct EndMemo {
    ~EndMemo() { end_script_memo(); }
  } end_memo;
  for (;;) {
    long start = q.tell();
    bool got = false, too_long = false;
    std::string line = read_queue_line(q, got, too_long);
    if (!got) break;
    if (line.empty() || (static_cast<unsigned char>(line[0]) & 0x80) != 0) continue;
    std::string bad = too_long ? std::string("report name too long")
                               : check_report_name(line, report_extension());
    if (!bad.empty()) {
      not_printed(format("Queue line <%.40s> skipped: %s", line.c_str(), bad.c_str()));
      continue;
    }
    std::vector<std::string> entry = args;
    entry[1] = line;
    process_report(entry, !given_stateline, true);
    // Later entries start from the built-in state line whatever the first had.
    given_stateline = false;
    args.resize(2);
    if (!write_mark(f, start, true)) return;
  }
  // A full pass: every mark is cleared so the queue can be printed again.
  q.rewind();
  for (;;) {
    long start = q.tell();
    bool got = false, too_long = false;
    std::string line = read_queue_line(q, got, too_long);
    if (!got) break;
    if (line.empty() || (static_cast<unsigned char>(line[0]) & 0x80) == 0) continue;
    if (!write_mark(f, start, false)) return;
  }
  plat::file_close(f);
}

}  // namespace

bool load_one_report(std::string_view name) {
  g_numbers = ReportNumbers{};
  g_report_name = std::string(name);
  g_report_path = report_path(name);
  if (read_report(g_report_path) != x1007::ReadResult::whole) {
    const bool not_a_file = plat::host_errno() == plat::kNotAFile;
    const bool refused = plat::host_errno() == plat::kRefusedName;
    // A report of an old version that the reader cannot convert.
    if (not_a_file) {
      not_printed(format("Report <%s> is not a regular file: not printed", g_report_name.c_str()));
    } else if (refused) {
      not_printed(format("Report <%s>: %.50s: not printed", g_report_name.c_str(),
                         plat::error_text().c_str()));
    } else if (old_version_file(g_report_path)) {
      std::string text = format("First Run Maint to Convert Old %s File (%s)",
                                report_extension().c_str(), g_report_name.c_str());
      if (g_failure.empty()) g_failure = text;
      put_text(23, 0, text + ".", cls::dialog);
      beep();
      read_key();
      clear_rect(cls::blank, 23, 0, 23, 79);
    } else if (plat::file_exists(g_report_path)) {
      not_printed(format("Report <%s> could not be read: not printed", g_report_name.c_str()));
    } else {
      not_printed(format("Report <%s> not found: not printed", g_report_name.c_str()));
    }
    return false;
  }
  if (g_report.header[127] == g_report.checksum % 255) {
    g_numbers.client = header_word(12);
    g_numbers.appr = header_word(14);
    g_numbers.rappr = header_word(16);
  }
  return true;
}

std::string group1_of(std::string_view stateline) {
  size_t a = stateline.find('~');
  if (a == std::string_view::npos) return {};
  size_t b = stateline.find('~', a + 1);
  return std::string(stateline.substr(a + 1, b == std::string_view::npos ? b : b - a - 1));
}

void push_group1_keys(std::string_view stateline) {
  std::string g = group1_of(stateline);
  int codes[kStateLineMax + 1] = {};
  size_t n = 0;
  for (char c : g)
    if (n < size_t(kStateLineMax)) codes[n++] = static_cast<unsigned char>(c);
  codes[n] = 0;
  push_keys(codes);
}

void menu_start(const std::vector<std::string>& args) {
  clear_screen(cls::blank);
  install_critical_error();
  // Unmapped devices write their DEVICE.OUT beside the reports.
  plat::set_device_folder(build_path(setting::DATPATH, ""));
  g_print_state.stateline.clear();
  g_print_state.resume = false;
  if (args.size() >= 3) {
    const std::string& a2 = args[2];
    char mode = a2.empty() ? 0 : to_upper(a2[0]);
    switch (mode) {
      case 'C': replay(a2); break;
      case 'F': {
        g_print_state.queuing = {false, false};
        std::string saved = header_stateline();
        if (!saved.empty()) replay(saved);
        else if (a2.size() > 1) replay(a2);
        break;
      }
      case 'J': {
        g_print_state.resume = true;
        g_print_state.stateline = a2;
        refuse_damaged(g_print_state.stateline);
        if (!g_print_state.queue_name.empty()) {
          static constexpr int kTwoF3[] = {key::F3, key::F3, 0};
          push_keys(kTwoF3);
        }
        push_group1_keys(g_print_state.stateline);
        get_stateline_data(g_print_state.stateline);
        if (args.size() >= 4) {
          // Every word of the saved text comes back, however many it had.
          std::string saved = args[3];
          for (size_t k = 4; k < args.size(); ++k) saved += " " + args[k];
          g_print_state.saved_text = saved;
          set_return_command(saved);
        }
        break;
      }
      case 'K':
        g_print_state.stateline = a2;
        ck_stateline(g_print_state.stateline);
        push_group1_keys(g_print_state.stateline);
        break;
      default: warning("Bad argv[2] <%s>", a2.c_str()); break;
    }
  }
  if (g_print_state.resume && g_print_state.printer >= 1 && g_print_state.printer <= kPrintersMax)
    load_printer_definition(g_pcd.printers[g_print_state.printer].definition);
  if (!g_print_state.stateline.empty())
    g_print_state.stateline[0] = to_upper(g_print_state.stateline[0]);
  if (g_print_state.trace) {
    clear_screen(cls::blank);
    tty_home();
    for (size_t k = 0; k < args.size(); ++k)
      tty_print(format("argv[%d] <%s>\n", int(k), args[k].c_str()));
    hit_return();
  }
}

std::string chain_return_command(std::string_view stateline) {
  std::string name = g_print_state.queue_name.empty() ? g_report_name : g_print_state.queue_name;
  return std::string(kProgramFile) + " " + name + " " + std::string(stateline) + " " +
         g_print_state.saved_text;
}

void chain_exit(std::string_view next_command, std::string_view stateline) {
  // The program that runs next may read the print data file; the print
  // program started again afterwards writes it anew.
  hand_on_print_data();
  std::string back = chain_return_command(stateline);
  set_return_command(back);
  // The exit routine copies the saved text into the next-command line.
  g_print_state.saved_text = std::string(next_command);
  fatal_exit(kExitOk, "");
}

int run(int argc, char** argv) {
  plat::note_stack_base();
  plat::session_start(argc, argv);
  check_launcher(kProgramClass);
  g_print_state.saved_text = get_return_command();
  exit_hooks().on_exit = on_exit;
  exit_hooks().release = release;
  clear_screen(cls::blank);
  put_text(22, 56, "Version:  ", cls::heading);
  put_text(22, 66, kReleaseVersion, cls::heading);
  put_text(10, 27, " SETTING UP PRINT DATA... ", cls::heading);
  std::vector<std::string> args(argv, argv + argc);
  if (args.size() >= 2) {
    load_customisation();
    settle_leftovers();
    std::string name = args[1];
    std::string as_given = build_path(report_pair(name), name);
    if (is_queue_path(as_given)) {
      std::string bad = check_queue_name(name);
      if (!bad.empty()) not_printed(bad);
      else queue_loop(as_given, args);
    } else {
      std::string bad = check_report_name(name, report_extension());
      if (!bad.empty()) {
        not_printed(bad);
      } else {
        process_report(args);
      }
    }
  }
  if (!g_failure.empty() && jobs_with_output() == 0) {
    // The boxes have been read; the reason follows the end on standard
    // error, for the launcher to show.
    plat::session_message_after_end(g_failure);
    fatal_exit(kExitFormat, "");
  }
  fatal_exit(kExitOk, "Loading Previous Program...");
}

}  // namespace print
