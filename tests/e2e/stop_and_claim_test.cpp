// form1007 on a pseudo-terminal: what is typed survives the terminal closing
// and a termination request; a second program on the same report is told and
// writes nothing; the print program's queue keeps a newer save.
#include <gtest/gtest.h>

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/e2e_support.h"
#include "tests/support/pty_session.h"
#include "tests/support/test_support.h"

namespace {

// form1007 on its own terminal, as an appraiser runs it.
testsupport::PtySession form_on_pty(const e2e::Install& inst, const std::string& report) {
  return testsupport::PtySession(
      std::string(X1007_BIN_DIR) + "/form1007", {report},
      {"XSHELL_DRIVES=C=" + inst.root, "XSHELL_BLOCK=" + inst.block_path, "TERM=xterm"}, inst.root);
}

// The launcher on its own terminal, opening the report.
testsupport::PtySession suite_on_pty(const std::string& root, const std::string& report) {
  return testsupport::PtySession(std::string(X1007_BIN_DIR) + "/xshell", {"--root", root, report},
                                 {"TERM=xterm"}, "/");
}

// Types the text a character at a time, each time until the program has
// drawn it (letters and blanks only: digits also stand in cursor moves).
void type_and_see(testsupport::PtySession& p, const std::string& text) {
  for (char c : text) {
    const size_t from = p.output.size();
    p.type(std::string(1, c));
    p.read_until(std::string(1, c), from);
  }
  p.drain(100);
}

// The line discipline as the program left it.
bool cooked(const testsupport::PtySession& p) {
  termios t{};
  if (p.master < 0 || ::tcgetattr(p.master, &t) != 0) return false;
  return (t.c_lflag & ICANON) && (t.c_lflag & ECHO) && (t.c_lflag & ISIG) && (t.c_iflag & ICRNL);
}

// The report's values: the NUL-terminated texts after the 129-byte header.
std::vector<std::string> values_of(const std::string& bytes) {
  std::vector<std::string> v;
  size_t at = 129;
  while (at < bytes.size()) {
    size_t end = bytes.find('\0', at);
    if (end == std::string::npos) break;
    v.push_back(bytes.substr(at, end - at));
    at = end + 1;
  }
  return v;
}

bool holds(const std::string& report_bytes, const std::string& text) {
  for (const std::string& v : values_of(report_bytes))
    if (v == text) return true;
  return false;
}

// The subject address is the first field of the first page: a new report
// opens there.
void type_an_address(testsupport::PtySession& p) {
  ASSERT_TRUE(p.read_until("*** Address ***")) << p.output;
  type_and_see(p, "Oak Lane");
}

TEST(StopSaves, ClosingTheTerminalSavesWhatWasTyped) {
  for (bool backup : {false, true}) {
    SCOPED_TRACE(backup ? "backup on" : "backup off");
    e2e::BlockSettings settings;
    settings.backup = backup;
    e2e::Install inst = e2e::make_install("hangup", settings);
    testsupport::PtySession p = form_on_pty(inst, "SMITH");
    type_an_address(p);
    ::close(p.master);  // the terminal window closes: a hang-up
    p.master = -1;
    EXPECT_EQ(p.wait_exit(), 0);
    std::string saved = testsupport::read_file(e2e::host_path(inst, "DATA\\SMITH.RNT"));
    EXPECT_TRUE(holds(saved, "Oak Lane"));
  }
}

TEST(StopSaves, TerminationSavesAndASecondSignalDoesNotInterrupt) {
  e2e::Install inst = e2e::make_install("sigterm");
  testsupport::PtySession p = form_on_pty(inst, "SMITH");
  type_an_address(p);
  ::kill(p.pid, SIGTERM);
  ::kill(p.pid, SIGTERM);
  ::kill(p.pid, SIGHUP);
  EXPECT_EQ(p.wait_exit(), 0);
  EXPECT_TRUE(cooked(p));  // the terminal is given back
  std::string saved = testsupport::read_file(e2e::host_path(inst, "DATA\\SMITH.RNT"));
  EXPECT_TRUE(holds(saved, "Oak Lane"));
  testsupport::RunResult ls =
      testsupport::run_program("/bin/ls", {"-a", e2e::host_path(inst, "DATA")}, {}, "/");
  EXPECT_EQ(ls.stdout_text.find(".~"), std::string::npos) << ls.stdout_text;
}

TEST(TwoPrograms, TheSecondFormProgramIsToldAndWritesNothing) {
  e2e::Install inst = e2e::make_install("two-forms");
  const std::string report = e2e::host_path(inst, "DATA\\SMITH.RNT");
  ASSERT_EQ(e2e::run(inst, "form1007", {"SMITH"}, "{F3}Y").exit_code, 0);
  const std::string before = testsupport::read_file(report);

  testsupport::PtySession first = form_on_pty(inst, "SMITH");
  ASSERT_TRUE(first.read_until("*** Address ***")) << first.output;
  e2e::RunResult second = e2e::run(inst, "form1007", {"SMITH"}, "{snap}{Enter}");
  EXPECT_EQ(second.exit_code, 0) << second.stderr_text;
  ASSERT_FALSE(second.snaps.empty());
  EXPECT_SCREEN_HAS(second.snaps[0], "SMITH.RNT is in use by another program");
  EXPECT_SCREEN_HAS(second.last(), "Loading File Selector...");
  EXPECT_EQ(testsupport::read_file(report), before);

  // The first goes on and saves as usual.
  type_and_see(first, "Oak Lane");
  ::kill(first.pid, SIGTERM);
  EXPECT_EQ(first.wait_exit(), 0);
  EXPECT_TRUE(holds(testsupport::read_file(report), "Oak Lane"));
}

TEST(TwoPrograms, ANewReportIsClaimedBeforeItsFirstSave) {
  e2e::Install inst = e2e::make_install("two-new");
  const std::string data = e2e::host_path(inst, "DATA");
  testsupport::PtySession first = form_on_pty(inst, "JONES");
  ASSERT_TRUE(first.read_until("*** Address ***")) << first.output;
  // Not on the disk yet, and still the first program's.
  e2e::RunResult second = e2e::run(inst, "form1007", {"JONES"}, "{snap}{Enter}");
  EXPECT_EQ(second.exit_code, 0) << second.stderr_text;
  ASSERT_FALSE(second.snaps.empty());
  EXPECT_SCREEN_HAS(second.snaps[0], "JONES.RNT is in use by another program");
  EXPECT_FALSE(testsupport::file_exists(data + "/JONES.RNT"));
  type_and_see(first, "Elm Street");
  ::kill(first.pid, SIGTERM);
  EXPECT_EQ(first.wait_exit(), 0);
  EXPECT_TRUE(holds(testsupport::read_file(data + "/JONES.RNT"), "Elm Street"));
  testsupport::RunResult ls = testsupport::run_program("/bin/ls", {"-a", data}, {}, "/");
  EXPECT_EQ(ls.stdout_text.find(".~"), std::string::npos) << ls.stdout_text;
}

TEST(LoneBackup, AReportMissingBesideItsBackupIsAnnounced) {
  e2e::Install inst = e2e::make_install("lone-backup");
  const std::string data = e2e::host_path(inst, "DATA");
  ASSERT_EQ(e2e::run(inst, "form1007", {"SMITH"}, "{F3}Y").exit_code, 0);
  ASSERT_EQ(::rename((data + "/SMITH.RNT").c_str(), (data + "/SMITH.RNK").c_str()), 0);
  e2e::RunResult r = e2e::run(inst, "form1007", {"SMITH"}, "{snap}{Enter}{Esc}Y");
  ASSERT_FALSE(r.snaps.empty());
  EXPECT_SCREEN_HAS(r.snaps[0], "SMITH.RNT not found; its backup SMITH.RNK holds the last report");
}

// The children of a process, from /proc.
std::vector<pid_t> children_of(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
  std::vector<pid_t> out;
  long child = 0;
  while (in >> child) out.push_back(static_cast<pid_t>(child));
  return out;
}

TEST(TerminalModes, XshellGivesBackTheModesFoundAtStartAfterAChildWasKilled) {
  const std::string root = testsupport::make_temp_dir("xshell-modes") + "/inst";
  testsupport::PtySession shell = suite_on_pty(root, "SMITH");
  ASSERT_TRUE(shell.read_until("*** Address ***")) << shell.output;
  std::vector<pid_t> kids = children_of(shell.pid);
  ASSERT_EQ(kids.size(), 1u);
  ::kill(kids[0], SIGKILL);  // the form program dies with the terminal raw
  shell.drain(300);
  int code = shell.wait_exit();
  EXPECT_NE(code, -1);
  EXPECT_TRUE(cooked(shell));
}

TEST(StopSaves, TemporariesOfAnInterruptedSaveAreSettledAtTheNextStart) {
  e2e::Install inst = e2e::make_install("strays");
  const std::string data = e2e::host_path(inst, "DATA");
  ASSERT_EQ(e2e::run(inst, "form1007", {"SMITH"}, "{F3}Y").exit_code, 0);
  const std::string report = testsupport::read_file(data + "/SMITH.RNT");
  // The report is whole: the half-written temporaries go.
  testsupport::write_file(data + "/SMITH.RNT.~4242-17", "half a rep");
  testsupport::write_file(data + "/SMITH.RNK.~4242-b0", "half a backup");
  ASSERT_EQ(e2e::run(inst, "form1007", {"SMITH"}, "{Esc}Y").exit_code, 0);
  EXPECT_FALSE(testsupport::file_exists(data + "/SMITH.RNT.~4242-17"));
  EXPECT_FALSE(testsupport::file_exists(data + "/SMITH.RNK.~4242-b0"));
  EXPECT_FALSE(testsupport::file_exists(data + "/SMITH.RNK"));
  EXPECT_EQ(testsupport::read_file(data + "/SMITH.RNT"), report);

  // No report: the temporary is the only copy and is kept like a damaged report.
  testsupport::write_file(data + "/JONES.RNT.~4242-18", report);
  e2e::RunResult r = e2e::run(inst, "form1007", {"JONES"}, "{snap}{Enter}{Esc}Y");
  ASSERT_EQ(r.exit_code, 0);
  ASSERT_FALSE(r.snaps.empty());
  EXPECT_SCREEN_HAS(r.snaps[0], "JONES.RNT not found; its backup JONES.RNK holds the last report");
  EXPECT_FALSE(testsupport::file_exists(data + "/JONES.RNT.~4242-18"));
  EXPECT_EQ(testsupport::read_file(data + "/JONES.RNK"), report);
}

TEST(StopSaves, TerminatingTheLauncherSavesTheReportOpenInTheFormProgram) {
  const std::string root = testsupport::make_temp_dir("xshell-term") + "/inst";
  testsupport::PtySession shell = suite_on_pty(root, "SMITH");
  ASSERT_TRUE(shell.read_until("*** Address ***")) << shell.output;
  type_and_see(shell, "Oak Lane");
  ::kill(shell.pid, SIGTERM);  // only the launcher is asked to end
  EXPECT_NE(shell.wait_exit(), -1);
  EXPECT_TRUE(holds(testsupport::read_file(root + "/DATA/SMITH.RNT"), "Oak Lane"));
  EXPECT_TRUE(cooked(shell));
}

}  // namespace

