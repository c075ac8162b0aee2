// Whether the terminal erases in colour: known only positively, and the
// terminfo entry read as the terminal's own description.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "platform/terminal_caps.h"
#include "tests/support/test_support.h"

namespace {

TEST(TerminalCaps, ErasesInColourOnlyWhenKnown) {
  // clang-format off
  struct Case {
    const char* force; bool sty; bool tmux; const char* term; int bce; bool erases;
  } cases[] = {
      {"",    false, false, "xterm-256color",        -1, true},
      {"",    false, false, "screen",                 0, false},  // GNU screen, STY lost
      {"",    false, false, "screen.xterm-256color", -1, false},  // no entry: in doubt
      {"",    false, false, "screen-bce",             1, true},
      {"",    false, true,  "screen",                 0, true},   // tmux erases in colour
      {"",    true,  false, "xterm",                 -1, false},  // screen with term xterm
      {"",    true,  true,  "screen",                 0, false},  // one inside the other
      {"",    false, false, "",                      -1, false},  // no TERM at all
      {"yes", true,  false, "screen",                 0, true},   // the setting decides
      {"no",  false, false, "xterm",                 -1, false},
      {"YES", false, false, "screen",                 0, true},   // in any case
      {"maybe", false, false, "screen",               0, false},  // no answer: as unset
  };
  // clang-format on
  for (const Case& c : cases) {
    plat::EraseFacts f{c.force, c.sty, c.tmux, c.term, c.bce};
    EXPECT_EQ(plat::erases_in_colour(f), c.erases)
        << "force '" << c.force << "' sty " << c.sty << " tmux " << c.tmux << " TERM " << c.term;
  }
}

// A compiled entry: the legacy header, the names, then bools booleans with
// bce (the 29th) as given.
std::string entry(int bools, bool bce, int magic = 0432) {
  const std::string names = "test|a test terminal";
  std::string b;
  auto le16 = [&](int v) {
    b += static_cast<char>(v & 0xFF);
    b += static_cast<char>((v >> 8) & 0xFF);
  };
  le16(magic);
  le16(static_cast<int>(names.size()) + 1);
  le16(bools);
  le16(0);
  le16(0);
  le16(0);
  b += names;
  b += '\0';
  for (int i = 0; i < bools; ++i) b += static_cast<char>(i == 28 ? (bce ? 1 : 0) : (i == 1));
  return b;
}

TEST(TerminalCaps, TheBceFlagOfACompiledEntry) {
  EXPECT_EQ(plat::terminfo_bce(entry(36, true)), 1);
  EXPECT_EQ(plat::terminfo_bce(entry(36, false)), 0);
  EXPECT_EQ(plat::terminfo_bce(entry(36, true, 01036)), 1);  // 32-bit numbers
  EXPECT_EQ(plat::terminfo_bce(entry(20, true)), 0);         // ends before bce
  EXPECT_EQ(plat::terminfo_bce(entry(36, true, 0x1234)), -1);
  EXPECT_EQ(plat::terminfo_bce(entry(36, true).substr(0, 30)), 0);  // cut short
  EXPECT_EQ(plat::terminfo_bce("short"), -1);
}

TEST(TerminalCaps, TheEntryIsFoundByTheTerminalsNameAndNeverByAPath) {
  std::string dir = testsupport::make_temp_dir("terminfo");
  ::mkdir((dir + "/s").c_str(), 0777);
  ::mkdir((dir + "/73").c_str(), 0777);  // 's' in hexadecimal, as some systems keep them
  testsupport::write_file(dir + "/s/screen-test", entry(36, true));
  testsupport::write_file(dir + "/73/screen-hex", entry(36, true));
  testsupport::write_file(dir + "/s/screen-nobce", entry(36, false));
  testsupport::write_file(dir + "/planted", entry(36, true));
  ::setenv("TERMINFO", dir.c_str(), 1);
  EXPECT_EQ(plat::terminfo_bce_of("screen-test"), 1);
  EXPECT_EQ(plat::terminfo_bce_of("screen-hex"), 1);
  EXPECT_EQ(plat::terminfo_bce_of("screen-nobce"), 0);
  EXPECT_EQ(plat::terminfo_bce_of("screen-missing-here"), -1);
  // TERM comes from outside: a name with a path in it is no terminal's name
  EXPECT_EQ(plat::terminfo_bce_of("../planted"), -1);
  EXPECT_EQ(plat::terminfo_bce_of("s/../../planted"), -1);
  EXPECT_EQ(plat::terminfo_bce_of(".."), -1);
  ::unsetenv("TERMINFO");
}

}  // namespace
