// The launcher end to end: a fresh installation, the report selector, the
// settings file and exit codes, headless with key scripts.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/e2e/e2e_support.h"
#include "tests/e2e/filled_report.h"
#include "tests/e2e/saved_report.h"
#include "tests/support/test_support.h"

namespace {

using testsupport::file_exists;
using testsupport::read_file;

struct Shell {
  e2e::Install inst = e2e::make_install("xshell");
  std::string root() const { return inst.dir + "/root"; }
  e2e::RunResult run(const std::string& keys, std::vector<std::string> args = {}) {
    args.insert(args.begin(), {"--root", root()});
    e2e::RunOptions o;
    o.with_block = false;  // xshell writes its own
    return e2e::run(inst, "xshell", args, keys, o);
  }
};

TEST(Xshell, FirstRunSetsUpTheInstallationAndTheSelectorLeavesWithEsc) {
  Shell sh;
  e2e::RunResult r = sh.run("{snap}{Esc}");
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  ASSERT_FALSE(r.snaps.empty());
  EXPECT_SCREEN_HAS(r.snaps[0], "*** REPORTS ***");
  EXPECT_SCREEN_HAS(r.snaps[0], "no reports yet");
  for (const char* f : {"XSHELL.CFG", "XSHELL.BLK", "PAK/morv.pcd", "PAK/1007-A.PAK",
                        "PAK/1007-Q.PAK", "PROG/FORM.HLP", "PROG/RNT_MAP.FMI",
                        "DEFAULT/DEFAULTS.RNT", "PROG/form1007", "PROG/k1007", "PROG/doc_prnt"})
    EXPECT_TRUE(file_exists(sh.root() + "/" + f)) << f;
  EXPECT_EQ(read_file(sh.root() + "/XSHELL.BLK").size(), 2048u);
  // FORM.HLP holds whole help records.
  EXPECT_EQ(read_file(sh.root() + "/PROG/FORM.HLP").size() % 4008, 0u);
}

TEST(Xshell, ANewReportTypedInTheSelectorOpensTheFormProgram) {
  Shell sh;
  // The form program starts a new report on its first page; Esc and Y leave
  // it without saving and come back to the selector; F3 there saves.
  e2e::RunResult r = sh.run("smith{Enter}{snap}{Esc}Y{snap}{Esc}");
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  bool saw_form = false, saw_selector_again = false;
  for (size_t i = 0; i < r.snaps.size(); ++i) {
    if (r.snaps[i].contains("SINGLE FAMILY COMPARABLE RENT SCHEDULE") &&
        !r.snaps[i].contains("*** REPORTS ***"))
      saw_form = true;
    if (saw_form && r.snaps[i].contains("*** REPORTS ***")) saw_selector_again = true;
  }
  EXPECT_TRUE(saw_form);
  EXPECT_TRUE(saw_selector_again);
}

TEST(Xshell, ANewReportTakesTheAppraiserFirmAndClientFromDefaults) {
  Shell sh;
  sh.run("{Esc}");
  // DEFAULTS with every field filled in: only the listed ones may reach a
  // new report, nothing of the property.
  const std::string defaults = e2e::filled_report();
  testsupport::write_file(sh.root() + "/DEFAULT/DEFAULTS.RNT", defaults);
  std::vector<int> taken;
  for (int f = 4; f <= 7; ++f) taken.push_back(e2e::report_field(10, f));    // appraisers
  for (int f = 21; f <= 24; ++f) taken.push_back(e2e::report_field(11, f));  // invoice terms
  for (int f = 1; f <= 16; ++f)
    if (f != 10) taken.push_back(e2e::report_field(12, f));  // client and firm, not the property
  auto is_taken = [&](int i) { return std::find(taken.begin(), taken.end(), i) != taken.end(); };

  // Turned off, a new report starts as it always did: the reference.
  const std::string cfg = read_file(sh.root() + "/XSHELL.CFG");
  std::string off = cfg;
  off.replace(off.find("NEWFROMDEFAULTS = 1"), 19, "NEWFROMDEFAULTS = 0");
  testsupport::write_file(sh.root() + "/XSHELL.CFG", off);
  e2e::RunResult r = sh.run("brown{Enter}{F3}Y{Esc}");
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  const std::string fresh = read_file(sh.root() + "/DATA/BROWN.RNT");
  for (int i : taken) EXPECT_EQ(e2e::saved_value(fresh, i), "") << i;
  testsupport::write_file(sh.root() + "/XSHELL.CFG", cfg);

  // From the selector, and by name on the command line; both open on page A.
  r = sh.run("jones{Enter}{snap}{F3}Y{Esc}");
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  ASSERT_FALSE(r.snaps.empty());
  EXPECT_EQ(e2e::page_tag(r.snaps[0]), "A-1-1");
  r = sh.run("{snap}{F3}Y{Esc}", {"GREEN"});
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  ASSERT_FALSE(r.snaps.empty());
  EXPECT_EQ(e2e::page_tag(r.snaps[0]), "A-1-1");
  for (const char* name : {"JONES.RNT", "GREEN.RNT"}) {
    ASSERT_TRUE(file_exists(sh.root() + "/DATA/" + name)) << name;
    const std::string made = read_file(sh.root() + "/DATA/" + name);
    for (int i = 0; i < 394; ++i) {
      const std::string& from = is_taken(i) ? defaults : fresh;
      EXPECT_EQ(e2e::saved_value(made, i), e2e::saved_value(from, i)) << name << " field " << i;
    }
  }
}

// A version 5 report with a few values set.
std::string report_with(std::vector<std::pair<int, std::string>> set) {
  std::string b(128, '\0');
  b.replace(0, 4, "CRS:");
  b[6] = 5;
  b += '\x1A';
  std::vector<std::string> values(394);
  for (auto& [i, v] : set) values[static_cast<size_t>(i)] = v;
  for (const std::string& v : values) b += v + '\0';
  return b;
}

TEST(Xshell, TheSelectorShowsEachPropertyAndFindsByAnyOfIt) {
  Shell sh;
  sh.run("{Esc}");
  testsupport::write_file(sh.root() + "/DATA/SMITH.RNT",
                          report_with({{0, "12 Oak St"}, {160, "F-2291"}, {193, "Mary Hill"}}));
  testsupport::write_file(sh.root() + "/DATA/JONES.RNT",
                          report_with({{0, "7 Elm Road"}, {205, "First County Bank"}}));
  testsupport::write_file(sh.root() + "/DATA/BROKEN.RNT", "not a report");
  e2e::RunResult r = sh.run("{snap}/county{snap}{Enter}{Esc}{snap}{Esc}");
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  ASSERT_GE(r.snaps.size(), 3u);
  const auto line = [](const e2e::Snapshot& s, int row) {
    return e2e::row_cells(s.rows[row], 1, 78);
  };
  EXPECT_EQ(line(r.snaps[0], 5).substr(0, 66),
            " BROKEN.RNT   (damaged report)                                    ");
  EXPECT_EQ(line(r.snaps[0], 6).substr(0, 66),
            " JONES.RNT    7 Elm Road              First County Bank           ");
  EXPECT_EQ(line(r.snaps[0], 7).substr(0, 66),
            " SMITH.RNT    12 Oak St               Mary Hill         F-2291    ");
  // '/' and a part of the client's name: only that report is listed.
  EXPECT_EQ(line(r.snaps[1], 5).substr(0, 11), " JONES.RNT ");
  EXPECT_EQ(line(r.snaps[1], 6), std::string(78, ' '));
  EXPECT_SCREEN_HAS(r.snaps[1], "1 of 3 reports shown");
  // Esc shows them all again before it leaves.
  EXPECT_EQ(line(r.snaps[2], 5).substr(0, 11), " BROKEN.RNT");
}

TEST(Xshell, BadReportNamesAreRefusedInTheSelector) {
  // Nine characters before the extension: refused with a bell and a message.
  Shell sh2;
  e2e::RunResult r2 = sh2.run("TOOLONGNAME{Enter}{snap}{Esc}");
  ASSERT_EQ(r2.exit_code, 0);
  ASSERT_FALSE(r2.snaps.empty());
  EXPECT_FALSE(file_exists(sh2.root() + "/DATA/TOOLONGNAME.RNT"));
  EXPECT_GE(r2.snaps[0].bells, 1);
  EXPECT_SCREEN_HAS(r2.snaps[0], "TOOLONGNAME");

  // The refusal keeps to its row, whatever was typed: the key line below
  // stays whole.
  for (const char* typed : {"my rpt.x", "NAME1234.RNK", "a.b.c.d.e.f.g"}) {
    Shell sh;
    e2e::RunResult r = sh.run(std::string(typed) + "{Enter}{snap}{Esc}");
    ASSERT_FALSE(r.snaps.empty()) << typed;
    const e2e::Snapshot& s = r.snaps[0];
    const std::string rule =
        " Not a report name: 1 to 8 letters, digits, '_' or '-', with or without .RNT";
    EXPECT_EQ(s.rows[23], rule + std::string(80 - rule.size(), ' ')) << typed;
    EXPECT_EQ(s.rows[24].find("Enter Open   Del Delete"), 1u) << typed;
  }
}

TEST(Xshell, AMalformedSettingsLineIsNamedAndTheDefaultsStay) {
  Shell sh;
  sh.run("{Esc}");  // first run writes the settings file
  testsupport::write_file(sh.root() + "/XSHELL.CFG", "AUTOSAVE = many\nBACKUP = 0\n");
  e2e::RunResult r = sh.run("{snap}x{Esc}");
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  ASSERT_FALSE(r.snaps.empty());
  EXPECT_SCREEN_HAS(r.snaps[0], "XSHELL.CFG: line 1: AUTOSAVE");
  std::string block = read_file(sh.root() + "/XSHELL.BLK");
  EXPECT_EQ(static_cast<uint8_t>(block[254 + 1496]), 5);  // AUTOSAVE default
  EXPECT_EQ(static_cast<uint8_t>(block[254 + 1423]), 0);  // BACKUP from the file
}

TEST(Xshell, AProgramEndingWithAnErrorCodeEndsTheLoop) {
  Shell sh;
  // The key script runs out inside the form program: code 97 comes back.
  e2e::RunResult r = sh.run("", {"SMITH"});
  EXPECT_EQ(r.exit_code, 97);
}

// ---- Sibling programs ----

// A stand-in sibling installed the Linux way (UTIL/plot for C:\UTIL\PLOT.EXE):
// it writes each of its arguments on a line of ARGS in the root, then ends as
// `ending` says.
void install_sibling(const Shell& sh, const std::string& host_rel, const std::string& ending) {
  ::mkdir(sh.root().c_str(), 0777);
  size_t slash = host_rel.rfind('/');
  if (slash != std::string::npos)
    ::mkdir((sh.root() + "/" + host_rel.substr(0, slash)).c_str(), 0777);
  std::string path = sh.root() + "/" + host_rel;
  testsupport::write_file(path, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + sh.root() + "/ARGS'\n" +
                                    ending + "\n");
  ::chmod(path.c_str(), 0755);
}

std::vector<std::string> recorded_args(const Shell& sh) {
  std::vector<std::string> lines = e2e::lines_of(read_file(sh.root() + "/ARGS"));
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// The snapshots the script asked for ({snap}), leaving out the programs' exit
// snapshots.
std::vector<const e2e::Snapshot*> snaps_taken(const e2e::RunResult& r) {
  std::vector<const e2e::Snapshot*> snaps;
  for (const e2e::Snapshot& s : r.snaps)
    if (s.reason == "snap") snaps.push_back(&s);
  return snaps;
}

// The subject's address, then the index screen.
const char* kAddress = "12 Oak St{Enter}Springfield{Enter}";
const std::string kTyped = std::string(kAddress) + "{F1}";

// Alt-D, Enter: form1007 chains to the plot program; xshell runs it with the
// words of the command line, then the return command brings form1007 back
// with PLOT on the saved report, where the appraiser left it (A-1-3), and
// F3 leads to the selector.
TEST(XshellSiblings, ThePlotProgramRunsWithItsArgumentsAndTheReportComesBack) {
  Shell sh;
  install_sibling(sh, "UTIL/plot", "exit 0");
  e2e::RunResult r = sh.run(kTyped + "{Alt-D}{Enter}{snap}{F3}Y{snap}{Esc}", {"SMITH"});
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  EXPECT_EQ(recorded_args(sh),
            (std::vector<std::string>{"C:\\PICTURES\\SMITH.RNP", "C:\\PICTURES\\DEFAULTS.RNP",
                                      "-[Q]+Vormbladquixen+Hestrupal+7702"}));
  std::vector<const e2e::Snapshot*> snaps = snaps_taken(r);
  ASSERT_EQ(snaps.size(), 2u);
  EXPECT_EQ(snaps[0]->rows[0].substr(0, 5), "A-1-3");  // form1007 again, where it was left
  EXPECT_TRUE(snaps[0]->contains("12 Oak St"));
  EXPECT_FALSE(snaps[0]->contains("press a key"));
  EXPECT_TRUE(snaps[1]->contains("*** REPORTS ***"));
  EXPECT_TRUE(snaps[1]->contains("SMITH"));
  EXPECT_NE(read_file(sh.root() + "/DATA/SMITH.RNT").find("12 Oak St"), std::string::npos);
}

// The second sketch program runs in its own folder, where form1007 left its
// description file, and gets the report's name and the folder of the data.
TEST(XshellSiblings, TheSecondSketchProgramRunsInItsFolder) {
  Shell sh;
  install_sibling(sh, "VRTX/vrtx", "pwd > '" + sh.root() + "/PWD'; test -f SMITH.VXI || exit 5");
  e2e::RunResult r = sh.run(kTyped + "{Alt-D}2{Enter}{snap}{F3}Y{Esc}", {"SMITH"});
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  EXPECT_EQ(recorded_args(sh),
            (std::vector<std::string>{"SMITH._RN", "-x", "C:\\PROG", "NUL", "SMITH"}));
  EXPECT_EQ(read_file(sh.root() + "/PWD"), sh.root() + "/VRTX\n");
  std::vector<const e2e::Snapshot*> snaps = snaps_taken(r);
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_FALSE(snaps[0]->contains("press a key")) << snaps[0]->rows[24];
  EXPECT_EQ(snaps[0]->rows[0].substr(0, 5), "A-1-3");
}

// A sibling that fails, or cannot be found: a notice, then the return
// command as after a good end; the report was saved before it ran.
TEST(XshellSiblings, AFailedOrMissingSiblingIsNamedAndTheReturnCommandFollows) {
  const struct {
    const char* why;
    const char* program;  // host file installed, or nullptr
    const char* ending;
    const char* keys;  // after the subject's address
    const char* notice;
  } cases[] = {
      {"exit code", "UTIL/plot", "exit 3", "{F1}{Alt-D}{Enter}",
       "PLOT.EXE ended with code 3; press a key to go back."},
      {"signal", "UTIL/plot", "kill -KILL $$", "{F1}{Alt-D}{Enter}",
       "PLOT.EXE was stopped (signal 9); press a key to go back."},
      {"not executable", "UTIL/plot", "chmod", "{F1}{Alt-D}{Enter}",
       "Cannot start PLOT.EXE (DOS error"},
      {"data service installed", "PROG/dsv", "exit 0", "{Alt-M}Y", nullptr},
      {"data service missing", nullptr, "", "{Alt-M}Y",
       "C:\\PROG\\DSV.EXE is not installed here; press a key to go back."},
      {"data service a link out of the drive", "PROG/dsv", "link out", "{Alt-M}Y",
       "C:\\PROG\\DSV.EXE leads outside the drives; press a key to go back."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    Shell sh;
    const std::string outside = testsupport::make_temp_dir("xshell-outside");
    if (std::string(c.ending) == "link out") {
      // The program lives outside the drive, its link in the program folder.
      install_sibling(sh, c.program, "exit 0");
      std::string inside = sh.root() + "/" + c.program;
      ASSERT_EQ(::rename(inside.c_str(), (outside + "/dsv").c_str()), 0);
      ASSERT_EQ(::symlink((outside + "/dsv").c_str(), inside.c_str()), 0);
    } else if (c.program != nullptr) {
      install_sibling(sh, c.program, c.ending);
    }
    if (std::string(c.ending) == "chmod") ::chmod((sh.root() + "/" + c.program).c_str(), 0644);
    // Without a program of that name (a folder is none) the data service
    // is missing: xshell links its own over nothing else.
    if (c.program == nullptr) {
      for (const char* d : {"", "/PROG", "/PROG/dsv"}) ::mkdir((sh.root() + d).c_str(), 0777);
    }
    // The notice takes a key; form1007 comes back where it was left.
    std::string after = c.notice != nullptr ? "{snap}x{snap}" : "{snap}";
    e2e::RunResult r = sh.run(std::string(kAddress) + c.keys + after + "{F3}Y{Esc}", {"SMITH"});
    ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
    std::vector<const e2e::Snapshot*> snaps = snaps_taken(r);
    ASSERT_EQ(snaps.size(), c.notice != nullptr ? 2u : 1u);
    const e2e::Snapshot& back = *snaps.back();
    EXPECT_EQ(back.rows[0].substr(0, 5), "A-1-3");
    EXPECT_SCREEN_HAS(back, "12 Oak St");
    EXPECT_SCREEN_LACKS(back, "press a key");
    if (c.notice != nullptr) {
      EXPECT_NE(snaps[0]->rows[24].find(c.notice), std::string::npos) << snaps[0]->rows[24];
      if (std::string(c.ending) == "link out") {
        EXPECT_FALSE(file_exists(sh.root() + "/ARGS"));
      }
    } else {
      EXPECT_EQ(recorded_args(sh), (std::vector<std::string>{"SMITH.RNT", "A"}));
    }
    EXPECT_NE(read_file(sh.root() + "/DATA/SMITH.RNT").find("12 Oak St"), std::string::npos);
  }
}

// Without the plot program's key in the settings the plot program is not
// started: its error window, and form1007 stays.
TEST(XshellSiblings, WithoutAPlotTokenThePlotProgramIsNotStarted) {
  Shell sh;
  sh.run("{Esc}");  // first run writes the settings file
  std::string cfg = read_file(sh.root() + "/XSHELL.CFG");
  size_t at = cfg.find("PLOTTOKEN = ");
  ASSERT_NE(at, std::string::npos);
  cfg.replace(at, cfg.find('\n', at) - at, "PLOTTOKEN =");
  testsupport::write_file(sh.root() + "/XSHELL.CFG", cfg);
  install_sibling(sh, "UTIL/plot", "exit 0");
  e2e::RunResult r = sh.run(kTyped + "{Alt-D}{Enter}{snap}x{snap}{F3}Y{Esc}", {"SMITH"});
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  ASSERT_GE(r.snaps.size(), 2u);
  EXPECT_SCREEN_HAS(r.snaps[0], "Error...No plot token set");
  EXPECT_SCREEN_HAS(r.snaps[1], "Please Make a Selection");
  EXPECT_FALSE(file_exists(sh.root() + "/ARGS"));
  EXPECT_EQ(read_file(sh.root() + "/XSHELL.CFG"), cfg);  // an empty line is not "missing"
}

// A key with a blank set in the environment would reach the plot program as
// two arguments: it is refused with a notice, and the installation's key goes.
TEST(XshellSiblings, APlotTokenWithBlanksFromTheEnvironmentIsRefused) {
  Shell sh;
  install_sibling(sh, "UTIL/plot", "exit 0");
  e2e::RunOptions o;
  o.with_block = false;
  o.env.push_back("PLOTTOKEN=-K1 /X");
  e2e::RunResult r = e2e::run(sh.inst, "xshell", {"--root", sh.root(), "SMITH"},
                              "{snap}x" + kTyped + "{Alt-D}{Enter}{F3}Y{Esc}", o);
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  ASSERT_GE(r.snaps.size(), 1u);
  EXPECT_SCREEN_HAS(r.snaps[0], "Environment PLOTTOKEN ignored: one word without blanks is needed")
      << r.snaps[0].rows[24];
  EXPECT_EQ(recorded_args(sh),
            (std::vector<std::string>{"C:\\PICTURES\\SMITH.RNP", "C:\\PICTURES\\DEFAULTS.RNP",
                                      "-[Q]+Vormbladquixen+Hestrupal+7702"}));
}

// An installation from before the key was a setting: its settings file gets
// the line, the rest of it untouched, and the plot program its key.
TEST(XshellSiblings, AnOlderSettingsFileGetsThePlotTokenLine) {
  Shell sh;
  ::mkdir(sh.root().c_str(), 0777);
  const std::string old = "# mine\nBACKUP = 0\n";
  testsupport::write_file(sh.root() + "/XSHELL.CFG", old);
  install_sibling(sh, "UTIL/plot", "exit 0");
  e2e::RunResult r = sh.run(kTyped + "{Alt-D}{Enter}{F3}Y{Esc}", {"SMITH"});
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  std::string cfg = read_file(sh.root() + "/XSHELL.CFG");
  EXPECT_EQ(cfg.substr(0, old.size()), old);
  EXPECT_NE(cfg.find("\nPLOTTOKEN = -[Q]+Vormbladquixen+Hestrupal+7702\n"), std::string::npos)
      << cfg;
  std::vector<std::string> args = recorded_args(sh);
  ASSERT_EQ(args.size(), 3u);
  EXPECT_EQ(args[2], "-[Q]+Vormbladquixen+Hestrupal+7702");
}

// Files whose names the programs refuse are listed marked, with no mojibake,
// and choosing one says why and keeps the selector: the launcher never ends
// for a bad name.
TEST(Xshell, TheSelectorMarksNamesTheProgramsRefuseAndNeverOpensThem) {
  Shell sh;
  ASSERT_EQ(sh.run("{Esc}").exit_code, 0);  // the first run sets up the installation
  const std::string data = sh.root() + "/DATA/";
  for (const char* name : {"-RF.RNT", "CON.RNT", "GOOD.RNT",
                           "\xC3\x84"
                           "BC.RNT"})
    testsupport::write_file(data + name, "x");
  // Sorted: -RF, CON, GOOD, then the name in another alphabet.
  e2e::RunResult r = sh.run(
      "{snap}{Enter}{snap}{Down}{Enter}{snap}{Down}{Down}{Enter}{snap}{Home}{Down}{Del}{snap}{Esc}");
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  std::vector<const e2e::Snapshot*> snaps = snaps_taken(r);
  ASSERT_EQ(snaps.size(), 5u);
  const e2e::Snapshot& list = *snaps[0];
  EXPECT_SCREEN_HAS(list, " -RF.RNT      NAME NOT USABLE") << list.rows[5];
  EXPECT_SCREEN_HAS(list, " CON.RNT      NAME NOT USABLE") << list.rows[6];
  EXPECT_SCREEN_LACKS(list, "GOOD.RNT     NAME NOT USABLE");
  EXPECT_SCREEN_HAS(list, " ??BC.RNT     NAME NOT USABLE") << list.rows[8];
  const struct {
    const e2e::Snapshot* snap;
    const char* message;
  } refusals[] = {
      {snaps[1], "Cannot open -RF.RNT: a name cannot start with '-'"},
      {snaps[2], "Cannot open CON.RNT: CON is a device name"},
      {snaps[3], "Cannot open ??BC.RNT: 1 to 8 letters, digits, '_' or '-', with or without .RNT"},
      // Deleting by the name would not reach the file: never "deleted".
      {snaps[4], "Cannot delete CON.RNT: CON is a device name"},
  };
  for (const auto& f : refusals) {
    EXPECT_NE(f.snap->rows[23].find(f.message), std::string::npos) << f.snap->rows[23];
    EXPECT_TRUE(f.snap->contains("*** REPORTS ***"));
  }
  EXPECT_EQ(snaps[4]->bells, 4);
  EXPECT_TRUE(file_exists(data + "CON.RNT"));
}

TEST(Xshell, HelpExplainsTheOptions) {
  e2e::Install inst = e2e::make_install("xshell-help");
  testsupport::RunResult r =
      testsupport::run_program(std::string(X1007_BIN_DIR) + "/xshell", {"--help"}, {}, inst.dir);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_NE(r.stdout_text.find("--root DIR"), std::string::npos);
}

}  // namespace
