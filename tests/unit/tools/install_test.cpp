// The installation xshell prepares: its settings file written whole, and
// settings paths that would climb out of the installation refused.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/dosfs.h"
#include "tests/support/fault_loop.h"
#include "tests/support/test_support.h"
#include "tools/xshell/install.h"
#include "tools/xshell/selector.h"
#include "tools/xshell/settings.h"

namespace {

// The fault-free run into base/first gives the expected bytes; the runs under faults then use
// roots of their own, so none finds what an earlier one left. The content must not depend on the
// root's path, because files from different roots are compared byte for byte.
TEST(XshellInstall, SettingsFileIsWrittenWholeOrNotAtAll) {
  const std::string base = testsupport::make_temp_dir("install-faults");
  const std::string bin = testsupport::make_temp_dir("install-bin");
  int run = 0;
  std::string root, expected;
  {
    xshell::Installation inst;
    std::vector<std::string> warnings;
    std::string error;
    ASSERT_TRUE(xshell::prepare_installation(base + "/first", bin, inst, warnings, error)) << error;
    expected = testsupport::read_file(base + "/first/" + xshell::kSettingsFile);
    // Every block setting, then the ones from the installation defaults.
    const std::string block_settings = xshell::format_settings(xshell::default_settings());
    ASSERT_EQ(expected.substr(0, block_settings.size()), block_settings);
    // The line ends on both sides of the searched text pin a complete line: a commented-out
    // setting or a longer value would not match.
    ASSERT_NE(expected.find("\nPLOTTOKEN = -[Q]+Vormbladquixen+Hestrupal+7702\n"),
              std::string::npos);
  }
  testsupport::fault_loop([&] { root = base + "/run" + std::to_string(++run); },
                          [&] {
                            xshell::Installation inst;
                            std::vector<std::string> warnings;
                            std::string error;
                            return xshell::prepare_installation(root, bin, inst, warnings, error);
                          },
                          [&](bool, bool) {
                            const std::string cfg = root + "/" + xshell::kSettingsFile;
                            // Having no settings file is accepted whatever the run returned; a
                            // file that is there has to match in full.
                            if (testsupport::file_exists(cfg)) {
                              EXPECT_EQ(testsupport::read_file(cfg), expected);
                            }
                          });
}

// A folder that cannot be made stops the set-up with its name; a program
// that cannot be linked in is a warning naming it. Neither is ever passed
// over in silence.
TEST(XshellInstall, FolderAndLinkFailuresAreSaid) {
  const std::string base = testsupport::make_temp_dir("install-steps");
  const std::string bin = testsupport::make_temp_dir("install-bin4");
  int run = 0;
  std::string root;
  bool saw_folder = false, saw_link = false;
  // The extra /inst level means that the parent, base/runN, is missing too, so more than one
  // folder has to be created and can fail.
  testsupport::fault_loop(
      [&] { root = base + "/run" + std::to_string(++run) + "/inst"; },
      [&] {
        xshell::Installation inst;
        std::vector<std::string> warnings;
        std::string error;
        bool ok = xshell::prepare_installation(root, bin, inst, warnings, error);
        if (!ok) {
          EXPECT_NE(error.find("cannot "), std::string::npos);
          saw_folder |= error.find("cannot create ") == 0;
          return false;
        }
        // A run that succeeds may still lack links, but each of these three programs must be
        // either linked or warned about, not both and not neither. is_symlink looks at the link
        // itself, so the programs need not exist in bin.
        for (const char* name : {"form1007", "k1007", "doc_prnt"}) {
          const bool linked = std::filesystem::is_symlink(root + "/PROG/" + std::string(name));
          bool warned = false;
          for (const std::string& w : warnings)
            warned |= w == std::string("cannot link ") + name + " into " + root + "/PROG";
          EXPECT_TRUE(linked != warned) << name;
          saw_link |= warned;
        }
        return true;
      },
      [](bool, bool) {});
  // Without these two flags the test would pass even if no fault had reached a folder or a link.
  EXPECT_TRUE(saw_folder);
  EXPECT_TRUE(saw_link);
}

// An installation's settings file from before a setting existed gets its
// line at start, written whole: at every fault the file is the old one or
// the old one with the line added, and the setting is in force either way.
TEST(XshellInstall, AMissingSettingLineIsAddedWholeOrNotAtAll) {
  const std::string base = testsupport::make_temp_dir("install-upgrade");
  const std::string bin = testsupport::make_temp_dir("install-bin3");
  // The old text mixes LF and CR LF and its last line has no line end, so an addition has to
  // finish that line first and leave the earlier bytes alone.
  const std::string old = "# my own settings\nBACKUP = 0\r\nAUTOSAVE = 2";
  int run = 0;
  std::string root;
  testsupport::fault_loop(
      [&] {
        root = base + "/run" + std::to_string(++run);
        ASSERT_EQ(::mkdir(root.c_str(), 0777), 0);
        testsupport::write_file(root + "/" + xshell::kSettingsFile, old);
      },
      [&] {
        xshell::Installation inst;
        std::vector<std::string> warnings;
        std::string error;
        bool ok = xshell::prepare_installation(root, bin, inst, warnings, error);
        // On success PLOTTOKEN must have its value even if the file could not be updated, while
        // AUTOSAVE keeps the 2 from the old file.
        if (ok) {
          EXPECT_EQ(xshell::setting_value(inst.settings, "PLOTTOKEN"),
                    "-[Q]+Vormbladquixen+Hestrupal+7702");
          EXPECT_EQ(xshell::setting_value(inst.settings, "AUTOSAVE"), "2");
        }
        return ok;
      },
      [&](bool, bool) {
        const std::string cfg = testsupport::read_file(root + "/" + xshell::kSettingsFile);
        if (cfg == old) return;
        // The first added line feed ends the AUTOSAVE line and the second makes a blank line
        // before the addition, hence old.size() + 2 bytes.
        EXPECT_EQ(cfg.substr(0, old.size() + 2), old + "\n\n");
        EXPECT_NE(cfg.find("\nPLOTTOKEN = -[Q]+Vormbladquixen+Hestrupal+7702\n"), std::string::npos)
            << cfg;
      });
  // Once added, the line is not added again.
  xshell::Installation inst;
  std::vector<std::string> warnings;
  std::string error;
  // root still names the folder of the loop's last run. If that file had not gained the line, the
  // call below would add it and the comparison would fail.
  const std::string cfg = testsupport::read_file(root + "/" + xshell::kSettingsFile);
  ASSERT_TRUE(xshell::prepare_installation(root, bin, inst, warnings, error)) << error;
  EXPECT_EQ(testsupport::read_file(root + "/" + xshell::kSettingsFile), cfg);
}

TEST(XshellInstall, PathsThatClimbOutOfTheRootAreRefusedWithTheirLine) {
  const struct {
    const char* line;
    bool refused;
  } cases[] = {
      {"PROGPATH = C:\\..\\..\\outside\\PROG\\", true},
      {"DATPATH = C:\\DATA\\..\\..\\", true},
      {"PAKPATH = C:..\\", true},
      {"DOCPATH = C:\\DATA\\..\\DOCS\\", false},  // stays inside
      {"TEXTPATH = C:\\.\\TEXT\\", false},
  };
  // Every path setting is checked the same way.
  for (const xshell::SettingDef& d : xshell::setting_defs()) {
    if (d.kind != xshell::SettingKind::path_pair) continue;
    SCOPED_TRACE(d.name);
    std::vector<std::string> errors;
    xshell::parse_settings(std::string(d.name) + " = C:\\X\\..\\..\\outside\\\n", errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0],
              std::string("line 1: ") + d.name + ": the path climbs above the drive root");
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<std::string> errors;
    xshell::Settings s = xshell::parse_settings(std::string("# first\n") + c.line + "\n", errors);
    if (c.refused) {
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_NE(errors[0].find("line 2: "), std::string::npos) << errors[0];
      EXPECT_NE(errors[0].find("climbs above the drive root"), std::string::npos) << errors[0];
    } else {
      EXPECT_TRUE(errors.empty());
    }
  }

