// Line reader, tokens, modifiers and the version line of PAK files.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "print/pak/pak_reader.h"

namespace {

using print::PakLine;
using print::PakReader;

// Turns byte values into a string, so that expected payloads with control or high bytes, such as
// 27 or 255, can be written as numbers. The cast to char keeps the low eight bits, which is all a
// payload byte holds.
std::string bytes(std::initializer_list<int> list) {
  std::string s;
  for (int b : list) s.push_back(char(b));
  return s;
}

// One input text and what the first read_line on it must give. When error is not 0, the type,
// payload and masks are not compared.
struct LineCase {
  const char* note;
  std::string text;
  int error;            // expected error code, 0 none
  int type;             // expected type when no error
  std::string payload;  // expected payload (letter not kept)
  // One bit for each modifier digit: "C01" sets bits 0 and 1, so the kind mask is 3, while "C0.2"
  // gives kind mask 1 and, after the point, feed mask 4. No modifier leaves both at 0.
  int kind_mask = 0, feed_mask = 0;
};

// Each case gets a fresh reader and a single read, so leading lines that are skipped (comments,
// unknown types, a blank first character) must be passed within that one call. Numbers are cut to
// a byte: 321 is 256 + 65 and comes out as 65, the letter A.
TEST(PakReader, LinesAndPayloads) {
  const std::vector<LineCase> cases = {
      {"C line: number, character, string", "C 27 'E' \"AB\"\n", 0, 'C', bytes({27, 69, 65, 66})},
      {"hex with H and with X", "C 1BH 0X1B 1bh\n", 0, 'C', bytes({27, 27, 27})},
      {"zero gives nothing in a C line", "C 0 65 0\n", 0, 'C', "A"},
      {"X line stores 0 as 255", "X 0 65\n", 0, 'X', bytes({255, 65})},
      {"number above 255 keeps its low bits", "P 321\n", 0, 'P', bytes({65})},
      {"doubled quotes inside a string", "C \"a\"\"b\"\n", 0, 'C', "a\"b"},
      {"comment with a blank is skipped", "; note\nT title\n", 0, 'T', "title"},
      {"comment without blank", ";note\n", 22, 0, ""},
      {"lone star is no modifier", "*\n", 0, '*', ""},
      {"label keeps the first word", ": here and more\n", 0, ':', "here"},
      {"D loses a trailing colon", "D LPT1:\n", 0, 'D', "LPT1"},
      {"tabs become blanks, trailing blanks go", "B\tcopy a b \t \r\n", 0, 'B', "copy a b"},
      {"unknown line type is skipped", "F whatever\nQ x\nE run\n", 0, 'E', "run"},
      {"blank first character is skipped", " T no\nT yes\n", 0, 'T', "yes"},
      {"I line joins strings with 0x7F", "I \"one\" \"two\"\n", 0, 'I', "one\x7Ftwo"},
      {"I line refuses a number", "I \"one\" 2\n", 5, 0, ""},
      {"R line is not allowed", "R 1\n", print::pakerr::r_line, 0, ""},
      {"bad number character", "C 12Z\n", 4, 0, ""},
      {"unquoted word", "C abc\n", 4, 0, ""},
      {"quote at the end of the line", "C '\n", 6, 0, ""},
      {"character without closing quote", "C 'AB\n", 4, 0, ""},
      {"string without closing quote", "C \"AB\n", 6, 0, ""},
      {"modifier 01: printer kinds 0 and 1", "C01 65\n", 0, 'C', "A", 3, 0},
      {"modifier 0.2: kind 0, feed 2", "C0.2 65\n", 0, 'C', "A", 1, 4},
      {"modifier beyond the configured kinds", "C4 65\n", 23, 0, ""},
      {"modifier digit 7", "C7 65\n", 23, 0, ""},
      {"modifier on a T line", "Tx\n", 22, 0, ""},
      {"end of file", "", 0, print::kTypeEof, ""},
      {"Ctrl-Z ends the file", "\x1AT no\n", 0, print::kTypeEof, ""},
  };
  for (const LineCase& c : cases) {
    PakReader r;
    print::reader_start(r, c.text, "T.PAK");
    // The modifier check depends on these counts, so they are set before the read. With three
    // kinds and three feeds the digit 2 still passes, while 4 and 7 end in error 23.
    r.kind_count = 3;
    r.feed_count = 3;
    PakLine line;
    // The last argument false leaves the type letter out of the payload; it is found in line.type
    // instead.
    bool ok = print::read_line(r, line, false);
    SCOPED_TRACE(c.note);
    if (c.error != 0) {
      EXPECT_FALSE(ok);
      EXPECT_EQ(r.error, c.error);
      continue;
    }
    // A failed ASSERT leaves the whole test, so the cases after it are not run; the error code is
    // printed to show why the read was refused.
    ASSERT_TRUE(ok) << "error " << r.error;
    EXPECT_EQ(line.type, c.type);
    EXPECT_EQ(line.payload, c.payload);
    EXPECT_EQ(r.kind_mask, c.kind_mask);
    EXPECT_EQ(r.feed_mask, c.feed_mask);
  }
}

// The limit of 120 characters counts the type letter and the blank but not the line end: the first
// line is 122 bytes with its CR LF and still passes.
TEST(PakReader, LineLengthLimit) {
  std::string ok_line = "B " + std::string(118, 'x');    // 120 characters
  std::string long_line = "B " + std::string(119, 'x');  // 121 characters
  PakReader r;
  print::reader_start(r, ok_line + "\r\n" + long_line + "\n", "L.PAK");
  PakLine line;
  ASSERT_TRUE(print::read_line(r, line, false));
  EXPECT_EQ(line.payload.size(), 118u);
  EXPECT_FALSE(print::read_line(r, line, false));
  EXPECT_EQ(r.error, print::pakerr::too_long);
  EXPECT_EQ(r.error_line, 2);
  // The message is the error's text followed by the line number and the file name in braces, taken
  // from the reader itself.
  EXPECT_EQ(print::reader_error_message(r), "Line to long. {L2 [L.PAK]}");
}

// The numbers of an N line go to the reader's numbers array and their count to the line. Both hex
// forms are read here, 0X10 as 16 and 20H as 32. Ten numbers are the most a line may hold; the
// eleventh is an error and not a silent cut.
TEST(PakReader, NumberLines) {
  PakReader r;
  print::reader_start(r, "N 1 2 3 0X10 20H\nN 1 2 3 4 5 6 7 8 9 10\nN 1 2 3 4 5 6 7 8 9 10 11\n",
                      "N.PAK");
  PakLine line;
  ASSERT_TRUE(print::read_line(r, line, false));
  EXPECT_EQ(line.count, 5);
  EXPECT_EQ(r.numbers[3], 16);
  EXPECT_EQ(r.numbers[4], 32);
  ASSERT_TRUE(print::read_line(r, line, false));
  EXPECT_EQ(line.count, 10);
  EXPECT_FALSE(print::read_line(r, line, false));
  EXPECT_EQ(r.error, print::pakerr::too_many_numbers);
  EXPECT_EQ(r.error_line, 3);

  // A token that is no number ends the list.
  print::reader_start(r, "N 1 2 \"x\" 3\n", "N.PAK");
  // The reader that stopped with an error above works again after reader_start. The string ends
  // the list without an error, so the 3 behind it is not counted.
  ASSERT_TRUE(print::read_line(r, line, false));
  EXPECT_EQ(line.count, 2);
}

// skip_to_type looks ahead: it passes the comment and the unknown M line, returns the letter of
// the next usable line and leaves that line for read_line. At the end of the text it returns 0.
TEST(PakReader, KeepLetterAndSkipToType) {
  PakReader r;
  print::reader_start(r, "; c\nM nothing\nE run it\n", "K.PAK");
  EXPECT_EQ(print::skip_to_type(r), 'E');
  EXPECT_EQ(r.line_number, 2);  // the E line is not yet read
  PakLine line;
  ASSERT_TRUE(print::read_line(r, line, true));
  // With the last argument true the letter stands directly before the payload, without the blank.
  // This is the form in which the loader keeps a block's commands.
  EXPECT_EQ(line.payload, "Erun it");
  EXPECT_EQ(r.line_number, 3);
  EXPECT_EQ(print::skip_to_type(r), 0);
}

// A trailing blank after the version does no harm. bad_version is set just for a V line with an
// unknown version; a missing V line or an empty file is an error of its own and leaves it false.
TEST(PakReader, VersionLines) {
  struct Case {
    const char* text;
    int error;
    bool bad_version;
  } cases[] = {
      {"V 071387 \n", 0, false},
      {"V ??????\n", 0, false},
      {"V 110787\n", 0, false},
      {"V 123456\n", print::pakerr::wrong_version, true},
      {"T title\n", print::pakerr::need_version, false},
      {"", print::pakerr::wrong_type, false},
  };
  for (const Case& c : cases) {
    PakReader r;
    print::reader_start(r, c.text, "V.PAK");
    bool ok = print::read_version(r);
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ok, c.error == 0);
    EXPECT_EQ(r.error, c.error);
    EXPECT_EQ(r.bad_version, c.bad_version);
  }
}

