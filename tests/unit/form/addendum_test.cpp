// The addendum: line pool, reflow, sections, the addendum file with its
// template and version upgrade, block commands and block files, extraction
// of a section, and the writers under failing host calls.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "common/keyboard.h"
#include "common/launcher.h"
#include "common/text.h"
#include "form/addendum/addendum_blocks.h"
#include "form/addendum/addendum_editor.h"
#include "form/addendum/addendum_file.h"
#include "form/addendum/addendum_pool.h"
#include "form/addendum/block_file.h"
#include "form/editor/state.h"
#include "form/extract/extract_addendum.h"
#include "platform/dosfs.h"
#include "platform/keys.h"
#include "platform/video.h"
#include "tests/support/addendum_record.h"
#include "tests/support/fault_loop.h"
#include "tests/support/test_support.h"

namespace {

using namespace form;
using lineflag::PARA_END;
using testsupport::addendum_record;

// A section written as texts; a trailing '<' marks PARA_END, a leading '#'
// a ruler, a leading '^' template text.
void fill(int section, const std::vector<std::string>& lines) {
  // The old chain goes back to the pool first, so a section can be filled again and again without
  // using up lines.
  free_chain(section);
  // Each text is copied, since the marks are stripped from it before it is stored. "^HEADING<" is
  // stored as HEADING with the flags PARA_END and TEMPLATE.
  for (std::string t : lines) {
    int n = alloc_line();
    ASSERT_GE(n, 0);
    uint8_t f = 0;
    if (!t.empty() && t.back() == '<') f |= PARA_END, t.pop_back();
    if (!t.empty() && t[0] == '#') f |= lineflag::RULER, t.erase(0, 1);
    if (!t.empty() && t[0] == '^') f |= lineflag::TEMPLATE, t.erase(0, 1);
    x1007::copy_text(line_at(n).text, kLineTextSize, t);
    line_at(n).flags = f;
    // Links behind the present last line, so the chain keeps the order of the list. For the first
    // text the section is empty and the line becomes its head.
    link_after(section, last_line(section), n);
  }
}

// Turns a chain back into the notation of fill, with one difference: TEMPLATE is not shown, so
// "^HEADING<" comes back as "HEADING<".
std::vector<std::string> texts(int section) {
  std::vector<std::string> out;
  for (int c = g_pool.head[section]; c >= 0; c = line_at(c).next) {
    std::string t = line_at(c).text;
    if (line_at(c).flags & lineflag::RULER) t = "#" + t;
    if (line_at(c).flags & PARA_END) t += "<";
    out.push_back(t);
  }
  return out;
}

// Counts links from the head, from 0. Past the end of the chain it returns a negative number,
// which is no line.
int nth(int section, int i) {
  int c = g_pool.head[section];
  while (i-- > 0 && c >= 0) c = line_at(c).next;
  return c;
}

// Takes every free line but keep.
std::vector<int> exhaust_pool(int keep) {
  // The lines are taken but in no section, so free_chain does not reach them; the caller has to
  // free them one by one or start the pool afresh.
  std::vector<int> held;
  for (int n; (n = alloc_line()) >= 0;) held.push_back(n);
  for (int i = 0; i < keep && !held.empty(); ++i) {
    free_line(held.back());
    held.pop_back();
  }
  return held;
}

// Writes a path setting as 3 bytes of drive and 64 of directory, each filled up with zeros so that
// nothing of a longer old value remains.
void put_pair(int offset, const std::string& drive, const std::string& dir) {
  for (int i = 0; i < 3; ++i)
    x1007::set_setting_byte(offset + i, i < static_cast<int>(drive.size()) ? uint8_t(drive[i]) : 0);
  for (int i = 0; i < 64; ++i)
    x1007::set_setting_byte(offset + 3 + i, i < static_cast<int>(dir.size()) ? uint8_t(dir[i]) : 0);
}

class Addendum : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testsupport::make_temp_dir("addendum");
    // The current folder is kept before it is changed; TearDown needs it to go back.
    ASSERT_EQ(::getcwd(old_, sizeof old_), old_);
    ASSERT_EQ(::chdir(dir_.c_str()), 0);
    // Drive C is mapped to the temporary directory, so that C:\DATA\SMITH.RNA in the code is
    // DATA/SMITH.RNA below dir_.
    std::string map = "C=" + dir_;
    plat::drives_init(map.c_str(), dir_.c_str());
    ::mkdir((dir_ + "/DATA").c_str(), 0755);
    ::mkdir((dir_ + "/DEF").c_str(), 0755);
    for (int off : {x1007::setting::DATPATH, x1007::setting::ADDPATH, x1007::setting::DOCPATH})
      put_pair(off, "C:", "\\DATA\\");
    put_pair(x1007::setting::DEFPATH, "C:", "\\DEF\\");
    // Four bytes: the three letters and the zero that ends the literal.
    for (int i = 0; i < 4; ++i)
      x1007::set_setting_byte(x1007::setting::RPTEXT + i, uint8_t("RNT"[i]));
    // The addendum takes the report's name with the extension RNA, so the tests look for
    // SMITH.RNA.
    g_ed.report_name = "SMITH.RNT";
    // Leaves each line free and each section empty. Tests call it again to start a case afresh or
    // to forget what is in memory before a file is read back.
    alloc_pool();
  }
  void TearDown() override {
    // Comes first, because a test that stopped early may have left failing host calls in place.
    plat::host_ops() = plat::default_host_ops();
    alloc_pool();
    ASSERT_EQ(::chdir(old_), 0);
  }
  std::string host(const std::string& p) const { return dir_ + "/" + p; }
  std::string dir_;
  char old_[4096] = {};
};

