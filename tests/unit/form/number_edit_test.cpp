// What the page editor keeps of a typed number, a right-aligned text and a
// choice key.
#include <gtest/gtest.h>

#include <string>

#include "common/form_tables.h"
#include "common/keyboard.h"
#include "common/launcher.h"
#include "form/editor/page_editor.h"

namespace {

using namespace x1007::key;

// Builds a field with only the members the formatter tests need; the rest stay zero. The decimals
// go in the upper four bits of style, so 2 decimals give 0x27.
x1007::Field number_field(int width, int decimals, int kind = x1007::kind::number) {
  x1007::Field f{};
  f.label = "";
  f.kind_byte = static_cast<uint8_t>(kind);
  f.width = static_cast<uint16_t>(width);
  f.style = static_cast<uint8_t>(decimals << 4 | 7);
  return f;
}

// Valid numbers are padded on the left to the field's width: with width 7 and 2 decimals, "12"
// becomes two blanks and "12.00". Text that is not a valid number comes back unchanged, whatever
// the key.
TEST(NumberEdit, FormattedOnlyWhenValidAndLeftWithEnterOrTab) {
  struct Case {
    const char* typed;
    int key;
    const char* kept;
    const char* why;
  } cases[] = {
      {"12", Enter, "  12.00", "valid, Enter: written in the field's style"},
      {"12", Tab, "  12.00", "Tab formats as well"},
      {"12", ShiftTab, "  12.00", "so does Shift-Tab"},
      {"12", Up, "12", "Up leaves the text as typed"},
      {"12", Down, "12", "Down too"},
      {"1,234", Enter, "1,234", "a comma makes the text invalid: kept as typed"},
      {"12 ft", Enter, "12 ft", "trailing text: kept"},
      {"", Enter, "", "an empty field stays empty"},
      {"  ", Enter, "  ", "blanks read as zero without a digit: kept"},
      {"0", Enter, "", "a typed zero is a number, shown as the empty zero text"},
      {"-3.5", Enter, "  -3.50", "a sign is kept"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(form::finish_number_text(c.typed, number_field(7, 2), c.key), c.kept) << c.why;
}

// The zero text matches without regard to case or surrounding blanks, and the typed form is what
// is kept, blanks included.
TEST(NumberEdit, ZeroTextOfTheStyleIsAcceptedAsTyped) {
  // The launcher's zero text for style 0.
  uint8_t* zero = x1007::settings() + x1007::setting::ZEROTEXT;
  const char word[] = "NONE";
  // sizeof counts the terminating zero, so five bytes are copied.
  std::copy(word, word + sizeof word, zero);
  EXPECT_EQ(form::finish_number_text(" none ", number_field(7, 0), Enter), " none ");
  EXPECT_EQ(form::finish_number_text("None", number_field(7, 0), Tab), "None");
  // The settings outlive this test, so the word is cleared; otherwise later zeros would be
  // compared with and shown as NONE.
  std::fill(zero, zero + 8, 0);
}

// The sign counts towards the width: at width 6, "+50" gets three blanks and "50" gets four. The
// setting is read at each call, and the test leaves it at 0.
TEST(NumberEdit, AdjustmentsTakeTheSignFromTheSettings) {
  x1007::set_setting_byte(x1007::setting::SIGNADJ, 1);
  EXPECT_EQ(form::finish_number_text("50", number_field(6, 0, x1007::kind::adjust), Enter),
            "   +50");
  x1007::set_setting_byte(x1007::setting::SIGNADJ, 0);
  EXPECT_EQ(form::finish_number_text("50", number_field(6, 0, x1007::kind::adjust), Enter),
            "    50");
}

// Trailing blanks are dropped before the text is moved, so "abc  " at width 8 gets five blanks in
// front. Text of blanks alone is returned as it is, not padded to the width.
TEST(RightAlignedText, MovedRightOnlyWhenLeftWithEnterOrTab) {
  EXPECT_EQ(form::finish_rtext("abc  ", 8, Enter), "     abc");
  EXPECT_EQ(form::finish_rtext("abc", 8, Tab), "     abc");
  EXPECT_EQ(form::finish_rtext("abc", 8, Up), "abc");
  EXPECT_EQ(form::finish_rtext("   ", 8, Enter), "   ");
}

TEST(ChoiceKeys, TableByAreaByte) {
  EXPECT_STREQ(form::choice_keys(0), "YNyn");
  EXPECT_STREQ(form::choice_keys(3), "1234");
  EXPECT_STREQ(form::choice_keys(11), "1234NUP");
  // An area byte with no keys here gives an empty string, not a null pointer; EXPECT_STREQ tells
  // the two apart.
  EXPECT_STREQ(form::choice_keys(12), "");
}

}  // namespace
