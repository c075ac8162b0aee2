// The kill loop: form1007 typing and saving over and over is killed at
// random moments (SIGKILL, SIGTERM, SIGHUP; backups on and off). Afterwards
// SMITH.RNT is always a whole report, old or new; a program that ended by a
// termination request saved and left no temporary file; the next start
// settles what a SIGKILL left behind.
//
// The committed run is a fixed list of seeds. For a long run by hand:
//   X1007_KILL_RUNS=600 build-test/bin/test_e2e --gtest_filter='KillLoop*'
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "common/report.h"
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/plain_paper_report.h"
#include "tests/support/test_support.h"

namespace {

constexpr int kFields = 394;

// True when the bytes are a whole report: header, separator, 394 values and
// the checksum that covers them.
bool whole_report(const std::string& b) {
  if (b.size() < 129 || b.compare(0, 4, "CRS:") != 0 || b[128] != '\x1A') return false;
  int values = 0;
  size_t at = 129;
  while (at < b.size()) {
    size_t end = b.find('\0', at);
    if (end == std::string::npos) return false;
    ++values;
    at = end + 1;
  }
  uint8_t acc = x1007::checksum_add(0, b.data() + 129, b.size() - 129);
  return values == kFields && uint8_t(b[127]) == x1007::checksum_stored(acc);
}

std::vector<std::string> strays(const std::string& dir) {
  testsupport::RunResult ls = testsupport::run_program("/bin/ls", {"-A", dir}, {}, "/");
  std::vector<std::string> out;
  size_t at = 0;
  while (at < ls.stdout_text.size()) {
    size_t nl = ls.stdout_text.find('\n', at);
    std::string n = ls.stdout_text.substr(at, nl - at);
    if (n.find(".~") != std::string::npos) out.push_back(n);
    at = nl == std::string::npos ? ls.stdout_text.size() : nl + 1;
  }
  return out;
}

struct Figures {
  int runs = 0, killed_midway = 0, saved_on_request = 0, ended_while_starting = 0, whole = 0;
  int strays_after_kill = 0;
};

// Typing into the first page and saving with F2, again and again, then F3
// from the index screen (the final save, with the backup when it is on).
std::string busy_script() {
  std::string keys;
  for (int i = 0; i < 150; ++i) keys += "Oak " + std::to_string(i) + "{Enter}{F2}";
  return keys + "{F1}{F3}";
}

// A program started with a key script and sent the signal after the delay;
// its wait status.
int run_and_signal(const e2e::Install& inst, const std::string& name,
                   const std::vector<std::string>& args, const std::string& keys, int delay_us,
                   int sig) {
  testsupport::write_file(inst.dir + "/busy.keys", keys);
  std::string program = std::string(X1007_BIN_DIR) + "/" + name;
  pid_t pid = ::fork();
  if (pid == 0) {
    ::setenv("XSHELL_DRIVES", ("C=" + inst.root).c_str(), 1);
    ::setenv("XSHELL_BLOCK", inst.block_path.c_str(), 1);
    ::setenv("X1007_KEYS", (inst.dir + "/busy.keys").c_str(), 1);
    ::unsetenv("X1007_SCREEN");
    if (::chdir(inst.root.c_str()) != 0) ::_exit(120);
    int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0), ::dup2(null, 1), ::dup2(null, 2);
    std::vector<char*> argv{program.data()};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(121);
  }
  ::usleep(static_cast<useconds_t>(delay_us));
  ::kill(pid, sig);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

void one_run(unsigned seed, Figures& f) {
  std::mt19937 rng(seed);
  const int signals[] = {SIGKILL, SIGTERM, SIGHUP};
  const int sig = signals[rng() % 3];
  e2e::BlockSettings settings;
  settings.backup = (rng() % 2) != 0;
  SCOPED_TRACE("seed " + std::to_string(seed) + ", signal " + std::to_string(sig) +
               (settings.backup ? ", backup on" : ", backup off"));
  e2e::Install inst = e2e::make_install("kill", settings);
  const std::string data = e2e::host_path(inst, "DATA");
  ASSERT_EQ(e2e::run(inst, "form1007", {"SMITH"}, "{F3}Y").exit_code, 0);

  // The busy run takes about 0.3 s here: most kills land while it works.
  const int delay_us = static_cast<int>(rng() % 300000);
  const int status = run_and_signal(inst, "form1007", {"SMITH"}, busy_script(), delay_us, sig);
  ++f.runs;
  const bool ended_by_signal = WIFSIGNALED(status);
  if (ended_by_signal) ++f.killed_midway;
  if (sig != SIGKILL && WIFEXITED(status) && WEXITSTATUS(status) == 0) ++f.saved_on_request;

  std::string report = testsupport::read_file(data + "/SMITH.RNT");
  EXPECT_TRUE(whole_report(report));
  if (whole_report(report)) ++f.whole;
  if (testsupport::file_exists(data + "/SMITH.RNK")) {
    EXPECT_TRUE(whole_report(testsupport::read_file(data + "/SMITH.RNK")));
  }
  if (sig != SIGKILL) {
    // A termination request is answered by a save and an ordinary end; one
    // that comes while the program starts, before the report is open, ends it
    // at once (nothing typed yet). Either way no temporary file is left.
    if (ended_by_signal) ++f.ended_while_starting;
    EXPECT_EQ(strays(data), std::vector<std::string>{});
  } else if (!strays(data).empty()) {
    ++f.strays_after_kill;
    ASSERT_EQ(e2e::run(inst, "form1007", {"SMITH"}, "{Esc}Y").exit_code, 0);
    EXPECT_EQ(strays(data), std::vector<std::string>{});
    EXPECT_TRUE(whole_report(testsupport::read_file(data + "/SMITH.RNT")));
  }
}

// An addendum with a line in its first section.
std::string addendum_with_text() {
  std::string b = "\x02";
  const std::string text = "Kept line";
  b += static_cast<char>(7 + text.size());
  b += "\xFF\xFF\xFF\xFF" + text + std::string("\0\x01\0", 3);
  for (int s = 0; s < 3; ++s) b += std::string("\x07\xFF\xFF\xFF\xFF\x00\x00\x00", 8);
  return b;
}

// Every save rewrites the addendum, the report and a document library: a
// SIGKILL at any moment leaves temporaries of any of them, and the next
// start of a program of the suite settles them all.
TEST(KillLoop, TheAddendumAndTheLibrariesLeaveNothingAfterTheNextStart) {
  int killed = 0, left = 0;
  for (unsigned seed : {3u, 7u, 11u, 19u, 23u, 42u}) {
    std::mt19937 rng(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    e2e::Install inst = e2e::make_install("kill-files");
    const std::string data = e2e::host_path(inst, "DATA");
    const std::string docs = e2e::host_path(inst, "DOCS");
    ASSERT_EQ(e2e::run(inst, "form1007", {"SMITH"}, "{F3}Y").exit_code, 0);
    testsupport::write_file(data + "/SMITH.RNA", addendum_with_text());
    std::string keys;
    for (int i = 0; i < 60; ++i) keys += "{Ctrl-Y}Oak " + std::to_string(i) + "{F6}{F6}{Enter}{F2}";
    const bool by_signal = WIFSIGNALED(run_and_signal(
        inst, "form1007", {"SMITH"}, keys + "{F1}{F3}", static_cast<int>(rng() % 250000), SIGKILL));
    if (by_signal) ++killed;
    if (!strays(data).empty() || !strays(docs).empty()) ++left;
    // The print program's start settles them as well as the form program's.
    const bool print_first = (seed % 2) != 0;
    ASSERT_EQ(print_first ? e2e::run(inst, "k1007", {"SMITH"}, "{F3}Y").exit_code
                          : e2e::run(inst, "form1007", {"SMITH"}, "{Esc}Y").exit_code,
              0);
    EXPECT_EQ(strays(data), std::vector<std::string>{});
    EXPECT_EQ(strays(docs), std::vector<std::string>{});
    EXPECT_TRUE(whole_report(testsupport::read_file(data + "/SMITH.RNT")));
    EXPECT_NE(testsupport::read_file(data + "/SMITH.RNA").find("Kept line"), std::string::npos);
  }
  std::printf("kill loop (addendum, libraries): %d killed midway, %d left temporaries\n", killed,
              left);
}

// The print program writing PDF after PDF: a termination request or a
// hang-up leaves neither a PDF temporary nor the print data file; after a
// SIGKILL the next start settles them.
TEST(KillLoop, ThePrintProgramsPdfAndPrintDataLeaveNothing) {
  int left_after_kill = 0;
  const int signals[] = {SIGTERM, SIGHUP, SIGKILL};
  for (unsigned seed : {1u, 2u, 4u, 6u, 9u, 12u}) {
    std::mt19937 rng(seed);
    const int sig = signals[seed % 3];
    SCOPED_TRACE("seed " + std::to_string(seed) + ", signal " + std::to_string(sig));
    e2e::BlockSettings s;
    s.return_command = "FORM1007.EXE GREEN";
    e2e::Install inst = e2e::make_install("kill-pdf", s);
    const std::string data = e2e::host_path(inst, "DATA");
    testsupport::write_file(data + "/GREEN.RNT", e2e::plain_paper_report());
    std::string keys = "{Alt-C}{Alt-A*3}";
    for (int i = 0; i < 40; ++i) keys += "1";
    run_and_signal(inst, "k1007", {"GREEN"}, keys + "{F3}Y", static_cast<int>(rng() % 600000), sig);
    std::vector<std::string> left = strays(data);
    const bool print_data_left = testsupport::file_exists(data + "/GREEN.RNS");
    if (sig != SIGKILL) {
      EXPECT_EQ(left, std::vector<std::string>{});
      EXPECT_FALSE(print_data_left);
      continue;
    }
    if (!left.empty() || print_data_left) ++left_after_kill;
    ASSERT_EQ(e2e::run(inst, "form1007", {"GREEN"}, "{Esc}Y").exit_code, 0);
    EXPECT_EQ(strays(data), std::vector<std::string>{});
    EXPECT_FALSE(testsupport::file_exists(data + "/GREEN.RNS"));
  }
  std::printf("kill loop (PDF): %d SIGKILL runs left files for the next start\n", left_after_kill);
}

TEST(KillLoop, TheReportIsWholeAfterEveryKill) {
  Figures f;
  const char* runs = std::getenv("X1007_KILL_RUNS");
  const int n = runs != nullptr ? std::atoi(runs) : 0;
  if (n > 0) {
    for (int i = 0; i < n; ++i) one_run(1000u + static_cast<unsigned>(i), f);
  } else {
    for (unsigned seed : {1u, 2u, 3u, 5u, 8u, 13u, 21u, 34u, 55u, 89u}) one_run(seed, f);
  }
  std::printf(
      "kill loop: %d runs, %d ended by the signal (%d of them SIGTERM/SIGHUP while "
      "starting), %d saved on request, %d whole, %d left temporaries after SIGKILL "
      "(settled at the next start)\n",
      f.runs, f.killed_midway, f.ended_while_starting, f.saved_on_request, f.whole,
      f.strays_after_kill);
  EXPECT_EQ(f.whole, f.runs);
}

}  // namespace