  // The installation made from such a file stays inside its root.
  const std::string base = testsupport::make_temp_dir("install-climb");
  // root lies two levels below base, so following the two .. parts of C:\..\..\outside on the host
  // would reach base/outside, the place checked below.
  const std::string root = base + "/inst/root";
  ASSERT_EQ(::mkdir((base + "/inst").c_str(), 0777), 0);
  ASSERT_EQ(::mkdir(root.c_str(), 0777), 0);
  testsupport::write_file(root + "/" + xshell::kSettingsFile,
                          "PROGPATH = C:\\..\\..\\outside\\PROG\\\n"
                          "PAKPATH = C:\\..\\..\\outside\\PAK\\\n");
  xshell::Installation inst;
  std::vector<std::string> warnings;
  std::string error;
  ASSERT_TRUE(xshell::prepare_installation(root, testsupport::make_temp_dir("install-bin2"), inst,
                                           warnings, error))
      << error;
  EXPECT_EQ(warnings.size(), 2u);
  EXPECT_FALSE(testsupport::file_exists(base + "/outside"));
  // Parts that would climb past the root are dropped: the result is root/X, where plain host
  // resolution would give base/X.
  EXPECT_EQ(xshell::host_dir_of(inst, "C:\\..\\..\\X\\"), root + "/X");
}

}  // namespace