namespace {

// The print program on its own terminal.
testsupport::PtySession print_on_pty(const e2e::Install& inst, const std::string& report) {
  return testsupport::PtySession(
      std::string(X1007_BIN_DIR) + "/k1007", {report},
      {"XSHELL_DRIVES=C=" + inst.root, "XSHELL_BLOCK=" + inst.block_path, "TERM=xterm"}, inst.root);
}

// A report the form program has open may hold typing not saved yet: the
// print program says which copy it prints; without the form program it
// says nothing.
TEST(TwoPrograms, PrintingAReportOpenInTheFormProgramSaysWhichCopyPrints) {
  e2e::Install inst = e2e::make_install("print-open");
  ASSERT_EQ(e2e::run(inst, "form1007", {"SMITH"}, "{F3}Y").exit_code, 0);
  const std::string notice = "SMITH.RNT is open in the form program; printing the last saved copy";
  testsupport::PtySession form = form_on_pty(inst, "SMITH");
  ASSERT_TRUE(form.read_until("*** Address ***")) << form.output;
  type_and_see(form, "Oak Lane");
  e2e::RunResult r = e2e::run(inst, "k1007", {"SMITH"}, "{snap}{Enter}{snap}{F3}Y");
  EXPECT_EQ(r.exit_code, 0) << e2e::run_dump(r);
  ASSERT_GE(r.snaps.size(), 2u);
  EXPECT_SCREEN_HAS(r.snaps[0], notice) << e2e::run_dump(r, true);
  EXPECT_SCREEN_LACKS(r.snaps[1], notice);
  ::kill(form.pid, SIGTERM);
  EXPECT_EQ(form.wait_exit(), 0);
  e2e::RunResult alone = e2e::run(inst, "k1007", {"SMITH"}, "{snap}{F3}Y");
  ASSERT_FALSE(alone.snaps.empty());
  EXPECT_SCREEN_LACKS(alone.snaps[0], "open in the form program");
}

// The print data file is the print program's while it runs: removed at an
// error end and at a termination request, left alone by another program's
// start while its print program holds it, removed by the next start once
// nobody does.
TEST(PrintData, TheFileGoesAtEveryEndAndALeftoverAtTheNextStart) {
  e2e::Install inst = e2e::make_install("print-data");
  const std::string data = e2e::host_path(inst, "DATA");
  ASSERT_EQ(e2e::run(inst, "form1007", {"SMITH"}, "{F3}Y").exit_code, 0);
  // An error end: a damaged state line ends in the error box.
  e2e::RunResult bad = e2e::run(inst, "k1007", {"SMITH", "C~A1"}, "{snap}{Enter}");
  ASSERT_FALSE(bad.snaps.empty());
  EXPECT_SCREEN_HAS(bad.snaps[0], "ck_stateline") << e2e::run_dump(bad);
  EXPECT_FALSE(testsupport::file_exists(data + "/SMITH.RNS"));

  testsupport::PtySession print = print_on_pty(inst, "SMITH");
  ASSERT_TRUE(print.read_until("MAIN PRINT-MENU")) << print.output;
  print.drain(200);
  ASSERT_TRUE(testsupport::file_exists(data + "/SMITH.RNS"));
  ASSERT_EQ(e2e::run(inst, "form1007", {"JONES"}, "{F3}Y").exit_code, 0);
  EXPECT_TRUE(testsupport::file_exists(data + "/SMITH.RNS"));  // still its program's
  ::kill(print.pid, SIGTERM);
  print.wait_exit();
  EXPECT_FALSE(testsupport::file_exists(data + "/SMITH.RNS"));

  // Left by a print program that was killed: nobody holds it.
  testsupport::write_file(data + "/SMITH.RNS", "left over\n");
  ASSERT_EQ(e2e::run(inst, "form1007", {"JONES"}, "{F3}Y").exit_code, 0);
  EXPECT_FALSE(testsupport::file_exists(data + "/SMITH.RNS"));
}

}  // namespace