// A number without a text gives an empty string from error_text, but error_message then falls back
// to "errmsg()" without line or file.
TEST(PakReader, ErrorTexts) {
  EXPECT_EQ(print::error_text(1), "Premature end of file");
  EXPECT_EQ(print::error_text(23), "Line type modifier out of range");
  EXPECT_EQ(print::error_text(24), "");
  EXPECT_EQ(print::error_message(12, 40, "X.PAK"), "Too many commands in PAK block. {L40 [X.PAK]}");
  EXPECT_EQ(print::error_message(99, 1, "X.PAK"), "errmsg()");
}

}  // namespace

#include "platform/video.h"
#include "print/messages/errmsg.h"
#include "print/messages/messages.h"

namespace {

// Shows the message and the screen's first row on stderr, where the death
// test reads them.
void show_on_stderr(print::MessageKind, const std::string& text) {
  // The characters are read from the screen's cells at the moment the hook runs, so the row proves
  // what was already drawn when the message came.
  std::string row;
  for (int c = 0; c < plat::kScreenCols; ++c) row.push_back(char(plat::cell_at(0, c)->ch));
  std::fprintf(stderr, "%s|%s\n", text.c_str(), row.c_str());
}

TEST(PakReaderDeathTest, WrongVersionShowsTheVersionsThenTheErrorBox) {
  // The hook is set before EXPECT_EXIT, because errmsg runs in a child process that must already
  // have it. The parent clears it afterwards, so that later tests do not write to stderr.
  print::g_message_hook = show_on_stderr;
  PakReader r;
  print::reader_start(r, "V 123456\n", "V.PAK");
  ASSERT_FALSE(print::read_version(r));
  // The pattern is a regular expression, hence the escaped dots, braces and brackets. The escaped
  // bar is the separator that show_on_stderr prints between the message and the screen row.
  EXPECT_EXIT(print::errmsg(r), testing::ExitedWithCode(1),
              "ERROR: Wrong file version\\. \\{L1 \\[V\\.PAK\\]\\}\\.\\|Print version: 102688");
  print::g_message_hook = nullptr;
}

}  // namespace
