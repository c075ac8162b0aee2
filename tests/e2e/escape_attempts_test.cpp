// Escape attempts against the real programs, one table: each is refused with
// its message, and nothing outside the drive root is written.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/e2e/e2e_support.h"
#include "tests/support/test_support.h"

namespace {

// Runs the real programs headless on report names and files that must not be opened, then checks
// the host's file system. Each table entry may plant something in a fresh installation, with a
// second temporary folder as the place outside. After the run the loop looks for the message, then
// checks that the outside folder still holds just its unchanged victim file. A separate test types
// bad names into xshell, which is started without a launcher block.
struct Attempt {
  const char* what;
  std::function<void(const e2e::Install&, const std::string& outside)> plant;
  const char* program;
  std::vector<std::string> args;
  const char* keys;
  const char* message;  // shown on some snapshot; empty: none asked for
};

// Searches the whole run, because a message shown at a {snap} may be gone from the last screen
// once Enter is pressed. A run without snapshots gives false.
bool any_snapshot_holds(const e2e::RunResult& r, const std::string& text) {
  for (const e2e::Snapshot& s : r.snaps)
    if (s.contains(text)) return true;
  return false;
}

TEST(EscapeAttempts, EachIsRefusedAndNothingOutsideIsWritten) {
  // symlink stores the target text without needing it to exist, which the dangling case relies on.
  // A failed assertion leaves only this lambda, not the test.
  auto link = [](const std::string& target, const std::string& at) {
    ASSERT_EQ(::symlink(target.c_str(), at.c_str()), 0) << at;
  };
  const Attempt attempts[] = {
      {"a link planted at the temporary name of a save",
       [&](const e2e::Install& i, const std::string& out) {
         // No message is asked for here; a save that wrote through the link would show as a
         // changed victim file.
         link(out + "/victim", e2e::host_path(i, "DATA\\SMITH.$$$"));
       },
       "form1007",
       {"SMITH"},
       "{F3}Y",
       ""},
      {"a report that is a link out of the root",
       [&](const e2e::Install& i, const std::string& out) {
         link(out + "/victim", e2e::host_path(i, "DATA\\SMITH.RNT"));
       },
       "form1007",
       {"SMITH"},
       "{snap}{Enter}",
       "SMITH.RNT is a link that leads outside the drives"},
      {"a dangling link as the report",
       [&](const e2e::Install& i, const std::string& out) {
         // Nothing named new-file exists, so a program that created its report through the link
         // would add a second name to the outside listing.
         link(out + "/new-file", e2e::host_path(i, "DATA\\SMITH.RNT"));
       },
       "form1007",
       {"SMITH"},
       "{snap}{Enter}",
       "SMITH.RNT is a link that leads outside the drives"},
      {"the print program on a linked report",
       [&](const e2e::Install& i, const std::string& out) {
         link(out + "/victim", e2e::host_path(i, "DATA\\SMITH.RNT"));
       },
       "k1007",
       {"SMITH"},
       "{snap}{Enter}{F3}",
       "SMITH.RNT is a link"},
      {"a FIFO as the report",
       [&](const e2e::Install& i, const std::string&) {
         // A plain blocking open of a FIFO for reading waits for a writer, and none comes here.
         ASSERT_EQ(::mkfifo(e2e::host_path(i, "DATA\\SMITH.RNT").c_str(), 0666), 0);
       },
       "form1007",
       {"SMITH"},
       "{snap}{Enter}",
       "SMITH.RNT is not a regular file"},
      {"two reports differing in case",
       [&](const e2e::Install& i, const std::string&) {
         testsupport::write_file(e2e::host_path(i, "DATA\\SMITH.RNT"), "one");
         // The lower-case name is appended on the host side, without passing through host_path.
         // The case needs a file system that tells the two names apart.
         testsupport::write_file(e2e::host_path(i, "DATA") + "/smith.rnt", "two");
       },
       "form1007",
       {"SMITH"},
       "{snap}{Enter}",
       "SMITH.RNT and smith.rnt differ only in case"},
      {"a device name as the report",
       nullptr,
       "form1007",
       {"CON"},
       "{Enter}",
       "CON is a device name"},
      {"a device name with its extension",
       nullptr,
       "form1007",
       {"lpt1.rnt"},
       "{Enter}",
       "LPT1 is a device name"},
      {"a name starting with '-'",
       nullptr,
       "form1007",
       {"-rf"},
       "{Enter}",
       "cannot start with '-'"},
  };
  for (const Attempt& a : attempts) {
    SCOPED_TRACE(a.what);
    e2e::Install inst = e2e::make_install("escape");
    const std::string outside = testsupport::make_temp_dir("escape-outside");
    testsupport::write_file(outside + "/victim", "victim");
    // Entries with nullptr hold an empty std::function, and calling one would throw.
    if (a.plant) a.plant(inst, outside);
    e2e::RunResult r = e2e::run(inst, a.program, a.args, a.keys);
    // 97 is the exit code when the key script runs out, so each script must carry its program to
    // the end.
    EXPECT_NE(r.exit_code, 97) << "the program asked for more keys";
    if (*a.message != 0) {
      // Either place will do: a snapshot of the screen or stderr.
      EXPECT_TRUE(any_snapshot_holds(r, a.message) ||
                  r.stderr_text.find(a.message) != std::string::npos)
          << r.last().rows[23] << "\n"
          << r.last().rows[24] << "\n"
          << r.stderr_text;
    }
    EXPECT_EQ(testsupport::read_file(outside + "/victim"), "victim");
    std::vector<std::string> names;
    // The listing catches added files, including dot files, which the content check above can't
    // see.
    testsupport::RunResult ls = testsupport::run_program("/bin/ls", {"-A", outside}, {}, "/");
    EXPECT_EQ(ls.stdout_text, "victim\n");
  }
}

TEST(EscapeAttempts, TheSelectorRefusesDeviceNamesAndALeadingDash) {
  e2e::Install inst = e2e::make_install("escape-selector");
  e2e::RunOptions o;
  o.with_block = false;  // xshell writes its own
  const std::string root = inst.dir + "/root";
  // The three Backspaces clear "nul" before "-x" is typed, so snapshot 0 belongs to the first name
  // and snapshot 1 to the second.
  e2e::RunResult r = e2e::run(inst, "xshell", {"--root", root},
                              "nul{Enter}{snap}{Backspace*3}-x{Enter}{snap}{Esc}", o);
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  ASSERT_GE(r.snaps.size(), 2u);
  EXPECT_SCREEN_HAS(r.snaps[0], "Not a report name: NUL is a device name") << r.snaps[0].rows[23];
  EXPECT_SCREEN_HAS(r.snaps[1], "Not a report name: a name cannot start with '-'")
      << r.snaps[1].rows[23];
  EXPECT_FALSE(testsupport::file_exists(root + "/DATA/NUL.RNT"));
}

}  // namespace
