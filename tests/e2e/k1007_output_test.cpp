// k1007's output: where a job went, unmapped devices in the data folder,
// printer commands that fail, programs ended by a signal and the memory
// lines of the information screen.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/e2e/e2e_support.h"
#include "tests/support/test_support.h"

namespace {

// The number of values report_bytes() writes; entries that are not filled in still take their
// place as empty strings.
constexpr int kValues = 394;

// Builds a small report in memory: a 128-byte header, one 0x1A byte, then kValues strings, each
// ended by a NUL. Only the first value holds text, so the size is 128 + 1 + 394 + 11 = 534 bytes.
// The tests look for that one value in the output to tell that the report's data reached it.
std::string report_bytes() {
  std::string header(128, '\0');
  header.replace(0, 4, "CRS:");
  header[6] = 5;
  std::vector<std::string> v(kValues);
  v[0] = "123 MAIN ST";
  std::string out = header + "\x1A";
  // The terminator is built with an explicit length because appending the literal "\0" would add
  // nothing: it reads as an empty C string, and the values would run together.
  for (const std::string& s : v) out += s + std::string(1, '\0');
  return out;
}

// Each test gets its report under the item name SMITH, the same name it passes to k1007. A
// non-empty pak_a is written over PAK\1007-A.PAK after the install is made; an empty one leaves
// the install as install_report() set it up.
e2e::Install install(const std::string& tag, const std::string& pak_a = "") {
  e2e::Install inst = e2e::install_report(tag, "SMITH", report_bytes());
  if (!pak_a.empty()) testsupport::write_file(e2e::host_path(inst, "PAK\\1007-A.PAK"), pak_a);
  return inst;
}

// A PATH without lp: unmapped PRN and LPT1 then write files.
std::string path_without_lp(const e2e::Install& inst) {
  std::string dir = inst.dir + "/nolp";
  ::mkdir(dir.c_str(), 0755);
  // The new, empty directory is the whole PATH, not an addition to it, so no command can be found
  // by its bare name. That is why the pipe case below spells out /bin/cat.
  return "PATH=" + dir;
}

// Runs one job per case and checks both the message on the screen and, where the case names a
// file, the bytes that landed in it.
TEST(K1007Output, EveryJobSaysWhereItWent) {
  struct Case {
    const char* name;
    const char* keys;     // after the start: choose and print
    std::string devices;  // X1007_DEVICES
    const char* shown;    // the line after the job
    const char* file;     // the DOS file that received it ("" none)
  } cases[] = {
      {"text file", "1", "", "Printed to C:\\DATA\\PRINTOUT.TXT", "DATA\\PRINTOUT.TXT"},
      {"unmapped PRN", "{Alt-C}{Alt-A}1", "", "Printed to C:\\DATA\\PRN.OUT", "DATA\\PRN.OUT"},
      {"unmapped LPT1", "{Alt-C}{Alt-A}{Alt-A}1", "", "Printed to C:\\DATA\\LPT1.OUT",
       "DATA\\LPT1.OUT"},
      {"pipe", "{Alt-C}{Alt-A}1", "PRN=|/bin/cat >/dev/null", "Sent to /bin/cat >/dev/null", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    e2e::Install inst = install(std::string("ko-where-") + c.name[0]);
    e2e::RunOptions o;
    o.env.push_back(path_without_lp(inst));
    if (!c.devices.empty()) o.env.push_back("X1007_DEVICES=" + c.devices);
    // The first snapshot is taken right after the job and the second after an extra key, x, which
    // must clear the message. F3 and Y then end the program.
    e2e::RunResult r =
        e2e::run(inst, "k1007", {"SMITH"}, std::string(c.keys) + "{snap}x{snap}{F3}Y", o);
    ASSERT_EQ(r.exit_code, 0) << e2e::run_dump(r, true);
    ASSERT_GE(r.snaps.size(), 2u) << e2e::run_dump(r, true);
    // Rows count from 0, so this is the fifteenth. Searching for the frame character and two
    // spaces in front of the text pins the message to the start of its line, where a bare search
    // would accept it anywhere in the row.
    EXPECT_NE(r.snaps[0].rows[14].find(std::string("│  ") + c.shown), std::string::npos)
        << e2e::run_dump(r, true);
    // Until the next key only.
    EXPECT_SCREEN_LACKS(r.snaps[1], c.shown);
    // The pipe case has no file to read, since its command discards the job.
    if (*c.file) {
      EXPECT_NE(testsupport::read_file(e2e::host_path(inst, c.file)).find("123 MAIN ST"),
                std::string::npos);
    }
    // Nothing lands in the current directory (the drive root here).
    EXPECT_FALSE(testsupport::file_exists(inst.root + "/PRN.OUT"));
    EXPECT_FALSE(testsupport::file_exists(inst.root + "/LPT1.OUT"));
  }
}

TEST(K1007Output, QueuedJobNamesTheQueueFile) {
  e2e::Install inst = install("ko-queue");
  // S Q ESC: queuing on in the configuration menu, then print A.
  e2e::RunResult r = e2e::run(inst, "k1007", {"SMITH"}, "SQ{Esc}1{Enter}{snap}{F3}Y");
  ASSERT_EQ(r.exit_code, 0) << e2e::run_dump(r, true);
  ASSERT_GE(r.snaps.size(), 1u);
  EXPECT_SCREEN_HAS(r.snaps[0], "Queued in C:\\DATA\\PRINT.Q") << e2e::run_dump(r, true);
}

TEST(K1007Output, FailingPrinterCommandReachesTheCriticalErrorScreen) {
  // The command fails the first time and takes the job the second: R sends
  // the whole job again.
  e2e::Install inst = install("ko-pipe");
  std::string flag = inst.dir + "/failed-once", out = inst.dir + "/piped.txt";
  std::string script = inst.dir + "/office";
  // The flag file carries the state between the two runs. The first run finds none, creates it,
  // writes its reason to stderr and exits with 1; the second finds it and copies its input to the
  // output file.
  testsupport::write_file(script, "if [ -e " + flag + " ]; then cat > " + out + "; else touch " +
                                      flag + "; echo 'office: paused' >&2; exit 1; fi\n");
  ::chmod(script.c_str(), 0755);
  e2e::RunOptions o;
  o.env.push_back("X1007_DEVICES=PRN=|" + script);
  e2e::RunResult r = e2e::run(inst, "k1007", {"SMITH"}, "{Alt-C}{Alt-A}1{snap}R{snap}{F3}Y", o);
  ASSERT_EQ(r.exit_code, 0) << e2e::run_dump(r, true);
  ASSERT_GE(r.snaps.size(), 2u) << e2e::run_dump(r, true);
  const e2e::Snapshot& s = r.snaps[0];
  EXPECT_SCREEN_HAS(s, "(R)etry (F)ail (Q)uit?") << e2e::run_dump(r, true);
  EXPECT_SCREEN_HAS(s, "DEVICE NOT READY");
  EXPECT_SCREEN_HAS(s, "Device name.............PRN");
  // The message joins the command's name without its directory and the text it wrote to stderr.
  EXPECT_SCREEN_HAS(s, "office failed: office: paused") << s.rows[6];
  EXPECT_SCREEN_LACKS(r.snaps[1], "(R)etry (F)ail (Q)uit?");
  std::string job = testsupport::read_file(out);
  EXPECT_NE(job.find("123 MAIN ST"), std::string::npos);
  // A form feed as the last byte shows that the retry sent the job through to its end, not just
  // the part left over from the failed attempt.
  EXPECT_EQ(job.back(), '\x0C') << "the whole job, its end command included";

  // F fails the close: the error box names the command's failure.
  inst = install("ko-pipe-f");
  // Overwrites the mapping to the script, which is the last entry in env, so that a single
  // X1007_DEVICES is passed.
  o.env.back() = "X1007_DEVICES=PRN=|false";
  r = e2e::run(inst, "k1007", {"SMITH"}, "{Alt-C}{Alt-A}1{snap}F{snap}{Enter}", o);
  ASSERT_GE(r.snaps.size(), 2u) << e2e::run_dump(r, true);
  // The false command prints nothing, so the message falls back on its exit status.
  EXPECT_SCREEN_HAS(r.snaps[0], "false failed: exit status 1") << e2e::run_dump(r, true);
  EXPECT_SCREEN_HAS(r.snaps[1], "prtclose() close error: false failed: exit status 1")
      << e2e::run_dump(r, true);
  // A command that exits without reading its input can also make the write to the pipe fail; the
  // error box has to give the command's own failure instead.
  EXPECT_SCREEN_LACKS(r.snaps[1], "Broken pipe");
}

// The block prints "a", runs a program and prints "b". The program dies by a signal, so the "b"
// must never be printed.
TEST(K1007Output, ProgramEndedBySignalStopsTheJobWithAWarning) {
  e2e::Install inst = install(
      "ko-signal",
      "V 071387\nT Test job\nT Block 1\nN 1 1 0 0 0\nC \"a\"\nZ C:\\X1007\\DIE.EXE\nC \"b\"\n*\n");
  std::string pcd = testsupport::read_file(std::string(X1007_SOURCE_DIR) + "/data/pak/morv.pcd");
  // Changes the last of these five lines from T N to T S in the installed copy only. The text is
  // 20 bytes, five lines of 4, and the replacement has the same length. If the sequence is not in
  // the file, replace() throws and the test fails here.
  pcd.replace(pcd.find("T F\nT 1\nT N\nT N\nT N\n"), 20, "T F\nT 1\nT N\nT N\nT S\n");
  testsupport::write_file(e2e::host_path(inst, "PAK\\morv.pcd"), pcd);
  // The block names C:\X1007\DIE.EXE, while the host file that stands in for it is lower case and
  // has no extension.
  std::string host = inst.root + "/X1007/die";
  // The shell sends SIGTERM to itself, so it ends by a signal and not with an exit status. SIGTERM
  // is 15, or 0x0F, which is the low byte of the 0x10F expected on the screen.
  testsupport::write_file(host, "#!/bin/sh\nkill -TERM $$\n");
  ::chmod(host.c_str(), 0755);
  e2e::RunResult r = e2e::run(inst, "k1007", {"SMITH"}, "1{snap}{Enter}{F3}Y");
  ASSERT_EQ(r.exit_code, 0) << e2e::run_dump(r, true);
  ASSERT_GE(r.snaps.size(), 1u);
  EXPECT_SCREEN_HAS(r.snaps[0], "spawn() CTRL-C or hard error 0x10F: C:\\X1007\\DIE.EXE")
      << e2e::run_dump(r, true);
  std::string out = testsupport::read_file(e2e::host_path(inst, "DATA\\PRINTOUT.TXT"));
  // The search covers the whole output, so nothing else in this job may print a lower-case b.
  EXPECT_EQ(out.find('b'), std::string::npos) << "the job stopped after the program";
}

TEST(K1007Output, InformationScreenShowsTheMemoryLines) {
  e2e::Install inst = install("ko-info");
  e2e::RunResult r = e2e::run(inst, "k1007", {"SMITH"}, "{Alt-T}{snap}{Enter}{F3}Y");
  ASSERT_GE(r.snaps.size(), 1u);
  const e2e::Snapshot& s = r.snaps[0];
  EXPECT_SCREEN_HAS(s, "Heap: _memavl()=") << e2e::run_dump(r, true);
  for (const char* text : {" stackavail()=", " _memmax()=", "Free system memory: "})
    EXPECT_SCREEN_HAS(s, text);
  // The space after the 0 limits the match to a value of exactly zero.
  EXPECT_SCREEN_LACKS(s, "Free system memory: 0 ") << "the host's available memory";
}

}  // namespace

namespace {

// Checks the limit in three places: the menu's notice, the message after the job and the pages in
// the file.
TEST(K1007Output, InfiniteCopiesOnAFileStopAtTheLimit) {
  e2e::Install inst = install("ko-infinite");
  // The configuration menu tells the limit; Alt-0 then prints until it.
  e2e::RunResult r = e2e::run(inst, "k1007", {"SMITH"}, "S{snap}{Esc}{Alt-0}{snap}{F3}Y");
  ASSERT_EQ(r.exit_code, 0) << e2e::run_dump(r, true);
  ASSERT_GE(r.snaps.size(), 2u);
  EXPECT_SCREEN_HAS(r.snaps[0], "Infinite copies stop after 99 on a file or a print queue.");
  EXPECT_SCREEN_HAS(r.snaps[1],
                    "Printed to C:\\DATA\\PRINTOUT.TXT; infinite copies stopped after 99")
      << e2e::run_dump(r, true);
  std::string out = testsupport::read_file(e2e::host_path(inst, "DATA\\PRINTOUT.TXT"));
  size_t pages = 0;
  // Each copy is one page ended by a form feed, so the number of form feeds is the number of
  // copies.
  for (char c : out) pages += c == '\x0C';
  EXPECT_EQ(pages, 99u);
}

}  // namespace
