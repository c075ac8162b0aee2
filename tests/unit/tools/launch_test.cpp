/*
 * Checks how a DOS command line is matched to a program and what the launch loop does when that
 * program is not there. Classification gives a target and the text after the program name. The
 * later tests map drive C: to a temporary folder, because siblings are looked up as files there.
 * The last test joins the parts: a settings block is filled and mapped, a return command is set,
 * and queued keys take the loop through its screens to the end.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "common/keyboard.h"
#include "common/launcher.h"
#include "platform/block.h"
#include "platform/dosfs.h"
#include "tests/support/test_support.h"
#include "tools/xshell/launch.h"

namespace {

// Letter case and a leading folder make no difference to the match. The tail is what follows the
// program name without the separating blank, and it is empty when nothing follows.
TEST(XshellLaunch, CommandLinesNameTheirPrograms) {
  xshell::Settings s = xshell::default_settings();
  struct {
    const char* line;
    xshell::Target target;
    const char* tail;
  } cases[] = {
      {"C:\\PROG\\FORM1007.EXE SMITH.RNT", xshell::Target::form, "SMITH.RNT"},
      {"c:\\prog\\k1007.exe SMITH.RNT J~A1", xshell::Target::print, "SMITH.RNT J~A1"},
      {"k1007.exe PRINT.Q", xshell::Target::print, "PRINT.Q"},
      {"fq.exe", xshell::Target::selector, ""},
      {"pickr.exe", xshell::Target::selector, ""},
      {"C:\\PROG\\DSV.EXE SMITH.RNT A", xshell::Target::missing, "SMITH.RNT A"},
      {"CMPDB.EXE SMITH.RNT", xshell::Target::missing, "SMITH.RNT"},
  };
  for (const auto& c : cases) {
    xshell::Command cmd = xshell::classify(c.line, s);
    EXPECT_EQ(cmd.target, c.target) << c.line;
    EXPECT_EQ(cmd.tail, c.tail) << c.line;
  }
}

// A sibling is installed when the child-program lookup finds a file: the
// DOS path itself, or its lower-case name without extension.
TEST(XshellLaunch, SiblingsAreInstalledWhenTheirFileIsThere) {
  std::string dir = testsupport::make_temp_dir("launch-siblings");
  // pscan is made as a folder on purpose: its name fits the lookup for PSCAN.EXE, but only a file
  // counts as installed.
  for (const char* d : {"/UTIL", "/PROG", "/PROG/pscan"}) ::mkdir((dir + d).c_str(), 0777);
  testsupport::write_file(dir + "/UTIL/plot", "#!/bin/sh\n");
  testsupport::write_file(dir + "/PROG/CMPDB.EXE", "#!/bin/sh\n");
  // The second argument makes PROG the current folder, which is why CMPDB.EXE is found without a
  // path.
  ASSERT_TRUE(plat::drives_init(("C=" + dir).c_str(), (dir + "/PROG").c_str()));
  xshell::Settings s = xshell::default_settings();
  const struct {
    const char* line;
    xshell::Target target;
  } cases[] = {
      {"C:\\UTIL\\PLOT.EXE C:\\PICTURES\\SMITH.RNP C:\\PICTURES\\DEFAULTS.RNP -K",
       xshell::Target::sibling},
      {"c:\\util\\plot.exe X", xshell::Target::sibling},
      {"C:\\PROG\\CMPDB.EXE SMITH.RNT -A", xshell::Target::sibling},
      {"CMPDB.EXE SMITH.RNT", xshell::Target::sibling},  // in the current directory
      {"C:\\VRTX\\VRTX.EXE SMITH._RN -x C:\\ NUL SMITH", xshell::Target::missing},
      {"C:\\PROG\\PSCAN.EXE /i:URAR.SCF", xshell::Target::missing},  // a folder is no program
      {"C:\\PROG\\DSV.EXE SMITH.RNT A", xshell::Target::missing},
  };
  for (const auto& c : cases) EXPECT_EQ(xshell::classify(c.line, s).target, c.target) << c.line;
}

TEST(XshellLaunch, AMissingSiblingLeadsBackThroughTheReturnLine) {
  std::string dir = testsupport::make_temp_dir("launch");
  xshell::Installation inst;
  inst.root = dir;
  inst.settings = xshell::default_settings();
  // The settings go through a file of 2048 bytes, the size of the block, because the launcher
  // block is mapped from a file.
  uint8_t block[2048];
  std::string error;
  ASSERT_TRUE(xshell::fill_block(inst.settings, block, error));
  testsupport::write_file(dir + "/XSHELL.BLK", std::string(reinterpret_cast<char*>(block), 2048));
  ASSERT_NE(plat::map_launcher_block((dir + "/XSHELL.BLK").c_str()), nullptr);
  ::mkdir((dir + "/DATA").c_str(), 0777);
  plat::drives_init(("C=" + dir).c_str(), dir.c_str());
  // The sibling is not here: a notice (any key), then the return line, the
  // report selector, which Esc leaves.
  x1007::set_return_command("fq.exe");
  // The x answers the notice about the missing program and Esc leaves the report selector. The 0
  // ends the list.
  const int keys[] = {'x', x1007::key::Esc, 0};
  x1007::push_keys(keys);
  std::string messages;
  EXPECT_EQ(xshell::launch_loop(inst, "C:\\PROG\\DSV.EXE SMITH.RNT A", messages), 0);
  EXPECT_EQ(messages, "");
  // An empty key stack shows that both keys were used, so the loop showed the notice and then the
  // selector.
  EXPECT_EQ(x1007::key_stack_depth(), 0);
}

}  // namespace
