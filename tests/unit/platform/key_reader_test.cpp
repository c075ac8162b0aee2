// Keys from a script: the position file shared by programs run one after
// another, {busy} keys seen by polling, and the ways a headless run ends.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "platform/keys.h"
#include "platform/presenter.h"
#include "platform/session.h"
#include "platform/video.h"
#include "tests/support/test_support.h"

namespace {

using testsupport::file_exists;
using testsupport::make_temp_dir;
using testsupport::read_file;
using testsupport::write_file;

// Loading also takes up the position in the .pos file beside the script, so a second call on the
// same path plays the next program starting. A failed load is reported but does not stop the
// calling test.
std::string load(const std::string& path) {
  std::string error;
  EXPECT_TRUE(plat::key_script_load(path.c_str(), error)) << error;
  return error;
}

TEST(KeyReader, PositionCarriesOverToTheNextProgram) {
  std::string dir = make_temp_dir("keypos");
  std::string script = dir + "/keys.txt";
  write_file(script, "ab{Down*3}c");  // a@0 b@1 {Down*3}@2..9 c@10
  load(script);
  EXPECT_EQ(plat::key_script_position(), "0");
  EXPECT_EQ(plat::key_wait(), 'a');
  EXPECT_EQ(plat::key_wait(), 'b');
  EXPECT_EQ(plat::key_script_position(), "2");
  EXPECT_EQ(plat::key_wait(), 0x5000);
  // A position inside a repeat is the token's offset plus the presses already taken: one of the
  // three Downs from offset 2 gives 2:1. After the third the position moves to the next token, 10.
  EXPECT_EQ(plat::key_script_position(), "2:1");
  plat::key_script_save_position();
  EXPECT_EQ(read_file(script + ".pos"), "2:1\n");

  // the next program continues inside the repeat
  load(script);
  EXPECT_EQ(plat::key_wait(), 0x5000);
  EXPECT_EQ(plat::key_wait(), 0x5000);
  EXPECT_EQ(plat::key_script_position(), "10");
  EXPECT_EQ(plat::key_wait(), 'c');
  EXPECT_EQ(plat::key_script_position(), "11");
}

// A program that read no key leaves the position file as it was (a missing
// one stands for the start); one that read a key writes it.
TEST(KeyReader, APositionLeftAsFoundIsNotWrittenAgain) {
  std::string dir = make_temp_dir("keysame");
  std::string script = dir + "/keys.txt";
  write_file(script, "ab");
  load(script);
  plat::key_script_save_position();
  EXPECT_FALSE(file_exists(script + ".pos"));
  EXPECT_EQ(plat::key_wait(), 'a');
  plat::key_script_save_position();
  EXPECT_EQ(read_file(script + ".pos"), "1\n");
  // Finds 1 in the file, the value the last save below arrives at again.
  load(script);
  write_file(script + ".pos", "0\n");  // changed behind this program's back
  std::string error;
  ASSERT_TRUE(plat::key_script_reload(error)) << error;
  EXPECT_EQ(plat::key_wait(), 'a');
  // Reading 'a' from 0 gives 1, the same as at the first load, yet it must be written because the
  // file now holds 0. What counts as unchanged is therefore set by the reload, not by the first
  // load.
  plat::key_script_save_position();
  EXPECT_EQ(read_file(script + ".pos"), "1\n");
}

TEST(KeyReader, ReloadAfterAChildProgram) {
  std::string dir = make_temp_dir("keyreload");
  std::string script = dir + "/keys.txt";
  write_file(script, "{Enter}xyz");
  load(script);
  EXPECT_EQ(plat::key_wait(), 13);
  // Saved before the child's turn so that it would start after {Enter}, whose seven characters put
  // x at 7, y at 8 and z at 9.
  plat::key_script_save_position();
  EXPECT_EQ(read_file(script + ".pos"), "7\n");
  write_file(script + ".pos", "9\n");  // the child read x and y
  std::string error;
  ASSERT_TRUE(plat::key_script_reload(error)) << error;
  EXPECT_EQ(plat::key_wait(), 'z');
}

TEST(KeyReader, PositionFileAtStart) {
  std::string dir = make_temp_dir("keystart");
  std::string script = dir + "/keys.txt";
  write_file(script, "abcdef");
  // No newline at the end here, unlike a saved file; it is accepted all the same.
  write_file(script + ".pos", "4");
  load(script);
  EXPECT_EQ(plat::key_wait(), 'e');

  write_file(script + ".pos", "99\n");  // beyond the end: nothing left
  load(script);
  EXPECT_FALSE(plat::key_ready());

  // A position file that exists must hold a whole valid position: an empty one is an error, though
  // a missing one means the start, and text after a good number is refused too. The error names
  // the position file, not the script.
  for (const char* bad : {"junk", "", "-1", "4:x", "4 5"}) {
    write_file(script + ".pos", bad);
    std::string error;
    EXPECT_FALSE(plat::key_script_load(script.c_str(), error)) << bad;
    EXPECT_NE(error.find(script + ".pos"), std::string::npos) << error;
  }
  std::string error;
  EXPECT_FALSE(plat::key_script_load((dir + "/missing.txt").c_str(), error));
  EXPECT_NE(error.find("missing.txt"), std::string::npos);
}

TEST(KeyReader, OnlyBusyKeysAreSeenByPolling) {
  std::string dir = make_temp_dir("keybusy");
  std::string script = dir + "/keys.txt";
  // {busy} marks just the key after it: b shows up in polling, while a and c are handed out by
  // key_wait alone.
  write_file(script, "a{busy}bc");
  load(script);
  EXPECT_FALSE(plat::key_ready());
  EXPECT_EQ(plat::key_wait(), 'a');
  EXPECT_TRUE(plat::key_ready());
  EXPECT_TRUE(plat::key_ready());  // polling does not take the key
  EXPECT_EQ(plat::key_wait(), 'b');
  EXPECT_FALSE(plat::key_ready());
  EXPECT_EQ(plat::key_wait(), 'c');
}

// Runs a headless session in a child of the test (gtest death test).
struct Headless {
  // The members are initialised in this order, so dir has to stay ahead of the two paths built
  // from it. The test creates them before the child runs and so can read the child's files after
  // it has ended.
  std::string dir = make_temp_dir("headless");
  std::string script = dir + "/keys.txt";
  std::string screen = dir + "/screen.txt";
  void env() const {
    ::setenv("X1007_KEYS", script.c_str(), 1);
    ::setenv("X1007_SCREEN", screen.c_str(), 1);
  }
};

// Called inside the death test's child, so the environment set here does not reach the test
// process.
void start_session(const Headless& h, const char* program) {
  h.env();
  char arg0[32];
  std::snprintf(arg0, sizeof arg0, "%s", program);
  char* argv[] = {arg0, nullptr};
  plat::session_start(1, argv);
}

void run_out_of_keys(const Headless& h) {
  start_session(h, "form1007");
  // 0xC9 is the double-line top left corner in code page 437, which the test looks for as U+2554
  // at the start of the first snapshot.
  plat::video().cells[0] = plat::Cell{0xC9, 0x1F};
  plat::key_wait();
  plat::video_set_cursor(3, 4);
  // The first wait took 'a'. This one meets {snap} after the cursor has moved, so the snapshot
  // shows 3,4; then it finds no key left and ends the process with 97.
  plat::key_wait();
  std::exit(5);  // never reached
}

void start_only(const Headless& h) {
  start_session(h, "k1007");
  // Reached if the script is accepted, so an exit with 97 shows that session_start itself refused
  // it.
  std::exit(0);
}

void read_then_exit(const Headless& h) {
  start_session(h, "form1007");
  plat::key_wait();
  plat::presenter_bell();
  plat::presenter_bell();
  // 13 is the full length of the text: nine characters and two CR LF pairs.
  plat::console_out("\r\nto stderr\r\n", 13);
  plat::session_exit(3, "Improper Logon");
}

void relative_paths_then_move(const Headless& h) {
  // Status 9 sets a failed directory change apart from the 0 the test expects.
  if (::chdir(h.dir.c_str()) != 0) std::exit(9);
  ::setenv("X1007_KEYS", "keys.txt", 1);
  ::setenv("X1007_SCREEN", "screen.txt", 1);
  char arg0[] = "form1007";
  char* argv[] = {arg0, nullptr};
  plat::session_start(1, argv);
  if (::chdir("/") != 0) std::exit(9);  // as a child program in another directory would
  plat::key_wait();
  // Passes the variable as the exit message so that the test can see its value on stderr:
  // session_start has replaced the relative keys.txt with an absolute path, which also holds for a
  // program started from another directory.
  plat::session_exit(0, std::getenv("X1007_KEYS"));
}

TEST(KeyReaderDeathTest, RelativeScriptAndScreenPathsHoldAcrossDirectories) {
  Headless h;
  write_file(h.script, "q");
  EXPECT_EXIT(relative_paths_then_move(h), testing::ExitedWithCode(0), "^/.*/keys\\.txt");
  // Finding the text at 0 means the file begins with it. Screen and position file landed in the
  // starting directory although the child had moved to / before either was written.
  EXPECT_EQ(read_file(h.screen).find("=== screen 1 exit 0 "), 0u);
  EXPECT_EQ(read_file(h.script + ".pos"), "1\n");
}

TEST(KeyReaderDeathTest, ExhaustedScriptSnapsSavesAndExits97) {
  Headless h;
  write_file(h.script, "a{snap}");
  EXPECT_EXIT(run_out_of_keys(h), testing::ExitedWithCode(97), "exhausted");
  std::string snaps = read_file(h.screen);
  EXPECT_EQ(snaps.find("=== screen 1 snap cursor 3,4 shape 6,7 bells 0\n\u2554"), 0u)
      << snaps.substr(0, 80);
  EXPECT_NE(snaps.find("=== screen 2 keys-exhausted cursor 3,4 shape 6,7 bells 0\n"),
            std::string::npos);
  EXPECT_EQ(snaps.find("=== screen 3"), std::string::npos);
  // 'a' and the six characters of {snap} are both used up, which makes 7.
  EXPECT_EQ(read_file(h.script + ".pos"), "7\n");
}

TEST(KeyReaderDeathTest, MalformedScriptStopsAtStart) {
  Headless h;
  write_file(h.script, "ab\n{Enter}{Bogus*2}");
  // The offset counts the line break as well: a, b and the newline take 0 to 2, {Enter} 3 to 9, so
  // the unknown key starts at 10.
  EXPECT_EXIT(start_only(h), testing::ExitedWithCode(97), "\\{Bogus\\*2\\} at offset 10");
  EXPECT_FALSE(file_exists(h.screen));
}

TEST(KeyReaderDeathTest, SessionExitSnapsSavesAndSaysWhy) {
  Headless h;
  write_file(h.script, "xy");
  EXPECT_EXIT(read_then_exit(h), testing::ExitedWithCode(3), "to stderr\r\n(.|\n)*Improper Logon");
  // Without any {snap} the exit itself writes screen 1, with the exit status and the two bells
  // rung since the start.
  EXPECT_EQ(read_file(h.screen).find("=== screen 1 exit 3 cursor 0,0 shape 6,7 bells 2\n"), 0u);
  // One of the two keys was read, so y is left for the next program.
  EXPECT_EQ(read_file(h.script + ".pos"), "1\n");
}

}  // namespace
