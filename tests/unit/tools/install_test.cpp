// The installation xshell prepares: its settings file written whole, and
// settings paths that would climb out of the installation refused.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/dosfs.h"
#include "tests/support/fault_loop.h"
#include "tests/support/test_support.h"
#include "tools/xshell/install.h"
#include "tools/xshell/selector.h"
#include "tools/xshell/settings.h"

namespace {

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
    ASSERT_EQ(expected, xshell::format_settings(xshell::default_settings()));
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
                            if (testsupport::file_exists(cfg)) {
                              EXPECT_EQ(testsupport::read_file(cfg), expected);
                            }
                          });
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
  EXPECT_EQ(xshell::host_dir_of(inst, "C:\\..\\..\\X\\"), root + "/X");
}

}  // namespace

namespace {

TEST(XshellSelector, NamesEqualIgnoringCaseAreOneEntryMarkedAsAConflict) {
  xshell::Installation inst;
  inst.root = testsupport::make_temp_dir("selector-conflict");
  inst.settings = xshell::default_settings();
  ASSERT_EQ(::mkdir((inst.root + "/DATA").c_str(), 0777), 0);
  for (const char* name : {"SMITH.RNT", "smith.rnt", "JONES.RNT"})
    testsupport::write_file(inst.root + "/DATA/" + name, "x");
  ASSERT_TRUE(plat::drives_init(("C=" + inst.root).c_str(), inst.root.c_str()));
  std::vector<xshell::ReportEntry> list = xshell::list_reports(inst);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].name, "JONES.RNT");
  EXPECT_FALSE(list[0].conflict);
  EXPECT_EQ(list[1].name, "SMITH.RNT");
  EXPECT_TRUE(list[1].conflict);
}

}  // namespace
