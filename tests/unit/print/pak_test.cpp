// Loading PAK files into the block table, its limits, and the block orders.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "print/pak/pak.h"
#include "print/printers/config.h"

namespace {

using print::Pak;
using print::PakReader;

// Builds one whole block: title, N line, the given number of E commands and the closing star. It
// takes 3 + commands lines, which the line numbers expected below count on.
std::string block(const std::string& title, const std::string& numbers, int commands) {
  std::string s = "T " + title + "\nN " + numbers + "\n";
  for (int i = 0; i < commands; ++i) s += "E cmd" + std::to_string(i) + "\n";
  return s + "*\n";
}

const std::string kHead = "V 071387\nT Main PAK\n";

// Keeps the reader beside the PAK, so that a test can look at the error and its line after a
// failed load. The pointer lets the result be returned and assigned again without copying the
// block table.
struct Loaded {
  std::unique_ptr<Pak> pak = std::make_unique<Pak>();
  PakReader r;
  bool ok = false;
};

Loaded load(const std::string& text, char order = 'N') {
  Loaded l;
  print::reader_start(l.r, text, "TEST.PAK");
  // Four kinds and three feeds allow the digits 0 to 3 and 0 to 2; the modifier errors tested
  // below, E5 and E0.3, lie just outside what these counts permit.
  l.r.kind_count = 4;
  l.r.feed_count = 3;
  l.ok = print::load_pak_from(*l.pak, l.r, order);
  return l;
}

// Of the N line's numbers the first becomes ord, the second rep and the fifth final_ptype. A block
// that starts with H instead of T is loaded in the same way but marked hidden.
TEST(PakLoader, LoadsBlocksAndCommands) {
  Loaded l = load(kHead + "; page one\n" + block("Page 1", "1 2 3 4 5", 2) +
                  "H Hidden\nN 0 1 0 0 0\nC01 27 'E'\nA 1 2 3 4 5 6 7\n*\n");
  ASSERT_TRUE(l.ok) << print::reader_error_message(l.r);
  EXPECT_EQ(l.pak->title, "Main PAK");
  ASSERT_EQ(l.pak->block_count, 2);
  const print::PakBlock& b0 = l.pak->blocks[0];
  EXPECT_EQ(b0.title, "Page 1");
  EXPECT_FALSE(b0.hidden);
  EXPECT_EQ(b0.ord, 1);
  EXPECT_EQ(b0.rep, 2);
  EXPECT_EQ(b0.final_ptype, 5);
  ASSERT_EQ(b0.command_count, 2);
  EXPECT_EQ(b0.commands[1].text, "Ecmd1");
  const print::PakBlock& b1 = l.pak->blocks[1];
  EXPECT_TRUE(b1.hidden);
  // The literal is split because E is a hex digit: written in one piece, "\x1BE" would be read as
  // a single escape.
  EXPECT_EQ(b1.commands[0].text, std::string("C\x1B"
                                             "E"));
  EXPECT_EQ(b1.commands[0].kind_mask, 3);
  // The modifier holds for its own line alone; the A line after C01 is back to 0.
  EXPECT_EQ(b1.commands[1].kind_mask, 0);
}

TEST(PakLoader, BlockLimits) {
  EXPECT_TRUE(load(kHead + block("B", "1 1 0 0 0", 34)).ok);
  Loaded l = load(kHead + block("B", "1 1 0 0 0", 35));
  EXPECT_FALSE(l.ok);
  EXPECT_EQ(l.r.error, print::pakerr::too_many_commands);
  EXPECT_EQ(l.r.error_line, 3 + 1 + 35);

  std::string many = kHead;
  for (int i = 0; i < 105; ++i) many += block("B", "1 1 0 0 0", 1);
  EXPECT_TRUE(load(many).ok);
  l = load(many + block("B", "1 1 0 0 0", 1));
  EXPECT_FALSE(l.ok);
  EXPECT_EQ(l.r.error, print::pakerr::too_many_blocks);
}

// One table is loaded again and again (every report of a queue): nothing of
// a longer PAK, or of a block that failed halfway, is left behind.
TEST(PakLoader, ReloadingLeavesNothingOfTheLastPak) {
  Loaded l = load(kHead + block("One", "1 1 0 0 0", 3) + block("Two", "1 1 0 0 0", 2) +
                  block("Three", "1 1 0 0 0", 1));
  ASSERT_TRUE(l.ok);
  // Loads into the same table and the same reader. The load helper would make a new Pak each time
  // and so could not show anything left behind.
  auto reload = [&](const std::string& text) {
    print::reader_start(l.r, text, "TEST.PAK");
    l.r.kind_count = 4;
    l.r.feed_count = 3;
    return print::load_pak_from(*l.pak, l.r, 'N');
  };
  // a block cut short by the end of the file
  EXPECT_FALSE(reload(kHead + block("Solo", "1 1 0 0 0", 1) + "T Half\nN 1 1 0 0 0\nE x\n"));
  ASSERT_TRUE(reload(kHead + block("Solo", "1 1 0 0 0", 1)));
  EXPECT_EQ(l.pak->block_count, 1);
  EXPECT_EQ(l.pak->blocks[0].title, "Solo");
  EXPECT_EQ(l.pak->blocks[0].command_count, 1);
  // This place held "Ecmd1" from the first PAK. A smaller command_count alone would hide the old
  // text, not remove it.
  EXPECT_TRUE(l.pak->blocks[0].commands[1].text.empty());
  // Runs over the whole table and not just up to block_count, since leftovers would sit in the
  // blocks beyond the count.
  for (size_t b = 1; b < l.pak->blocks.size(); ++b) {
    EXPECT_TRUE(l.pak->blocks[b].title.empty()) << b;
    EXPECT_EQ(l.pak->blocks[b].command_count, 0) << b;
    EXPECT_TRUE(l.pak->blocks[b].commands[0].text.empty()) << b;
  }
}

// Every error the loader raises, with the line it names.
TEST(PakLoader, ErrorsWithLineNumbers) {
  struct Case {
    const char* note;
    std::string text;
    int error;
    int line;
  } cases[] = {
      {"no version line", "T x\n", 18, 1},
      {"empty file", "", 2, 0},
      {"unknown version", "V 999999\nT x\n", 19, 1},
      {"end before the PAK title", "V 071387\n", 1, 1},
      {"PAK title of the wrong type", "V 071387\nE x\n", 2, 2},
      {"block without title", kHead + "E x\n", 2, 3},
      {"end before the N line", kHead + "T b\n", 1, 3},
      {"N line missing", kHead + "T b\nE x\n", 2, 4},
      {"four numbers", kHead + "T b\nN 1 1 0 0\n*\n", 17, 4},
      {"eleven numbers", kHead + "T b\nN 1 1 0 0 0 0 0 0 0 0 0\n*\n", 16, 4},
      {"rep 0", kHead + "T b\nN 1 0 0 0 0\n*\n", 10, 4},
      {"end inside a block", kHead + "T b\nN 1 1 0 0 0\nE x\n", 1, 5},
      {"type not allowed in a block", kHead + "T b\nN 1 1 0 0 0\nT x\n*\n", 2, 5},
      {"short A line", kHead + "T b\nN 1 1 0 0 0\nA 1 2 3 4 5 6\n*\n", 14, 5},
      {"line too long", kHead + "T b\nN 1 1 0 0 0\nE " + std::string(119, 'x') + "\n*\n", 3, 5},
      {"bad token", kHead + "T b\nN 1 1 0 0 0\nC zz\n*\n", 4, 5},
      {"string token in J line expected", kHead + "T b\nN 1 1 0 0 0\nJ 5\n*\n", 5, 5},
      {"open string", kHead + "T b\nN 1 1 0 0 0\nC \"x\n*\n", 6, 5},
      {"modifier on a label", kHead + "T b\nN 1 1 0 0 0\n:1 here\n*\n", 22, 5},
      {"modifier out of range", kHead + "T b\nN 1 1 0 0 0\nE5 x\n*\n", 23, 5},
      {"feed modifier out of range", kHead + "T b\nN 1 1 0 0 0\nE0.3 x\n*\n", 23, 5},
  };
  for (const Case& c : cases) {
    Loaded l = load(c.text);
    SCOPED_TRACE(c.note);
    EXPECT_FALSE(l.ok);
    EXPECT_EQ(l.r.error, c.error);
    EXPECT_EQ(l.r.error_line, c.line);
  }
}

// Lists the ord numbers of the blocks in table order, so one comparison shows both the order and
// how many blocks are in use.
std::vector<int> ords(const Pak& pak) {
  std::vector<int> v;
  for (int i = 0; i < pak.block_count; ++i) v.push_back(pak.blocks[size_t(i)].ord);
  return v;
}

TEST(PakLoader, BlockOrders) {
  std::string text = kHead + block("two", "2 1 0 0 0", 1) + block("none", "0 1 0 0 0", 1) +
                     block("one", "1 1 0 0 0", 1);
  Loaded norm = load(text, 'N');
  ASSERT_TRUE(norm.ok);
  EXPECT_EQ(ords(*norm.pak), (std::vector<int>{2, 0, 1}));

  Loaded inv = load(text, 'i');
  ASSERT_TRUE(inv.ok);
  EXPECT_EQ(ords(*inv.pak), (std::vector<int>{1, 0, 2}));
  EXPECT_EQ(inv.pak->blocks[0].title, "one");

  Loaded alt = load(text, 'A');
  ASSERT_TRUE(alt.ok);
  EXPECT_EQ(ords(*alt.pak), (std::vector<int>{1, 2}));
  EXPECT_EQ(alt.pak->blocks[0].title, "one");
  EXPECT_EQ(alt.pak->blocks[1].title, "two");
  EXPECT_TRUE(alt.pak->blocks[2].title.empty());  // the freed block

  // ALT: the list ends at the first block outside the order.
  Loaded cut = load(kHead + block("one", "1 1 0 0 0", 1) + block("none", "0 1 0 0 0", 1) +
                        block("five", "5 1 0 0 0", 1),
                    'A');
  // The load still succeeds. The ords are 1, 0, 5, and after 1 no block continues the order, so
  // the block with ord 5 is dropped together with the one with ord 0.
  ASSERT_TRUE(cut.ok);
  EXPECT_EQ(ords(*cut.pak), (std::vector<int>{1}));

  // An empty PAK stays empty in every order; an unknown order is refused.
  auto empty = std::make_unique<Pak>();
  EXPECT_TRUE(print::set_pakorder(*empty, 'I'));
  EXPECT_TRUE(print::set_pakorder(*empty, 'A'));
  EXPECT_EQ(empty->block_count, 0);
  EXPECT_FALSE(print::set_pakorder(*empty, 'X'));
}

// Reads just the PAK's title and the first block's N line, passing comments and accepting a hidden
// block. The result is 0 or -1, and on -1 the reader holds the error.
TEST(PakLoader, HeaderReader) {
  PakReader r;
  print::reader_start(r, kHead + "; c\nH first\nN 1 1 0 0 7\n*\n", "H.PAK");
  std::string title;
  int printer = 0;
  EXPECT_EQ(print::read_pak_header_from(r, title, printer), 0);
  EXPECT_EQ(title, "Main PAK");
  EXPECT_EQ(printer, print::kNoPrinterMatch);  // nothing configured

  // An E line where the first block's title belongs is refused with the same error that the full
  // loader gives.
  print::reader_start(r, kHead + "E x\n", "H.PAK");
  EXPECT_EQ(print::read_pak_header_from(r, title, printer), -1);
  EXPECT_EQ(r.error, print::pakerr::wrong_type);
}

}  // namespace
