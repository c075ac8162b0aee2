// Printing through the system's print service: the test starts a scheduler
// of its own (cupsd with a private configuration and socket) with one queue
// whose printer's format is PDF, prints the filled-in report to the unmapped
// PRN (the lp route) and checks the PDF the queue made: titled by report and
// item, one sheet for the page, nothing wrapped. A queue that does not exist
// shows lp's own error on the critical-error screen. Skipped, with a
// message, where cupsd cannot start. Every wait is bounded.
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/e2e_support.h"
#include "tests/e2e/plain_paper_report.h"
#include "tests/support/test_support.h"

namespace {

using namespace std::chrono_literals;

bool have(const char* tool) {
  std::string cmd =
      std::string("command -v ") + tool + " >/dev/null 2>&1 || test -x /usr/sbin/" + tool;
  return std::system(cmd.c_str()) == 0;
}

int capture(const std::string& cmd, std::string& out) {
  std::string file = testsupport::make_temp_dir("cups-tool") + "/out.txt";
  int rc = std::system(("timeout 20 env " + cmd + " > '" + file + "' 2>&1").c_str());
  out = testsupport::read_file(file);
  return rc;
}

// The name of the user running the test.
std::string user_name() {
  const passwd* pw = ::getpwuid(::geteuid());
  return pw != nullptr ? pw->pw_name : std::to_string(::geteuid());
}

// A scheduler of the test's own: everything under dir, clients through the
// socket dir/cups.sock; stopped (by its process id) when the test ends.
struct Scheduler {
  std::string dir, socket;
  pid_t pid = -1;
  std::string why_not;  // set when it could not start