// ---- Pool ----

TEST_F(Addendum, PoolHandsOutEveryLineOnceAndTakesThemBack) {
  // -1 is the slot before the first, so the first search begins at 0.
  EXPECT_EQ(g_pool.rover, -1);
  std::vector<int> taken = exhaust_pool(0);
  EXPECT_EQ(static_cast<int>(taken.size()), kPoolLines);
  EXPECT_EQ(taken.front(), 0);  // the rover starts before the first slot
  EXPECT_EQ(g_pool.free_count, 0);
  EXPECT_EQ(alloc_line(), -1);
  // A line taken and not yet linked is not handed out again.
  free_line(taken[7]);
  // Slot 7 is the one free line, so the search has to come round to it from wherever it stopped.
  EXPECT_EQ(alloc_line(), 7);
  EXPECT_EQ(alloc_line(), -1);
  // taken still names slot 7 once, and it was handed out again, so each line is freed exactly once
  // here.
  for (int n : taken) free_line(n);
  EXPECT_EQ(count_free_lines(), kPoolLines);
}

TEST_F(Addendum, FirstLineAndCountsPassRulersAndTheHeading) {
  fill(0, {"#L....R", "^HEADING<", "", "Text here", ""});
  // The ruler and the heading are passed in both calls. With true the blank line is passed as well
  // and the text at position 3 is found; with false the blank line at position 2 will do.
  EXPECT_EQ(section_first_line(0, true), nth(0, 3));
  EXPECT_EQ(section_first_line(0, false), nth(0, 2));
  EXPECT_TRUE(section_holds_text(0));
  EXPECT_EQ(print_line_count(0), 3);  // heading, blank, text; the ruler and the last empty line go
  EXPECT_EQ(buffer_line_count(0), 5);
  // A heading alone holds no text, and the writer's test appends nothing.
  fill(1, {"^HEADING<"});
  // Asking whether a section holds text must not use a line of the pool, or writing a file would
  // change the text in memory.
  int before = g_pool.free_count;
  EXPECT_FALSE(section_holds_text(1));
  EXPECT_EQ(g_pool.free_count, before);
  // The editor's scan gives the heading a line to type on.
  int typing_line = section_first_line(1, false);
  // The section had one line, so position 1 exists just because the scan added it; nth has to be
  // called after the scan.
  EXPECT_EQ(typing_line, nth(1, 1));
  fill(2, {""});
  EXPECT_EQ(print_line_count(2), 0);
  EXPECT_FALSE(section_holds_text(2));
}

// ---- Reflow ----

