// The PAK run's pure pieces: I and J tests, labels, the command tail, the
// single page records with their selection characters, and the custom PAK
// text, which the loader reads back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <system_error>

#include "print/menus/custom_pak.h"
#include "print/menus/single_page_menu.h"
#include "print/messages/critical.h"
#include "print/pak/pak.h"
#include "print/pak/pak_run.h"

namespace {

using print::Pak;

std::string joined(std::initializer_list<const char*> tokens) {
  std::string out;
  for (const char* t : tokens) {
    if (!out.empty()) out.push_back(print::kJoin);
    out += t;
  }
  return out;
}

// Loads a PAK from text in file order. With four kinds and three feeds, modifiers up to 3 and 2
// are accepted. The reader is local, so a caller learns that loading failed but not the error
// code.
bool load(Pak& pak, const std::string& text) {
  print::PakReader r;
  print::reader_start(r, text, "TEST.PAK");
  r.kind_count = 4;
  r.feed_count = 3;
  return print::load_pak_from(pak, r, 'N');
}

// The tokens are a Y or N, the left text, the operator, the right text and the label. The left
// text's length decides how much is compared: "AB" equals "ABC" over two characters, but "ABC"
// does not equal "AB". Y compares letters exactly, N ignores their case. An unknown operator or a
// missing label gives -1.
TEST(PakRun, JTestComparesOverTheLeftText) {
  struct Case {
    std::string payload;
    int result;
  } cases[] = {
      {joined({"Y", "AB", "==", "ABC", "hit"}), 1},
      {joined({"Y", "ABC", "==", "AB", "hit"}), 0},
      {joined({"Y", "", "==", "", "hit"}), 1},
      {joined({"Y", "", "==", "X", "hit"}), 0},  // the right text's length when the left is empty
      {joined({"Y", "ab", "==", "AB", "hit"}), 0},
      {joined({"N", "ab", "==", "AB", "hit"}), 1},
      {joined({"Y", "AB", "!=", "AB", "hit"}), 0},
      {joined({"Y", "AB", "!=", "AC", "hit"}), 1},
      {joined({"Y", "AB", "<>", "AC", "hit"}), -1},
      {joined({"Y", "AB", "==", "AB"}), -1},
  };
  for (const Case& c : cases) {
    std::string label;
    EXPECT_EQ(print::j_test(c.payload, label), c.result) << c.payload;
    // The label matters just when the test holds. Either case is accepted, since labels are found
    // without regard to case.
    if (c.result == 1) {
      EXPECT_TRUE(label == "hit" || label == "HIT");
    }
  }
}

// The tokens are a Y or N, a file name and a label. For a file that does not exist Y gives 0 and N
// gives 1, in small letters too; a line without its label gives -1.
TEST(PakRun, ITestNeedsThreeTokens) {
  std::string label;
  EXPECT_EQ(print::i_test(joined({"Y", "X:\\NONE"}), label), -1);
  EXPECT_EQ(print::i_test(joined({"Y", "C:\\NO\\SUCH.FILE", "there"}), label), 0);
  EXPECT_EQ(print::i_test(joined({"n", "C:\\NO\\SUCH.FILE", "there"}), label), 1);
  EXPECT_EQ(label, "there");
}

TEST(PakRun, LabelsIgnoreCaseAndLeadingBlanks) {
  // find_label searches the global PAK, so it has to be filled first. The reset at the end keeps
  // this PAK from reaching later tests.
  print::g_pak = std::make_unique<Pak>();
  ASSERT_TRUE(load(
      *print::g_pak,
      "V 071387\nT P\nT One\nN 1 1 0 0 0\nC 1\n*\nT Two\nN 2 1 0 0 0\nC 2\n: Later\nC 3\n*\n"));
  // Both start at -1, so the values checked below must come from find_label. Blocks and commands
  // count from 0: the label is the second command of the second block.
  int b = -1, c = -1;
  EXPECT_TRUE(print::find_label("   later", b, c));
  EXPECT_EQ(b, 1);
  EXPECT_EQ(c, 1);
  EXPECT_FALSE(print::find_label("sooner", b, c));
  print::g_pak.reset();
}

// The first byte counts the blank and the text but not the closing CR, so "a b" gives 4. A long
// text is cut to 125 bytes: with the length byte, the blank and the CR that makes 128, the size of
// the DOS command tail area.
TEST(PakRun, CommandTailCarriesItsLength) {
  EXPECT_EQ(print::command_tail("a b"), std::string("\x04 a b\r", 6));
  EXPECT_EQ(print::command_tail(""), std::string("\x01 \r", 3));
  EXPECT_EQ(print::command_tail(std::string(200, 'x')).size(), 128u);  // 125 bytes kept
}

TEST(PakRun, RunErrorTexts) {
  EXPECT_EQ(print::pak_error_text(1), "Bad I line");
  EXPECT_EQ(print::pak_error_text(2), "propak() Wrong line type");
  EXPECT_EQ(print::pak_error_text(3), "Label missing");
  EXPECT_EQ(print::pak_error_text(4), "Bad J line");
  EXPECT_EQ(print::pak_error_text(5), "");
}

// Makes a PAK of n blocks with one command each. Every hidden_every-th block, starting with block
// 0, is hidden; 0 hides none. For 60 and 10 the hidden ones are 0, 10, 20, 30, 40 and 50.
std::string many_blocks(int n, int hidden_every = 0) {
  std::string text = "V 071387\nT Many\n";
  for (int i = 0; i < n; ++i) {
    bool hidden = hidden_every != 0 && i % hidden_every == 0;
    text +=
        std::string(hidden ? "H" : "T") + " Page " + std::to_string(i) + "\nN 0 1 0 0 0\nC 65\n*\n";
  }
  return text;
}

// Hidden blocks get no letter and are not counted. A screen offers 26 pages, so 54 pages make
// three screens of 26, 26 and 2, and the letters start again at A on each.
TEST(SinglePages, LettersScreensAndSelectionCharacters) {
  Pak pak;
  ASSERT_TRUE(load(pak, many_blocks(60, 10)));  // 6 hidden, 54 pages offered
  print::SinglePages sp;
  print::build_single_pages(sp, pak);
  EXPECT_EQ(sp.num_shown, 54);
  EXPECT_EQ(sp.maxpage, 3);
  EXPECT_EQ(sp.last_block, 59);
  EXPECT_EQ(sp.letter[0], 0);  // hidden
  EXPECT_EQ(sp.letter[1], 'A');
  EXPECT_EQ(sp.menuend, 'Z');
  print::set_single_screen(sp, pak, 3);
  EXPECT_EQ(sp.menuend, 'B');  // pages 53 and 54
  // Select the first page of screens 1 and 3 and the last of screen 2.
  int first_of_3 = sp.ablock;
  sp.selected[1] = true;
  sp.selected[first_of_3] = true;
  // The loop runs to the end and keeps the last match, which is the page at letter Z of screen 2.
  int last_of_2 = -1;
  for (int b = 0; b < pak.block_count; ++b)
    if (sp.shownpg[b] == 2) last_of_2 = b;
  sp.selected[last_of_2] = true;
  // One character for each letter A to Z, and the closing zero that std::string(sel) relies on.
  char sel[27];
  print::encode_selection(sp, pak, sel);
  // Each character starts as '@' (0x40) and gets one bit for each screen: 1, 2 and 4 for screens
  // 1, 2 and 3. Letter A, chosen on screens 1 and 3, becomes 0x45, which is 'E'; letter Z, chosen
  // on screen 2, becomes 'B'.
  EXPECT_EQ(sel[0], char('@' | 1 | 4));
  EXPECT_EQ(sel[25], char('@' | 2));
  EXPECT_EQ(std::string(sel).find_first_not_of('@', 1), 25u);
  print::SinglePages back;
  // Decoding needs the letters and screens of the same PAK, so they are built before the
  // characters are read back.
  print::build_single_pages(back, pak);
  print::decode_selection(back, pak, sel);
  for (int b = 0; b < pak.block_count; ++b) EXPECT_EQ(back.selected[b], sp.selected[b]) << b;
}

// Just blocks 1 and 3 are selected; the hidden block 0 goes along unasked, and block 2 must be
// left out.
TEST(CustomPak, WritesSelectedAndHiddenBlocksThatLoadAgain) {
  Pak pak;
  ASSERT_TRUE(load(
      pak,
      "V 071387\nT Source\n"
      "H Setup\nN 0 1 0 0 0\nC01 27 'E'\n*\n"
      "T First page\nN 1 2 3 4 5\nP 1 2\nX 0 \"done\"\n*\n"
      "T Not chosen\nN 2 1 0 0 0\nC 1\n*\n"
      "T Second page\nN 3 1 0 0 0\nJ \"Y\" \"A\"\"B\" \"==\" \"x\" \"end\"\n: end\nA 1 2 3 4 5 6 65 7\n"
      "E &DATPATH&LOG.TXT printed\n*\n"));
  print::SinglePages sp;
  print::build_single_pages(sp, pak);
  sp.selected[1] = true;
  sp.selected[3] = true;
  std::string text = print::custom_pak_text(pak, sp, "Two pages", {12, 22, 2026}, false);
  // Commands are written from their stored bytes, not from the source text: 'E' comes back as 69
  // and "done" as four numbers, each followed by a blank. The X line's 0, stored as 255, is
  // written as 0 again, and quotes inside strings are doubled. The year in the title counts from
  // 1900, so 2026 shows as 126.
  EXPECT_EQ(text,
            "V 071387\n\n  THIS CUSTOM PAK MADE BY BUILD-PAK FROM PRINT.\n\n"
            "T [CUSTOM 12-22-126] Two pages\n\n"
            "H Setup\nN 0 1 0 0 0\nC01 27 69 \n*\n\n"
            "T First page\nN 1 2 3 4 5\nP 1 2\nX 0 100 111 110 101 \n*\n\n"
            "T Second page\nN 3 1 0 0 0\nJ \"Y\" \"A\"\"B\" \"==\" \"x\" \"end\"\n: end\n"
            "A 1 2 3 4 5 6 65 7 \nE &DATPATH&LOG.TXT printed\n*\n\n");
  Pak again;
  ASSERT_TRUE(load(again, text));
  EXPECT_EQ(again.title, "[CUSTOM 12-22-126] Two pages");
  ASSERT_EQ(again.block_count, 3);
  for (int i = 0; i < 3; ++i) {
    const print::PakBlock& a = again.blocks[size_t(i)];
    // Maps the three written blocks to their places in the source, 0, 1 and 3, as block 2 was not
    // chosen.
    const print::PakBlock& o = pak.blocks[size_t(i == 0 ? 0 : i == 1 ? 1 : 3)];
    EXPECT_EQ(a.title, o.title);
    EXPECT_EQ(a.hidden, o.hidden);
    EXPECT_EQ(a.rep, o.rep);
    ASSERT_EQ(a.command_count, o.command_count);
    for (int c = 0; c < a.command_count; ++c) {
      EXPECT_EQ(a.commands[size_t(c)].text, o.commands[size_t(c)].text);
      EXPECT_EQ(a.commands[size_t(c)].kind_mask, o.commands[size_t(c)].kind_mask);
    }
  }
  // In INV order the blocks are written back the other way round.
  std::string inv = print::custom_pak_text(pak, sp, "x", {1, 2, 2027}, true);
  EXPECT_LT(inv.find("T Second page"), inv.find("H Setup"));
}

// As numbers, the fifty letters alone would take four characters each, 200 in all, and the reader
// refuses lines over 120. The writer therefore has to use a quoted string, and loading the text
// again proves that its lines are short enough.
TEST(CustomPak, LongByteListsStayReadable) {
  Pak pak;
  std::string words(50, 'w');
  ASSERT_TRUE(load(
      pak, "V 071387\nT Source\nT Page\nN 1 1 0 0 0\nC 27 \"say \"\"" + words +
               "\"\"\" 200 200 13\nX 0 \"a much longer message that the program ends with\"\n*\n"));
  print::SinglePages sp;
  print::build_single_pages(sp, pak);
  sp.selected[0] = true;
  std::string text = print::custom_pak_text(pak, sp, "Long", {1, 2, 2027}, false);
  // The byte 27 stands raw inside the quotes, and the quote after "say " is doubled.
  EXPECT_NE(text.find("C \"\x1Bsay \"\"w"), std::string::npos) << text;
  Pak again;
  ASSERT_TRUE(load(again, text)) << text;
  EXPECT_EQ(again.blocks[0].commands[0].text, pak.blocks[0].commands[0].text);
  EXPECT_EQ(again.blocks[0].commands[1].text, pak.blocks[0].commands[1].text);
}

// Numbers outside the table, below or above, get the general name. Host errors are mapped to DOS
// codes: a read-only file system becomes 0, write-protected, with the drive letter taken from the
// path; a broken pipe on a printer becomes 2 with the device's name. Bit 15 of the attribute,
// 0x8000, marks a character device in DOS.
TEST(CriticalError, NamesAndHostErrors) {
  EXPECT_STREQ(print::critical_error_name(0), "WRITE-PROTECTED");
  EXPECT_STREQ(print::critical_error_name(9), "PRINTER OUT OF PAPER");
  EXPECT_STREQ(print::critical_error_name(13), "INVALID DISK CHANGE");
  EXPECT_STREQ(print::critical_error_name(14), "DOS ERROR");
  EXPECT_STREQ(print::critical_error_name(-1), "DOS ERROR");
  print::CriticalError e =
      print::critical_error_of(int(std::errc::read_only_file_system), false, "A:\\OUT.TXT");
  EXPECT_EQ(e.code, 0);
  EXPECT_TRUE(e.disk);
  EXPECT_EQ(e.drive, 'A');
  e = print::critical_error_of(int(std::errc::broken_pipe), true, "LPT1");
  EXPECT_EQ(e.code, 2);
  EXPECT_EQ(e.device_name, "LPT1");
  EXPECT_EQ(e.attribute, 0x8000u);
}

// A line breaks before the word that would pass 20 characters: "lp failed: exit" has 15, and "
// status" would make 22. A word longer than a line is cut at 20 and goes on in the next. What does
// not fit in two lines is dropped.
TEST(CriticalError, APrinterCommandsWordsBreakBetweenWords) {
  using Lines = std::vector<std::string>;
  struct Case {
    const char* detail;
    Lines lines;
  } cases[] = {
      {"", {}},
      {"lp failed: exit status 1", {"lp failed: exit", "status 1"}},
      // The words of lp's message on two lines of twenty, none cut.
      {"lp failed: lp: Error - The printer or class does not exist.",
       {"lp failed: lp: Error", "- The printer or"}},
      {"lp failed: The print service (CUPS) is not running",
       {"lp failed: The print", "service (CUPS) is"}},
      {"averyveryverylongwordindeed ok", {"averyveryverylongwor", "dindeed ok"}},
  };
  for (const Case& c : cases) EXPECT_EQ(print::detail_lines(c.detail, 20, 2), c.lines) << c.detail;
}

}  // namespace