namespace {

TEST(XshellSelector, NamesEqualIgnoringCaseAreOneEntryMarkedAsAConflict) {
  xshell::Installation inst;
  inst.root = testsupport::make_temp_dir("selector-conflict");
  inst.settings = xshell::default_settings();
  ASSERT_EQ(::mkdir((inst.root + "/DATA").c_str(), 0777), 0);
  // The first two names are separate files only on a host file system that tells case apart, which
  // this test needs.
  for (const char* name : {"SMITH.RNT", "smith.rnt", "JONES.RNT"})
    testsupport::write_file(inst.root + "/DATA/" + name, "x");
  ASSERT_TRUE(plat::drives_init(("C=" + inst.root).c_str(), inst.root.c_str()));
  std::vector<xshell::ReportEntry> list = xshell::list_reports(inst);
  // Three files give two entries in name order, with the conflicting pair shown in upper case.
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].name, "JONES.RNT");
  EXPECT_FALSE(list[0].conflict);
  EXPECT_EQ(list[1].name, "SMITH.RNT");
  EXPECT_TRUE(list[1].conflict);
}

}  // namespace

namespace {

TEST(XshellInstall, NewInstallationHasTheReportCheck) {
  const std::string root = testsupport::make_temp_dir("install-check") + "/root";
  const std::string bin = testsupport::make_temp_dir("install-check-bin");
  xshell::Installation inst;
  std::vector<std::string> warnings;
  std::string error;
  ASSERT_TRUE(xshell::prepare_installation(root, bin, inst, warnings, error)) << error;
  EXPECT_NE(testsupport::read_file(root + "/PAK/1007-G.PAK").find("T Check the report"),
            std::string::npos);
  EXPECT_NE(testsupport::read_file(root + "/PROG/CHECK.CFG").find("\nLEASEMONTHS = 12\n"),
            std::string::npos);
  // readlink writes no ending NUL; the zeroed buffer and the size less one provide it. The target
  // is read as text, so check1007 need not exist in bin.
  char target[4096] = {};
  ASSERT_GT(::readlink((root + "/PROG/check1007").c_str(), target, sizeof target - 1), 0);
  EXPECT_EQ(std::string(target), bin + "/check1007");
  // The appraiser's own settings stay as they are.
  testsupport::write_file(root + "/PROG/CHECK.CFG", "MAXMILES = 3\n");
  // A second run on the same root must neither replace CHECK.CFG nor add lines it lacks, such as
  // LEASEMONTHS. The settings file differs: it does gain a missing line.
  ASSERT_TRUE(xshell::prepare_installation(root, bin, inst, warnings, error)) << error;
  EXPECT_EQ(testsupport::read_file(root + "/PROG/CHECK.CFG"), "MAXMILES = 3\n");
}

}  // namespace
