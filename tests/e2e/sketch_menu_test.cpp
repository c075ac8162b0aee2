// The sketch menu on the real form1007: Alt-D on the index screen, the two
// sketch programs' command lines, the description file, the error windows,
// and a report that cannot be saved starting nothing.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/launcher.h"
#include "tests/e2e/e2e_support.h"
#include "tests/support/test_support.h"

namespace {

using e2e::BlockSettings;
using e2e::Install;
using e2e::RunOptions;
using e2e::RunResult;
using e2e::Snapshot;

constexpr const char* kToken = "-[Q]+Vormbladquixen+Hestrupal+7702";

// The plot program's key, as the launcher hands it on from its settings.
RunOptions with_token() {
  RunOptions opt;
  opt.env.push_back(std::string("PLOTTOKEN=") + kToken);
  return opt;
}

BlockSettings settings() {
  BlockSettings s;
  s.paths.push_back({x1007::setting::PIMPATH, "C:", "\\PICS\\"});
  s.bytes.push_back({x1007::setting::AUTOSAVE, std::string(1, '\0')});
  s.next_command = "LEFT BY THE LAUNCHER";
  s.return_command = "RETURN LEFT";
  return s;
}

std::string smith(const Install& inst) {
  std::string path = e2e::host_path(inst, "DATA\\SMITH.RNT");
  return testsupport::file_exists(path) ? testsupport::read_file(path) : "";
}

// The subject's address typed, then the index screen.
const char* kTyped = "12 Oak St{Enter}Springfield{Enter}{F1}";

void program(const Install& inst, const std::string& host_rel) {
  size_t slash = host_rel.rfind('/');
  if (slash != std::string::npos)
    ::mkdir((inst.root + "/" + host_rel.substr(0, slash)).c_str(), 0755);
  testsupport::write_file(inst.root + "/" + host_rel, "#!/bin/sh\n");
}

}  // namespace

TEST(SketchMenu, PlotCommandLines) {
  struct Case {
    const char* why;
    bool defaults_picture_in_defpath;
    const char* defaults_picture;
  } cases[] = {
      {"DEFAULTS picture only in PIMPATH", false, "C:\\PICS\\DEFAULTS.RNP"},
      {"DEFAULTS picture in DEFPATH", true, "C:\\DATA\\DEFAULTS.RNP"},
  };
  for (const Case& c : cases) {
    Install inst =
        e2e::make_install(c.defaults_picture_in_defpath ? "plot-def" : "plot", settings());
    program(inst, "X1007/PLOT.EXE");
    if (c.defaults_picture_in_defpath)
      testsupport::write_file(inst.root + "/DATA/DEFAULTS.RNP", "x");
    RunResult r = e2e::run(inst, "form1007", {"SMITH"},
                           std::string(kTyped) + "{Alt-D}{snap}{Enter}", with_token());
    ASSERT_EQ(r.exit_code, 0) << c.why << r.stderr_text;
    ASSERT_GE(r.snaps.size(), 2u);
    for (const char* text : {"PLOT MENU", "1. Laser Plot", "2. Vrtx II"})
      EXPECT_SCREEN_HAS(r.snaps[0], text);
    EXPECT_SCREEN_HAS(r.last(), "Loading Plot Program...") << c.why;
    EXPECT_EQ(e2e::block_text(inst, x1007::kNextCommand),
              std::string("C:\\X1007\\PLOT.EXE C:\\PICS\\SMITH.RNP ") + c.defaults_picture + " " +
                  kToken)
        << c.why;
    EXPECT_EQ(e2e::block_text(inst, x1007::kReturnCommand),
              "C:\\X1007\\FORM1007.EXE SMITH.RNT PLOT");
    EXPECT_NE(smith(inst).find("12 Oak St"), std::string::npos) << c.why;  // saved first
  }
}