TEST_F(Addendum, ReflowTable) {
  // A reflowed line holds at most 77 characters. Behind 70 letters and a blank, "abcde" ends at 76
  // and fits, "abcdefgh" would end at 79 and stays, and "abc-" ends at 75, so the word breaks
  // after its hyphen.
  const std::string w77(77, 'w');
  const std::string a70(70, 'a');
  struct Case {
    const char* what;
    std::vector<std::string> in;
    // from is the position of the line to begin with and count the number of lines to settle; -1
    // goes on to the paragraph's end. With count 1, 72 letters take in " bb" to make 75, " cc"
    // would make 78, so it starts the next line and "dd" is not drawn in.
    int from, count;
    std::vector<std::string> out;
  };
  // clang-format off
  const Case cases[] = {
      {"short lines join", {"one two", "three four", "five<"}, 0, -1, {"one two three four five<"}},
      {"a word that does not fit stays", {a70, "abcdefgh ij<"}, 0, -1, {a70, "abcdefgh ij<"}},
      {"a word that fits moves with its blank dropped", {a70, "abcde fgh<"}, 0, -1, {a70 + " abcde", "fgh<"}},
      {"a break after '-'", {a70, "abc-defghij<"}, 0, -1, {a70 + " abc-", "defghij<"}},
      {"78 characters split at the last blank", {std::string(60, 'x') + " " + std::string(17, 'y') + "<"}, 0, 1,
       {std::string(60, 'x'), std::string(17, 'y') + "<"}},
      {"a word longer than a line is cut at 77", {w77 + "z<"}, 0, 1, {w77, "z<"}},
      {"stops at a paragraph end", {"one<", "two", "three<"}, 0, -1, {"one<", "two", "three<"}},
      {"never crosses a ruler", {"one", "#L...R", "two<"}, 0, -1, {"one", "#L...R", "two<"}},
      {"a ruler is left alone", {"#L...R", "two<"}, 0, -1, {"#L...R", "two<"}},
      {"an empty line inside a paragraph goes", {"one", "", "two<"}, 0, -1, {"one two<"}},
      {"an empty paragraph line stays", {"one<", "<", "two<"}, 1, -1, {"one<", "<", "two<"}},
      {"a line emptied by the move does not count", {"a", "b", "c<"}, 0, 1, {"a b c<"}},
      {"count 1 stops after one line", {std::string(72, 'a'), "bb cc", "dd<"}, 0, 1, {std::string(72, 'a') + " bb", "cc", "dd<"}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh pool for each case, so line numbers and free lines do not depend on the case before.
    alloc_pool();
    fill(0, c.in);
    reflow_paragraph(0, nth(0, c.from), c.count, nullptr);
    EXPECT_EQ(texts(0), c.out);
    // texts adds a "<" to a paragraph's last line, so the limit of 77 characters shows as 78 here.
    for (const std::string& t : texts(0)) EXPECT_LE(t.size(), 78u);
  }
}

TEST_F(Addendum, ReflowNeverAppendsABlankToAnEmptyLineAndKeepsTheHeadRight) {
  fill(0, {std::string(78, 'q') + "<"});
  int first = nth(0, 0);
  // The 78 letters hold no blank, so the cut falls at 77 and one letter is left. A caller goes on
  // with the returned line and not with the one it passed in.
  int r = reflow_paragraph(0, first, 1, nullptr);
  EXPECT_EQ(r, g_pool.head[0]);  // the new line stands in the old one's place, as head
  EXPECT_EQ(texts(0), (std::vector<std::string>{std::string(77, 'q'), "q<"}));
}

TEST_F(Addendum, ReflowClearsABlockMarkOnALineItRemoves) {
  fill(0, {"one", "two<"});
  // Both marks lie on the second line, whose text moves up into the first. The line is then freed,
  // and a mark left on it would point at a slot that can be handed out for other text.
  BlockMarks m{nth(0, 1), 0, nth(0, 1), 2};
  reflow_paragraph(0, nth(0, 0), -1, &m);
  EXPECT_EQ(m.begin_line, -1);
  EXPECT_EQ(m.end_line, -1);
}

TEST_F(Addendum, ReflowWithoutAFreeLineCutsAt78) {
  fill(0, {std::string(79, 'k') + "<"});
  // With no line free there is nowhere to put the rest of the 79 letters. The line is cut to 78
  // and the last letter is lost, while the paragraph end stays.
  std::vector<int> held = exhaust_pool(0);
  reflow_paragraph(0, nth(0, 0), 1, nullptr);
  EXPECT_EQ(texts(0), (std::vector<std::string>{std::string(78, 'k') + "<"}));
  for (int n : held) free_line(n);
}

// ---- The addendum file ----

TEST_F(Addendum, HelloInTheFirstSectionIsThirtyEightBytes) {
  // Each section is given an empty line, so the three others are written as empty records and the
  // size can be worked out.
  for (int s = 0; s < kSectionCount; ++s) fill(s, {""});
  fill(0, {"Hello"});
  bool any = false;
  std::string b = addendum_bytes(any);
  EXPECT_TRUE(any);
  // One byte of version, 13 for the Hello record and 8 for each of three empty ones: 1 + 13 + 24 =
  // 38. A record's length byte does not count itself, so 12 stands for 13 bytes, and the next
  // record begins at 14.
  ASSERT_EQ(b.size(), 38u);
  EXPECT_EQ(b[0], 2);
  EXPECT_EQ(b[1], 12);                    // 7 + "Hello"
  EXPECT_EQ(b.substr(4, 2), "\xFF\xFF");  // next -1: the section's last record
  EXPECT_EQ(b.substr(6, 5), "Hello");
  EXPECT_EQ(b[11], 0);
  // The length 8 is given because the record ends in zero bytes, which would end a plain literal
  // early. An empty text gives a length byte of 7, the least a record can have.
  const std::string empty_record("\x07\xFF\xFF\xFF\xFF\x00\x00\x00", 8);
  EXPECT_EQ(b.substr(14), empty_record + empty_record + empty_record);
}

TEST_F(Addendum, WriteAndReadBackKeepTextFlagsAndRulers) {
  fill(0, {"#L..R..D", "First line of the beginning", "second<"});
  fill(1, {""});
  fill(2, {"Reconciliation text<"});
  fill(3, {""});
  // fill has no sign for these marks or for the reserved byte, so they are set on the line itself.
  // Position 1 is the first text line, behind the ruler.
  line_at(nth(0, 1)).flags |= lineflag::MARK_M | lineflag::MARK_C;
  line_at(nth(0, 1)).reserved = 9;
  ASSERT_TRUE(write_addendum());
  // Copied before alloc_pool empties the sections; what is compared afterwards can come from the
  // file alone.
  auto before0 = texts(0), before2 = texts(2);
  alloc_pool();
  read_addendum(kReadReport, -1, nullptr);
  EXPECT_EQ(texts(0), before0);
  EXPECT_EQ(texts(2), before2);
  EXPECT_EQ(texts(1), (std::vector<std::string>{""}));  // no DEFAULTS: one empty line
  EXPECT_EQ(line_at(nth(0, 1)).flags & (lineflag::MARK_M | lineflag::MARK_C),
            lineflag::MARK_M | lineflag::MARK_C);
  EXPECT_EQ(line_at(nth(0, 1)).reserved, 9);
}

// The retry prompt of a failed addendum write, as it stands when its key
// is asked for.
std::string g_prompt;
// Reads row 23 of the screen from column 4 to 79. It has to run while the prompt is up, which is
// why the test hangs it on the next wait for a key.
void keep_prompt() {
  g_prompt.clear();
  for (int c = 4; c < 80; ++c) g_prompt += static_cast<char>(plat::cell_at(23, c)->ch);
  while (!g_prompt.empty() && g_prompt.back() == ' ') g_prompt.pop_back();
}

// A write that fails asks again with what the drive said; A gives up and
// leaves the old file.
TEST_F(Addendum, AFailedWriteAsksWithTheReason) {
  struct Case {
    int err;
    const char* reason;
  } cases[] = {{ENOSPC, "No space left on device"}, {EROFS, "Read-only file system"}};
  // One A for each of the two cases: the script is loaded once and each prompt takes one key.
  testsupport::write_file(host("keys.txt"), "AA");
  std::string error;
  ASSERT_TRUE(plat::key_script_load(host("keys.txt").c_str(), error)) << error;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    testsupport::write_file(host("DATA/SMITH.RNA"), "old");
    fill(0, {"text to keep<"});
    // Static, because the lambda put into the host table must be a plain function pointer and
    // cannot capture a local.
    static int fail_with;
    fail_with = c.err;
    // The comma sets errno first and then returns -1, as a failing write does; the reason in the
    // prompt is made from that errno.
    plat::host_ops().write = [](int, const void*, size_t) -> long { return errno = fail_with, -1; };
    // Set in each case, since it holds for the next wait alone.
    x1007::call_before_next_wait(keep_prompt);
    write_addendum_with_retry();
    // The working calls come back before the file is read, so the check does not run on the
    // failing table.
    plat::host_ops() = plat::default_host_ops();
    EXPECT_EQ(g_prompt,
              std::string("Error writing C:\\DATA\\SMITH.RNA: ") + c.reason + "  A=Abort/R=Retry");
    // The write fails before the old file is replaced, so giving up with A loses nothing that was
    // on the disk.
    EXPECT_EQ(testsupport::read_file(host("DATA/SMITH.RNA")), "old");
  }
  plat::key_script_unload();
}

