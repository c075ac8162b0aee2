// Suspending the suite from outside: a stopped program stops the launcher
// with it, so the shell whose job they are gets the terminal back, and fg
// carries on where the appraiser was.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/e2e/e2e_support.h"
#include "tests/support/pty_session.h"
#include "tests/support/test_support.h"

namespace {

// The children of a process, from /proc.
std::vector<pid_t> children_of(pid_t parent) {
  std::vector<pid_t> out;
  std::ifstream in("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) +
                   "/children");
  pid_t p = 0;
  while (in >> p) out.push_back(p);
  return out;
}

// The first child of parent, waited for up to limit_ms.
pid_t child_of(pid_t parent, int limit_ms = 5000) {
  for (int waited = 0; waited < limit_ms; waited += 10) {
    std::vector<pid_t> c = children_of(parent);
    if (!c.empty()) return c.front();
    ::usleep(10000);
  }
  return -1;
}

TEST(XshellSuspend, AStoppedProgramStopsTheJobAndFgCarriesOn) {
  e2e::Install inst = e2e::make_install("xshell-suspend");
  const std::string root = inst.dir + "/root";
  // A shell with job control runs the launcher as its foreground job.
  const std::string script = "set -m\n\"" + std::string(X1007_BIN_DIR) + "/xshell\" --root \"" +
                             root +
                             "\" SMITH\n"
                             "echo \"job-stopped:$?\"\n"
                             "fg >/dev/null\n"
                             "echo \"job-ended:$?\"\n";
  testsupport::PtySession pty("/bin/bash", {"--norc", "--noprofile", "-c", script},
                              {"X1007_TODAY=2024-05-01", "TERM=xterm"}, inst.dir);
  pty.answers = true;
  ASSERT_TRUE(pty.read_until("*** Address ***")) << pty.output;
  pid_t shell = child_of(pty.pid);
  ASSERT_GT(shell, 0);
  pid_t form = child_of(shell);
  ASSERT_GT(form, 0);
  pty.drain(300);

  // kill -TSTP from another terminal: the shell sees its job stop
  size_t from = pty.output.size();
  ::kill(form, SIGTSTP);
  ASSERT_TRUE(pty.read_until("job-stopped:", from, 5000))
      << "the launcher kept waiting for its stopped program";

  // fg: the form is back and takes the keys again. Its repaint may come in
  // the same read as the shell's line, so it is looked for after that line.
  from = pty.output.find("job-stopped:", from) + std::string("job-stopped:").size();
  ASSERT_TRUE(pty.read_until("*** Address ***", from, 5000)) << pty.output.substr(from);
  pty.drain(300);
  pty.type("12 Oak");
  pty.drain(400);
  ::kill(shell, SIGTERM);  // passed on: the form saves and the suite ends
  ASSERT_TRUE(pty.read_until("job-ended:", from, 10000)) << pty.output.substr(from);
  std::string report = testsupport::read_file(root + "/DATA/SMITH.RNT");
  EXPECT_NE(report.find("12 Oak"), std::string::npos) << pty.output.substr(from);
}

}  // namespace
