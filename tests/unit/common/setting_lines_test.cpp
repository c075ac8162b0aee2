// Reading "NAME = value" lines: numbering, comments, trimming, the split.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/setting_lines.h"

namespace {

using namespace x1007;

// Every line read, as "number:text".
std::vector<std::string> read_all(SettingLines lines) {
  std::vector<std::string> out;
  std::string_view line;
  while (next_setting_line(lines, line))
    out.push_back(std::to_string(lines.number) + ":" + std::string(line));
  return out;
}

TEST(SettingLines, NumbersEveryLineAndPassesOverBlanksAndComments) {
  struct Case {
    const char* text;
    char comment;
    bool anywhere;
    std::vector<std::string> read;
  };
  const Case cases[] = {
      {"", '#', false, {}},
      {"\n\n", '#', false, {}},
      // blank and comment lines still count for the numbers after them
      {"# head\n\n  A = 1 \r\n\tB=2", '#', false, {"3:A = 1", "4:B=2"}},
      // a comment sign inside a line belongs to the value...
      {"DIR = C:\\#1\\\n  # indented comment\n", '#', false, {"1:DIR = C:\\#1\\"}},
      // ...unless comments may start anywhere
      {"A = 1 ; one\n; all\n ;\nB", ';', true, {"1:A = 1", "4:B"}},
      {"Rent # = Close#Price\n", '#', true, {"1:Rent"}},
      {"no end of line", ';', true, {"1:no end of line"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(read_all(SettingLines{c.text, c.comment, c.anywhere}), c.read);
  }
}

TEST(SettingLines, SplitsAtTheFirstEqualsSign) {
  struct Case {
    const char* line;
    bool split;
    const char* name;
    const char* value;
  };
  const Case cases[] = {
      {"MAXMILES = 2.5", true, "MAXMILES", "2.5"},
      {"A=B=C", true, "A", "B=C"},
      {"NAME =", true, "NAME", ""},
      {"= value", true, "", "value"},
      {"LEASEMONTHS", false, "LEASEMONTHS", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::string_view name = "x", value = "x";
    EXPECT_EQ(split_setting(c.line, name, value), c.split);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(value, c.value);
  }
}

}  // namespace
