// The suite's performance figures, each beside its reference measured in the
// same run: bytes to the terminal (a pseudo-terminal replayed into a
// terminal model), instructions (callgrind, exact), and timings as ratios of
// minimums over several repetitions. Prints one table; a figure never makes
// it fail, only a broken run does.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_files.h"
#include "common/form_tables.h"
#include "common/launcher.h"
#include "common/report.h"
#include "platform/cp437.h"
#include "platform/dosfs.h"
#include "tests/support/pty_session.h"
#include "tests/support/term_model.h"

namespace {

using namespace benchfiles;

// Samples taken for each timing. It must stay at least 1, since the summary reads the first
// sample.
int g_repeats = 15;

// ---- Files and processes ----

// Runs argv in cwd with env added, output dropped; the exit status.
int run(const std::vector<std::string>& argv, const std::vector<std::string>& env,
        const std::string& cwd) {
  return run_quiet(argv, env, cwd).status;
}

// The instructions a run executes, counted by callgrind.
long long instructions(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                       const std::string& cwd, const std::string& scratch) {
  std::string out = scratch + "/callgrind.out";
  std::vector<std::string> full = {"valgrind", "--tool=callgrind", "--callgrind-out-file=" + out};
  full.insert(full.end(), argv.begin(), argv.end());
  ::unlink(out.c_str());
  // The count comes from the output file and not from the exit status. The file of an earlier run
  // was removed just before, so a run that writes none yields -1 and not an old count.
  run(full, env, cwd);
  std::istringstream in(read_file(out));
  std::string line;
  long long total = -1;
  while (std::getline(in, line)) {
    // Offset 8 is the full length of "totals: " but one less than "summary: "; the blank left over
    // is skipped by atoll. If both lines occur, the later one counts.
    if (line.rfind("summary: ", 0) == 0 || line.rfind("totals: ", 0) == 0)
      total = std::atoll(line.c_str() + 8);
  }
  return total;
}

double seconds_of(const std::function<void()>& job) {
  // The steady clock is not moved by changes to the system time.
  auto start = std::chrono::steady_clock::now();
  job();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The minimum is what the ratios are made from, the median is shown beside it. A value of -1 in
// both marks a run that failed its check.
struct Timing {
  double min = 0, median = 0;
};
// Takes its own copy because it sorts. With 15 samples the median is the eighth; with an even
// number it is the upper of the two middle ones. An empty list is not allowed.
Timing summary(std::vector<double> t) {
  std::sort(t.begin(), t.end());
  return Timing{t.front(), t[t.size() / 2]};
}
Timing timing(const std::function<void()>& job) {
  std::vector<double> t;
  for (int i = 0; i < g_repeats; ++i) t.push_back(seconds_of(job));
  return summary(std::move(t));
}
// A figure and its reference taken in turns, so that a machine busier for a
// moment weighs on both alike.
std::pair<Timing, Timing> paired_timing(const std::function<void()>& ours,
                                        const std::function<void()>& reference) {
  std::vector<double> a, b;
  for (int i = 0; i < g_repeats; ++i) {
    a.push_back(seconds_of(ours));
    b.push_back(seconds_of(reference));
  }
  return {summary(std::move(a)), summary(std::move(b))};
}

// ---- The table ----

struct Row {
  // All columns are finished text, so the table only has to measure and align them. The verdict is
  // worked out where the row is made and affects nothing but its last column.
  std::string figure, measured, reference, ratio, goal;
  bool holds = false;
};
std::vector<Row> g_rows;

std::string num(double v, int decimals = 0) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

void print_table() {
  const char* heads[] = {"figure", "measured", "reference", "ratio", "goal", "holds"};
  // Widths start from the headings and grow to the longest cell. The last column is not measured,
  // as its width of 5 is written into the format.
  size_t w[6] = {};
  for (int i = 0; i < 6; ++i) w[i] = std::strlen(heads[i]);
  for (const Row& r : g_rows) {
    const std::string* cols[] = {&r.figure, &r.measured, &r.reference, &r.ratio, &r.goal};
    for (int i = 0; i < 5; ++i) w[i] = std::max(w[i], cols[i]->size());
  }
  // The figure's name is aligned left, the numbers right.
  auto line = [&](const std::string* cols, const char* last) {
    std::printf("| %-*s |", static_cast<int>(w[0]), cols[0].c_str());
    for (int i = 1; i < 5; ++i) std::printf(" %*s |", static_cast<int>(w[i]), cols[i].c_str());
    std::printf(" %-5s |\n", last);
  };
  std::string h[5] = {heads[0], heads[1], heads[2], heads[3], heads[4]};
  line(h, heads[5]);
  // Two more dashes than the width, for the blank on either side of a cell.
  std::printf("|%s|", std::string(w[0] + 2, '-').c_str());
  for (int i = 1; i < 5; ++i) std::printf("%s|", std::string(w[i] + 2, '-').c_str());
  std::printf("-------|\n");
  for (const Row& r : g_rows) {
    std::string cols[5] = {r.figure, r.measured, r.reference, r.ratio, r.goal};
    line(cols, r.holds ? "yes" : "NO");
  }
}

// ---- An installation, made by xshell ----

struct Install {
  // dir is the scratch folder, root inside it stands for drive C:, prog is the folder programs are
  // started in, and block is the launcher block handed to them.
  std::string dir, root, prog, block;
  std::vector<std::string> env() const {
    return {"XSHELL_BLOCK=" + block, "XSHELL_DRIVES=C=" + root, "X1007_TODAY=2024-05-01"};
  }
};

Install make_install(const std::string& tag) {
  Install inst;
  inst.dir = make_temp_dir("/tmp/x1007-figures-" + tag + "-XXXXXX");
  inst.root = inst.dir + "/root";
  write_file(inst.dir + "/esc.keys", "{Esc}");
  // xshell itself lays out the root folder. Its key script holds only Esc, so it ends without
  // anyone at the keyboard, and the block and PROG folder named below are taken from what it made.
  run({bin_dir() + "/xshell", "--root", inst.root}, {"X1007_KEYS=" + inst.dir + "/esc.keys"},
      inst.dir);
  inst.prog = inst.root + "/PROG";
  inst.block = inst.root + "/XSHELL.BLK";
  return inst;
}

// Instructions of form1007 on report SMITH with a key script (a new report
// each time; the run ends where the script does).
long long form_instructions(const Install& inst, const std::string& keys) {
  std::string script = inst.dir + "/run.keys";
  // The position file beside the script and the report's own files are removed next, so that no
  // run starts from what the last one left. Without that, two counts could not be subtracted from
  // each other.
  write_file(script, keys);
  ::unlink((script + ".pos").c_str());
  ::unlink((inst.root + "/DATA/SMITH.RNT").c_str());
  ::unlink((inst.root + "/DATA/SMITH.RNA").c_str());
  std::vector<std::string> env = inst.env();
  env.push_back("X1007_KEYS=" + script);
  return instructions({bin_dir() + "/form1007", "SMITH"}, env, inst.prog, inst.dir);
}

// ---- Instructions on a pseudo-terminal, the presenter included ----

// One key or key sequence typed on the terminal, then the program's answer
// waited for: every key is its own frame, as a person types.
struct PtyStep {
  std::string bytes;
  int quiet_ms = 80;
};

// The instructions form1007 executes on a pseudo-terminal from its start
// through the steps, up to its answer to the last one: the counts are taken
// there (callgrind_control), before the run is ended (a termination
// request: the report is saved and the program ends), so that two runs
// compared differ by their steps alone and not by what their different last
// screens cost at the end. -1 when the run could not be counted.
long long pty_instructions(const Install& inst, const std::string& program,
                           const std::vector<std::string>& args, const std::string& ready,
                           const std::vector<PtyStep>& steps, const std::string& scratch) {
  std::string out = scratch + "/callgrind-pty.out";
  const std::string dump = out + ".1";  // the counts taken after the last step
  ::unlink(out.c_str());
  ::unlink(dump.c_str());
  ::unlink((inst.root + "/DATA/SMITH.RNT").c_str());
  ::unlink((inst.root + "/DATA/SMITH.RNK").c_str());
  ::unlink((inst.root + "/DATA/SMITH.RNA").c_str());
  std::vector<std::string> argv = {"--tool=callgrind", "--callgrind-out-file=" + out,
                                   bin_dir() + "/" + program};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<std::string> env = inst.env();
  env.push_back("TERM=xterm");
  {
    testsupport::PtySession pty("/usr/bin/valgrind", argv, env, inst.prog);
    pty.answers = true;
    if (!pty.read_until(ready, 0, 30000)) return -1;
    pty.drain(400);
    for (const PtyStep& step : steps) {
      pty.answer_questions();
      size_t before = pty.output.size();
      pty.type(step.bytes);
      pty.settle(step.quiet_ms, 5000);
      if (pty.output.size() == before) return -1;
    }
    pty.drain(200);
    bool dumped = run({"callgrind_control", "-d", std::to_string(pty.pid)}, {}, scratch) == 0;
    for (int i = 0; dumped && i < 300 && read_file(dump).find("\ntotals: ") == std::string::npos;
         ++i)
      ::usleep(10000);
    ::kill(pty.pid, SIGTERM);
    if (pty.wait_exit(30000) < 0 || !dumped) return -1;
  }
  if (const char* keep = std::getenv("X1007_FIGURES_KEEP")) {
    static int kept = 0;
    write_file(std::string(keep) + "." + std::to_string(++kept), read_file(dump));
  }
  std::istringstream in(read_file(dump));
  std::string line;
  long long total = -1;
  while (std::getline(in, line)) {
    if (line.rfind("summary: ", 0) == 0 || line.rfind("totals: ", 0) == 0)
      total = std::atoll(line.c_str() + 8);
  }
  return total;
}

std::vector<PtyStep> steps_of(const std::vector<std::string>& keys, int quiet_ms = 150) {
  std::vector<PtyStep> steps;
  for (const std::string& k : keys) steps.push_back({k, quiet_ms});
  return steps;
}

std::vector<PtyStep> typed(const std::string& text) {
  std::vector<PtyStep> steps;
  for (char ch : text) steps.push_back({std::string(1, ch), 80});
  return steps;
}

std::vector<PtyStep> joined(std::vector<PtyStep> a, const std::vector<PtyStep>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

void pty_instruction_figures() {
  Install inst = make_install("pty-calls");
  const std::string ready = "*** Address ***";
  const std::string text = "Rents are stable here";
  const double n = static_cast<double>(text.size());
  auto per_char = [&](const std::vector<PtyStep>& to_field) {
    long long base = pty_instructions(inst, "form1007", {"SMITH"}, ready, to_field, inst.dir);
    long long with = pty_instructions(inst, "form1007", {"SMITH"}, ready,
                                      joined(to_field, typed(text)), inst.dir);
    return base < 0 || with < 0 ? -1.0 : static_cast<double>(with - base) / n;
  };
  const std::vector<PtyStep> field = steps_of({"x"});
  const std::vector<PtyStep> comments = steps_of({"\x1bOP", "e", "x"});
  const std::vector<PtyStep> addendum = steps_of({"\x1bOP", "e", "x",
                                                  "\x1b"
                                                  "a"},
                                                 400);
  double a = per_char(field), c = per_char(comments), d = per_char(addendum);
  double worst = std::max({a, c, d});
  bool failed = a < 0 || c < 0 || d < 0;
  g_rows.push_back({"instructions per typed character on a pty (field / Comments / addendum)",
                    failed ? "run failed" : num(a) + " / " + num(c) + " / " + num(d), "-", "-",
                    "<= 10,000", !failed && worst <= 10000});

  const std::vector<PtyStep> grid = steps_of({"\x1bOP", "b"});
  long long b1 = pty_instructions(inst, "form1007", {"SMITH"}, ready, grid, inst.dir);
  long long b2 = pty_instructions(inst, "form1007", {"SMITH"}, ready,
                                  joined(grid, steps_of({"\x1b[6~"})), inst.dir);
  double turn = static_cast<double>(b2 - b1);
  bool ok = b1 >= 0 && b2 >= 0;
  g_rows.push_back({"instructions for a page turn B-1 to B-2 on a pty",
                    ok ? num(turn) : "run failed", "-", "-", "<= 150,000", ok && turn <= 150000});
}

// ---- Bytes to the terminal ----

using testsupport::TermModel;

// Video memory as the terminal model shows it.
plat::Video video_of(const TermModel& t) {
  plat::Video v;
  for (int i = 0; i < plat::kScreenRows * plat::kScreenCols; ++i) {
    v.cells[i] = plat::Cell{t.cells[static_cast<size_t>(i)].ch,
                            static_cast<uint8_t>(t.cells[static_cast<size_t>(i)].attr)};
  }
  v.cursor_row = t.row;
  v.cursor_col = t.col;
  return v;
}

// The changed cells encoded with a remembered cursor and colour: every run of
// changed cells is one absolute move, a colour change sends the changed
// parameters, every cell its glyph.
size_t reference_bytes(const plat::Video& before, const plat::Video& after) {
  size_t bytes = 0;
  // No colour is known at first, so the first changed cell pays for both foreground and
  // background.
  int attr = -1;
  for (int r = 0; r < plat::kScreenRows; ++r) {
    // A run never crosses a row end: each row starts with a fresh move.
    bool in_run = false;
    for (int c = 0; c < plat::kScreenCols; ++c) {
      const plat::Cell& a = before.cells[r * 80 + c];
      const plat::Cell& b = after.cells[r * 80 + c];
      // Two blanks on the same background look alike whatever their foreground, so such a cell
      // counts as unchanged. A zero byte is a blank too.
      bool blanks = (a.ch == ' ' || a.ch == 0) && (b.ch == ' ' || b.ch == 0) &&
                    ((a.attr ^ b.attr) & 0x70) == 0;
      if ((a.ch == b.ch && a.attr == b.attr) || blanks) {
        in_run = false;
        continue;
      }
      // A run costs one move, whose length depends on the digits: row 5, column 10 takes 7 bytes.
      if (!in_run)
        bytes +=
            std::string("\x1b[" + std::to_string(r + 1) + ";" + std::to_string(c + 1) + "H").size();
      in_run = true;
      if (b.attr != attr) {
        bool fg = attr < 0 || (attr & 0x0F) != (b.attr & 0x0F);
        bool bg = attr < 0 || (attr & 0x70) != (b.attr & 0x70);
        // Three bytes frame the sequence, each colour takes two digits, and a separator is added
        // when both change. From 0x1F to 0x1E costs 5 bytes, from 0x1F to 0x2E costs 8.
        bytes += 3 + (fg ? 2 : 0) + (bg ? 2 : 0) + (fg && bg ? 1 : 0);
        attr = b.attr;
      }
      // The glyph is counted in UTF-8: a letter is 1 byte, a box character 3.
      bytes += plat::cp437_utf8(b.ch).size();
    }
  }
  return bytes;
}

// Bytes sent for each character of text typed into the field the cursor is
// in (after a first character that sets the field's colour), and the bytes
// the changed cells of those steps need (reference_bytes).
struct Typing {
  size_t sent = 0, needed = 0;
};
Typing type_into_field(testsupport::PtySession& pty, TermModel& term, const std::string& text) {
  term.feed(pty.key("1"));  // the field's colour is set by the first character
  Typing t;
  for (char ch : text) {
    plat::Video before = video_of(term);
    std::string bytes = pty.key(std::string(1, ch), 100);
    term.feed(bytes);
    t.sent += bytes.size();
    t.needed += reference_bytes(before, video_of(term));
  }
  return t;
}

void terminal_figures() {
  const std::string text = "2 Oak Street";
  const double n = static_cast<double>(text.size());
  // A field that shows all it holds: the first comparable's address (21
  // columns) on the grid. Each character is one byte, the glyph.
  {
    Install grid = make_install("pty-grid");
    testsupport::PtySession pty(bin_dir() + "/form1007", {"SMITH"}, grid.env(), grid.prog);
    TermModel term;
    term.feed(pty.settle(300));
    term.feed(pty.key("\x1bOP"));
    term.feed(pty.key("b"));
    Typing t = type_into_field(pty, term, text);
    double per_char = static_cast<double>(t.sent) / n;
    g_rows.push_back({"bytes per typed character in a field (a comparable's address)",
                      num(per_char, 2), "1", num(per_char, 2) + "x", "<= 2x", per_char <= 2.0});
  }

  Install inst = make_install("pty");
  testsupport::PtySession pty(bin_dir() + "/form1007", {"SMITH"}, inst.env(), inst.prog);
  TermModel term;
  term.feed(pty.settle(300));
  // The subject's address holds 30 characters in 12 columns: past the
  // last column the view scrolls sideways and is drawn again, so its
  // reference is what the changed cells of each step need.
  Typing t = type_into_field(pty, term, text);
  double scrolling = static_cast<double>(t.sent) / static_cast<double>(t.needed);
  g_rows.push_back(
      {"bytes per typed character in a field that scrolls sideways (subject's "
       "address, 30 in 12 columns)",
       num(static_cast<double>(t.sent) / n, 2),
       num(static_cast<double>(t.needed) / n, 2) + " (changed cells)", num(scrolling, 2) + "x",
       "<= 1.3x", scrolling <= 1.3});

  term.feed(pty.key("\x1bOP"));
  term.feed(pty.key("b"));
  plat::Video b1 = video_of(term);
  std::string turn = pty.key("\x1b[6~");
  term.feed(turn);
  plat::Video b2 = video_of(term);
  size_t reference = reference_bytes(b1, b2);
  double turn_ratio = static_cast<double>(turn.size()) / static_cast<double>(reference);
  g_rows.push_back({"bytes for a page turn B-1 to B-2", num(static_cast<double>(turn.size())),
                    num(static_cast<double>(reference)), num(turn_ratio, 2) + "x", "<= 1.3x",
                    turn_ratio <= 1.3});

  pty.resize(25, 80);
  std::string repaint = pty.settle(300);
  double per_cell = static_cast<double>(repaint.size()) / 2000.0;
  g_rows.push_back({"bytes for a full repaint of a grid page",
                    num(static_cast<double>(repaint.size())), "2000 cells",
                    num(per_cell, 2) + " per cell", "<= 1.5 per cell", per_cell <= 1.5});
}

// Bytes for a grid adjustment typed on a report without a rent (each one
// rings the bell), against the changed cells of each step.
void adjustment_bytes_figure() {
  Install inst = make_install("pty-adjust");
  testsupport::PtySession pty(bin_dir() + "/form1007", {"SMITH"}, inst.env(), inst.prog);
  TermModel term;
  term.feed(pty.settle(300));
  for (const char* k : {"\x1bOP", "b", "\x1b[6~", "\t"}) term.feed(pty.key(k, 150));
  size_t sent = 0, needed = 0;
  const int adjustments = 2;
  for (int i = 0; i < adjustments; ++i) {
    for (const char* k : {"1", "0", "0", "\r"}) {
      plat::Video before = video_of(term);
      std::string bytes = pty.key(k, 150);
      term.feed(bytes);
      sent += bytes.size();
      needed += reference_bytes(before, video_of(term));
    }
  }
  double per = static_cast<double>(sent) / adjustments;
  double reference = static_cast<double>(needed) / adjustments;
  double ratio = per / reference;
  g_rows.push_back({"bytes for one grid adjustment (100 Enter, no rent: the bell)", num(per, 1),
                    num(reference, 1), num(ratio, 2) + "x", "<= 1.3x", ratio <= 1.3});
}

// ---- Instructions ----

void instruction_figures() {
  Install inst = make_install("calls");
  const int n = 40;
  std::string chars(n, 'x');
  // Each cost is the difference of two runs that are alike up to the keys in question, so start-up
  // and the way to the page cancel out.
  long long page_e = form_instructions(inst, "{F1}e");
  long long page_e_typed = form_instructions(inst, "{F1}e" + chars);
  long long page_a = form_instructions(inst, "");
  long long page_a_typed = form_instructions(inst, chars.substr(0, 12));
  // The divisors must match the characters sent: 40 on page E, 12 in the narrow field.
  double comments = static_cast<double>(page_e_typed - page_e) / n;
  double narrow = static_cast<double>(page_a_typed - page_a) / 12;
  g_rows.push_back({"instructions per typed character, Comments of page E", num(comments),
                    num(narrow) + " (12-wide field)", num(comments / narrow, 2) + "x", "<= 10,000",
                    comments <= 10000});

  long long grid = form_instructions(inst, "{F1}b{PgDn}{Tab}");
  long long grid_typed = form_instructions(inst, "{F1}b{PgDn}{Tab}100{Enter}");
  // The difference covers the three digits, the Enter and whatever the program does on leaving the
  // field.
  double adjustment = static_cast<double>(grid_typed - grid);
  g_rows.push_back({"instructions for an adjustment typed on the grid", num(adjustment), "-", "-",
                    "<= 30,000", adjustment <= 30000});

  long long b1 = form_instructions(inst, "{F1}b");
  long long b2 = form_instructions(inst, "{F1}b{PgDn}");
  // What is left is the PgDn alone, from the first grid page to the second.
  double show = static_cast<double>(b2 - b1);
  g_rows.push_back(
      {"instructions to show a grid page", num(show), "-", "-", "<= 100,000", show <= 100000});

  // start-up: the process to its first wait for a key, 20 starts a repetition
  std::string script = inst.dir + "/start.keys";
  // An empty script ends the run at the first wait for a key, so a run is just the start-up.
  write_file(script, "");
  std::vector<std::string> env = inst.env();
  env.push_back("X1007_KEYS=" + script);
  auto [start, truth] = paired_timing(
      [&] {
        for (int i = 0; i < 20; ++i) {
          ::unlink((script + ".pos").c_str());
          run({bin_dir() + "/form1007", "SMITH"}, env, inst.prog);
        }
      },
      [&] {
        // Starting a program that does nothing shows what the process launch itself costs; it uses
        // the same run function, so that share is in both sides of the ratio.
        for (int i = 0; i < 20; ++i) run({"/bin/true"}, {}, inst.dir);
      });
  double start_ratio = start.min / truth.min;
  g_rows.push_back({"form1007 start to the first screen (20, min / median ms)",
                    num(start.min * 1000, 1) + " / " + num(start.median * 1000, 1),
                    num(truth.min * 1000, 1) + " / " + num(truth.median * 1000, 1) + " (/bin/true)",
                    num(start_ratio, 2) + "x", "<= 1.5x", start_ratio <= 1.5});
}

// ---- Short runs ----

// k1007 to its menu and out, and xshell to its report selector and out,
// against the static reference (bench/start_reference.cpp); 20 runs a
// repetition, each figure timed in turns with the reference.
void short_run_figures() {
  Install inst = make_install("short");
  // The block as xshell hands it to a program of the suite.
  std::string block = read_file(inst.block);
  block[x1007::kClassByte] = static_cast<char>(x1007::kProgramClass);
  std::string program_block = inst.dir + "/program.blk";
  write_file(program_block, block);
  std::string five_kb = inst.dir + "/five.kb";
  write_file(five_kb, std::string(5120, 'x'));
  std::vector<std::string> env = {"XSHELL_BLOCK=" + program_block, "XSHELL_DRIVES=C=" + inst.root,
                                  "X1007_TODAY=2024-05-01"};
  // a saved report for k1007 to open
  std::string keys = inst.dir + "/save.keys";
  write_file(keys, "12 Oak{F3}Y");
  std::vector<std::string> save_env = env;
  save_env.push_back("X1007_KEYS=" + keys);
  run({bin_dir() + "/form1007", "SMITH"}, save_env, inst.prog);

  auto figure = [&](const std::string& label, const std::vector<std::string>& argv,
                    const std::vector<std::string>& program_env, const std::string& script) {
    std::string path = inst.dir + "/short.keys";
    std::vector<std::string> e = program_env;
    e.push_back("X1007_KEYS=" + path);
    auto ours = [&] {
      for (int i = 0; i < 20; ++i) {
        write_file(path, script);
        ::unlink((path + ".pos").c_str());
        run(argv, e, inst.prog);
      }
    };
    auto reference = [&] {
      for (int i = 0; i < 20; ++i) {
        write_file(path, script);
        ::unlink((path + ".pos").c_str());
        run({bin_dir() + "/start_reference", program_block, five_kb}, {}, inst.prog);
      }
    };
    auto [a, b] = paired_timing(ours, reference);
    double ratio = a.min / b.min;
    g_rows.push_back(
        {label + " (20, min / median ms)", num(a.min * 1000, 1) + " / " + num(a.median * 1000, 1),
         num(b.min * 1000, 1) + " / " + num(b.median * 1000, 1) + " (static reference)",
         num(ratio, 2) + "x (median " + num(a.median / b.median, 2) + "x)", "<= 2x",
         ratio <= 2.0 && a.median / b.median <= 2.0});
  };
  figure("k1007 to its menu and out (Esc Y)", {bin_dir() + "/k1007", "SMITH"}, env, "{Esc}Y");
  std::vector<std::string> shell_env = {"X1007_TODAY=2024-05-01"};
  figure("xshell to its selector and out (Esc)", {bin_dir() + "/xshell", "--root", inst.root},
         shell_env, "{Esc}");

  // What a start on an installation that is there makes and writes: the
  // failing mkdir calls and flushes (strace), and whether the block file
  // was replaced (a new inode).
  std::string counts = inst.dir + "/strace.txt";
  struct stat before {};
  ::stat(inst.block.c_str(), &before);
  std::string path = inst.dir + "/start.keys";
  write_file(path, "{Esc}");
  ::unlink((path + ".pos").c_str());
  int rc = run({"strace", "-f", "-c", "-o", counts, "-e", "trace=mkdir,fsync,fdatasync,rename",
                bin_dir() + "/xshell", "--root", inst.root},
               {"X1007_KEYS=" + path}, inst.prog);
  struct stat after {};
  ::stat(inst.block.c_str(), &after);
  std::istringstream in(read_file(counts));
  std::string line;
  long mkdir_errors = 0, flushes = 0;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::vector<std::string> f;
    for (std::string w; fields >> w;) f.push_back(w);
    if (f.size() >= 5 && f.back() == "mkdir" && f.size() == 6)
      mkdir_errors = std::atol(f[4].c_str());
    if (f.size() >= 5 && (f.back() == "fsync" || f.back() == "fdatasync"))
      flushes += std::atol(f[3].c_str());
  }
  bool replaced = before.st_ino != after.st_ino;
  bool counted = rc == 0 && !read_file(counts).empty();
  g_rows.push_back({"xshell start on an installation there: failing mkdir / fsync / block replaced",
                    counted ? std::to_string(mkdir_errors) + " / " + std::to_string(flushes) +
                                  " / " + (replaced ? "yes" : "no")
                            : "strace failed",
                    "-", "-", "0 / 0 / no",
                    counted && mkdir_errors == 0 && flushes == 0 && !replaced});
}

// ---- Timings ----

// A new report of extension RNT in memory with every field filled to its
// width, character i of field n being glyph(n, i).
void fill_full_report(char (*glyph)(int n, int i)) {
  const char ext[4] = {'R', 'N', 'T', '\0'};
  for (int i = 0; i < 4; ++i)
    x1007::set_setting_byte(x1007::setting::RPTEXT + i, static_cast<uint8_t>(ext[i]));
  x1007::init_new_report();
  for (int n = 0; n < x1007::kFieldCount; ++n) {
    int t = 0, f = 0;
    x1007::locate_report_field(n, t, f);
    int width = x1007::field_width(t, f);
    char* v = x1007::report_value(n);
    for (int i = 0; i < width; ++i) v[i] = glyph(n, i);
    v[width] = '\0';
  }
}

// A full report saved in this process against the same bytes written,
// flushed and renamed by hand, with the folder flushed.
void save_figure() {
  std::string dir = make_temp_dir("/tmp/x1007-figures-save-XXXXXX");
  plat::drives_init(("C=" + dir).c_str(), dir.c_str());
  fill_full_report([](int n, int i) { return static_cast<char>('A' + (n + i) % 26); });
  auto save = [] { x1007::save_report("C:\\FIGURE.RNT", x1007::ResumePosition{'A', 0, 0}, ""); };
  save();
  std::string bytes = read_file(dir + "/FIGURE.RNT");
  auto by_hand = [&] {
    std::string tmp = dir + "/HAND.TMP", to = dir + "/HAND.RNT";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    (void)!::write(fd, bytes.data(), bytes.size());
    ::fsync(fd);
    ::close(fd);
    ::rename(tmp.c_str(), to.c_str());
    int d = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::fsync(d);
    ::close(d);
  };
  auto many = [](const std::function<void()>& f) {
    return [f] {
      for (int i = 0; i < 20; ++i) f();
    };
  };
  auto [ours, hand] = paired_timing(many(save), many(by_hand));
  double ratio = ours.min / hand.min;
  g_rows.push_back({"a report save (20, min / median ms)",
                    num(ours.min * 1000, 1) + " / " + num(ours.median * 1000, 1),
                    num(hand.min * 1000, 1) + " / " + num(hand.median * 1000, 1) + " (by hand)",
                    num(ratio, 2) + "x", "<= 1.1x", ratio <= 1.1});
}

// A print queue of reports in an installation whose DATA folder holds
// extra files besides them; the first printer writes to a host file.
struct Queue {
  QueueInstall install;
  int reports = 0;
};
Queue make_queue(int reports, int extra_files) {
  Queue queue{make_queue_install("x1007-figures-queue"), reports};
  // q refers into the queue that is returned, so the output path set below goes with it.
  QueueInstall& q = queue.install;
  install_print_files(q);
  write_queued_reports(q, reports);
  for (int i = 0; i < extra_files; ++i)
    write_file(q.root + "/DATA/X" + std::to_string(i) + ".TXT", "x");
  q.out = q.root + "/DATA/PRINTOUT.TXT";
  return queue;
}

// One print run of the queue.
std::function<void()> queue_run(const Queue& queue) {
  // Only a reference is held, so the queue must outlive the function returned; a temporary queue
  // would leave it dangling. The old printout and the key position are removed on every run, so
  // the size checked later is that of the last run alone.
  return [&queue] {
    const QueueInstall& q = queue.install;
    std::vector<std::string> env = {"XSHELL_BLOCK=" + q.block, "XSHELL_DRIVES=C=" + q.root,
                                    "X1007_KEYS=" + q.keys};
    ::unlink(q.out.c_str());
    ::unlink((q.keys + ".pos").c_str());
    run({bin_dir() + "/k1007", "JOBS.Q"}, env, q.root);
  };
}

// A run that printed less than a page a report measured nothing.
Timing checked(const Queue& queue, Timing t) {
  // For 100 reports the printout must reach 100,000 bytes.
  if (read_file(queue.install.out).size() < static_cast<size_t>(queue.reports) * 1000)
    t.min = t.median = -1;
  return t;
}

void queue_figures() {
  Queue small = make_queue(100, 0);
  Queue crowded = make_queue(100, 5000);
  auto [b0, a0] = paired_timing(queue_run(crowded), queue_run(small));
  Timing a = checked(small, a0);
  Timing b = checked(crowded, b0);
  if (a.min < 0 || b.min < 0) {
    g_rows.push_back(
        {"100-report queue, 5,100 files in DATA", "print run failed", "-", "-", "<= 1.15x", false});
    return;
  }
  double ratio = b.min / a.min;
  g_rows.push_back({"100-report queue, 5,100 files in DATA (min / median ms)",
                    num(b.min * 1000, 0) + " / " + num(b.median * 1000, 0),
                    num(a.min * 1000, 0) + " / " + num(a.median * 1000, 0) + " (100 files)",
                    num(ratio, 2) + "x", "<= 1.15x", ratio <= 1.15});
  Queue big = make_queue(1000, 0);
  Timing c = checked(big, timing(queue_run(big)));
  if (c.min < 0) {
    g_rows.push_back(
        {"1,000-report queue to a file device", "print run failed", "-", "-", "<= 0.5 s", false});
    return;
  }
  double linear = c.min / (10 * a.min);
  g_rows.push_back({"1,000-report queue to a file device (min / median s)",
                    num(c.min, 2) + " / " + num(c.median, 2),
                    num(10 * a.min, 2) + " (10 x 100 reports)", num(linear, 2) + "x", "<= 0.5 s",
                    c.min <= 0.5});
}

// ---- The report check ----

// check1007 on a full report (every field filled to its width, so that
// every rule has something to read and many find a fault), start to end,
// against a process that does nothing.
void check_figure() {
  Install inst = make_install("check");
  plat::drives_init(("C=" + inst.root).c_str(), inst.root.c_str());
  fill_full_report(
      [](int n, int i) { return static_cast<char>(i % 7 == 6 ? ' ' : '1' + (n + i) % 9); });
  x1007::save_report("C:\\DATA\\FULL.RNT", x1007::ResumePosition{'A', 0, 0}, "");
  std::vector<std::string> env = inst.env();
  auto check = [&] {
    for (int i = 0; i < 20; ++i) run({bin_dir() + "/check1007", "/Q", "FULL"}, env, inst.root);
  };
  auto truth = [&] {
    for (int i = 0; i < 20; ++i) run({"/bin/true"}, {}, inst.dir);
  };
  check();
  if (read_file(inst.root + "/DATA/FULL.$R$").empty()) {
    g_rows.push_back({"a check of a full report", "check run failed", "-", "-", "<= 5 ms", false});
    return;
  }
  auto [ours, base] = paired_timing(check, truth);
  double per_check_ms = ours.min * 1000 / 20;
  g_rows.push_back(
      {"a check of a full report, check1007 start to end (min / median ms)",
       num(per_check_ms, 2) + " / " + num(ours.median * 1000 / 20, 2),
       num(base.min * 1000 / 20, 2) + " / " + num(base.median * 1000 / 20, 2) + " (/bin/true)",
       num(ours.min / base.min, 2) + "x", "<= 5 ms", per_check_ms <= 5});
}

// The report selector over a folder of 5,000 reports against the same
// start with the folder empty: xshell up to its list and out with Esc. The
// difference is the listing (each report's header and first values).
void selector_figure() {
  Install many = make_install("selector-many");
  Install none = make_install("selector-none");
  plat::drives_init(("C=" + many.root).c_str(), many.root.c_str());
  x1007::init_new_report();
  for (int n = 0; n < x1007::kFieldCount; ++n) {
    int t = 0, f = 0;
    x1007::locate_report_field(n, t, f);
    int width = std::min(x1007::field_width(t, f), 20);
    char* v = x1007::report_value(n);
    for (int i = 0; i < width; ++i) v[i] = static_cast<char>('A' + (n + i) % 26);
    v[width] = '\0';
  }
  x1007::save_report("C:\\DATA\\R0.RNT", x1007::ResumePosition{}, "");
  const std::string bytes = read_file(many.root + "/DATA/R0.RNT");
  for (int i = 1; i < 5000; ++i)
    write_file(many.root + "/DATA/R" + std::to_string(i) + ".RNT", bytes);
  auto start = [](const Install& inst) {
    return [&inst] {
      run({bin_dir() + "/xshell", "--root", inst.root}, {"X1007_KEYS=" + inst.dir + "/esc.keys"},
          inst.dir);
    };
  };
  auto [ours, empty] = paired_timing(start(many), start(none));
  double listing_ms = (ours.min - empty.min) * 1000;
  g_rows.push_back({"selector listing 5,000 reports (min ms over an empty folder)",
                    num(listing_ms, 1) + " (" + num(ours.min * 1000, 1) + " in all)",
                    num(empty.min * 1000, 1) + " (empty folder)", "-", "<= 100 ms",
                    listing_ms <= 100});
}

}  // namespace

int main(int argc, char** argv) {
  // --only GROUP[,GROUP]: terminal, pty, calls, short, save, check, queue,
  // selector (all by default). X1007_FIGURES_KEEP=PREFIX keeps the callgrind files of the
  // pseudo-terminal counts as PREFIX.1, PREFIX.2, ...
  std::string only;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--repeats") == 0 && i + 1 < argc)
      g_repeats = std::max(1, std::atoi(argv[++i]));
    else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc)
      only = "," + std::string(argv[++i]) + ",";
  }
  auto wanted = [&](const char* group) {
    return only.empty() || only.find("," + std::string(group) + ",") != std::string::npos;
  };
  if (wanted("terminal")) {
    terminal_figures();
    adjustment_bytes_figure();
  }
  if (wanted("pty")) pty_instruction_figures();
  if (wanted("calls")) instruction_figures();
  if (wanted("short")) short_run_figures();
  if (wanted("save")) save_figure();
  if (wanted("check")) check_figure();
  if (wanted("queue")) queue_figures();
  if (wanted("selector")) selector_figure();
  print_table();
  remove_made_dirs();
  return 0;
}