TEST_F(Addendum, NoTextLeavesNoFileAndRemovesAnOldOne) {
  fill(0, {"x"});
  for (int s = 1; s < kSectionCount; ++s) fill(s, {""});
  // Written with text first, so that there is a file whose removal can be seen. An addendum
  // without text still counts as a successful write.
  ASSERT_TRUE(write_addendum());
  ASSERT_TRUE(testsupport::file_exists(host("DATA/SMITH.RNA")));
  fill(0, {"^HEADING ONLY<"});  // a heading alone is no text
  ASSERT_TRUE(write_addendum());
  EXPECT_FALSE(testsupport::file_exists(host("DATA/SMITH.RNA")));
}

// A section with no text as the file holds it: one record with an empty line and no next one.
const std::string kEmpty = addendum_record("", -1, 0);

TEST_F(Addendum, TemplateHeadingsAndVersionOne) {
  // DEFAULTS: every section a heading paragraph and a line after it.
  std::string def = "\x02";
  // Each section gets two records. The 1 in the first says that another follows and -1 ends the
  // section, which is how a reader knows where the next one begins.
  for (const char* h : {"BEGIN", "COMMENTS", "RECON", "END"})
    def +=
        addendum_record(std::string(h) + " HEADING", 1, PARA_END) + addendum_record("after", -1, 0);
  testsupport::write_file(host("DEF/DEFAULTS.RNA"), def);
  // A version-1 file: two groups, for sections 1 and 2.
  std::string v1 =
      "\x01" + addendum_record("Comment one", -1, 0) + addendum_record("Recon one", -1, 0);
  testsupport::write_file(host("DATA/SMITH.RNA"), v1);
  // The two groups of the version 1 file go to sections 1 and 2. Sections 0 and 3 have no group in
  // it and take the template's text.
  read_addendum(kReadReport, -1, nullptr);
  EXPECT_EQ(texts(1), (std::vector<std::string>{"Comment one"}));
  EXPECT_EQ(texts(2), (std::vector<std::string>{"Recon one"}));
  EXPECT_EQ(texts(0), (std::vector<std::string>{"BEGIN HEADING<", "after<"}));
  EXPECT_EQ(texts(3), (std::vector<std::string>{"END HEADING<", "after<"}));
  // The masks: the first paragraph TEMPLATE and MARK_M, later lines TEMPLATE.
  EXPECT_EQ(line_at(nth(0, 0)).flags, PARA_END | lineflag::TEMPLATE | lineflag::MARK_M);
  // The template's second record has no flags in the file, yet the line carries PARA_END and
  // TEMPLATE: they are set while the template is read.
  EXPECT_EQ(line_at(nth(0, 1)).flags, PARA_END | lineflag::TEMPLATE);
  // An empty record of the own file also takes the template.
  testsupport::write_file(host("DATA/SMITH.RNA"),
                          "\x02" + addendum_record("mine", -1, 0) + kEmpty + kEmpty + kEmpty);
  // The choice is made for each section by itself: "mine" keeps section 0 and the three empty ones
  // take their headings from the template.
  read_addendum(kReadReport, -1, nullptr);
  EXPECT_EQ(texts(0), (std::vector<std::string>{"mine"}));
  EXPECT_EQ(texts(1), (std::vector<std::string>{"COMMENTS HEADING<", "after<"}));
  // No file at all: the whole template.
  ::unlink(host("DATA/SMITH.RNA").c_str());
  read_addendum(kReadReport, -1, nullptr);
  EXPECT_EQ(texts(0), (std::vector<std::string>{"BEGIN HEADING<", "after<"}));
}

