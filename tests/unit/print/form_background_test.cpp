// The form's background on plain paper: the installed page 1 has a label for
// every placed value and no value lands on a label; damaged backgrounds are
// refused with the file and the line.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "print/page/form_background.h"
#include "print/page/placement.h"
#include "tests/support/test_support.h"

namespace {

print::PageImage installed_background(int page) {
  std::string name = print::background_file_name(page);
  std::string text =
      testsupport::read_file(std::string(X1007_FIXTURES) + "/../../data/pak/" + name);
  print::PageImage bg;
  std::string error;
  EXPECT_TRUE(print::parse_background(text, bg, error, name)) << error;
  return bg;
}

print::PageImage installed_page1() { return installed_background(1); }

bool letter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

// Pages 1 (the rent schedule), 2 (the invoice) and 3 (the letter, whose
// letterhead and address lines stand without labels).
TEST(FormBackground, EveryValueHasItsLabelledCell) {
  for (int page : {1, 2, 3}) {
    SCOPED_TRACE(page);
    print::PageImage bg = installed_background(page);
    const print::Placement* t = print::placement_table(page);
    ASSERT_NE(t, nullptr);
    for (int i = 0; t[i].format != print::kEnd; ++i) {
      const print::Placement& e = t[i];
      if (e.format == print::kIgnored) continue;
      SCOPED_TRACE(testing::Message() << "entry " << i << " row " << int(e.row) << " cols "
                                      << int(e.scol) << "-" << int(e.ecol));
      // No value lands on the background: its cells are blank.
      for (int c = e.scol; c <= e.ecol; ++c) EXPECT_EQ(bg.text[e.row][c], ' ') << "column " << c;
      if (e.format == print::kContinuation || page == 3)
        continue;  // the text block's heading labels it
      // A label: on the row left of the cell, a row label of two or three
      // lines (Address, Data Source, Bill to), or a heading above the cell.
      bool labelled = false;
      for (int c = 1; c < e.scol && !labelled; ++c) labelled = letter(bg.text[e.row][c]);
      for (int r = e.row - 1; r >= e.row - 2 && r >= 1 && !labelled; --r)
        for (int c = 1; c <= 12 && !labelled; ++c) labelled = letter(bg.text[r][c]);
      // A column heading: the first line above the cell with anything in its
      // columns names it.
      for (int r = e.row - 1; r >= e.row - 6 && r >= 1 && !labelled; --r) {
        bool any = false;
        for (int c = e.scol; c <= e.ecol; ++c) {
          any = any || bg.text[r][c] != ' ';
          labelled = labelled || letter(bg.text[r][c]);
        }
        if (any) break;
      }
      EXPECT_TRUE(labelled);
    }
  }
}

TEST(FormBackground, SignBoxesReadAsSigns) {
  print::PageImage bg = installed_page1();
  // The check character of a net adjustment lands in "[ ]+" or "[ ]-".
  for (int plus : {29, 52, 75}) {
    EXPECT_EQ(std::string(&bg.text[38][plus - 1], 4), "[ ]+");
    EXPECT_EQ(std::string(&bg.text[38][plus + 6], 4), "[ ]-");
  }
  for (int dollar : {40, 63, 86}) EXPECT_EQ(bg.text[38][dollar], '$');
}

TEST(FormBackground, DamagedBackgroundsAreRefused) {
  struct Case {
    std::string text;
    const char* message;  // empty: accepted
  } cases[] = {
      {"TITLE\n\xE2\x94\x82 x\r\n", ""},  // UTF-8 box characters, CR LF
      {"\xB3 cp437 \xC4\n", ""},          // code page 437 already
      {std::string(104, 'x') + "\n", "Form background [P.BKG] line 1: longer than 103 columns"},
      {"a\tb\n", "Form background [P.BKG] line 1: a character that cannot be printed"},
      {"ok\n\xE2\x82\xAC\n",
       "Form background [P.BKG] line 2: a character that cannot be printed"},  // the euro sign
      {std::string(85, '\n') + "x", "Form background [P.BKG]: more than 84 lines"},
  };
  for (const Case& c : cases) {
    print::PageImage bg;
    std::string error;
    bool ok = print::parse_background(c.text, bg, error, "P.BKG");
    EXPECT_EQ(ok, *c.message == 0) << c.text;
    EXPECT_EQ(error, c.message);
  }
  print::PageImage bg;
  std::string error;
  ASSERT_TRUE(print::parse_background("TITLE\n\xE2\x94\x82 x\n", bg, error, "P.BKG"));
  EXPECT_EQ(bg.text[1][1], 'T');
  EXPECT_EQ(static_cast<unsigned char>(bg.text[2][1]), 0xB3);
  EXPECT_EQ(bg.text[2][3], 'x');
}

}  // namespace
