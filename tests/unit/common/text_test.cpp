// String helpers.
#include <gtest/gtest.h>

#include "common/text.h"

namespace {

using namespace x1007;

TEST(TextTest, TrimmingAndCutting) {
  struct Case {
    const char* in;
    const char* skipped;
    const char* trimmed_right;
    const char* cut;
  };
  const Case cases[] = {
      {"", "", "", ""},
      {" \t\nA.B \r\n", "A.B \r\n", " \t\nA.B", " \t\nA"},
      {"SMITH.RNT", "SMITH.RNT", "SMITH.RNT", "SMITH"},
      {"\rX", "\rX", "\rX", "\rX"},  // CR is no leading white space
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    // Skipping at the front passes over blanks, tabs and line feeds but stops at CR, whereas
    // trimming at the end removes CR too.
    EXPECT_EQ(skip_white(c.in), c.skipped);
    EXPECT_EQ(trim_right(c.in), c.trimmed_right);
    EXPECT_EQ(cut_at_dot(c.in), c.cut);
  }
}

TEST(TextTest, CaseAndCopy) {
  EXPECT_EQ(upper("smith.rnt 1"), "SMITH.RNT 1");
  EXPECT_TRUE(equals_nocase("Create", "CREATE"));
  EXPECT_FALSE(equals_nocase("Creat", "CREATE"));
  EXPECT_TRUE(starts_with_nocase("defaults.rnt", "DEFAULTS"));
  // A text shorter than the prefix does not match, even if it agrees as far as it goes.
  EXPECT_FALSE(starts_with_nocase("DEFAULT", "DEFAULTS"));
  EXPECT_EQ(to_upper('\x82'), '\x82');  // only a..z fold
  char buf[4];
  // The size includes the NUL, so 4 bytes leave room for ABC.
  copy_text(buf, sizeof buf, "ABCDEF");
  EXPECT_STREQ(buf, "ABC");
  // The view is three long, but copying ends at its NUL and leaves out B.
  copy_text(buf, sizeof buf, std::string_view("A\0B", 3));
  EXPECT_STREQ(buf, "A");
  EXPECT_EQ(format("%s=%d", "n", 5), "n=5");
}

}  // namespace
