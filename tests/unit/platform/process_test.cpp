// Child programs: the DOS program path and its lower-case fallback, the tail,
// the working directory, exit codes and start failures; the command processor.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dosfs.h"
#include "platform/process.h"
#include "tests/support/test_support.h"

namespace {

struct Bin {
  std::string root;
  Bin() : root(testsupport::make_temp_dir("process")) {
    ::mkdir((root + "/bin").c_str(), 0777);
    ::mkdir((root + "/Work").c_str(), 0777);
    script("bin/cmpdb", "printf '%s|' \"$@\" > \"$OUT\"; pwd >> \"$OUT\"; exit 3");
    script("bin/EXIT0.EXE", "exit 0");
    script("bin/fail.exe", "exit 255");
    testsupport::write_file(root + "/bin/PLAIN.EXE", "not a program");
    ::setenv("OUT", (root + "/out.txt").c_str(), 1);
    plat::drives_init(("C=" + root).c_str(), (root + "/Work").c_str());
  }
  void script(const std::string& rel, const std::string& body) {
    testsupport::write_file(root + "/" + rel, "#!/bin/sh\n" + body + "\n");
    ::chmod((root + "/" + rel).c_str(), 0755);
  }
};

TEST(RunProgram, ExitCodesAndStartFailures) {
  Bin b;
  struct Case {
    const char* program;
    int code;
  } cases[] = {
      {"C:\\BIN\\EXIT0.EXE", 0},
      {"\\bin\\exit0.exe", 0},
      {"C:\\BIN\\CMPDB.EXE", 3},  // no such file: bin/cmpdb
      {"C:\\BIN\\FAIL.EXE", 255},
      {"C:\\BIN\\NOPE.EXE", 0xFF02},
      {"Q:\\BIN\\EXIT0.EXE", 0xFF02},
      {"C:\\BIN\\PLAIN.EXE", 0xFF02},  // exists but cannot start
      {"C:\\BIN", 0xFF02},
      {"NUL", 0xFF02},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(plat::run_program(k.program, ""), k.code) << k.program;
  }
}

TEST(RunProgram, TailAndWorkingDirectory) {
  Bin b;
  EXPECT_EQ(plat::run_program("C:\\BIN\\CMPDB.EXE", "  SMITH.RNT  -A\r"), 3);
  EXPECT_EQ(testsupport::read_file(b.root + "/out.txt"), "SMITH.RNT|-A|" + b.root + "/Work\n");
  // A tail cannot reach the shell: blanks split it, nothing else happens.
  EXPECT_EQ(plat::run_program("C:\\BIN\\CMPDB.EXE", "$(touch x);rm"), 3);
  EXPECT_EQ(testsupport::read_file(b.root + "/out.txt"), "$(touch|x);rm|" + b.root + "/Work\n");
  ASSERT_TRUE(plat::change_directory("\\"));
  EXPECT_EQ(plat::run_program("C:\\BIN\\CMPDB.EXE", ""), 3);
  EXPECT_EQ(testsupport::read_file(b.root + "/out.txt"), "|" + b.root + "\n");
}

// A program is a file the program opens: one that leads out of the drives
// (itself a link, or in a folder that is one) is not started. The one link
// allowed is the launcher's own: a program file that is a link to one of
// the suite's installed programs, beside the running one.
TEST(RunProgram, LinksOutOfTheDrivesAreRefusedButTheSuitesOwnPrograms) {
  Bin b;
  const std::string outside = testsupport::make_temp_dir("process-outside");
  testsupport::write_file(outside + "/tool", "#!/bin/sh\ntouch \"" + outside + "/ran\"\n");
  ::chmod((outside + "/tool").c_str(), 0755);
  ASSERT_EQ(::symlink((outside + "/tool").c_str(), (b.root + "/bin/LINKED.EXE").c_str()), 0);
  ASSERT_EQ(::symlink(outside.c_str(), (b.root + "/OUT").c_str()), 0);
  char self[4096] = {};
  ASSERT_GT(::readlink("/proc/self/exe", self, sizeof self - 1), 0);
  ASSERT_EQ(::symlink(self, (b.root + "/bin/SUITE.EXE").c_str()), 0);
  ASSERT_EQ(::symlink(self, (outside + "/SUITE.EXE").c_str()), 0);
  struct Case {
    const char* program;
    bool runs;
    const char* refusal;  // in error_text() when refused
  } cases[] = {
      {"C:\\BIN\\LINKED.EXE", false, "LINKED.EXE is a link that leads outside the drives"},
      {"C:\\OUT\\TOOL.EXE", false,
       "TOOL.EXE: its folder OUT is a link that leads outside the drives"},
      {"C:\\OUT\\SUITE.EXE", false, "its folder OUT is a link"},
      {"C:\\BIN\\SUITE.EXE", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    EXPECT_EQ(plat::program_exists(c.program), c.runs);
    if (!c.runs) {
      EXPECT_NE(plat::error_text().find(c.refusal), std::string::npos) << plat::error_text();
      EXPECT_EQ(plat::run_program(c.program, ""), 0xFF02);
    }
  }
  EXPECT_FALSE(testsupport::file_exists(outside + "/ran"));
}

TEST(RunCommand, ThroughTheShellInTheDosDirectory) {
  Bin b;
  EXPECT_EQ(plat::run_command("exit 5"), 5);
  EXPECT_EQ(plat::run_command("pwd > \"$OUT\""), 0);
  EXPECT_EQ(testsupport::read_file(b.root + "/out.txt"), b.root + "/Work\n");
}

// Our programs take Ctrl-C as a key; the commands they run are interrupted
// by it as usual (an ignored SIGINT would be inherited and could not be
// undone by the shell).
TEST(RunCommand, CtrlCReachesTheChild) {
  Bin b;
  void (*before)(int) = ::signal(SIGINT, SIG_IGN);
  EXPECT_EQ(plat::run_command("kill -INT $$; exit 0"), 0x100 + SIGINT);
  ::signal(SIGINT, before);
}

}  // namespace