TEST_F(Addendum, DamagedFilesLoseNothingElse) {
  const std::string good = "\x02" + addendum_record("kept", -1, 0);
  // Each text is cut or broken at another point. A length byte below 7 or beyond the end of the
  // file cannot be followed, since the next record is found through it.
  const std::vector<std::string> damaged = {
      "",                                    // empty file
      "\x02",                                // version only
      good + "\x03\x01",                     // a record shorter than 7
      good + "\x40" + std::string(10, 'x'),  // a record running past the end
      good + addendum_record(std::string(200, 'y').substr(0, 200), -1, 0),  // an over-long line
      "\x02" + addendum_record(std::string("a\0b", 3), -1, 0),              // a NUL inside the text
  };
  for (const std::string& d : damaged) {
    testsupport::write_file(host("DATA/SMITH.RNA"), d);
    alloc_pool();
    read_addendum(kReadReport, -1, nullptr);
    for (int s = 0; s < kSectionCount; ++s) {
      // A section keeps at least one line whatever the file holds, so there is a line to stand on.
      EXPECT_GE(chain_length(s), 1);
      // 78 characters at most, and one more for the "<" that texts adds. The text of 200 letters
      // has to be shortened to this.
      for (const std::string& t : texts(s)) EXPECT_LE(t.size(), 79u);
    }
  }
}

TEST_F(Addendum, ReadingAgainFreesTheOldChainAndAFullPoolDropsRecords) {
  std::string many = "\x02";
  // One chain of 450 records, more than the pool can take: 1 leads to the next record and -1 ends
  // the section at the last.
  for (int i = 0; i < 450; ++i) many += addendum_record("line", i == 449 ? -1 : 1, 0);
  testsupport::write_file(host("DATA/SMITH.RNA"), many + kEmpty + kEmpty + kEmpty);
  read_addendum(kReadReport, -1, nullptr);
  // The records that find no line are dropped, but the reader still gives each of the three other
  // sections its line.
  EXPECT_EQ(chain_length(0), kPoolLines - 3);  // the others each keep one line
  read_addendum(kReadReport, -1, nullptr);
  // The pool was full after the first reading, so the second can reach the same length only if the
  // old chains are freed before new lines are taken.
  EXPECT_EQ(chain_length(0), kPoolLines - 3);
  EXPECT_EQ(count_free_lines(), 0);
}

// ---- Fault loop over both writers ----

TEST_F(Addendum, FaultLoopLeavesTheOldOrTheNewFile) {
  struct Writer {
    const char* what;
    std::string file;
    // A plain function pointer, so the lambdas below capture nothing and work on the pool and the
    // global editor; the plus sign in the table turns them into pointers.
    bool (*write)();
  };
  auto write_addendum_file = []() { return write_addendum(); };
  auto write_block = []() {
    // The editor is set up afresh at each call, because fill has replaced the lines that the marks
    // name.
    g_aed = AddendumEditor{};
    g_aed.section = 0;
    g_aed.block_state = form::BlockState::shown;
    // Column 200 lies past the end of the last line, so the block takes that line whole.
    g_aed.marks = BlockMarks{nth(0, 0), 0, last_line(0), 200};
    return write_block_file(g_aed, "C:\\DATA\\BLOCK.RND");
  };
  const Writer writers[] = {{"addendum", "DATA/SMITH.RNA", +write_addendum_file},
                            {"block", "DATA/BLOCK.RND", +write_block}};
  for (const Writer& w : writers) {
    SCOPED_TRACE(w.what);
    for (int s = 0; s < kSectionCount; ++s) fill(s, {""});
    fill(0, {"old text<"});
    // The order matters: write old and keep its bytes, write new and keep those, write old again,
    // then put the new text into memory. The loop starts with the old bytes on disk and the new
    // text waiting to be written.
    ASSERT_TRUE(w.write());
    const std::string old_bytes = testsupport::read_file(host(w.file));
    fill(0, {"new text, longer than the old one<"});
    ASSERT_TRUE(w.write());
    const std::string new_bytes = testsupport::read_file(host(w.file));
    fill(0, {"old text<"});
    ASSERT_TRUE(w.write());
    fill(0, {"new text, longer than the old one<"});
    bool injected = true;
    // Fails the first call, then the second, and so on. A run that makes fewer calls than at meets
    // no failure; it ends the loop after its result has been checked too.
    for (int at = 1; injected; ++at) {
      testsupport::HostFaults::install(at, testsupport::HostFaults::Calls::file_writes);
      bool ok = w.write();
      // Read before remove, while the count still belongs to this run.
      injected = testsupport::HostFaults::calls >= at;
      testsupport::HostFaults::remove();
      std::string now = testsupport::read_file(host(w.file));
      EXPECT_TRUE(now == old_bytes || now == new_bytes) << "failing call " << at;
      if (injected) {
        // With a failure injected the writer may still succeed, but then the new bytes must be
        // there. Success with the old bytes would tell the user that lost text was kept.
        EXPECT_FALSE(ok && now == old_bytes) << "a failure reported as success, call " << at;
      }
      // Once the new file is in place the next round would see no difference, so the old text is
      // written again and the new one put back into memory.
      if (now == new_bytes) {
        fill(0, {"old text<"});
        ASSERT_TRUE(w.write());
        fill(0, {"new text, longer than the old one<"});
      }
      // Stops the test if the number of calls never falls short of at, which would leave the loop
      // without an end.
      ASSERT_LT(at, 50);
    }
  }
}

