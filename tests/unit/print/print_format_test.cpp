#include <gtest/gtest.h>

#include <cstring>

#include "common/launcher.h"
#include "print/page/print_format.h"

namespace {

void set_text(int offset, const char* text) {
  std::memset(x1007::settings() + offset, 0, 8);
  std::memcpy(x1007::settings() + offset, text, std::strlen(text));
}

class PrintFormat : public ::testing::Test {
 protected:
  void SetUp() override {
    set_text(x1007::setting::ZEROTEXT, "0");
    set_text(x1007::setting::PRINTZERO, "0");
    x1007::set_setting_byte(x1007::setting::UPCASE, 0);
  }
  print::FieldFormat money{0, 0x26, 10};  // two decimals
  print::FieldFormat whole{0, 0x06, 8};
};

struct Case {
  const char* text;
  int code;
  int width;
  const char* want;
};

TEST_F(PrintFormat, CodesTenToNineteen) {
  // clang-format off
  const Case cases[] = {
      {"ab", 10, 6, "  ab  "},
      {" abc ", 10, 6, " abc  "},          // trimmed, odd blank on the right
      {"X", 11, 1, "*"},
      {"x", 11, 1, "x"},                   // only an upper-case X is a check
      {"1234567.50", 12, 12, "1,234,567.50"},
      {"1234567.50", 12, 14, "  1,234,567.50"},
      {"1234567.50", 12, 10, "1234567.50"},  // does not fit: unchanged
      {"-1234", 12, 8, "  -1,234"},
      {"+1234", 12, 8, "  +1,234"},
      {"1,200", 12, 8, "   1,200"},        // not a number: no separators, still justified
      {"ab", 12, 8, "      ab"},
      {"1234", 12, 3, "1234"},             // wider than the entry: left as it is
      {" 12", 14, 4, "12%"},
      {"12 ", 14, 4, "12%"},
      {"12", 14, 4, "12%"},
      {"12", 15, 4, "$12"},
      {" 12", 15, 4, "$12"},
      {"abc", 15, 4, "abc"},
      {"   ab", 16, 5, "ab"},
      {"ab  ", 17, 5, "   ab"},
      {"a", 18, 6, " Area "},
      {"b", 18, 3, " b "},
      {"1234", 19, 8, "1,234"},
      {"", 12, 8, ""},
      {"", 10, 8, ""},
  };
  // clang-format on
  for (const auto& c : cases)
    EXPECT_EQ(print::apply_format(c.text, c.code, c.width, whole, '*'), c.want)
        << c.text << " code " << c.code << " width " << c.width;
}

TEST_F(PrintFormat, ZeroSubstitution) {
  // The form shows 0.00 for zero; the printer prints the print-zero text.
  set_text(x1007::setting::PRINTZERO, "NONE");
  EXPECT_EQ(print::apply_format("    0.00", 13, 8, money, '*'), "    NONE");
  EXPECT_EQ(print::apply_format("12.00", 13, 8, money, '*'), "12.00");
  set_text(x1007::setting::ZEROTEXT, "nil");
  EXPECT_EQ(print::apply_format("  NIL", 13, 6, money, '*'), "  NONE");
  set_text(x1007::setting::PRINTZERO, "");
  EXPECT_EQ(print::apply_format("nil", 13, 6, money, '*'), "");
  // A number equal to the print-zero value is left alone by code 12.
  set_text(x1007::setting::PRINTZERO, "-");
  EXPECT_EQ(print::apply_format("  -", 12, 6, money, '*'), "  -");
}

TEST_F(PrintFormat, ZeroTextOfEachStyle) {
  // Each number style has its own zero text and print-zero text.
  const char* zero[4] = {"0", "nil", "-", "0"};
  const char* print_zero[4] = {"ZERO", "none", "0", ""};
  for (int k = 0; k < 4; ++k) {
    set_text(x1007::setting::ZEROTEXT + 16 * k, zero[k]);
    set_text(x1007::setting::PRINTZERO + 16 * k, print_zero[k]);
  }
  // clang-format off
  struct {
    int k;
    const char* text;
    const char* want;
  } cases[] = {
      {0, "    0", "    ZERO"},  // "0" is the number 0 with the field's decimals (none)
      {0, "0.00", "0.00"},       // not this style's zero with no decimals
      {1, "  NIL", "    none"},  // any case, leading blanks skipped
      {1, "nill", "nill"},
      {2, "-", "       0"},      // "0" prints as the number 0
      {3, "0", ""},              // an empty print-zero text prints nothing
      {3, "5", "5"},
  };
  // clang-format on
  for (const auto& c : cases) {
    print::FieldFormat f{uint8_t(0x05 | (c.k << 4)), 0x06, 8};
    EXPECT_EQ(print::apply_format(c.text, 13, 8, f, '*'), c.want)
        << "style " << c.k << " " << c.text;
  }
}

TEST_F(PrintFormat, UpperCaseArea) {
  x1007::set_setting_byte(x1007::setting::UPCASE, 1);
  EXPECT_EQ(print::apply_format("A", 18, 4, whole, '*'), "AREA");
}

TEST_F(PrintFormat, ThousandsWithSignsDecimalsAndK) {
  EXPECT_EQ(print::insert_thousands("1000000", 12, whole), "1,000,000");
  EXPECT_EQ(print::insert_thousands("-12345.678", 12, money), "-12,345.678");
  EXPECT_EQ(print::insert_thousands("999", 12, whole), "999");
  EXPECT_EQ(print::insert_thousands("12K", 12, whole), "12,000");
}

TEST(CommaCleaner, JoinedLines) {
  struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"Smith, Jones", "Smith, Jones"},
      {", Smith, , Jones, ", "Smith, Jones"},
      {"A,,B", "A,B"},
      {"Austin, TX   78701", "Austin, TX   78701"},
      {" , , ", ""},
      {"A,  ,   B", "A,   B"},
  };
  for (const auto& c : cases) EXPECT_EQ(print::comma_clean(c.in), c.out) << c.in;
}

}  // namespace