TEST(SketchMenu, VrtxCommandLinesAndDescription) {
  Install inst = e2e::make_install("vrtx", settings());
  // A sketch program installed the Linux way: lower case, no extension.
  program(inst, "SKETCH/vrtx");
  RunOptions opt;
  opt.env.push_back("VRTX3=x=1;dir:c:\\sketch;y=2");
  std::string keys = std::string(kTyped) + "H{Enter*2}Acme Bank{Enter}{F1}{Alt-D}2{Enter}";
  RunResult r = e2e::run(inst, "form1007", {"SMITH"}, keys, opt);
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  EXPECT_SCREEN_HAS(r.last(), "Loading VRTX II Program...");
  EXPECT_EQ(e2e::block_text(inst, x1007::kNextCommand),
            "C:\\SKETCH\\VRTX.EXE SMITH._RN -x C:\\ NUL SMITH");
  EXPECT_EQ(e2e::block_text(inst, x1007::kReturnCommand), "C:\\X1007\\FORM1007.EXE SMITH.RNT VRTX");
  std::string vxi = inst.root + "/SKETCH/SMITH.VXI";
  ASSERT_TRUE(testsupport::file_exists(vxi));
  EXPECT_EQ(testsupport::read_file(vxi),
            "\r\n\r\n12 Oak St\r\nSpringfield\r\n\r\n\r\n\r\nAcme Bank\r\n\r\n");
  EXPECT_NE(smith(inst).find("Acme Bank"), std::string::npos);

  // Started again by the launcher with VRTX: an ordinary start.
  r = e2e::run(inst, "form1007", {"SMITH", "VRTX"}, "{snap}{F3}");
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  EXPECT_SCREEN_HAS(r.snaps[0], "Please Make a Selection");
}

// A missing program, or the plot program without its key: an error window
// over the index screen, the report already saved, the launcher's lines
// untouched, the index screen again.
TEST(SketchMenu, ErrorWindows) {
  struct Case {
    const char* menu_keys;
    const char* env;
    bool plot_installed;
    std::vector<const char*> texts;
  } cases[] = {
      {"{Enter}",
       "PLOTTOKEN=x",
       false,
       {"Error...Cannot find Plot program", "C:\\X1007\\PLOT.EXE"}},
      {"{Enter}", nullptr, true, {"Error...No plot token set", "(PLOTTOKEN in the settings)"}},
      {"{Enter}", "PLOTTOKEN=", true, {"Error...No plot token set"}},
      {"{Enter}", "PLOTTOKEN=-K1 /X", true, {"Error...Plot token not one word"}},
      {"{Enter}", "PLOTTOKEN=-K1\t/X", true, {"Error...Plot token not one word"}},
      {"2{Enter}", nullptr, false, {"Error...Cannot find VRTX II program", "\\VRTX\\VRTX.EXE"}},
      {"2{Enter}",
       "VRTX3=dir:d:\\sketch",
       false,
       {"Error...Cannot find VRTX II program", "D:\\SKETCH\\VRTX.EXE"}},
  };
  for (const Case& c : cases) {
    Install inst = e2e::make_install("sketch-missing", settings());
    if (c.plot_installed) program(inst, "X1007/PLOT.EXE");
    RunOptions opt;
    if (c.env != nullptr) opt.env.push_back(c.env);
    std::string keys = std::string(kTyped) + "{Alt-D}" + c.menu_keys + "{snap}x{snap}";
    RunResult r = e2e::run(inst, "form1007", {"SMITH"}, keys, opt);
    ASSERT_GE(r.snaps.size(), 2u) << c.menu_keys;
    for (const char* t : c.texts) EXPECT_SCREEN_HAS(r.snaps[0], t) << t;
    EXPECT_EQ(r.snaps[0].bells, 1);
    EXPECT_SCREEN_HAS(r.snaps[1], "Please Make a Selection");
    EXPECT_SCREEN_LACKS(r.snaps[1], "Error...");
    EXPECT_NE(smith(inst).find("12 Oak St"), std::string::npos);
    EXPECT_EQ(e2e::block_text(inst, x1007::kNextCommand), "LEFT BY THE LAUNCHER");
    EXPECT_EQ(e2e::block_text(inst, x1007::kReturnCommand), "RETURN LEFT");
  }
}

