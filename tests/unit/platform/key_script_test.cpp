// The key script format: every token kind, the errors, snapshots, busy keys
// and positions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keys.h"

namespace {

// Drops offsets and marks so that a script's keys can be compared as one list of codes.
std::vector<int> codes_of(const plat::ScriptParse& p) {
  std::vector<int> codes;
  for (const plat::ScriptKey& k : p.keys) codes.push_back(k.code);
  return codes;
}

struct ScriptCase {
  const char* text;
  std::vector<int> codes;
};

// An opening brace starts a token, a doubled one is the character itself, and a closing brace
// outside a token is plain text. Line ends give no key, so a script can be laid out freely; Enter
// has to be written as {Enter}. Names ignore case and a repeat becomes separate keys.
TEST(KeyScript, EveryTokenKind) {
  // clang-format off
  const ScriptCase cases[] = {
      {"ab 9~}", {'a', 'b', ' ', '9', '~', '}'}},
      {"{{", {'{'}},
      {"a\r\nb\nc\r", {'a', 'b', 'c'}},
      {"", {}},
      {"{Enter}{Esc}{Tab}{Backspace}{Space}{Shift-Tab}", {13, 27, 9, 8, 32, 0x0F00}},
      {"{enter}{ENTER}{eNtEr}", {13, 13, 13}},
      {"{Up}{Down}{Left}{Right}{Home}{End}{PgUp}{PgDn}{Ins}{Del}",
       {0x4800, 0x5000, 0x4B00, 0x4D00, 0x4700, 0x4F00, 0x4900, 0x5100, 0x5200, 0x5300}},
      {"{Ctrl-Left}{Ctrl-Right}{Ctrl-Home}{Ctrl-End}{Ctrl-PgUp}{Ctrl-PgDn}",
       {0x7300, 0x7400, 0x7700, 0x7500, 0x8400, 0x7600}},
      {"{F1}{F2}{F9}{F10}{F11}{F12}", {0x3B00, 0x3C00, 0x4300, 0x4400, 0x8500, 0x8600}},
      {"{Shift-F1}{Shift-F10}{Shift-F11}{Shift-F12}", {0x5400, 0x5D00, 0x8700, 0x8800}},
      {"{Ctrl-F1}{Ctrl-F10}{Ctrl-F11}{Ctrl-F12}", {0x5E00, 0x6700, 0x8900, 0x8A00}},
      {"{Alt-F1}{Alt-F10}{Alt-F11}{alt-f12}", {0x6800, 0x7100, 0x8B00, 0x8C00}},
      {"{Ctrl-A}{Ctrl-E}{ctrl-z}", {1, 5, 26}},
      {"{Alt-A}{Alt-C}{Alt-P}{Alt-Q}{Alt-M}{alt-x}", {0x1E00, 0x2E00, 0x1900, 0x1000, 0x3200, 0x2D00}},
      {"{Alt-1}{Alt-9}{Alt-0}{Alt-=}{Alt-Minus}", {0x7800, 0x8000, 0x8100, 0x8300, 0x8200}},
      {"{Down*3}x", {0x5000, 0x5000, 0x5000, 'x'}},
      {"{0x4800}{0x1b}{0X2e00}{0x41*2}", {0x4800, 27, 0x2E00, 'A', 'A'}},
      {"\xc3\xa9", {0x82}},  // typed through code page 437
  };
  // clang-format on
  for (const ScriptCase& c : cases) {
    plat::ScriptParse p = plat::parse_key_script(c.text, 0);
    EXPECT_TRUE(p.ok) << c.text << ": " << p.error;
    EXPECT_EQ(codes_of(p), c.codes) << c.text;
  }
}

struct ErrorCase {
  const char* text;
  const char* token;  // as the message names it
  // Byte offset of the token's first character, counted from 0.
  size_t offset;
};

TEST(KeyScript, ErrorsNameTheTokenAndItsOffset) {
  // The rows mark the limits: a repeat of 0 or 10000 and a hex code of zero or five digits are
  // refused, and only tokens in key form may repeat. A token left open is named up to the newline
  // or the next brace, a control byte as an escape such as \x09, and a character outside code page
  // 437 with all its bytes.
  const ErrorCase cases[] = {
      {"{Foo}", "{Foo}", 0},
      {"ab{F13}", "{F13}", 2},
      {"{F0}", "{F0}", 0},
      {"{Shift-F01}", "{Shift-F01}", 0},
      {"{Ctrl-1}", "{Ctrl-1}", 0},
      {"{Alt-!}", "{Alt-!}", 0},
      {"{}", "{}", 0},
      {"{a*2}", "{a*2}", 0},
      {"x{Down*0}", "{Down*0}", 1},
      {"{Down*}", "{Down*}", 0},
      {"{Down*x}", "{Down*x}", 0},
      {"{Down*10000}", "{Down*10000}", 0},
      {"{0x}", "{0x}", 0},
      {"{0x0}", "{0x0}", 0},
      {"{0x12345}", "{0x12345}", 0},
      {"{0xG1}", "{0xG1}", 0},
      {"{snap*2}", "{snap*2}", 0},
      {"ab{Enter", "{Enter", 2},
      {"{Enter\n}", "{Enter", 0},
      {"{Enter{Esc}", "{Enter", 0},
      {"a\tb", "\\x09", 1},
      {"a\x1b", "\\x1B", 1},
      {"\xff", "\xff", 0},
      {"ok\xe2\x82\xac", "\xe2\x82\xac", 2},
  };
  for (const ErrorCase& c : cases) {
    plat::ScriptParse p = plat::parse_key_script(c.text, 0);
    EXPECT_FALSE(p.ok) << c.text;
    // A script with an error yields no keys at all, not those before the bad token.
    EXPECT_TRUE(p.keys.empty()) << c.text;
    // The space after the token and after the offset below keeps a longer text from matching: "at
    // offset 2 " is not found in "at offset 20 ".
    EXPECT_NE(p.error.find(std::string("token ") + c.token + " "), std::string::npos)
        << c.text << ": " << p.error;
    EXPECT_NE(p.error.find("at offset " + std::to_string(c.offset) + " "), std::string::npos)
        << c.text << ": " << p.error;
  }
}

TEST(KeyScript, ErrorNamesTheLine) {
  plat::ScriptParse p = plat::parse_key_script("ab\ncd\n{Nope}", 0);
  ASSERT_FALSE(p.ok);
  EXPECT_NE(p.error.find("{Nope} at offset 6 (line 3)"), std::string::npos) << p.error;
}

// The marks make no key of their own. They are held until the next key and then cleared, so b
// carries {busy} but not the earlier {snap}, and two marks in a row, in either case of letters,
// both land on the first Down.
TEST(KeyScript, SnapAndBusyMarkTheNextKey) {
  plat::ScriptParse p = plat::parse_key_script("{snap}a{busy}b{SNAP}{Busy}{Down*2}c{snap}", 0);
  ASSERT_TRUE(p.ok) << p.error;
  ASSERT_EQ(codes_of(p), (std::vector<int>{'a', 'b', 0x5000, 0x5000, 'c'}));
  EXPECT_TRUE(p.keys[0].snap_before);
  EXPECT_FALSE(p.keys[0].busy);
  EXPECT_FALSE(p.keys[1].snap_before);
  EXPECT_TRUE(p.keys[1].busy);
  EXPECT_TRUE(p.keys[2].snap_before);
  EXPECT_TRUE(p.keys[2].busy);
  EXPECT_FALSE(p.keys[3].snap_before);  // only the first of the repeat
  EXPECT_FALSE(p.keys[3].busy);
  EXPECT_FALSE(p.keys[4].snap_before);
  // A {snap} with no key after it has nothing to attach to, so it is reported for the script as a
  // whole.
  EXPECT_TRUE(p.snap_at_end);
}

// token_offset is the token's first byte and end_offset one past its last: {Enter} covers 1 to 7
// and ends at 8. The newline at 8 belongs to no token, so the next one starts at 9.
TEST(KeyScript, OffsetsOfTokens) {
  //                     0123456789012345678
  const std::string text = "a{Enter}\n{Down*2}b";
  plat::ScriptParse p = plat::parse_key_script(text, 0);
  ASSERT_TRUE(p.ok);
  ASSERT_EQ(p.keys.size(), 5u);
  EXPECT_EQ(p.keys[0].token_offset, 0u);
  EXPECT_EQ(p.keys[0].end_offset, 1u);
  EXPECT_EQ(p.keys[1].token_offset, 1u);
  EXPECT_EQ(p.keys[1].end_offset, 8u);
  EXPECT_EQ(p.keys[2].token_offset, 9u);
  EXPECT_EQ(p.keys[2].repeat_index, 0);
  EXPECT_EQ(p.keys[3].token_offset, 9u);
  // Keys of one repeat share their token's offset and differ in the index, which is what a saved
  // position such as "2:1" needs to tell them apart.
  EXPECT_EQ(p.keys[3].repeat_index, 1);
  EXPECT_EQ(p.keys[3].end_offset, 17u);
  EXPECT_EQ(p.keys[4].end_offset, 18u);

  // Parsing can begin at a token's offset, as when a saved position is taken up. Beginning at the
  // very end is allowed and gives no keys.
  plat::ScriptParse later = plat::parse_key_script(text, 9);
  ASSERT_TRUE(later.ok);
  EXPECT_EQ(codes_of(later), (std::vector<int>{0x5000, 0x5000, 'b'}));
  EXPECT_TRUE(plat::parse_key_script(text, text.size()).keys.empty());
}

}  // namespace
