// Terminal sequences to BIOS codes: every row of the sequence table, fed in
// one read, byte by byte and split at every point.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/keys.h"

namespace {

// chunks: reads separated by a pause longer than the escape deadline.
struct DecodeCase {
  // Printed when a row fails: the tests below loop over the whole table, and the codes alone would
  // not tell which row was wrong.
  const char* what;
  // An empty second chunk feeds no bytes and just lets the deadline pass once more. In {"\x1b",
  // ""} the first pass yields 27 and the second, with nothing left pending, must add nothing.
  std::vector<std::string> chunks;
  // The keys of all chunks in one list. Character keys appear as their byte value, such as 13 for
  // Enter; keys without a character carry a scan code in the high byte over a zero low byte, so F1
  // is 0x3B00. Whole vectors are compared, so a missing, extra or reordered key fails the row.
  std::vector<int> codes;
};

// Returning std::string lets the rows join sequences with +. The tail is a C string, so it would
// end at a NUL.
std::string csi(const char* tail) { return std::string("\x1b[") + tail; }
// ESC O is also what Alt-O sends, so it stays undecided until another byte or the deadline comes:
// ESC O P in one chunk is F1, 0x3B00, while P in a later chunk gives 0x1800 and then 'P'.
std::string ss3(const char* tail) { return std::string("\x1bO") + tail; }

// A function-local static, built once and shared by reference. Many rows end in 'x': that letter
// must come out alone, which shows that an unwanted sequence was swallowed up to its last byte and
// no further. Literals such as "\x1b" "a" are broken in two because a hex escape takes all hex
// digits that follow it, so "\x1ba" would be one escape and not ESC and a. Ctrl-@ needs
// std::string(1, '\0'), since a literal holding just NUL would convert to an empty string.
const std::vector<DecodeCase>& cases() {
  // clang-format off
  static const std::vector<DecodeCase> table = {
      // F1-F4
      {"F1-F4 SS3", {ss3("P") + ss3("Q") + ss3("R") + ss3("S")}, {0x3B00, 0x3C00, 0x3D00, 0x3E00}},
      {"F1-F4 rxvt/PuTTY", {csi("11~") + csi("12~") + csi("13~") + csi("14~")},
       {0x3B00, 0x3C00, 0x3D00, 0x3E00}},
      {"F1-F5 Linux console", {csi("[A") + csi("[B") + csi("[C") + csi("[D") + csi("[E")},
       {0x3B00, 0x3C00, 0x3D00, 0x3E00, 0x3F00}},
      // F5-F10
      {"F5-F10", {csi("15~") + csi("17~") + csi("18~") + csi("19~") + csi("20~") + csi("21~")},
       {0x3F00, 0x4000, 0x4100, 0x4200, 0x4300, 0x4400}},
      // F11, F12 share the Shift-F1, Shift-F2 bytes and read as those
      {"xterm F11 F12 as Shift-F1 F2", {csi("23~") + csi("24~")}, {0x5400, 0x5500}},
      // Shift-F keys
      {"Shift-F1-F4 xterm", {csi("1;2P") + csi("1;2Q") + csi("1;2R") + csi("1;2S")},
       {0x5400, 0x5500, 0x5600, 0x5700}},
      {"Shift-F1 older xterm", {ss3("2P")}, {0x5400}},
      {"Shift-F1-F4 Linux/rxvt", {csi("23~") + csi("24~") + csi("25~") + csi("26~")},
       {0x5400, 0x5500, 0x5600, 0x5700}},
      {"Shift-F5-F10 xterm",
       {csi("15;2~") + csi("17;2~") + csi("18;2~") + csi("19;2~") + csi("20;2~") + csi("21;2~")},
       {0x5800, 0x5900, 0x5A00, 0x5B00, 0x5C00, 0x5D00}},
      {"Shift-F5-F10 Linux/rxvt",
       {csi("28~") + csi("29~") + csi("31~") + csi("32~") + csi("33~") + csi("34~")},
       {0x5800, 0x5900, 0x5A00, 0x5B00, 0x5C00, 0x5D00}},
      // Ctrl-F keys
      {"Ctrl-F1-F4", {csi("1;5P") + csi("1;5Q") + csi("1;5R") + csi("1;5S")},
       {0x5E00, 0x5F00, 0x6000, 0x6100}},
      {"Ctrl-F5-F10",
       {csi("15;5~") + csi("17;5~") + csi("18;5~") + csi("19;5~") + csi("20;5~") + csi("21;5~")},
       {0x6200, 0x6300, 0x6400, 0x6500, 0x6600, 0x6700}},
      {"Ctrl-F1 rxvt", {csi("11^")}, {0x5E00}},
      // Alt-F keys
      {"Alt-F1-F4", {csi("1;3P") + csi("1;3Q") + csi("1;3R") + csi("1;3S")},
       {0x6800, 0x6900, 0x6A00, 0x6B00}},
      {"Alt-F5-F10",
       {csi("15;3~") + csi("17;3~") + csi("18;3~") + csi("19;3~") + csi("20;3~") + csi("21;3~")},
       {0x6C00, 0x6D00, 0x6E00, 0x6F00, 0x7000, 0x7100}},
      {"Alt-F1 rxvt ESC prefix", {"\x1b" + csi("11~")}, {0x6800}},
      {"Alt-F1 ESC prefix on SS3", {"\x1b" + ss3("P")}, {0x6800}},
      {"Alt-F6 ESC prefix", {"\x1b" + csi("17~")}, {0x6D00}},
      // several modifiers: Alt, then Ctrl, then Shift
      {"Ctrl-Alt-F1 is Alt-F1", {csi("1;7P")}, {0x6800}},
      {"Ctrl-Shift-F1 is Ctrl-F1", {csi("1;6P")}, {0x5E00}},
      {"Alt-Shift-F5 is Alt-F5", {csi("15;4~")}, {0x6C00}},
      {"Meta counts as Alt", {csi("1;9P")}, {0x6800}},
      // cursor keys
      {"arrows CSI", {csi("A") + csi("B") + csi("C") + csi("D")}, {0x4800, 0x5000, 0x4D00, 0x4B00}},
      {"Up Down SS3", {ss3("A") + ss3("B")}, {0x4800, 0x5000}},
      {"Shift-arrows give the plain codes", {csi("1;2A") + csi("1;2D")}, {0x4800, 0x4B00}},
      {"rxvt Shift-arrows", {csi("a") + csi("d")}, {0x4800, 0x4B00}},
      {"Home End CSI letters", {csi("H") + csi("F")}, {0x4700, 0x4F00}},
      {"Home End SS3", {ss3("H") + ss3("F")}, {0x4700, 0x4F00}},
      {"Home End CSI 1~ 4~", {csi("1~") + csi("4~")}, {0x4700, 0x4F00}},
      {"Home End rxvt 7~ 8~", {csi("7~") + csi("8~")}, {0x4700, 0x4F00}},
      {"Ins Del PgUp PgDn", {csi("2~") + csi("3~") + csi("5~") + csi("6~")},
       {0x5200, 0x5300, 0x4900, 0x5100}},
      {"Shift-Ins rxvt is Ins", {csi("2$")}, {0x5200}},
      {"Ctrl-Left Ctrl-Right xterm", {csi("1;5D") + csi("1;5C")}, {0x7300, 0x7400}},
      {"Ctrl-Left Ctrl-Right rxvt", {ss3("d") + ss3("c")}, {0x7300, 0x7400}},
      {"Ctrl-Left Ctrl-Right PuTTY", {ss3("D") + ss3("C")}, {0x7300, 0x7400}},
      {"Ctrl-Home Ctrl-End xterm", {csi("1;5H") + csi("1;5F")}, {0x7700, 0x7500}},
      {"Ctrl-Home Ctrl-End rxvt", {csi("7^") + csi("8^")}, {0x7700, 0x7500}},
      {"Ctrl-PgUp Ctrl-PgDn xterm", {csi("5;5~") + csi("6;5~")}, {0x8400, 0x7600}},
      {"Ctrl-PgUp Ctrl-PgDn rxvt", {csi("5^") + csi("6^")}, {0x8400, 0x7600}},
      // Tab and Shift-Tab
      {"Tab", {"\t"}, {9}},
      {"Shift-Tab CSI Z", {csi("Z")}, {0x0F00}},
      {"Shift-Tab Linux ESC TAB", {"\x1b\t"}, {0x0F00}},
      // Alt with letters and digits
      {"Alt-letters either case", {"\x1b" "a" "\x1b" "A" "\x1b" "c" "\x1b" "p" "\x1b" "z" "\x1b" "M"},
       {0x1E00, 0x1E00, 0x2E00, 0x1900, 0x2C00, 0x3200}},
      {"Alt-Q row", {"\x1bq\x1bw\x1b" "e\x1br\x1bt\x1by\x1bu\x1bi"},
       {0x1000, 0x1100, 0x1200, 0x1300, 0x1400, 0x1500, 0x1600, 0x1700}},
      {"Alt-A row", {"\x1bs\x1b" "d\x1b" "f\x1bg\x1bh\x1bj\x1bk\x1bl"},
       {0x1F00, 0x2000, 0x2100, 0x2200, 0x2300, 0x2400, 0x2500, 0x2600}},
      {"Alt-Z row", {"\x1bx\x1b" "c\x1bv\x1b" "b\x1bn"}, {0x2D00, 0x2E00, 0x2F00, 0x3000, 0x3100}},
      {"Alt-digits", {"\x1b" "1" "\x1b" "2" "\x1b" "9" "\x1b" "0"}, {0x7800, 0x7900, 0x8000, 0x8100}},
      {"Alt-minus Alt-equals", {"\x1b-\x1b="}, {0x8200, 0x8300}},
      {"Alt-P after the deadline", {"\x1bP", ""}, {0x1900}},
      {"Alt-O after the deadline", {"\x1bO", ""}, {0x1800}},
      {"Alt-[ after the deadline", {"\x1b[", ""}, {0x1A00}},
      {"Alt-] after the deadline", {"\x1b]", ""}, {0x1B00}},
      {"Alt-_ after the deadline", {"\x1b_", ""}, {0x8200}},
      // st outside keypad mode
      {"st Delete: CSI P without a parameter", {csi("P")}, {0x5300}},
      {"st Insert: CSI 4 h", {csi("4h")}, {0x5200}},
      {"st Ctrl-End: CSI J", {csi("J")}, {0x7500}},
      {"F1 keeps its forms beside st's Delete", {ss3("P") + csi("11~") + csi("1;2P") + csi("1;5P")},
       {0x3B00, 0x3B00, 0x5400, 0x5E00}},
      {"other CSI h and CSI J with parameters are not keys", {csi("1h") + csi("4;2h") + csi("2J") + "x"}, {'x'}},
      // control keys
      {"Ctrl-A Ctrl-E Ctrl-Z", {"\x01\x05\x1a"}, {1, 5, 26}},
      {"Enter CR; LF (alacritty's keypad Enter, Ctrl-J) is Enter too", {"\r\n"}, {13, 13}},
      {"Backspace 7F and 08", {"\x7f\x08"}, {8, 8}},
      {"Ctrl-@", {std::string(1, '\0')}, {0x0300}},
      {"text", {"Ab 9~"}, {'A', 'b', ' ', '9', '~'}},
      {"typed UTF-8 letters become code page 437", {"\xc3\xa9\xc3\x91"}, {0x82, 0xA5}},
      {"UTF-8 without a code page 437 glyph is dropped", {"\xe2\x82\xac" "x"}, {'x'}},
      // Esc
      {"lone Esc after the deadline", {"\x1b", ""}, {27}},
      {"ESC ESC is Esc", {"\x1b\x1b", ""}, {27}},
      {"ESC ESC then a letter", {"\x1b\x1bq"}, {27, 'q'}},
      {"Esc then a key without Alt form", {"\x1b!"}, {27, '!'}},
      {"Esc, deadline, then [A is typed text", {"\x1b", "[A"}, {27, '[', 'A'}},
      {"ESC [, deadline, then A", {"\x1b[", "A"}, {0x1A00, 'A'}},
      {"ESC O, deadline, then P", {"\x1bO", "P"}, {0x1800, 'P'}},
      {"Esc twice with deadlines", {"\x1b", "\x1b", ""}, {27, 27}},
      // unknown sequences: consumed through the final byte, dropped
      {"bracketed paste marker", {csi("200~") + "x"}, {'x'}},
      {"device attributes reply", {csi("?1;2c") + "x"}, {'x'}},
      {"focus in and out", {csi("I") + csi("O") + "x"}, {'x'}},
      {"cursor position report (never asked for)", {csi("24;80R") + "x"}, {'x'}},
      {"unknown tilde key", {csi("99~") + csi("16~") + "x"}, {'x'}},
      {"bad modifier", {csi("1;99P") + "x"}, {'x'}},
      {"mouse report", {csi("<0;12;5M") + "x"}, {'x'}},
      {"kitty key report", {csi("97;5u") + "x"}, {'x'}},
      {"sub-parameters", {csi("1:2P") + "x"}, {'x'}},
      {"intermediate byte", {csi("1 q") + "x"}, {'x'}},
      {"overlong parameters", {csi(std::string(100, '1').c_str()) + "~x"}, {'x'}},
      {"OSC colour reply ended by BEL", {"\x1b]11;rgb:0000/0000/0000\x07x"}, {'x'}},
      {"OSC ended by ST", {"\x1b]0;title\x1b\\x"}, {'x'}},
      {"DCS reply", {"\x1bP1$r0m\x1b\\x"}, {'x'}},
      {"APC string", {"\x1b_Gi=1\x1b\\x"}, {'x'}},
      {"unknown SS3", {ss3("X") + "x"}, {'x'}},
      {"SS3 with an overlong modifier", {ss3("5555555555555P") + "x"}, {'x'}},
      {"unknown Linux console letter", {csi("[Z") + "x"}, {'x'}},
      {"a sequence cut short by another", {csi("1;") + csi("A")}, {0x4800}},
      {"an incomplete sequence dies at the deadline", {csi("1;5"), "x"}, {'x'}},
      {"an unfinished string dies at the deadline", {"\x1b]11;rgb", "x"}, {'x'}},
      {"stray bytes above 0x7F are dropped", {"\x80\xff" "x"}, {'x'}},
  };
  // clang-format on
  return table;
}

// Feeds the chunks, each split into pieces at the given cut points of the
// chunk (sorted), passing the deadline after every chunk.
std::vector<int> decode(const std::vector<std::string>& chunks, size_t split_every) {
  // One decoder serves all chunks of a row, so what an earlier chunk left behind can affect a
  // later one, but a new one per call keeps rows apart.
  plat::KeyDecoder d;
  std::vector<int> out;
  for (const std::string& chunk : chunks) {
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(chunk.data());
    // Zero asks for the whole chunk in one read. For an empty chunk the step is then 0 too, which
    // cannot loop forever because the loop condition is false from the start.
    size_t step = split_every == 0 ? chunk.size() : split_every;
    for (size_t i = 0; i < chunk.size(); i += step) {
      // The last piece is cut to what is left: 5 bytes in steps of 2 would go in as 2, 2 and 1.
      plat::decoder_feed(d, bytes + i, std::min(step, chunk.size() - i), out);
    }
    // Stands for the pause after a read. It is what makes "\x1b" and "[A" in two chunks decode to
    // 27, '[', 'A' where the same three bytes in one chunk are Up, 0x4800.
    plat::decoder_expire(d, out);
  }
  // After the last deadline nothing may still be held back, or a key would be lost or would join
  // the next input. The check is non-fatal, so the codes are still returned and compared.
  EXPECT_FALSE(plat::decoder_has_pending(d));
  return out;
}

// Cuts each chunk once, at the same distance from its start, with no deadline between the halves.
// The decoder must carry a half-read sequence from one feed to the next without giving out its
// first bytes as keys.
std::vector<int> decode_split_at(const std::vector<std::string>& chunks, size_t cut) {
  plat::KeyDecoder d;
  std::vector<int> out;
  for (const std::string& chunk : chunks) {
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(chunk.data());
    // A chunk no longer than the cut goes in whole, followed by a feed of zero bytes that must
    // change nothing. With {"\x1b[", "A"} and cut 1, the first chunk is split after ESC and the
    // second is not split.
    size_t at = std::min(cut, chunk.size());
    plat::decoder_feed(d, bytes, at, out);
    plat::decoder_feed(d, bytes + at, chunk.size() - at, out);
    plat::decoder_expire(d, out);
  }
  return out;
}

// The terminal's answers to the presenter's questions are taken aside,
// never typed.
TEST(KeyDecoder, AnswersAboutTheCursorStyleAndTheDeviceAreNoKeys) {
  struct Reply {
    const char* what;
    std::string bytes;
    // The number between "$r" and " q" in the answer, 2 for the first row. It stays 0 when the
    // request was refused or the answer is about something else, as with "0m".
    int style;
    bool device;
  };
  // The closing x in each row is typed text and the one key expected, so an answer that leaks
  // bytes or swallows too much shows up in the key list.
  const Reply replies[] = {
      {"steady block", "\x1bP1$r2 q\x1b\\x", 2, false},
      {"blinking underline, then DA1", "\x1bP1$r3 q\x1b\\\x1b[?64;1;2cx", 3, true},
      {"invalid request answer", "\x1bP0$r\x1b\\x", 0, false},
      {"another status string", "\x1bP1$r0m\x1b\\x", 0, false},
      {"DA1 alone", "\x1b[?1;2cx", 0, true},
  };
  for (const Reply& r : replies) {
    // Once in a single read and once byte by byte. size_t{1} is spelled out because a braced list
    // in a range-for needs elements of one type.
    for (size_t step : {r.bytes.size(), size_t{1}}) {
      // The answers stay in the decoder's fields, so reusing it would let one row's style or
      // device flag satisfy the next.
      plat::KeyDecoder d;
      std::vector<int> out;
      const uint8_t* bytes = reinterpret_cast<const uint8_t*>(r.bytes.data());
      for (size_t i = 0; i < r.bytes.size(); i += step) {
        plat::decoder_feed(d, bytes + i, std::min(step, r.bytes.size() - i), out);
      }
      // There is no deadline call in this test: the x must come out at once, since the answer
      // before it is complete.
      EXPECT_EQ(out, std::vector<int>{'x'}) << r.what;
      EXPECT_EQ(d.cursor_style_reply, r.style) << r.what;
      EXPECT_EQ(d.device_reply, r.device) << r.what;
    }
  }
}

TEST(KeyDecoder, EverySequenceInOneRead) {
  for (const DecodeCase& c : cases()) {
    EXPECT_EQ(decode(c.chunks, 0), c.codes) << c.what;
  }
}

TEST(KeyDecoder, EverySequenceByteByByte) {
  for (const DecodeCase& c : cases()) {
    EXPECT_EQ(decode(c.chunks, 1), c.codes) << c.what;
  }
}

// Tries the cuts inside the longest chunk. A 7-byte sequence such as Ctrl-F5, ESC [15;5~, is cut
// after 1 to 6 bytes; a row whose chunks are single bytes has no inner point and is skipped.
TEST(KeyDecoder, EverySequenceSplitAtEveryPoint) {
  for (const DecodeCase& c : cases()) {
    size_t longest = 0;
    for (const std::string& chunk : c.chunks) longest = std::max(longest, chunk.size());
    for (size_t cut = 1; cut < longest; ++cut) {
      EXPECT_EQ(decode_split_at(c.chunks, cut), c.codes) << c.what << " cut at " << cut;
    }
  }
}

// The deadline never passes here. ESC alone, then ESC [1;5, must give no key and report pending,
// so that a caller knows to wait; the final C completes Ctrl-Right, 0x7400, without any timeout.
TEST(KeyDecoder, SequenceWaitsForTheDeadline) {
  plat::KeyDecoder d;
  std::vector<int> out;
  const uint8_t esc[] = {0x1b};
  plat::decoder_feed(d, esc, 1, out);
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(plat::decoder_has_pending(d));
  const uint8_t rest[] = {'[', '1', ';', '5'};
  plat::decoder_feed(d, rest, sizeof rest, out);
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(plat::decoder_has_pending(d));
  const uint8_t final[] = {'C'};
  plat::decoder_feed(d, final, 1, out);
  EXPECT_EQ(out, std::vector<int>{0x7400});
  EXPECT_FALSE(plat::decoder_has_pending(d));
}

}  // namespace