  explicit Scheduler(const std::string& d) : dir(d), socket(d + "/cups.sock") {
    for (const char* sub : {"conf", "spool", "cache", "state", "tmp", "log", "out"})
      ::mkdir((dir + "/" + sub).c_str(), 0777);
    ::chmod(dir.c_str(), 0777);
    ::chmod((dir + "/out").c_str(), 0777);
    ::chmod((dir + "/tmp").c_str(), 0777);
    // Only the test's own user, known to the scheduler by the socket's peer
    // credentials, may do anything, adding its queue included: the built-in
    // policy would let only root and the system group do that.
    const std::string user = user_name();
    testsupport::write_file(dir + "/conf/cupsd.conf",
                            "Listen " + socket +
                                "\nBrowsing No\nLogLevel warn\nWebInterface No\n"
                                "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                "DefaultPolicy test\n<Policy test>\n  <Limit All>\n"
                                "    AuthType Default\n    Require user " +
                                user + "\n    Order deny,allow\n  </Limit>\n</Policy>\n");
    testsupport::write_file(
        dir + "/conf/cups-files.conf",
        "ServerRoot " + dir + "/conf\nRequestRoot " + dir + "/spool\nCacheDir " + dir +
            "/cache\nStateDir " + dir + "/state\nTempDir " + dir + "/tmp\nAccessLog " + dir +
            "/log/access_log\nErrorLog " + dir + "/log/error_log\nPageLog " + dir +
            "/log/page_log\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n"
            "FileDevice Yes\nSandboxing Relaxed\n");
    std::string conf = dir + "/conf/cupsd.conf", files = dir + "/conf/cups-files.conf";
    pid = ::fork();
    if (pid == 0) {
      ::setsid();
      const char* bin = ::access("/usr/sbin/cupsd", X_OK) == 0 ? "/usr/sbin/cupsd" : "cupsd";
      ::execlp(bin, bin, "-f", "-c", conf.c_str(), "-s", files.c_str(),
               static_cast<char*>(nullptr));
      _exit(127);
    }
    for (int i = 0; i < 100 && !testsupport::file_exists(socket); ++i) {
      int status = 0;
      if (::waitpid(pid, &status, WNOHANG) == pid) {
        pid = -1;
        why_not = "cupsd ended at start: " + testsupport::read_file(dir + "/log/error_log");
        return;
      }
      std::this_thread::sleep_for(100ms);
    }
    struct stat sb {};
    if (::stat(socket.c_str(), &sb) != 0) why_not = "cupsd did not open its socket within 10 s";
  }
  ~Scheduler() {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    for (int i = 0; i < 50; ++i) {
      if (::waitpid(pid, nullptr, WNOHANG) == pid) return;
      std::this_thread::sleep_for(100ms);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
  std::string env() const { return "CUPS_SERVER=" + socket; }
};

std::string dump(const e2e::RunResult& r) {
  std::string out = r.stderr_text + "\n";
  for (const e2e::Snapshot& s : r.snaps)
    for (const std::string& row : s.rows) out += row + "\n";
  return out;
}

TEST(K1007Cups, JobThroughTheTestsOwnScheduler) {
  if (!have("cupsd") || !have("lpadmin") || !have("lp") || !have("pdfinfo"))
    GTEST_SKIP() << "cups (cupsd, lp, lpadmin) or poppler-utils are not installed";
  std::string dir = testsupport::make_temp_dir("cups");
  Scheduler cups(dir);
  if (!cups.why_not.empty())
    GTEST_SKIP() << "the test's own cupsd cannot start here: " << cups.why_not;
  std::string out;
  std::string ppd = std::string(X1007_FIXTURES) + "/cups/pdf-file.ppd";
  ASSERT_EQ(
      capture(cups.env() + " lpadmin -p office -E -v file://" + dir + "/out/office.pdf -P " + ppd,
              out),
      0)
      << out;

  e2e::BlockSettings s;
  s.return_command = "FORM1007.EXE GREEN";
  e2e::Install inst = e2e::make_install("cups-job", s);
  testsupport::write_file(e2e::host_path(inst, "DATA\\GREEN.RNT"), e2e::plain_paper_report());
  e2e::RunOptions o;
  o.env = {cups.env(), "LPDEST=office"};
  // The system printer, PRN, unmapped: the lp route.
  e2e::RunResult r = e2e::run(inst, "k1007", {"GREEN"}, "{Alt-C}{Alt-A}1{snap}{F3}Y", o);
  ASSERT_EQ(r.exit_code, 0) << dump(r);
  ASSERT_GE(r.snaps.size(), 1u);
  EXPECT_SCREEN_HAS(r.snaps[0], "Sent to lp") << dump(r);

  // The queue prints the job into its file; wait for it, at most 30 s.
  std::string pdf = dir + "/out/office.pdf";
  bool done = false;
  for (int i = 0; i < 300 && !done; ++i) {
    std::this_thread::sleep_for(100ms);
    capture(cups.env() + " lpstat -W completed -o office", out);
    done = out.find("office-1") != std::string::npos && testsupport::file_exists(pdf);
  }
  ASSERT_TRUE(done) << "the queue did not complete the job: " << out
                    << testsupport::read_file(dir + "/log/error_log");
  ASSERT_EQ(capture("pdfinfo '" + pdf + "'", out), 0) << out;
  EXPECT_NE(out.find("GREEN - A Comparable rent schedule on plain paper"), std::string::npos)
      << out;
  size_t pages = out.find("Pages:");
  ASSERT_NE(pages, std::string::npos);
  EXPECT_EQ(std::atoi(out.c_str() + pages + 6), 1)
      << "one sheet for the page, no blank one after it";
  // Nothing wrapped: the page's 71 lines stay 71 lines, the widest holds all
  // four columns (96 characters).
  ASSERT_EQ(capture("pdftotext -layout '" + pdf + "' -", out), 0) << out;
  int lines = 0;
  size_t widest = 0;
  size_t start = 0;
  while (start < out.size()) {
    size_t end = out.find('\n', start);
    if (end == std::string::npos) end = out.size();
    std::string line = out.substr(start, end - start);
    if (line.find_first_not_of(" \f") != std::string::npos) {
      ++lines;
      size_t chars = 0;
      for (char c : line) chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
      if (chars > widest) widest = chars;
    }
    start = end + 1;
  }
  EXPECT_LE(lines, 71) << out;
  EXPECT_GE(lines, 40) << out;
  EXPECT_GE(widest, 90u) << out;

  // On A4 the Complete report: one A4 sheet per page, every line whole (the
  // file number and the widest line of the form are not broken), each page
  // numbered over the job.
  testsupport::write_file(e2e::host_path(inst, "DATA\\GREEN.RNA"), e2e::plain_paper_addendum());
  ::unlink(pdf.c_str());
  o.env = {cups.env(), "LPDEST=office", "X1007_PAPER=A4"};
  r = e2e::run(inst, "k1007", {"GREEN"}, "{Alt-C}{Alt-A}E1{snap}{F3}Y", o);
  ASSERT_EQ(r.exit_code, 0) << dump(r);
  done = false;
  for (int i = 0; i < 300 && !done; ++i) {
    std::this_thread::sleep_for(100ms);
    capture(cups.env() + " lpstat -W completed -o office", out);
    done = out.find("office-2") != std::string::npos && testsupport::file_exists(pdf);
  }
  ASSERT_TRUE(done) << "the queue did not complete the A4 job: " << out;
  ASSERT_EQ(capture("pdfinfo -f 1 -l 9 '" + pdf + "'", out), 0) << out;
  EXPECT_NE(out.find("Pages:           4"), std::string::npos) << out;
  for (int p = 1; p <= 4; ++p)
    EXPECT_NE(out.find("Page    " + std::to_string(p) + " size:  595"), std::string::npos) << out;
  // The queue's text filter embeds its own font, which pdftotext reads back
  // as other letters (digits and stops not at all): the lines are counted.
  // Each page shows as many lines as the job's text has, none wrapped onto a
  // second one, and the form's widest line is there whole.
  e2e::RunOptions to_file = o;
  std::string job_file = inst.dir + "/job.txt";
  to_file.env.push_back("X1007_DEVICES=PRN=" + job_file);
  r = e2e::run(inst, "k1007", {"GREEN"}, "{Alt-C}{Alt-A}E1{F3}Y", to_file);
  ASSERT_EQ(r.exit_code, 0) << dump(r);
  std::string job = testsupport::read_file(job_file);
  auto count_lines = [](const std::string& text, size_t* widest_line) {
    int n = 0;
    for (size_t at = 0; at < text.size();) {
      size_t end = text.find('\n', at);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(at, end - at);
      at = end + 1;
      if (line.find_first_not_of(" \f\r") == std::string::npos) continue;
      ++n;
      size_t chars = 0;
      for (char c : line) chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
      if (widest_line != nullptr) *widest_line = std::max(*widest_line, chars);
    }
    return n;
  };
  for (int p = 1; p <= 4; ++p) {
    SCOPED_TRACE("A4 page " + std::to_string(p));
    size_t from = 0;
    for (int k = 1; k < p; ++k) from = job.find('\f', from) + 1;
    std::string sent = job.substr(from, job.find('\f', from) - from);
    ASSERT_EQ(capture("pdftotext -layout -f " + std::to_string(p) + " -l " + std::to_string(p) +
                          " '" + pdf + "' -",
                      out),
              0);
    size_t widest_here = 0;
    EXPECT_EQ(count_lines(out, &widest_here), count_lines(sent, nullptr)) << out;
    if (p == 1) {
      EXPECT_GE(widest_here, 90u) << out;
    }
  }

  // A paused queue takes the job and keeps it: the menu says so, with the
  // reason it was paused for when one was given.
  ASSERT_EQ(capture(cups.env() + " PATH=/usr/sbin:/usr/bin:/sbin:/bin cupsdisable office", out), 0)
      << out;
  r = e2e::run(inst, "k1007", {"GREEN"}, "{Alt-C}{Alt-A}1{snap}{F3}Y", o);
  ASSERT_GE(r.snaps.size(), 1u) << dump(r);
  EXPECT_SCREEN_HAS(r.snaps[0], "Sent to lp; the print queue office is paused: the job waits in it")
      << dump(r);
  ASSERT_EQ(capture(cups.env() +
                        " PATH=/usr/sbin:/usr/bin:/sbin:/bin cupsdisable -r 'Out of toner' office",
                    out),
            0)
      << out;
  r = e2e::run(inst, "k1007", {"GREEN"}, "{Alt-C}{Alt-A}1{snap}{F3}Y", o);
  ASSERT_GE(r.snaps.size(), 1u) << dump(r);
  EXPECT_SCREEN_HAS(r.snaps[0], "the print queue office is paused (Out of toner)") << dump(r);

  // A queue that does not exist: lp's own words on the critical-error
  // screen, then in the error box.
  o.env = {cups.env(), "LPDEST=nosuch"};
  r = e2e::run(inst, "k1007", {"GREEN"}, "{Alt-C}{Alt-A}1{snap}F{snap}{Enter}", o);
  ASSERT_GE(r.snaps.size(), 2u) << dump(r);
  EXPECT_SCREEN_HAS(r.snaps[0], "(R)etry (F)ail (Q)uit?") << dump(r);
  EXPECT_SCREEN_HAS(r.snaps[0], "lp failed: lp: Error - ") << dump(r);
  EXPECT_SCREEN_HAS(r.snaps[1], "prtclose() close error: lp failed: lp: Error - LPDEST") << dump(r);
}

// No scheduler answers: the critical-error screen says the print service is
// not running, in whole words, rather than lp's "No default destination".
TEST(K1007Cups, APrintServiceThatIsNotRunningIsNamed) {
  if (!have("lp") || !have("lpstat")) GTEST_SKIP() << "cups' lp and lpstat are not installed";
  std::string dir = testsupport::make_temp_dir("cups-down");
  e2e::BlockSettings s;
  s.return_command = "FORM1007.EXE GREEN";
  e2e::Install inst = e2e::make_install("cups-down", s);
  testsupport::write_file(e2e::host_path(inst, "DATA\\GREEN.RNT"), e2e::plain_paper_report());
  e2e::RunOptions o;
  o.env = {"CUPS_SERVER=" + dir + "/no-such.sock"};
  e2e::RunResult r = e2e::run(inst, "k1007", {"GREEN"}, "{Alt-C}{Alt-A}1{snap}F{Enter}", o);
  ASSERT_GE(r.snaps.size(), 1u) << dump(r);
  const e2e::Snapshot& screen = r.snaps[0];
  EXPECT_SCREEN_HAS(screen, "(R)etry (F)ail (Q)uit?") << dump(r);
  EXPECT_SCREEN_HAS(screen, "lp failed: The print service (CUPS)") << dump(r);
  EXPECT_SCREEN_HAS(screen, "is not running") << dump(r);
}

}  // namespace
