// A termination request (SIGTERM, SIGHUP) with a stop handler installed is
// served in the program's own flow at its next key wait, once; signals that
// come while the handler saves wait until the process ends.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/keys.h"
#include "platform/session.h"
#include "tests/support/test_support.h"

namespace {

std::string g_marker;
int g_calls = 0;

// Stands for the form program's save: more signals arrive while it runs.
void slow_save() {
  ++g_calls;
  ::raise(SIGTERM);
  ::raise(SIGHUP);
  ::usleep(50000);
  testsupport::write_file(g_marker, "saved " + std::to_string(g_calls));
}

TEST(StopRequest, ServedOnceAtTheNextKeyWaitAndNotInterrupted) {
  const std::string dir = testsupport::make_temp_dir("stop-request");
  g_marker = dir + "/marker";
  testsupport::write_file(dir + "/keys", "abc");
  std::fflush(nullptr);
  pid_t pid = ::fork();
  if (pid == 0) {
    ::setenv("X1007_KEYS", (dir + "/keys").c_str(), 1);
    ::unsetenv("X1007_SCREEN");
    ::setenv("XSHELL_DRIVES", ("C=" + dir).c_str(), 1);
    char arg0[] = "stopprobe";
    char* argv[] = {arg0, nullptr};
    plat::session_start(1, argv);
    plat::session_on_stop(slow_save);
    if (plat::key_wait() != 'a') ::_exit(60);  // no request yet: a key
    ::raise(SIGTERM);
    plat::key_wait();  // serves the request: does not return
    ::_exit(61);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 1);  // the handler returned: nothing was left to save
  EXPECT_EQ(testsupport::read_file(g_marker), "saved 1");
}

}  // namespace
