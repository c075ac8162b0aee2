// k1007 printing: the installed PAKs on a printer device, small PAKs that
// exercise the run (repetition, loops, tests, jumps, exits, programs,
// queuing), the single page menu, custom PAKs, and the round trip from the
// form program and back through the launcher block.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "common/launcher.h"
#include "tests/e2e/e2e_support.h"
#include "tests/support/test_support.h"

namespace {

// The number of values report_bytes writes, empty ones included. An index given to it must be from
// 0 to 393, since it goes into the vector unchecked.
constexpr int kValues = 394;
// Five lines, one per option. install looks for this exact text in morv.pcd and replaces it, so it
// must match the installed file byte for byte. If the file's defaults change and this doesn't,
// find returns npos and replace throws std::out_of_range.
const std::string kOptions = "T F\nT 1\nT N\nT N\nT N\n";  // the installed defaults

// A report of version 5: the values given by index, the others empty.
std::string report_bytes(const std::vector<std::pair<int, std::string>>& values = {}) {
  // The header is 128 bytes, zero except for the mark at its start and the version in byte 6. The
  // byte 0x1A follows at offset 128, so the first value starts at offset 129. The mark replaces
  // four bytes with four, which keeps these offsets.
  std::string header(128, '\0');
  header.replace(0, 4, "CRS:");
  header[6] = 5;
  std::vector<std::string> v(kValues);
  for (const auto& [index, text] : values) v[size_t(index)] = text;
  std::string out = header + "\x1A";
  // Each value ends with a zero byte, and an empty value is that byte alone, so a value's place in
  // the file gives its index. The zero is built as a string of length one because appending the
  // literal "\0" would add nothing. A report without values is 128 + 1 + 394 = 523 bytes long.
  for (const std::string& s : v) out += s + std::string(1, '\0');
  return out;
}

// Reads the PAK data from the source tree, not from an installation, so the text is free of
// whatever a test has changed in its own copy.
std::string installed(const std::string& file) {
  return testsupport::read_file(std::string(X1007_SOURCE_DIR) + "/data/pak/" + file);
}

// An installation with the report SMITH; pak_a replaces item A's PAK, options
// the default option lines of the printer configuration.
e2e::Install install(const std::string& tag, const std::string& pak_a = "",
                     const std::string& options = kOptions) {
  e2e::Install inst =
      e2e::install_report(tag, "SMITH", report_bytes({{0, "123 MAIN ST"}, {1, "SPRINGFIELD"}}));
  // An empty pak_a means that the installed 1007-A.PAK stays, so a test can't ask for an empty PAK
  // this way.
  if (!pak_a.empty()) testsupport::write_file(e2e::host_path(inst, "PAK\\1007-A.PAK"), pak_a);
  if (options != kOptions) {
    std::string pcd = installed("morv.pcd");
    // The edit starts from the source tree's morv.pcd and then overwrites the installation's copy.
    // Other changes to that file must therefore come after install returns, as aligning_install
    // does it.
    pcd.replace(pcd.find(kOptions), kOptions.size(), options);
    testsupport::write_file(e2e::host_path(inst, "PAK\\morv.pcd"), pcd);
  }
  return inst;
}

// A PAK of blocks given as their lines after the title line.
std::string pak(const std::vector<std::string>& blocks) {
  // Each block's lines must end with a line end, because the "*" that closes the block has to
  // stand on a line of its own. One block of "N 1 1 0 0 0" and a C line becomes a title line "T
  // Block 1", the two lines and "*". The numbers in the titles are what the menu tests look for.
  std::string out = "V 071387\nT Test job\n";
  int n = 0;
  for (const std::string& b : blocks) out += "T Block " + std::to_string(++n) + "\n" + b + "*\n";
  return out;
}

// What the text file printer received, without the form feed and line end
// of its end command.
std::string printed(const e2e::Install& inst) {
  // Takes off one end command at the very end and keeps form feeds further up, so "ab", form feed,
  // line end gives "ab". The length is tested first because the subtraction is unsigned and would
  // wrap on a shorter file. Tests in which the program leaves in the middle of a job read
  // PRINTOUT.TXT directly, to see its exact bytes.
  std::string out = testsupport::read_file(e2e::host_path(inst, "DATA\\PRINTOUT.TXT"));
  const std::string end = "\x0C\r\n";
  if (out.size() >= end.size() && out.compare(out.size() - end.size(), end.size(), end) == 0)
    out.resize(out.size() - end.size());
  return out;
}

void write_program(const e2e::Install& inst, const std::string& name, const std::string& script) {
  std::string host = inst.root + "/X1007/" + name;
  testsupport::write_file(host, "#!/bin/sh\n" + script);
  ::chmod(host.c_str(), 0755);
}

// The first line of a help record's text (its heading mark dropped).
std::string help_line(int record) {
  // The help files have two-digit names: record 8 is 08.txt and record 12 is 12.txt.
  const std::string name =
      (record < 10 ? "/data/help/0" : "/data/help/") + std::to_string(record) + ".txt";
  // Without a line end in the file, find gives npos and the whole text is the line. Spaces at the
  // end are dropped so that the result can be searched for in a screen row; a space after the
  // heading mark stays.
  std::string text = testsupport::read_file(std::string(X1007_SOURCE_DIR) + name);
  std::string line = text.substr(0, text.find('\n'));
  if (!line.empty() && line[0] == '#') line.erase(0, 1);
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

TEST(K1007Print, InstalledRentScheduleReachesTheDeviceAtItsColumns) {
  e2e::Install inst = install("kp-device");
  std::string device = inst.dir + "/prn.out";
  e2e::RunOptions o;
  // Maps the device name PRN to a file on the host, so the bytes a printer would get can be read
  // back. The last check of this test, that PRINTOUT.TXT doesn't exist, shows that the job went to
  // this printer and not also to the text file.
  o.env.push_back("X1007_DEVICES=PRN=" + device);
  // Printer matching off, then the second printer (PRN); two copies of A.
  e2e::RunResult r = e2e::run(inst, "k1007", {"SMITH"}, "{Alt-C}{Alt-A}2{F3}Y", o);
  ASSERT_EQ(r.exit_code, 0) << e2e::run_dump(r);
  std::string out = testsupport::read_file(device);
  std::vector<std::string> lines = e2e::lines_of(out);
  ASSERT_GT(lines.size(), 12u) << out;
  // The form on plain paper: its title, and image row 8, column 15: the
  // subject's address beside its label (the page starts at row 1).
  EXPECT_NE(lines[0].find("SINGLE FAMILY COMPARABLE RENT SCHEDULE"), std::string::npos) << out;
  EXPECT_EQ(lines[7].substr(0, 12), "Address     ");
  // Index 7 is row 8 and offset 14 is column 15, as both count from 0. The label fills the columns
  // before it, so a shift of either one breaks the pair of checks.
  EXPECT_EQ(lines[7].substr(14, 11), "123 MAIN ST") << out;
  EXPECT_EQ(lines[8].substr(14, 11), "SPRINGFIELD");
  // Two copies, two pages: each ends with the printer's form feed.
  size_t first = out.find("123 MAIN ST");
  EXPECT_NE(out.find("123 MAIN ST", first + 1), std::string::npos) << "two copies";
  EXPECT_EQ(std::count(out.begin(), out.end(), '\x0C'), 2);
  // With the count of two above, this shows that the second form feed is the last byte: the device
  // gets no end command after its pages.
  EXPECT_EQ(out.back(), '\x0C');
  EXPECT_FALSE(testsupport::file_exists(e2e::host_path(inst, "DATA\\PRINTOUT.TXT")));
}

// C chooses the item and 1 prints one copy of it. The PAK prints a form and then the print data,
// and the test tells the two parts apart by the form feed between them. printed has already
// removed the one at the end of the job.
TEST(K1007Print, InstalledSecondJobCopiesThePrintData) {
  e2e::Install inst = install("kp-c");
  e2e::RunResult r = e2e::run(inst, "k1007", {"SMITH"}, "C1{F3}Y");
  ASSERT_EQ(r.exit_code, 0) << e2e::run_dump(r);
  std::string out = printed(inst);
  EXPECT_EQ(out.rfind("1007 COMPARABLE RENT SCHEDULE\r\n", 0), 0u) << out;
  EXPECT_NE(out.find("123 MAIN ST"), std::string::npos);
  // The print data listing follows its form feed: one value per line.
  size_t feed = out.find('\x0C');
  ASSERT_NE(feed, std::string::npos);
  // The search starts at the form feed because the form before it holds the same address. The line
  // ends around the values show that each stands on its own line, in index order.
  EXPECT_NE(out.find("\r\n123 MAIN ST\r\nSPRINGFIELD\r\n", feed), std::string::npos) << out;
}

// Each case installs its blocks as item A, prints them on the text file and compares the whole
// output, so a command run too often, too rarely or out of order shows up as a wrong letter. In an
// N line the second number is how often the block runs.
TEST(K1007Print, RunOfBlocksAndCommands) {
  // clang-format off
  struct Case {
    const char* note;
    // The lines of each block, as pak takes them. In the case with G, block 1 prints "a" and jumps
    // to the label in block 2. That drops its own second repetition and its "b"; block 2 runs once
    // from the label ("d") in spite of its three repetitions, and block 3 adds "e".
    std::vector<std::string> blocks;
    // The number of copies, typed in the main menu; the loop adds the keys that leave the program.
    // L depends on it too: with 2, one run of the PAK prints "xxy", and the two runs give
    // "xxyxxy".
    std::string keys;
    // The output without the end command. In the case with printer kinds, "k1k1f0" means that C1
    // and C1.0 apply to the text file printer, while C2, C023 and C.1 don't. In the last case E
    // writes its text with a line end, which B then copies along.
    std::string expected;
  } cases[] = {
      {"two copies run the PAK twice", {"N 1 1 0 0 0\nC \"a\"\n"}, "2", "aa"},
      {"rep 3 runs the block three times", {"N 1 3 0 0 0\nC \"a\"\n", "N 2 1 0 0 0\nC \"b\"\n"},
       "1", "aaab"},
      {"an L loop with one copy falls through",
       {"N 1 1 0 0 0\n: top\nC \"x\"\nL top\nC \"y\"\n"}, "1", "xy"},
      {"an L loop runs as often as the job has copies, per copy",
       {"N 1 1 0 0 0\n: top\nC \"x\"\nL top\nC \"y\"\n"}, "2", "xxyxxy"},
      {"IY with an existing file jumps",
       {"N 1 1 0 0 0\nI \"Y\" \"C:\\PAK\\1007-A.PAK\" \"there\"\nC \"n\"\n: there\nC \"y\"\n"}, "1", "y"},
      {"IN with an existing file does not",
       {"N 1 1 0 0 0\nI \"N\" \"C:\\PAK\\1007-A.PAK\" \"there\"\nC \"n\"\n: there\nC \"y\"\n"}, "1", "ny"},
      {"IN with a missing file jumps",
       {"N 1 1 0 0 0\nI \"N\" \"C:\\PAK\\NONE.PAK\" \"there\"\nC \"n\"\n: there\nC \"y\"\n"}, "1", "y"},
      {"J == compares over the left text: AB against ABC",
       {"N 1 1 0 0 0\nJ \"Y\" \"AB\" \"==\" \"ABC\" \"hit\"\nC \"n\"\n: hit\nC \"y\"\n"}, "1", "y"},
      {"J != with equal texts does not jump",
       {"N 1 1 0 0 0\nJ \"Y\" \"AB\" \"!=\" \"AB\" \"hit\"\nC \"n\"\n: hit\nC \"y\"\n"}, "1", "ny"},
      {"J with N compares without case",
       {"N 1 1 0 0 0\nJ \"N\" \"ab\" \"==\" \"AB\" \"hit\"\nC \"n\"\n: hit\nC \"y\"\n"}, "1", "y"},
      {"a G into another block runs it once from the label, then the rest",
       {"N 1 2 0 0 0\nC \"a\"\nG  THERE\nC \"b\"\n", "N 2 3 0 0 0\nC \"c\"\n: there\nC \"d\"\n",
        "N 3 1 0 0 0\nC \"e\"\n"},
       "1", "ade"},
      {"commands for other printer kinds and feeds are skipped",
       {"N 1 1 0 0 0\nC1 \"k1\"\nC2 \"k2\"\nC023 \"k023\"\nC.1 \"f1\"\nC1.0 \"k1f0\"\n"}, "1", "k1k1f0"},
      {"the file's variables are replaced before a B copy",
       {"N 1 1 0 0 0\nE &DATPATH&NOTE.TXT hello &FILE&\nB &DATPATH&NOTE.TXT\n"}, "1",
       "hello SMITH\r\n"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    // A new installation for each case, because runs in one installation add to the same
    // PRINTOUT.TXT, as the test of W through the launcher shows.
    e2e::Install inst = install("kp-run", pak(c.blocks));
    e2e::RunResult r = e2e::run(inst, "k1007", {"SMITH"}, c.keys + "{F3}Y");
    ASSERT_EQ(r.exit_code, 0) << e2e::run_dump(r);
    EXPECT_EQ(printed(inst), c.expected);
  }
}

TEST(K1007Print, XEndsTheProgramWithItsCode) {
  e2e::Install inst = install("kp-x0", pak({"N 1 1 0 0 0\nC \"a\"\nX 0\nC \"b\"\n"}));
  e2e::RunResult r = e2e::run(inst, "k1007", {"SMITH"}, "1");
  EXPECT_EQ(r.exit_code, 0) << e2e::run_dump(r);
  EXPECT_EQ(testsupport::read_file(e2e::host_path(inst, "DATA\\PRINTOUT.TXT")), "a");
  EXPECT_EQ(e2e::block_text(inst, x1007::kNextCommand), "FORM1007.EXE SMITH");

  inst = install("kp-x2", pak({"N 1 1 0 0 0\nC \"a\"\nX 2 \"Job ended\"\n"}));
  r = e2e::run(inst, "k1007", {"SMITH"}, "1{snap}{Enter}");
  EXPECT_EQ(r.exit_code, 2) << e2e::run_dump(r);
  ASSERT_GE(r.snaps.size(), 1u);
  EXPECT_SCREEN_HAS(r.snaps[0], "Job ended");
  EXPECT_SCREEN_HAS(r.snaps[0], "Hit RETURN when ready");
}

TEST(K1007Print, ZProgramThatFailsStopsTheJobSilently) {
  const std::string spawn_direct = "T F\nT 1\nT N\nT N\nT S\n";
  for (int code : {0, 1}) {
    SCOPED_TRACE(code);
    e2e::Install inst =
        install("kp-z", pak({"N 1 1 0 0 0\nC \"a\"\nZ C:\\X1007\\STEP.EXE one two\nC \"b\"\n"}),
                spawn_direct);
    write_program(inst, "step", "echo \"$@\" > args.txt\nexit " + std::to_string(code) + "\n");
    e2e::RunResult r = e2e::run(inst, "k1007", {"SMITH"}, "1{snap}{F3}Y");
    ASSERT_EQ(r.exit_code, 0) << e2e::run_dump(r);
    EXPECT_EQ(printed(inst), code == 0 ? "ab" : "a");
    ASSERT_GE(r.snaps.size(), 1u);
    EXPECT_SCREEN_LACKS(r.snaps[0], "WARNING");
    EXPECT_EQ(testsupport::read_file(inst.root + "/args.txt"), "one two\n");
  }
}

TEST(K1007Print, ProgramThatCannotStartStopsTheJobWithAWarning) {
  e2e::Install inst =
      install("kp-z-missing", pak({"N 1 1 0 0 0\nC \"a\"\nW C:\\X1007\\NONE.EXE\nC \"b\"\n"}),
              "T F\nT 1\nT N\nT N\nT S\n");
  e2e::RunResult r = e2e::run(inst, "k1007", {"SMITH"}, "1{snap}{Enter}{F3}Y");
  ASSERT_EQ(r.exit_code, 0) << e2e::run_dump(r);
  ASSERT_GE(r.snaps.size(), 1u);
  EXPECT_SCREEN_HAS(r.snaps[0], "spawn() File not found: C:\\X1007\\NONE.EXE");
  EXPECT_EQ(printed(inst), "a");
}

// Follows one job over three runs of the program. The first prints "a" and "b" and leaves at W;
// the second prints "c" and, in the second repetition, "b" before it leaves again; the third
// prints "c" and "d". The place to go on from travels in the return command.
TEST(K1007Print, WThroughTheLauncherResumesAtTheNextCommand) {
  e2e::Install inst =
      install("kp-w", pak({"N 1 1 0 0 0\nC \"a\"\n",
                           "N 2 2 0 0 0\nC \"b\"\nW C:\\X1007\\TOOL.EXE &FILE&\nC \"c\"\n",
                           "N 3 1 0 0 0\nC \"d\"\n"}));
  e2e::RunResult r = e2e::run(inst, "k1007", {"SMITH"}, "1");
  ASSERT_EQ(r.exit_code, 0) << e2e::run_dump(r);
  EXPECT_EQ(e2e::block_text(inst, x1007::kNextCommand), "C:\\X1007\\TOOL.EXE SMITH");
  std::string back = e2e::block_text(inst, x1007::kReturnCommand);
  ASSERT_EQ(back.rfind("k1007.exe SMITH J~A1~", 0), 0u) << back;
  // The expected ending is 19 characters long. The check before it proves that the command has at
  // least 21, so the subtraction can't wrap. The form program stays at the end so that the chain
  // still leads back to it once the job is done.
  ASSERT_EQ(back.substr(back.size() - 19), " FORM1007.EXE SMITH");
  // What was printed before leaving reached the file.
  EXPECT_EQ(testsupport::read_file(e2e::host_path(inst, "DATA\\PRINTOUT.TXT")), "ab");

  // The launcher starts the return command: the run goes on after the W,
  // with the second repetition of its block, then the next block.
  std::vector<std::string> args;
  // Splits the command at single spaces as the launcher would pass it on; two spaces in a row
  // would give an empty argument. The first part is the program's name, which is erased below
  // because run gets the program separately.
  size_t start = 0;
  for (;;) {
    size_t at = back.find(' ', start);
    args.push_back(back.substr(start, at == std::string::npos ? at : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  args.erase(args.begin());
  // No keys: the resumed run prints without asking and leaves by itself at the next W.
  r = e2e::run(inst, "k1007", args, "");
  ASSERT_EQ(r.exit_code, 0) << e2e::run_dump(r);
  EXPECT_EQ(testsupport::read_file(e2e::host_path(inst, "DATA\\PRINTOUT.TXT")), "abcb");
  // The second repetition left again: this time the run ends with the last block.
  back = e2e::block_text(inst, x1007::kReturnCommand);
  ASSERT_EQ(back.rfind("k1007.exe SMITH J~A1~", 0), 0u) << back;
  // The return command has changed with the second leave, so the arguments are built anew. Those
  // of the first leave would resume at the earlier place.
  args.clear();
  start = 0;
  for (;;) {
    size_t at = back.find(' ', start);
    args.push_back(back.substr(start, at == std::string::npos ? at : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  args.erase(args.begin());
  // This run reaches the end of the job and shows the menu, so it needs F3 and Y to leave, unlike
  // the two before it.
  r = e2e::run(inst, "k1007", args, "{F3}Y");
  ASSERT_EQ(r.exit_code, 0) << e2e::run_dump(r);
  EXPECT_EQ(printed(inst), "abcbcd");
  EXPECT_EQ(e2e::block_text(inst, x1007::kNextCommand), "FORM1007.EXE SMITH");
}

TEST(K1007Print, QueuingSavesTheReportAndRunsTheQueuePak) {
  e2e::Install inst = install("kp-queue", "", "T F\nT 1\nT Q\nT N\nT N\n");
  e2e::RunResult r = e2e::run(inst, "k1007", {"SMITH"}, "2{snap}{Enter}{F3}Y");
  ASSERT_EQ(r.exit_code, 0) << e2e::run_dump(r);
  ASSERT_GE(r.snaps.size(), 1u);
  EXPECT_SCREEN_HAS(r.snaps[0], "The report SMITH was added to the print queue")
      << e2e::run_dump(r);
  EXPECT_SCREEN_HAS(r.snaps[0], "C:\\DATA\\PRINT.Q");
  // Queued once, not once per copy.
  EXPECT_EQ(testsupport::read_file(e2e::host_path(inst, "DATA\\PRINT.Q")), "SMITH\r\n");
  EXPECT_FALSE(testsupport::file_exists(e2e::host_path(inst, "DATA\\PRINTOUT.TXT")));
  std::string report = testsupport::read_file(e2e::host_path(inst, "DATA\\SMITH.RNT"));
  ASSERT_GT(report.size(), 128u);
  EXPECT_EQ(report.substr(33, 5), "Q~A2~");
  EXPECT_NE(report.find("123 MAIN ST"), std::string::npos);
}

TEST(K1007Print, SinglePageMenuSelectsEveryPageAndPrintsThemOnce) {
  e2e::Install inst = install(
      "kp-single",
      pak({"N 1 1 0 0 0\nC \"p1\"\n", "N 2 1 0 0 0\nC \"p2\"\n", "N 3 1 0 0 0\nC \"p3\"\n"}));
  e2e::RunResult r = e2e::run(inst, "k1007", {"SMITH"}, "B{Enter}{Shift-F10}{snap}1{Esc}{F3}Y");
  ASSERT_EQ(r.exit_code, 0) << e2e::run_dump(r);
  ASSERT_GE(r.snaps.size(), 1u);
  EXPECT_SCREEN_HAS(r.snaps[0], "*** SINGLE PAGE PRINT-MENU [1007 Form] ***");
  EXPECT_SCREEN_HAS(r.snaps[0], "C Block 3");
  EXPECT_EQ(printed(inst), "p1p2p3");
}

// How many copies are printed before P takes effect isn't fixed, so the test looks for the line
// about the stop and doesn't compare the whole text.
TEST(K1007Print, InfiniteCopiesStopWithP) {
  e2e::Install inst = install("kp-inf", pak({"N 1 1 0 0 0\nC \"a\"\n"}));
  e2e::RunResult r = e2e::run(inst, "k1007", {"SMITH"}, "{Alt-0}{busy}P{Enter}{F3}Y");
  ASSERT_EQ(r.exit_code, 0) << e2e::run_dump(r);
  std::string out = testsupport::read_file(e2e::host_path(inst, "DATA\\PRINTOUT.TXT"));
  EXPECT_NE(out.find("*** PRINTING STOPPED ***"), std::string::npos) << out;
}

// The progress line of infinite copies does not claim a count of 9.
TEST(K1007Print, InfiniteCopiesShowNoCount) {
  e2e::Install inst = install("kp-inf-progress", pak({"N 1 1 0 0 0\nC \"a\"\n"}));
  e2e::RunResult r = e2e::run(inst, "k1007", {"SMITH"}, "{Alt-0}{busy}{snap}P{Enter}{F3}Y");
  ASSERT_EQ(r.exit_code, 0) << e2e::run_dump(r);
  ASSERT_GE(r.snaps.size(), 1u);
  EXPECT_SCREEN_HAS(r.snaps[0], "PRINTING COPY 1 OF ∞") << e2e::run_dump(r);
  EXPECT_SCREEN_LACKS(r.snaps[0], " OF 9") << e2e::run_dump(r);
}

TEST(K1007Print, CustomPakOfTwoPagesLoadsAgain) {
  e2e::Install inst = install(
      "kp-custom",
      pak({"N 1 1 0 0 0\nC \"p1\"\n", "N 2 1 0 0 0\nC \"p2\"\n", "N 3 1 0 0 0\nC 27 \"p3\"\n"}));
  e2e::RunOptions o;
  o.env.push_back("X1007_TODAY=2026-12-22");
  // Pages A and C, Alt-B, Y for item C, a title, Y to overwrite; then item C
  // prints the new PAK.
  e2e::RunResult r = e2e::run(inst, "k1007", {"SMITH"},
                              "B{Enter}AC{Alt-B}YTwo pages{Enter}Y{Esc}C1{snap}{F3}Y", o);
  ASSERT_EQ(r.exit_code, 0) << e2e::run_dump(r);
  std::string text = testsupport::read_file(e2e::host_path(inst, "PAK\\1007-C.PAK"));
  EXPECT_EQ(text,
            "V 071387\n\n  THIS CUSTOM PAK MADE BY BUILD-PAK FROM PRINT.\n\n"
            "T [CUSTOM 12-22-126] Two pages\n\n"
            "T Block 1\nN 1 1 0 0 0\nC 112 49 \n*\n\n"
            "T Block 3\nN 3 1 0 0 0\nC 27 112 51 \n*\n\n");
  ASSERT_GE(r.snaps.size(), 1u);
  EXPECT_SCREEN_HAS(r.snaps[0], "C [CUSTOM 12-22-126] Two pages");
  EXPECT_EQ(printed(inst), "p1\x1Bp3");
}

TEST(K1007Print, WithoutTheMainPakTheProgramStops) {
  e2e::Install inst = install("kp-nopak");
  std::remove(e2e::host_path(inst, "PAK\\1007-A.PAK").c_str());
  e2e::RunResult r = e2e::run(inst, "k1007", {"SMITH"}, "{snap}{Enter}");
  ASSERT_GE(r.snaps.size(), 1u);
  EXPECT_SCREEN_HAS(r.snaps[0], "No find ?0.PAK or ?-A.PAK") << e2e::run_dump(r);
  EXPECT_SCREEN_LACKS(r.snaps[0], "MAIN PRINT-MENU");
}

// Uses make_install because the launcher block needs a return command of its own. The two programs
// are run one after the other in the same installation, and the block is the only link between
// them.
TEST(K1007Print, RoundTripFromTheFormProgramAndBack) {
  e2e::BlockSettings s;
  s.return_command = "C:\\X1007\\XSHELL.EXE";
  e2e::Install inst = e2e::make_install("kp-round", s);
  testsupport::write_file(e2e::host_path(inst, "DATA\\SMITH.RNT"),
                          report_bytes({{0, "123 MAIN ST"}}));
  e2e::RunResult r = e2e::run(inst, "form1007", {"SMITH"}, "{F1}{Alt-P}");
  ASSERT_EQ(r.exit_code, 0) << e2e::run_dump(r);
  std::string next = e2e::block_text(inst, x1007::kNextCommand);
  // Read before k1007 runs, since k1007 writes to the block as well. The last check expects it to
  // have made this return command the next command.
  std::string back = e2e::block_text(inst, x1007::kReturnCommand);
  ASSERT_EQ(next, "C:\\X1007\\K1007.EXE SMITH.RNT");
  // The launcher runs the print command: k1007 with its argument.
  r = e2e::run(inst, "k1007", {next.substr(next.find(' ') + 1)}, "1{F3}Y");
  ASSERT_EQ(r.exit_code, 0) << e2e::run_dump(r);
  EXPECT_NE(testsupport::read_file(e2e::host_path(inst, "DATA\\PRINTOUT.TXT")).find("123 MAIN ST"),
            std::string::npos);
  EXPECT_EQ(e2e::block_text(inst, x1007::kNextCommand), back);
}

}  // namespace

namespace {

TEST(K1007Critical, DeviceErrorShowsTheScreenAndEachAnswer) {
  e2e::RunOptions o;
  o.env.push_back("X1007_DEVICES=PRN=/dev/full");
  // R writes again (and fails again), F fails the write: the job's error box.
  e2e::Install inst = install("kp-crit");
  e2e::RunResult r =
      e2e::run(inst, "k1007", {"SMITH"}, "{Alt-C}{Alt-A}1{snap}R{snap}F{snap}{Enter}", o);
  ASSERT_GE(r.snaps.size(), 3u) << e2e::run_dump(r);
  for (int i = 0; i < 2; ++i) {
    const e2e::Snapshot& s = r.snaps[size_t(i)];
    EXPECT_SCREEN_HAS(s, "The following error has occurred:");
    EXPECT_SCREEN_HAS(s, "WRITE FAULT") << s.rows[5];
    for (const char* text : {"Device name.............PRN", "Device attribute word...0x8000",
                             "(R)etry (F)ail (Q)uit?"})
      EXPECT_SCREEN_HAS(s, text);
    EXPECT_EQ(s.cursor_row, 20);
    EXPECT_EQ(s.cursor_col, 50);
  }
  EXPECT_EQ(r.snaps[1].bells, r.snaps[0].bells + 1);
  EXPECT_SCREEN_LACKS(r.snaps[2], "(R)etry (F)ail (Q)uit?");
  EXPECT_SCREEN_HAS(r.snaps[2], "write error") << e2e::run_dump(r);
  EXPECT_EQ(e2e::block_text(inst, x1007::kNextCommand), "FORM1007.EXE SMITH");

  // Q ends the program at once: the launcher block is left as it was.
  inst = install("kp-crit-q");
  r = e2e::run(inst, "k1007", {"SMITH"}, "{Alt-C}{Alt-A}1xQ", o);
  EXPECT_EQ(r.exit_code, 1) << e2e::run_dump(r);
  EXPECT_EQ(e2e::block_text(inst, x1007::kNextCommand), "");
}

}  // namespace

namespace {

TEST(K1007Commands, DeviceChangeFilesAndTheCommandProcessor) {
  e2e::Install inst = install(
      "kp-cmds",
      pak({"N 1 1 0 0 0\nC \"a\"\nD &DATPATH&OTHER.TXT:\nC \"b\"\nD\nC \"c\"\n"
           "K &DATPATH&GONE.TXT\nS echo shell > fromsh.txt\nE C:\\NO\\DIR\\X.TXT text\n{ Done &FILE&\n"}));
  testsupport::write_file(e2e::host_path(inst, "DATA\\GONE.TXT"), "x");
  e2e::RunResult r = e2e::run(inst, "k1007", {"SMITH"}, "1{snap}{Enter}{snap}{Enter}{F3}Y");
  ASSERT_EQ(r.exit_code, 0) << e2e::run_dump(r);
  // The D device took the bytes between the two D commands; the printer the
  // rest (its end command is empty: its pages end with their form feeds).
  EXPECT_EQ(testsupport::read_file(e2e::host_path(inst, "DATA\\OTHER.TXT")), "b");
  EXPECT_EQ(printed(inst), "ac");
  EXPECT_FALSE(testsupport::file_exists(e2e::host_path(inst, "DATA\\GONE.TXT")));
  EXPECT_EQ(testsupport::read_file(inst.root + "/fromsh.txt"), "shell\n");
  ASSERT_GE(r.snaps.size(), 2u);
  EXPECT_SCREEN_HAS(r.snaps[0], "docommand() open error [C:\\NO\\DIR\\X.TXT]");
  EXPECT_SCREEN_HAS(r.snaps[1], "Done SMITH");
}

// An output file the drives refuse (a link out of the drive, or a file in a
// folder that is one) is named with the reason, nothing outside is written,
// and the run ends as a failure for the launcher to show.
TEST(K1007Commands, RefusedOutputFileSaysWhyAndEndsWithAFailure) {
  struct Case {
    const char* note;
    const char* link;  // DOS path of the link planted, to the outside folder or its file
    bool to_folder;
    std::string pak_a;  // empty: the installed PAK
    const char* message;
  } cases[] = {
      {"the text printer's file is a link out", "DATA\\PRINTOUT.TXT", false, "",
       "ERROR: prtopen() cannot open the output file C:\\DATA\\PRINTOUT.TXT: PRINTOUT.TXT is a "
       "link that leads outside the drives."},
      {"a D device in a folder that is a link out", "OUT", true,
       pak({"N 1 1 0 0 0\nD C:\\OUT\\X.TXT:\nC \"a\"\n"}),
       "ERROR: prtopen() cannot open the output file C:\\OUT\\X.TXT: X.TXT: its folder OUT is a "
       "link that leads outside the drives."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    e2e::Install inst = install("kp-refused", c.pak_a);
    const std::string outside = testsupport::make_temp_dir("kp-outside");
    testsupport::write_file(outside + "/victim", "victim");
    const std::string target = c.to_folder ? outside : outside + "/victim";
    ASSERT_EQ(::symlink(target.c_str(), e2e::host_path(inst, c.link).c_str()), 0);
    e2e::RunResult r = e2e::run(inst, "k1007", {"SMITH"}, "1{snap}{Enter}");
    EXPECT_EQ(r.exit_code, 1) << e2e::run_dump(r);
    EXPECT_NE(r.stderr_text.find(c.message), std::string::npos) << r.stderr_text;
    ASSERT_GE(r.snaps.size(), 1u);
    EXPECT_SCREEN_HAS(r.snaps[0], std::string(c.message).substr(0, 60)) << e2e::run_dump(r);
    EXPECT_SCREEN_LACKS(r.snaps[0], "Unknown error");
    EXPECT_EQ(testsupport::read_file(outside + "/victim"), "victim");
    testsupport::RunResult ls = testsupport::run_program("/bin/ls", {"-A", outside}, {}, "/");
    EXPECT_EQ(ls.stdout_text, "victim\n");
  }
}

TEST(K1007Commands, StructuralFaultsEndTheProgramWithThePosition) {
  // clang-format off
  struct Case {
    std::string block;
    std::string message;
  } cases[] = {
      {"N 1 1 0 0 0\nC \"a\"\nG nowhere\n", "Label missing. {B0 C1 [C:\\PAK\\1007-A.PAK]}"},
      {"N 1 1 0 0 0\nI \"Y\" \"X\"\n", "Bad I line. {B0 C0 [C:\\PAK\\1007-A.PAK]}"},
      {"N 1 1 0 0 0\nJ \"Y\" \"A\" \"<\" \"B\" \"l\"\n", "Bad J line. {B0 C0 [C:\\PAK\\1007-A.PAK]}"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    e2e::Install inst = install("kp-fault", pak({c.block}));
    e2e::RunResult r = e2e::run(inst, "k1007", {"SMITH"}, "1{snap}{Enter}");
    ASSERT_GE(r.snaps.size(), 1u) << e2e::run_dump(r);
    EXPECT_SCREEN_HAS(r.snaps[0], c.message) << e2e::run_dump(r);
    EXPECT_NE(r.exit_code, 97);
    EXPECT_EQ(testsupport::read_file(e2e::host_path(inst, "DATA\\PRINTOUT.TXT")),
              c.block.find("\"a\"") != std::string::npos ? "a" : "");
  }
}

TEST(K1007Menus, MainMenuKeysPromptsAndStatusWords) {
  e2e::Install inst = install("kp-menu", "", "T D\nT 3\nT Q\nT I\nT N\n");
  testsupport::write_file(inst.root + "/FORM.HLP",
                          testsupport::read_file(std::string(X1007_BIN_DIR) + "/FORM.HLP"));
  e2e::RunResult r = e2e::run(inst, "k1007", {"SMITH"},
                              "{snap}"                    // the main menu as it opens
                              "{Down}{snap}"              // item B, the single page menu of A
                              "{Down}{Down}{Down}{snap}"  // around the items back to A
                              "{Alt-C}{Alt-A}{snap}"  // the configuration locked, the next printer
                              "{Alt-H}{snap}{Esc}"    // the print menus' help
                              "K{F3}N{F3}Y");         // a refused key, F3 declined, then taken
  ASSERT_EQ(r.exit_code, 0) << e2e::run_dump(r);
  ASSERT_GE(r.snaps.size(), 5u);
  const e2e::Snapshot& first = r.snaps[0];
  for (const char* text : {"│  Print: A Comparable rent schedule on plain paper",
                           "When file media ready, press RETURN to process selected PAK.",
                           "Order INV ", "Q ON", "Stage DRAFT", "Copies 3", "A-F Select PAK"})
    EXPECT_SCREEN_HAS(first, text);
  EXPECT_EQ(first.cursor_row, 15);
  EXPECT_EQ(first.cursor_col, 10);
  // Down: item B, the single page menu of A.
  EXPECT_SCREEN_HAS(r.snaps[1], "Press RETURN for list of pages from above PAK A.");
  // Three more: past D back to A.
  EXPECT_SCREEN_HAS(r.snaps[2], "When file media ready");
  // Alt-A: the next printer; Alt-C locks the configuration.
  EXPECT_SCREEN_HAS(r.snaps[3], "Config LOCKED");
  EXPECT_TRUE(r.snaps[3].rows[1].find("System printer (PRN)") != std::string::npos)
      << r.snaps[3].rows[1];
  EXPECT_SCREEN_HAS(r.snaps[3], "Press RETURN to process selected PAK.");
  // Alt-H: the help viewer (the print menus' pages start at record 8).
  EXPECT_SCREEN_LACKS(r.snaps[4], "MAIN PRINT-MENU");
  EXPECT_SCREEN_HAS(r.snaps[4], help_line(8)) << help_line(8);
  // K is no item: the bell; F3 N stays, F3 Y ends.
  EXPECT_GE(r.last().bells, 1);
  EXPECT_SCREEN_HAS(r.last(), "Exiting print...");
}

TEST(K1007Menus, ItemDOffersTheSinglePagesOfC) {
  e2e::Install inst = install("kp-d");
  e2e::RunResult r = e2e::run(inst, "k1007", {"SMITH"}, "D{snap}{Enter}{snap}B{snap}2{Esc}{F3}Y");
  ASSERT_EQ(r.exit_code, 0) << e2e::run_dump(r);
  ASSERT_GE(r.snaps.size(), 3u);
  EXPECT_SCREEN_HAS(r.snaps[0], "Press RETURN for list of pages from above PAK C.");
  const e2e::Snapshot& menu = r.snaps[1];
  for (const char* text : {"*** SINGLE PAGE PRINT-MENU [1007 Form] ***",
                           "Single page menu for above item C.", "A Cover line", "B Rent schedule"})
    EXPECT_SCREEN_HAS(menu, text);
  EXPECT_SCREEN_LACKS(menu, "Print data listing");  // a hidden block
  EXPECT_SCREEN_HAS(menu, "Enter: _  A-B Select   RETURN Execute   ESC Exit");
  // B selected: two copies of the rent schedule, with the hidden listing
  // that belongs to it.
  std::string out = printed(inst);
  EXPECT_EQ(out.find("1007 COMPARABLE RENT SCHEDULE"), std::string::npos);
  size_t first = out.find("123 MAIN ST");
  ASSERT_NE(first, std::string::npos) << out;
  EXPECT_NE(out.find("123 MAIN ST", out.find("123 MAIN ST, SPRINGFIELD", first) + 30),
            std::string::npos);
}

TEST(K1007Menus, ConfigurationMenuChangesTheOptions) {
  e2e::Install inst = install("kp-config");
  e2e::RunResult r = e2e::run(inst, "k1007", {"SMITH"}, "S{snap}C5P2QSOO{snap}{Esc}{snap}{F3}Y");
  ASSERT_EQ(r.exit_code, 0) << e2e::run_dump(r);
  ASSERT_GE(r.snaps.size(), 3u);
  const e2e::Snapshot& menu = r.snaps[0];
  for (const char* text :
       {"*** CONFIGURATION PRINT-MENU [1007 Form] ***", "MODIFY CONFIGUATION MENU:",
        "O.........Switch PAK page order (NORM, INV, ALT).", "_ Your choice?"})
    EXPECT_SCREEN_HAS(menu, text);
  const e2e::Snapshot& after = r.snaps[1];
  for (const char* text : {"Copies 5", "Q ON", "Stage DRAFT", "Order ALT ", "Config LOCKED"})
    EXPECT_SCREEN_HAS(after, text);
  EXPECT_SCREEN_HAS(r.snaps[2], "MAIN PRINT-MENU");
  EXPECT_TRUE(r.snaps[2].rows[1].find("System printer (PRN)") != std::string::npos);
}

}  // namespace

namespace {

// The text file printer asks for paper alignment (paper mode 2).
e2e::Install aligning_install(const std::string& tag, const std::string& pak_a) {
  e2e::Install inst = install(tag, pak_a);
  std::string path = e2e::host_path(inst, "PAK\\morv.pcd");
  std::string pcd = testsupport::read_file(path);
  // The third number of the printer's N line goes from 0 to 2. The new text is as long as the old
  // one, so the rest of the file keeps its place, and replace throws if the line isn't there.
  pcd.replace(pcd.find("N 88 0 0 0"), 10, "N 88 0 2 0");
  testsupport::write_file(path, pcd);
  return inst;
}

TEST(K1007Commands, AlignmentPromptOnTheFirstPage) {
  const std::string job = pak({"N 1 2 0 0 0\nA 5 1 1 'X' 20 'Y' 'N' 2\nC \"a\"\n"});
  e2e::Install inst = aligning_install("kp-align", job);
  e2e::RunResult r = e2e::run(inst, "k1007", {"SMITH"}, "1{snap}{Enter}{snap}{F3}Y");
  ASSERT_EQ(r.exit_code, 0) << e2e::run_dump(r);
  ASSERT_GE(r.snaps.size(), 2u);
  EXPECT_SCREEN_HAS(r.snaps[0], "_ Press RETURN to print or SPACE to align paper.");
  EXPECT_SCREEN_LACKS(r.snaps[1], "_ Press RETURN to print or SPACE to align paper.");
  // RETURN: the two line feeds; the second repetition does not ask again.
  EXPECT_EQ(printed(inst), "\r\n\r\na\r\n\r\na");

  // ESC stops the job before anything is printed.
  inst = aligning_install("kp-align-esc", job);
  r = e2e::run(inst, "k1007", {"SMITH"}, "1{Esc}{F3}Y");
  ASSERT_EQ(r.exit_code, 0) << e2e::run_dump(r);
  EXPECT_EQ(printed(inst), "");
}

}  // namespace

namespace {

// Turns the return command in the block into arguments for the next run. "k1007.exe SMITH
// J~A1~..." gives SMITH first and the job second; the program's name is dropped.
std::vector<std::string> return_args(const e2e::Install& inst) {
  std::string back = e2e::block_text(inst, x1007::kReturnCommand);
  std::vector<std::string> args;
  size_t start = 0;
  for (;;) {
    size_t at = back.find(' ', start);
    args.push_back(back.substr(start, at == std::string::npos ? at : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  args.erase(args.begin());
  return args;
}

TEST(K1007Print, SinglePageJobResumesWithItsSelection) {
  e2e::Install inst =
      install("kp-single-w", pak({"N 1 1 0 0 0\nC \"p1\"\n",
                                  "N 2 1 0 0 0\nC \"b\"\nW C:\\X1007\\TOOL.EXE\nC \"c\"\n",
                                  "N 3 1 0 0 0\nC \"p3\"\n", "N 4 1 0 0 0\nC \"p4\"\n"}));
  // Pages A, B and D; the W in page B leaves.
  e2e::RunResult r = e2e::run(inst, "k1007", {"SMITH"}, "B{Enter}ABD1");
  ASSERT_EQ(r.exit_code, 0) << e2e::run_dump(r);
  std::vector<std::string> args = return_args(inst);
  ASSERT_GE(args.size(), 2u);
  EXPECT_EQ(args[1].substr(0, 6), "J~B^1~");
  EXPECT_EQ(testsupport::read_file(e2e::host_path(inst, "DATA\\PRINTOUT.TXT")), "p1b");
  // Back in the single page menu with the same pages: the job goes on after
  // the W, skips the page not selected, and the menu shows again.
  r = e2e::run(inst, "k1007", args, "{snap}{Esc}{F3}Y");
  ASSERT_EQ(r.exit_code, 0) << e2e::run_dump(r);
  EXPECT_EQ(printed(inst), "p1bcp4");
  ASSERT_GE(r.snaps.size(), 1u);
  EXPECT_SCREEN_HAS(r.snaps[0], "*** SINGLE PAGE PRINT-MENU [1007 Form] ***");
}

}  // namespace

namespace {

TEST(K1007Print, TraceShowsEachCommandAndItsReplacement) {
  e2e::Install inst = install("kp-trace", pak({"N 1 1 0 0 0\nE &DATPATH&T.TXT x\n"}));
  e2e::RunResult r = e2e::run(inst, "k1007", {"SMITH"},
                              "{0x00FF}qzx{Alt-7}1{snap}{Enter}{snap}{Enter}{snap}{F3}Y");
  ASSERT_EQ(r.exit_code, 0) << e2e::run_dump(r);
  ASSERT_GE(r.snaps.size(), 3u);
  EXPECT_SCREEN_HAS(r.snaps[0], "PAK TRACE 0 0 >E&DATPATH&T.TXT x");
  EXPECT_SCREEN_HAS(r.snaps[1], "--REPLACED >EC:\\DATA\\T.TXT x");
  EXPECT_EQ(r.snaps[2].rows[0].substr(0, 9), "PAK TRACE");
  EXPECT_EQ(testsupport::read_file(e2e::host_path(inst, "DATA\\T.TXT")), "x\r\n");
}

}  // namespace

namespace {

TEST(K1007Menus, SinglePageScreensOfTwentySixPages) {
  std::vector<std::string> blocks;
  for (int i = 1; i <= 30; ++i) blocks.push_back("N 0 1 0 0 0\nC \"" + std::to_string(i) + ".\"\n");
  e2e::Install inst = install("kp-screens", pak(blocks));
  e2e::RunResult r = e2e::run(inst, "k1007", {"SMITH"},
                              "B{Enter}Z{snap}{PgDn}B{snap}{PgDn}{PgUp}{snap}1{Esc}{F3}Y");
  ASSERT_EQ(r.exit_code, 0) << e2e::run_dump(r);
  ASSERT_GE(r.snaps.size(), 3u);
  const e2e::Snapshot& one = r.snaps[0];
  for (const char* text :
       {"Menu screen 1 of 2", "Selected:   1 out of  30",
        "Enter: _  A-Z PgUp/Dn Select   RETURN Execute   ESC Exit", "Z Block 26"})
    EXPECT_SCREEN_HAS(one, text);
  const e2e::Snapshot& two = r.snaps[1];
  for (const char* text : {"Menu screen 2 of 2", "B Block 28", "Enter: _  A-D PgUp/Dn Select",
                           "Selected:   2 out of  30"})
    EXPECT_SCREEN_HAS(two, text);
  EXPECT_EQ(two.bells, 0);
  // PgDn on the last screen is the bell.
  EXPECT_EQ(r.snaps[2].bells, 1);
  EXPECT_SCREEN_HAS(r.snaps[2], "Menu screen 1 of 2");
  EXPECT_EQ(printed(inst), "26.28.");
}

}  // namespace

namespace {

TEST(K1007Print, QueuingWithoutTheQueuePakWarnsAndGoesOn) {
  e2e::Install inst = install("kp-noq", "", "T F\nT 1\nT Q\nT N\nT N\n");
  std::remove(e2e::host_path(inst, "PAK\\1007-Q.PAK").c_str());
  std::string before = testsupport::read_file(e2e::host_path(inst, "DATA\\SMITH.RNT"));
  e2e::RunResult r = e2e::run(inst, "k1007", {"SMITH"}, "1{snap}{Enter}{snap}{F3}Y");
  ASSERT_EQ(r.exit_code, 0) << e2e::run_dump(r);
  ASSERT_GE(r.snaps.size(), 2u);
  EXPECT_SCREEN_HAS(r.snaps[0], "Q PAK not found ......... will continue");
  EXPECT_SCREEN_HAS(r.snaps[1], "MAIN PRINT-MENU");
  // Nothing was saved or printed.
  EXPECT_EQ(testsupport::read_file(e2e::host_path(inst, "DATA\\SMITH.RNT")), before);
  EXPECT_FALSE(testsupport::file_exists(e2e::host_path(inst, "DATA\\PRINTOUT.TXT")));
}

}  // namespace

namespace {

TEST(K1007Menus, CustomPakOverItemAShowsItsPagesAgain) {
  e2e::Install inst = install(
      "kp-custom-a",
      pak({"N 1 1 0 0 0\nC \"p1\"\n", "N 2 1 0 0 0\nC \"p2\"\n", "N 3 1 0 0 0\nC \"p3\"\n"}));
  e2e::RunOptions o;
  o.env.push_back("X1007_TODAY=2027-01-02");
  // Ctrl-A makes item A the target; the menu is built again from the new PAK.
  e2e::RunResult r =
      e2e::run(inst, "k1007", {"SMITH"},
               "B{Enter}B{Alt-B}{snap}{Ctrl-A}{snap}YMine{Enter}Y{snap}{Esc}{snap}{F3}Y", o);
  ASSERT_EQ(r.exit_code, 0) << e2e::run_dump(r);
  ASSERT_GE(r.snaps.size(), 4u);
  EXPECT_SCREEN_HAS(r.snaps[0], "BUILD CUSTOM PAK: C:\\PAK\\1007-C.PAK");
  EXPECT_SCREEN_HAS(r.snaps[0], "(Y/N) Build custom PAK from selected pages?");
  EXPECT_SCREEN_HAS(r.snaps[1], "BUILD CUSTOM PAK: C:\\PAK\\1007-A.PAK");
  const e2e::Snapshot& rebuilt = r.snaps[2];
  EXPECT_SCREEN_HAS(rebuilt, "*** SINGLE PAGE PRINT-MENU [1007 Form] ***");
  EXPECT_SCREEN_HAS(rebuilt, "A Block 2");
  EXPECT_SCREEN_LACKS(rebuilt, "Block 1");
  EXPECT_SCREEN_HAS(r.snaps[3], "A [CUSTOM 1-2-127] Mine");
  EXPECT_TRUE(testsupport::file_exists(e2e::host_path(inst, "PAK\\1007-C.PAK")));
}

}  // namespace