// A sketch program whose folder is a link out of the drive is not started,
// as a file there would not be opened: its error window, nothing chained.
TEST(SketchMenu, AProgramInAFolderLinkedOutOfTheDriveIsNotStarted) {
  struct Case {
    const char* menu_keys;
    const char* folder;  // planted as a link to the outside folder
    const char* env;
    const char* program;  // its host name in the outside folder
    std::vector<const char*> texts;
  } cases[] = {
      {"{Enter}",
       "UTIL",
       nullptr,
       "PLOT.EXE",
       {"Error...Plot outside the drives", "C:\\UTIL\\PLOT.EXE"}},
      {"2{Enter}",
       "SKETCH",
       "VRTX3=dir:c:\\sketch",
       "VRTX.EXE",
       {"Error...VRTX II outside the drives", "C:\\SKETCH\\VRTX.EXE"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    BlockSettings s = settings();
    s.paths.push_back({x1007::setting::UTILPATH, "C:", "\\UTIL\\"});
    Install inst = e2e::make_install("sketch-linked", s);
    const std::string outside = testsupport::make_temp_dir("sketch-outside");
    testsupport::write_file(outside + "/" + c.program, "#!/bin/sh\n");
    ::rmdir((inst.root + "/" + c.folder).c_str());
    ASSERT_EQ(::symlink(outside.c_str(), (inst.root + "/" + c.folder).c_str()), 0);
    RunOptions opt = with_token();
    if (c.env != nullptr) opt.env.push_back(c.env);
    std::string keys = std::string(kTyped) + "{Alt-D}" + c.menu_keys + "{snap}x{snap}";
    RunResult r = e2e::run(inst, "form1007", {"SMITH"}, keys, opt);
    ASSERT_GE(r.snaps.size(), 2u) << e2e::run_dump(r, true);
    for (const char* t : c.texts) EXPECT_SCREEN_HAS(r.snaps[0], t) << t << e2e::run_dump(r);
    EXPECT_SCREEN_HAS(r.snaps[1], "Please Make a Selection");
    EXPECT_EQ(e2e::block_text(inst, x1007::kNextCommand), "LEFT BY THE LAUNCHER");
    EXPECT_EQ(e2e::block_text(inst, x1007::kReturnCommand), "RETURN LEFT");
  }
}

// A command line that would not fit the launcher's 124 characters is not
// cut: an error, and nothing is started.
TEST(SketchMenu, CommandLineTooLong) {
  BlockSettings s = settings();
  s.paths[0] = {x1007::setting::PIMPATH,
                "C:", "\\PICTURES-OF-EVERY-SKETCHED-HOUSE\\IN-THE-COUNTY\\1995\\"};
  Install inst = e2e::make_install("plot-long", s);
  program(inst, "X1007/PLOT.EXE");
  RunResult r = e2e::run(inst, "form1007", {"SMITH"},
                         std::string(kTyped) + "{Alt-D}{Enter}{snap}x{snap}{F3}", with_token());
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  ASSERT_GE(r.snaps.size(), 2u);
  EXPECT_SCREEN_HAS(r.snaps[0], "Error...Command line too long");
  EXPECT_EQ(r.snaps[0].bells, 1);
  EXPECT_SCREEN_HAS(r.snaps[1], "Please Make a Selection");
  EXPECT_SCREEN_HAS(r.last(), "Loading File Selector...");
}

// A report that could not be written (the appraiser gave up) starts no
// sketch program: the index screen stays and the work is still in memory.
TEST(SketchMenu, UnsavedReportStartsNothing) {
  Install inst = e2e::make_install("plot-unsaved", settings());
  program(inst, "X1007/PLOT.EXE");
  // The report's name is taken by a folder: every save of it fails.
  ::mkdir(e2e::host_path(inst, "DATA\\SMITH.RNT").c_str(), 0755);
  RunResult r =
      e2e::run(inst, "form1007", {"SMITH"}, std::string(kTyped) + "{Alt-D}{Enter}{snap}A{snap}");
  ASSERT_GE(r.snaps.size(), 2u) << r.stderr_text;
  EXPECT_SCREEN_HAS(r.snaps[0], "Error writing");
  EXPECT_SCREEN_HAS(r.snaps[1], "Please Make a Selection");
  EXPECT_EQ(e2e::block_text(inst, x1007::kNextCommand), "LEFT BY THE LAUNCHER");
  EXPECT_EQ(e2e::block_text(inst, x1007::kReturnCommand), "RETURN LEFT");
}
