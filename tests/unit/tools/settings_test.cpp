/*
 * Checks how settings move between text lines, a list of name and value pairs, and the 2048-byte
 * launcher block. Parsing starts from the defaults, and a bad line adds an error with its line
 * number and leaves the default in place. Filling a block and reading it back must return the same
 * pairs in the same order, and sample values are also looked up at their offsets. Adding missing
 * settings works on the file's text instead, so that the user's own lines stay as typed. The tests
 * share no state.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "common/launcher.h"
#include "tools/xshell/settings.h"

namespace {

TEST(XshellSettings, EveryDefaultRoundTripsThroughTheBlock) {
  xshell::Settings s = xshell::default_settings();
  uint8_t block[2048];
  std::string error;
  ASSERT_TRUE(xshell::fill_block(s, block, error)) << error;
  EXPECT_EQ(block[x1007::kSignature], 0xAA);
  EXPECT_EQ(block[x1007::kClassByte], 0xAB);
  xshell::Settings back = xshell::read_block(block);
  ASSERT_EQ(back.values.size(), s.values.size());
  for (size_t i = 0; i < s.values.size(); ++i)
    EXPECT_EQ(back.values[i], s.values[i]) << s.values[i].first;
}

TEST(XshellSettings, ValuesLandAtTheirOffsets) {
  std::vector<std::string> errors;
  xshell::Settings s = xshell::parse_settings(
      "DATPATH = D:\\REPORTS\\\nRPTEXT = ABC\nAUTOSAVE = 3\nLINELIMIT = -5\n"
      "COLORS = 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F\nPRINTOFFSETS = 21\n",
      errors);
  EXPECT_TRUE(errors.empty());
  uint8_t block[2048];
  std::string error;
  ASSERT_TRUE(xshell::fill_block(s, block, error)) << error;
  const uint8_t* base = block + x1007::kSettingsBase;
  // The drive takes three bytes, D, the colon and a NUL, so the folder starts at DATPATH + 3.
  EXPECT_STREQ(reinterpret_cast<const char*>(base + x1007::setting::DATPATH), "D:");
  EXPECT_STREQ(reinterpret_cast<const char*>(base + x1007::setting::DATPATH + 3), "\\REPORTS\\");
  EXPECT_STREQ(reinterpret_cast<const char*>(base + x1007::setting::RPTEXT), "ABC");
  EXPECT_EQ(base[x1007::setting::AUTOSAVE], 3);
  // One byte holds -5 as 0xFB, which would compare as 251 without the cast.
  EXPECT_EQ(static_cast<int8_t>(base[x1007::setting::LINELIMIT]), -5);
  EXPECT_EQ(base[x1007::setting::COLORS + 10], 0x0A);
  // The text 21 is read as hexadecimal, so the byte is 33 and not 21.
  EXPECT_EQ(base[x1007::setting::PRINTOFFSETS], 0x21);
}

struct BadLine {
  const char* text;
  const char* fragment;
};

TEST(XshellSettings, MalformedLinesAreNamedAndDefaultsStay) {
  const BadLine cases[] = {
      {"AUTOSAVE 3", "line 1: no '='"},
      {"NOSUCH = 1", "line 1: unknown setting NOSUCH"},
      {"AUTOSAVE = lots", "line 1: AUTOSAVE"},
      {"DATPATH = DATA\\", "line 1: DATPATH"},
      {"DATPATH = C:\\DATA", "must end in a backslash"},
      {"RPTEXT = ABCD", "line 1: RPTEXT: text too long"},
      {"COLORS = 01 02", "16 hexadecimal bytes"},
      {"PLOTTOKEN = two words", "line 1: PLOTTOKEN: one word without blanks is needed"},
      {"PAPER = B5", "line 1: PAPER: one of LETTER A4 is needed"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> errors;
    xshell::Settings s = xshell::parse_settings(c.text, errors);
    ASSERT_EQ(errors.size(), 1u) << c.text;
    EXPECT_NE(errors[0].find(c.fragment), std::string::npos) << c.text << " -> " << errors[0];
    // The full list is compared, so a refused line must leave no partial value, such as the two
    // bytes given for COLORS.
    EXPECT_EQ(s.values, xshell::default_settings().values) << c.text;
  }
}

TEST(XshellSettings, CommentsAndBlankLinesAreSkipped) {
  std::vector<std::string> errors;
  xshell::Settings s = xshell::parse_settings("# a comment\n\n   \nBACKUP = 0\n", errors);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(xshell::setting_value(s, "BACKUP"), "0");
}

TEST(XshellSettings, EnvironmentSettingsAreReadByNameAndMayBeEmpty) {
  std::vector<std::string> errors;
  xshell::Settings s = xshell::parse_settings("plottoken = -[Q]+K\n", errors);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(xshell::setting_value(s, "PLOTTOKEN"), "-[Q]+K");
  s = xshell::parse_settings("PLOTTOKEN =\n", errors);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(xshell::setting_value(s, "PLOTTOKEN"), "");
  // The paper is one of its words, in any case.
  s = xshell::parse_settings("PAPER = a4\n", errors);
  EXPECT_TRUE(errors.empty());
  // The value keeps the case it was typed in, so code that reads PAPER has to allow for both.
  EXPECT_EQ(xshell::setting_value(s, "PAPER"), "a4");
}

TEST(XshellSettings, MissingLinesAreAddedFromTheShippedDefaults) {
  // The comment directly above a setting travels with it, while the header, set off by a blank
  // line, stays behind.
  const std::string shipped = "# header\n\n# the key\nPLOTTOKEN = K1\n";
  const struct {
    const char* why;
    const char* text;
    const char* result;
  } cases[] = {
      {"line missing", "BACKUP = 0\n", "BACKUP = 0\n\n# the key\nPLOTTOKEN = K1\n"},
      {"no line end at the end", "BACKUP = 0", "BACKUP = 0\n\n# the key\nPLOTTOKEN = K1\n"},
      {"empty file", "", "# the key\nPLOTTOKEN = K1\n"},
      {"present", "PLOTTOKEN = MINE\n", "PLOTTOKEN = MINE\n"},
      {"present, other case", "plottoken=MINE\n", "plottoken=MINE\n"},
      {"present but empty", "PLOTTOKEN =\n", "PLOTTOKEN =\n"},
      {"present but malformed", "PLOTTOKEN = a b\n", "PLOTTOKEN = a b\n"},
      {"only in a comment", "# PLOTTOKEN = X\n", "# PLOTTOKEN = X\n\n# the key\nPLOTTOKEN = K1\n"},
  };
  // Presence goes by the setting's name in either case, whatever its value, so an empty or
  // malformed line is left alone. An empty file gets no leading blank line; BACKUP = 0 without a
  // line end is finished first and so gives the same result as the case before it.
  for (const auto& c : cases)
    EXPECT_EQ(xshell::add_missing_settings(c.text, shipped), c.result) << c.why;
}

}  // namespace
