// The launcher end to end: a fresh installation, the report selector, the
// settings file and exit codes, headless with key scripts.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/e2e_support.h"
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
  EXPECT_TRUE(r.snaps[0].contains("*** REPORTS ***"));
  EXPECT_TRUE(r.snaps[0].contains("no reports yet"));
  for (const char* f : {"XSHELL.CFG", "XSHELL.BLK", "PAK/morv.pcd", "PAK/1007-A.PAK", "PAK/1007-Q.PAK",
                        "PROG/FORM.HLP", "PROG/RNT_MAP.FMI", "DEFAULT/DEFAULTS.RNT", "PROG/form1007", "PROG/k1007", "PROG/doc_prnt"})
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
    if (r.snaps[i].contains("SINGLE FAMILY COMPARABLE RENT SCHEDULE") && !r.snaps[i].contains("*** REPORTS ***"))
      saw_form = true;
    if (saw_form && r.snaps[i].contains("*** REPORTS ***")) saw_selector_again = true;
  }
  EXPECT_TRUE(saw_form);
  EXPECT_TRUE(saw_selector_again);
}

TEST(Xshell, BadReportNamesAreRefusedInTheSelector) {
  // Nine characters before the extension: refused with a bell and a message.
  Shell sh2;
  e2e::RunResult r2 = sh2.run("TOOLONGNAME{Enter}{snap}{Esc}");
  ASSERT_EQ(r2.exit_code, 0);
  ASSERT_FALSE(r2.snaps.empty());
  EXPECT_FALSE(file_exists(sh2.root() + "/DATA/TOOLONGNAME.RNT"));
  EXPECT_GE(r2.snaps[0].bells, 1);
  EXPECT_TRUE(r2.snaps[0].contains("TOOLONGNAME"));

  // The refusal keeps to its row, whatever was typed: the key line below
  // stays whole.
  for (const char* typed : {"my rpt.x", "NAME1234.RNK", "a.b.c.d.e.f.g"}) {
    Shell sh;
    e2e::RunResult r = sh.run(std::string(typed) + "{Enter}{snap}{Esc}");
    ASSERT_FALSE(r.snaps.empty()) << typed;
    const e2e::Snapshot& s = r.snaps[0];
    const std::string rule = " Not a report name: 1 to 8 letters, digits, '_' or '-', with or without .RNT";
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
  EXPECT_TRUE(r.snaps[0].contains("XSHELL.CFG: line 1: AUTOSAVE"));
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

TEST(Xshell, HelpExplainsTheOptions) {
  e2e::Install inst = e2e::make_install("xshell-help");
  testsupport::RunResult r = testsupport::run_program(std::string(X1007_BIN_DIR) + "/xshell", {"--help"}, {}, inst.dir);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_NE(r.stdout_text.find("--root DIR"), std::string::npos);
}

}  // namespace