// ---- Blocks ----

AddendumEditor editor_at(int section, int line, int col) {
  // Everything but section, line and column keeps its default, so a test that needs a block sets
  // block_state and marks itself.
  AddendumEditor ed;
  ed.section = section;
  ed.cur = line;
  ed.col = col;
  return ed;
}

TEST_F(Addendum, BlockCopyMoveAndDelete) {
  struct Case {
    const char* what;
    // The end column belongs to the block: "beta" in "alpha beta" is 6 to 9. A deletion from
    // column 6 of the first line to column 5 of the second takes the blank after gamma with it and
    // leaves "alpha delta".
    int b_line, b_col, e_line, e_col;  // block marks (line positions)
    // The cursor says where a copy or move goes. Inside a line it splits the line: at column 6
    // "gamma delta" becomes "gamma " and "delta", with the block between. A cursor inside the
    // block makes a copy do nothing.
    int cur_line, cur_col;
    int op;  // 0 copy, 1 move, 2 delete
    // A piece taken from the middle of a paragraph has no paragraph end: the moved "alpha " comes
    // without "<", while "beta", which reaches its line's end, keeps it.
    std::vector<std::string> out;
  };
  const std::vector<std::string> start = {"alpha beta<", "gamma delta<", "epsilon<"};
  // clang-format off
  const Case cases[] = {
      {"copy within a line to column 0", 0, 6, 0, 9, 2, 0, 0, {"alpha beta<", "gamma delta<", "beta<", "epsilon<"}},
      {"copy splits the line at the cursor", 0, 0, 0, 4, 1, 6, 0, {"alpha beta<", "gamma ", "alpha", "delta<", "epsilon<"}},
      {"copy with the cursor inside does nothing", 0, 0, 1, 3, 0, 2, 0, {"alpha beta<", "gamma delta<", "epsilon<"}},
      {"delete across lines joins them", 0, 6, 1, 5, 2, 0, 2, {"alpha delta<", "epsilon<"}},
      {"delete within a line", 1, 0, 1, 5, 0, 0, 2, {"alpha beta<", "delta<", "epsilon<"}},
      {"move to another line", 0, 0, 0, 5, 2, 0, 1, {"beta<", "gamma delta<", "alpha ", "epsilon<"}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    alloc_pool();
    fill(0, start);
    AddendumEditor ed = editor_at(0, nth(0, c.cur_line), c.cur_col);
    ed.block_state = form::BlockState::shown;
    ed.marks = BlockMarks{nth(0, c.b_line), c.b_col, nth(0, c.e_line), c.e_col};
    if (c.op == 2) delete_block(ed);
    else copy_block(ed, c.op == 1);
    EXPECT_EQ(texts(0), c.out);
    // The line under the cursor may be joined or removed by the command; the cursor must be left
    // on a line that is in use.
    EXPECT_TRUE(line_at(ed.cur).taken);
  }
}

TEST_F(Addendum, BlockDeleteWithTheCursorInsideGoesToTheBlockStart) {
  fill(0, {"alpha beta<", "gamma delta<"});
  // The cursor is on the second line, whose rest joins the first when the block goes. That line is
  // no longer there, so the cursor moves to the block's start, column 3 of the first line.
  AddendumEditor ed = editor_at(0, nth(0, 1), 2);
  ed.block_state = form::BlockState::shown;
  ed.marks = BlockMarks{nth(0, 0), 3, nth(0, 1), 4};
  delete_block(ed);
  EXPECT_EQ(ed.cur, nth(0, 0));
  EXPECT_EQ(ed.col, 3);
  EXPECT_EQ(texts(0), (std::vector<std::string>{"alp delta<"}));
}

TEST_F(Addendum, PoolExhaustionChangesNothing) {
  struct Case {
    const char* what;
    // The copy needs three lines: two for the block and one because the cursor at column 3 splits
    // "seven" into "sev" and "en". Two free lines are therefore one too few.
    int keep;  // lines left free
    int op;    // 0 copy, 1 read block file, 2 extract insert with a split
  };
  fill(1, {"Text of the other report<"});
  for (int s : {0, 2, 3}) fill(s, {""});
  ASSERT_TRUE(write_addendum());
  std::rename(host("DATA/SMITH.RNA").c_str(), host("DATA/OTHER.RNA").c_str());
  const Case cases[] = {{"copy of two lines with one free", 2, 0},
                        {"read of a block with one free", 1, 1},
                        {"extract with no line for the split", 0, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    alloc_pool();
    fill(0, {"one two three<", "four five six<", "seven<"});
    AddendumEditor ed = editor_at(0, nth(0, 2), 3);
    ed.block_state = form::BlockState::shown;
    ed.marks = BlockMarks{nth(0, 0), 0, nth(0, 1), 12};
    if (c.op == 1) {
      // Written while the lines are still free; the reading below then meets a good file and a
      // pool that is too small for its two paragraphs.
      ASSERT_TRUE(write_block_file(ed, "C:\\DATA\\TWO.RND"));
    }
    auto before = texts(0);
    std::vector<int> held = exhaust_pool(c.keep);
    // Text and free count are compared after the refusal: a command that runs out half way must
    // neither leave part of its work in the section nor keep lines it had taken.
    int free_before = g_pool.free_count;
    if (c.op == 0) {
      EXPECT_FALSE(copy_block(ed, false));
    } else if (c.op == 1) {
      EXPECT_FALSE(read_block_file(ed, "C:\\DATA\\TWO.RND"));
    } else {
      int line = nth(0, 1), col = 3;
      EXPECT_EQ(extract_addendum_from("C:\\DATA\\OTHER.RNA", ExtractMode::insert, 0, line, col), 0);
    }
    EXPECT_EQ(texts(0), before);
    EXPECT_EQ(g_pool.free_count, free_before);
    // These lines belong to no section; the test gives them back itself.
    for (int n : held) free_line(n);
  }
}

TEST_F(Addendum, BlockFileRoundTripReflowsTo77) {
  const std::string long_para = std::string(50, 'a') + " " + std::string(40, 'b') + " tail";
  fill(0, {"#L.....R", "short line", "continues<", "second paragraph<"});
  AddendumEditor ed = editor_at(0, nth(0, 1), 0);
  ed.block_state = form::BlockState::shown;
  // The block begins on the ruler and ends at column 99, past the end of the last line, so it
  // covers the whole section.
  ed.marks = BlockMarks{nth(0, 0), 0, nth(0, 3), 99};
  // Lines of one paragraph are joined before they are written: "short line" and "continues" become
  // one text. Each paragraph ends in CR and LF, and a zero byte and 1A close the file.
  ASSERT_TRUE(write_block_file(ed, "C:\\DATA\\RT.RND"));
  std::string b = testsupport::read_file(host("DATA/RT.RND"));
  // Rulers stay out of block files.
  EXPECT_EQ(b, std::string("\xFF\x01\x01\x00", 4) + "short line continues\r\nsecond paragraph\r\n" +
                   std::string("\x00\x1A", 2));
  // Read back into an empty section: the same paragraphs.
  fill(1, {""});
  AddendumEditor e1 = editor_at(1, nth(1, 0), 0);
  ASSERT_TRUE(read_block_file(e1, "C:\\DATA\\RT.RND"));
  // The block goes in above the line the cursor is on, so the empty line that the section began
  // with comes last.
  EXPECT_EQ(texts(1), (std::vector<std::string>{"short line continues<", "second paragraph<", ""}));
  // A long paragraph comes back in lines of at most 77.
  std::vector<BlockLine> one = {{long_para, true}};
  // 50 letters, a blank and 40 more make 91, over the limit of 77, so the line breaks at that
  // blank; " tail" still fits behind the 40.
  testsupport::write_file(host("DATA/LONG.RND"), encode_block(one));
  fill(2, {""});
  AddendumEditor e2 = editor_at(2, nth(2, 0), 0);
  ASSERT_TRUE(read_block_file(e2, "C:\\DATA\\LONG.RND"));
  EXPECT_EQ(texts(2),
            (std::vector<std::string>{std::string(50, 'a'), std::string(40, 'b') + " tail<", ""}));
  // Not a block file: nothing happens.
  testsupport::write_file(host("DATA/BAD.RND"), "hello");
  // Both a file without the block header and a missing file are refused by the return value.
  EXPECT_FALSE(read_block_file(e2, "C:\\DATA\\BAD.RND"));
  EXPECT_FALSE(read_block_file(e2, "C:\\DATA\\MISSING.RND"));
}

TEST_F(Addendum, LibraryDecodingTakesTenStringsAndStopsAtADamagedTail) {
  // The header is given with its length because its last byte is zero. Strings end in a zero byte
  // and a document ends in 1A.
  std::string lib("\xFF\x01\x03\x00", 4);
  lib += std::string("one\0two\0\x1A", 9);
  // Eleven strings, "sa" to "sk", where a document takes ten. The eleventh is passed over, and the
  // document after it must still be found.
  for (int i = 0; i < 11; ++i) lib += std::string("s") + char('a' + i) + '\0';
  lib += '\x1A';
  // A last document with neither its zero nor its 1A: what is there is kept as one string.
  lib += "cut off";
  std::vector<std::vector<std::string>> docs;
  ASSERT_TRUE(decode_library(lib, docs));
  ASSERT_EQ(docs.size(), 3u);
  EXPECT_EQ(docs[0], (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(docs[1].size(), 10u);
  EXPECT_EQ(docs[2], (std::vector<std::string>{"cut off"}));
  // The first byte is not FF, so the text is refused as a whole.
  EXPECT_FALSE(decode_library(std::string("\x00\x02\x00\x00", 4), docs));
}

// ---- Extraction of a section ----

TEST_F(Addendum, ExtractInsertAppendReplace) {
  // The other report: section 1 has a heading and two lines.
  std::string other = "\x02" + kEmpty + addendum_record("OTHER ONE", 1, 0) +
                      addendum_record("OTHER TWO", -1, PARA_END) + kEmpty + kEmpty;
  testsupport::write_file(host("DATA/OTHER.RNA"), other);
  struct Case {
    const char* what;
    ExtractMode mode;
    // Column 6 of "first line" splits it into "first " and "line", and the paragraph end stays
    // with the second part. At column 10, the line's length, nothing is split and the new lines go
    // above it.
    int line, col;
    std::vector<std::string> out;
    int current;  // position of the current line afterwards: the first line taken in
  };
  // clang-format off
  const Case cases[] = {
      {"insert splits a line", ExtractMode::insert, 0, 6, {"first ", "OTHER ONE", "OTHER TWO<", "line<", "last<"}, 1},
      {"insert at column 0", ExtractMode::insert, 1, 0, {"first line<", "OTHER ONE", "OTHER TWO<", "last<"}, 1},
      {"insert at a line's end", ExtractMode::insert, 0, 10, {"OTHER ONE", "OTHER TWO<", "first line<", "last<"}, 0},
      {"append", ExtractMode::append, 0, 3, {"first line<", "last<", "OTHER ONE", "OTHER TWO<"}, 2},
      {"replace", ExtractMode::replace, 1, 2, {"OTHER ONE", "OTHER TWO<"}, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    alloc_pool();
    fill(1, {"first line<", "last<"});
    // line and col go in as the cursor and are changed by the call, so they are set anew for each
    // case.
    int line = nth(1, c.line), col = c.col;
    EXPECT_EQ(extract_addendum_from("C:\\DATA\\OTHER.RNA", c.mode, 1, line, col), 1);
    EXPECT_EQ(texts(1), c.out);
    // Looked up after the call, since the positions have moved: the cursor stands on the first
    // line taken in, at column 0.
    EXPECT_EQ(line, nth(1, c.current));
    EXPECT_EQ(col, 0);
    // The hidden section must be empty again, or its lines would stay taken without being seen.
    EXPECT_EQ(g_pool.head[kHiddenSection], -1);
    // Each line not in the result has to be free, which also covers the lines that replace threw
    // out.
    EXPECT_EQ(count_free_lines(), kPoolLines - static_cast<int>(c.out.size()));
  }
  // An empty section elsewhere appends nothing.
  alloc_pool();
  fill(0, {"mine<"});
  int line = nth(0, 0), col = 0;
  // Section 0 of the other report is an empty record, so the call returns 0 and the section stays
  // as it was, with no blank line added.
  EXPECT_EQ(extract_addendum_from("C:\\DATA\\OTHER.RNA", ExtractMode::append, 0, line, col), 0);
  EXPECT_EQ(texts(0), (std::vector<std::string>{"mine<"}));
}

TEST_F(Addendum, OtherAddendumPath) {
  // One byte is enough, because the search for the path asks whether the file exists beside the
  // report.
  testsupport::write_file(host("DATA/NEAR.RNA"), "\x02");
  EXPECT_EQ(other_addendum_path("C:\\DATA\\NEAR.RNT", false), "C:\\DATA\\NEAR.RNA");
  ::mkdir(host("ELSE").c_str(), 0755);
  // Missing beside the report: ADDPATH, unless a directory was typed.
  EXPECT_EQ(other_addendum_path("C:\\ELSE\\FAR.RNT", false), "C:\\DATA\\FAR.RNA");
  // With true the typed directory stands even though no file is there, so the addendum of another
  // report of the same name in ADDPATH is not taken by mistake.
  EXPECT_EQ(other_addendum_path("C:\\ELSE\\FAR.RNT", true), "C:\\ELSE\\FAR.RNA");
}

}  // namespace
