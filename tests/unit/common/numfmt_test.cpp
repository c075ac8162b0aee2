/*
 * Tests how typed text is read as a number and how a number is written into a field of fixed
 * width. The reader returns a value with flags, and the writer uses those flags to give back a
 * sign, a K or unpadded text, so the round-trip test passes one result straight into the other.
 * Zero is shown through texts kept in the shared settings, so tests that write numbers first set
 * the zero text they rely on. Output buffers are mostly filled with 'X' beforehand to make stray
 * or missing bytes visible.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "common/launcher.h"
#include "common/numfmt.h"

namespace {

using x1007::NumberFlags;

// Writes text k, whose slot starts 16 * k bytes after ZEROTEXT, so slot 2 begins at offset 32. All
// 8 bytes are written, with NULs after a short text, so nothing of a longer earlier text survives.
// Characters from the ninth on are dropped.
void set_zero_text(int k, const char* text) {
  for (int i = 0; i < 8; ++i) {
    char c = i < int(std::strlen(text)) ? text[i] : '\0';
    x1007::set_setting_byte(x1007::setting::ZEROTEXT + 16 * k + i, uint8_t(c));
  }
}

// ---- Reading ----

struct ParseCase {
  const char* text;
  int width;
  // The K is already worked in: "-3K" gives -3000, not -3.
  double value;
  // sign tells that a sign was typed, not that the value is negative: "  +7  " sets it too.
  bool valid, sign, thousands, trailing;
};

TEST(ParseNumber, TableOfTexts) {
  // clang-format off
  const ParseCase cases[] = {
      // text        width value    valid  sign   K      trailing
      {"12.5", 8, 12.5, true, false, false, false},
      {".5", 8, 0.5, true, false, false, false},
      {"-.25", 8, -0.25, true, true, false, false},
      {"-3K", 8, -3000, true, true, true, false},
      {"1.25k", 8, 1250, true, false, true, false},
      {"1,200", 8, 1200, false, false, false, false},  // comma read, but not a valid number
      {"12 ft", 8, 12, false, false, false, true},
      {"12 ft", 2, 12, false, false, false, false},    // the text beyond the width is not looked at
      {"  +7  ", 8, 7, true, true, false, false},
      {"12.5.3", 8, 12.5, false, false, false, true},
      {"x-5", 8, -5, false, true, false, false},
      {"abc", 8, 0, false, false, false, false},
      {"", 8, 0, true, false, false, false},
      {"  1234.56", 12, 1234.56, true, false, false, false},
  };
  // clang-format on
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(std::string("text \"") + c.text + "\" width " + std::to_string(c.width));
    const x1007::Number n = x1007::parse_number(c.text, c.width);
    // The value is compared for invalid texts as well, since the reader still delivers what it
    // found: "x-5" gives -5 with valid false.
    EXPECT_DOUBLE_EQ(n.value, c.value);
    EXPECT_EQ(n.flags.valid, c.valid);
    EXPECT_EQ(n.flags.sign, c.sign);
    EXPECT_EQ(n.flags.thousands, c.thousands);
    EXPECT_EQ(n.flags.trailing, c.trailing);
  }
}

// ---- Writing ----

struct FormatCase {
  double value;
  int width;
  // The high four bits give 0 to 8 decimals; from 9 on they round to a power of ten, 10^(code -
  // 8). 0x26 asks for two decimals, while 0xA0 is code 10, rounds to 100 and turns 12345 into
  // 12300.
  uint8_t style;
  NumberFlags flags;  // as the reader left them
  const char* zero;   // ZEROTEXT[0]
  const char* expected;
  const char* why;
};

constexpr NumberFlags kNone{};
// The initialisers go by position: valid, sign, thousands, trailing. Reordering the members of
// NumberFlags would change these constants without a compile error.
constexpr NumberFlags kSign{true, true, false, false};
constexpr NumberFlags kK{true, false, true, false};
constexpr NumberFlags kSignK{true, true, true, false};
constexpr NumberFlags kTrailing{false, false, false, true};

// The rows follow the writer's retreat when a figure is too wide: drop decimals, then write
// thousands with a K, then fill the field with stars. -1234.5 in 5 places needs 7 characters with
// its decimal, so it becomes -1235; 123456789 in 3 places is too wide even as 123457K and gives
// "***".
TEST(FormatNumber, TableOfCases) {
  const FormatCase cases[] = {
      // value      width style flags  zero    expected       why
      {1234.56, 7, 0x26, kNone, "0", "1234.56", "fits as it is"},
      {1234.56, 6, 0x26, kNone, "0", "1234.6", "one decimal less"},
      {1234.56, 4, 0x26, kNone, "0", "1235", "no decimals"},
      {1234.56, 3, 0x26, kNone, "0", " 1K", "thousands"},
      {1234567.891, 8, 0x20, kNone, "0", " 1234568", "two decimals dropped"},
      {123456789, 3, 0x00, kNone, "0", "***", "not even in thousands"},
      {-12345, 4, 0x00, kNone, "0", "-12K", "negative thousands"},
      {-1234.5, 5, 0x10, kNone, "0", "-1235", "negative half away from zero"},
      {37.5, 4, 0x00, kNone, "0", "  38", "half away from zero"},
      {42.5, 4, 0x00, kNone, "0", "  43", "half away from zero, not to even"},
      {-0.125, 6, 0x20, kNone, "0", " -0.13", "negative half"},
      {2500, 3, 0x00, kNone, "0", " 3K", "half in thousands"},
      {12000, 8, 0x00, kK, "0", "     12K", "typed 12K comes back as 12K"},
      {-3000, 6, 0x00, kSignK, "0", "   -3K", "typed -3K"},
      {3000, 6, 0x00, kSignK, "0", "   +3K", "typed +3K"},
      {12, 4, 0x00, kSign, "0", " +12", "explicit sign kept"},
      {123, 3, 0x00, kSign, "0", "123", "the '+' dropped when one too long"},
      {-123, 3, 0x00, kSign, "0", "***", "never without its minus"},
      {-123, 3, 0x00, kNone, "0", "***", "too long without a sign either"},
      {12, 8, 0x00, kTrailing, "0", "12", "unpadded after trailing text"},
      {12.5, 8, 0x20, kTrailing, "0", "12.50", "unpadded with decimals"},
      {12345, 8, 0xA0, kNone, "0", "   12300", "code 10: hundreds"},
      {1499, 8, 0xB0, kNone, "0", "    1000", "code 11: thousands"},
      {12345, 8, 0x90, kNone, "0", "   12350", "code 9: tens, the half away from zero"},
      {-12345, 8, 0x90, kNone, "0", "  -12350", "code 9 negative"},
      {12000, 8, 0x90, kK, "0", "     12K", "code 9 with thousands is code 0"},
      {123000, 8, 0xC0, kK, "0", "    120K", "code 12 with thousands: tens of thousands"},
      {2000, 8, 0xB0, kK, "0", "      2K", "code 11 with thousands: whole thousands"},
      {1450, 8, 0x00, kK, "0", "    1450", "typed 1.45K: written in full"},
      {1450, 8, 0x20, kK, "0", " 1450.00", "in full in the field's style"},
      {-1500, 6, 0x00, kSignK, "0", " -1500", "typed -1.5K"},
      {1500, 6, 0x00, kSignK, "0", " +1500", "typed +1.5K"},
      {1450, 3, 0x00, kK, "0", " 1K", "in full too wide: thousands after all"},
      {1499, 8, 0xB0, kK, "0", "    1000", "code 11, 1.499K: rounded in full"},
      {0, 8, 0x26, kNone, "0", "    0.00", "zero text \"0\""},
      {0, 8, 0x06, kNone, "0", "       0", "zero text \"0\" without decimals"},
      {-0.0, 8, 0x26, kNone, "0", "    0.00", "a typed -0 is still zero"},
      {0, 8, 0x26, kNone, "N/A", "     N/A", "letters right-aligned"},
      {0, 8, 0x26, kNone, "  -", "       -", "leading blanks of the zero text skipped"},
      {0, 8, 0x26, kNone, "", "", "empty zero text"},
      {0, 8, 0x26, kNone, "   ", "", "blank zero text"},
      {0, 2, 0x06, kNone, "N/A", "**", "zero text longer than the field"},
      {0, 3, 0x26, kNone, "0", "0.0", "zero loses decimals to fit"},
      {0, 8, 0xA0, kNone, "0", "       0", "scaled zero"},
      {1e300, 8, 0x26, kNone, "0", "********", "absurdly large"},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(std::string(c.why) + ": " + std::to_string(c.value) + " width " +
                 std::to_string(c.width));
    // The kind byte 0 passed to format_number below selects zero text 0, so each row's text goes
    // into that slot.
    set_zero_text(0, c.zero);
    char out[64];
    std::memset(out, 'X', sizeof out);
    x1007::format_number(c.value, out, c.width, c.style, 0, c.flags);
    EXPECT_STREQ(out, c.expected);
  }
  // The settings outlive the test, so the usual "0" is put back.
  set_zero_text(0, "0");
}

// Whole figures are written without printf: each must read exactly as
// printf writes it, sign, places and padding included.
TEST(FormatNumber, WholeFiguresReadAsPrintfWritesThem) {
  set_zero_text(0, "0");
  // The largest value, 1e15, is below 2^53, so all of these are exact in a double and no rounding
  // blurs the comparison. At 8 places it takes 25 characters, well inside the 64-byte buffers.
  const double values[] = {0, 1, -1, 7, -42, 999, -1000, 123456, -9876543, 99999999999999.0, 1e15};
  for (int width = 0; width <= 20; ++width) {
    // 8 is the last code that means decimals; 9 would start the rounding to tens.
    for (int places = 0; places <= 8; ++places) {
      for (double v : values) {
        char want[64];
        std::snprintf(want, sizeof want, "%*.*f", width, places, v);
        char out[64];
        std::memset(out, 'X', sizeof out);
        x1007::format_number(v, out, width, uint8_t(places << 4), 0, kNone);
        // A figure wider than the field is left out, because there the writer shortens it and
        // printf does not.
        if (std::strlen(want) <= size_t(width)) {
          EXPECT_STREQ(out, want) << v << " width " << width << " places " << places;
        }
      }
    }
  }
}

TEST(FormatNumber, NeverWritesPastTheWidth) {
  set_zero_text(0, "0");
  const double values[] = {0, 1, -1, 999.999, -999.999, 1e6, -1e6, 123456.789, -9.99e15};
  for (int width = 0; width <= 12; ++width) {
    for (double v : values) {
      // Steps of 16 go through all sixteen codes of the high four bits, decimals and rounding
      // alike.
      for (int style = 0; style < 256; style += 16) {
        char out[32];
        std::memset(out, 'X', sizeof out);
        x1007::format_number(v, out, width, uint8_t(style), 0, kNone);
        ASSERT_LE(std::strlen(out), size_t(width)) << v << " style " << style;
        // A text that fills the field has its NUL at out[width], so the byte after that is the
        // first one that must stay untouched.
        ASSERT_EQ(out[width + 1], 'X');
      }
    }
  }
}

// The high four bits of the kind byte choose the zero text: 0x25 takes slot 2 and 0x05 slot 0, for
// the same value, width and style.
TEST(FormatNumber, ZeroTextOfTheKindBytesStyle) {
  set_zero_text(0, "0");
  set_zero_text(2, "NONE");
  char out[16];
  x1007::format_number(0, out, 6, 0x06, 0x25);  // style 2, number kind
  EXPECT_STREQ(out, "  NONE");
  x1007::format_number(0, out, 6, 0x06, 0x05);
  EXPECT_STREQ(out, "     0");
  // Empties slot 2 again, so that "NONE" does not reach later tests.
  set_zero_text(2, "");
}

// Checks that the reader's flags are enough for the writer. "12K" is read as 12000 with thousands
// set and comes back as 12K; "1.45K" is read as 1450, which is no whole number of thousands, and
// is written in full.
TEST(FormatNumber, ReadBackThroughTheReader) {
  set_zero_text(0, "0");
  // clang-format off
  struct {
    const char* typed;
    int width;
    uint8_t style;
    const char* shown;
  } cases[] = {
      {"12K", 8, 0x06, "     12K"},
      {"-3k", 8, 0x06, "     -3K"},
      {"1.45K", 8, 0x06, "    1450"},
      {"12.5k", 8, 0x06, "   12500"},
      {"1.5K", 3, 0x06, " 2K"},
      {"+50", 8, 0x06, "     +50"},
      {"1234.567", 8, 0x26, " 1234.57"},
      {"12 ft", 8, 0x06, "12"},
  };
  // clang-format on
  for (auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const x1007::Number n = x1007::parse_number(c.typed, c.width);
    char out[16];
    x1007::format_number(n.value, out, c.width, c.style, 0, n.flags);
    EXPECT_STREQ(out, c.shown);
  }
}

TEST(AcceptZeroText, TrimmedAndCaseBlind) {
  // The stored text has a leading blank of its own, so trimming must apply to both sides of the
  // comparison.
  set_zero_text(0, " N/A");
  struct {
    const char* text;
    bool accepted;
  } cases[] = {
      {"N/A", true}, {"  n/a  ", true}, {"N/A x", false}, {"0", false}, {"", false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Both flags start opposite to what acceptance must set, so a call that leaves them alone
    // cannot pass for an accepted text.
    NumberFlags flags{false, false, false, true};
    int r = x1007::accept_zero_text(c.text, 0x05, flags);
    // A return value of 0 means accepted.
    EXPECT_EQ(r == 0, c.accepted);
    if (c.accepted) {
      EXPECT_TRUE(flags.valid);
      EXPECT_FALSE(flags.trailing);
    } else {
      EXPECT_TRUE(flags.trailing);  // untouched
    }
  }
  set_zero_text(0, "0");
}

}  // namespace
