// The addendum writer as the appraiser uses it, headless: the sections menu,
// typing and wrapping, Enter, Del and ^Y at paragraph ends, blocks written,
// read back and printed, a comment field moved into its section and back,
// the automatic spill, the ADDEND tag, ZAP, extraction, and the file left
// behind.
#include <gtest/gtest.h>
#include <signal.h>


#include <string>
#include <vector>

#include "common/form_tables.h"
#include "common/launcher.h"
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/saved_report.h"
#include "tests/support/addendum_record.h"
#include "tests/support/pty_session.h"
#include "tests/support/test_support.h"

namespace {

using e2e::BlockSettings;
using e2e::Install;
using e2e::RunResult;
using e2e::Snapshot;

// The sections of an addendum file as texts; a trailing '<' marks a
// paragraph end.
std::vector<std::vector<std::string>> sections_of(const std::string& b) {
  std::vector<std::vector<std::string>> out(4);
  size_t pos = 1;
  for (int s = 0; s < 4 && pos < b.size(); ++s) {
    for (;;) {
      if (pos >= b.size()) return out;
      size_t len = static_cast<uint8_t>(b[pos]);
      if (len < 7 || pos + 1 + len > b.size()) return out;
      std::string rec = b.substr(pos + 1, len);
      pos += 1 + len;
      int next =
          static_cast<int16_t>(static_cast<uint8_t>(rec[2]) | (static_cast<uint8_t>(rec[3]) << 8));
      std::string text = rec.substr(4, len - 7);
      uint8_t flags = static_cast<uint8_t>(rec[len - 2]);
      if (!(text.empty() && next == -1 && flags == 0 && out[s].empty()))
        out[s].push_back(text + ((flags & 1) ? "<" : ""));
      if (next == -1) break;
    }
  }
  return out;
}

std::string addendum_file(const Install& inst, const std::string& name = "SMITH.RNA") {
  std::string p = e2e::host_path(inst, "DATA\\" + name);
  return testsupport::file_exists(p) ? testsupport::read_file(p) : "";
}

std::string row(const Snapshot& s, int r) {
  return r < static_cast<int>(s.rows.size()) ? s.rows[r] : "";
}

// The text of an addendum window row (columns 1-78), '_' fill dropped.
std::string text_row(const Snapshot& s, int r) {
  std::string t = row(s, r);
  // Rows are UTF-8: the frame characters take three bytes each.
  size_t start = t.find("│");
  if (start == std::string::npos) return "";
  t = t.substr(start + std::string("│").size());
  size_t end = t.find_first_of("_│<*+");
  if (t.find("∙") < end) end = t.find("∙");
  return t.substr(0, end == std::string::npos ? t.size() : end);
}

const std::string kOpenE = "{F1}{Alt-A}E{Enter}";  // index screen, sections menu, E

std::string paragraph() {
  return "The subject is a well kept single family house in a quiet street of similar homes, "
         "close to schools and shops; rents in the area have risen steadily over the past three years.";
}

TEST(AddendumE2E, ALongParagraphWrapsAt77AndIsSavedWithTheReport) {
  Install inst = e2e::make_install("addendum-wrap");
  RunResult r = e2e::run(inst, "form1007", {"SMITH"}, kOpenE + paragraph() + "{snap}{F3}{Esc}{F3}");
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  ASSERT_GE(r.snaps.size(), 1u);
  const Snapshot& s = r.snaps[0];
  EXPECT_EQ(text_row(s, 14),
            "The subject is a well kept single family house in a quiet street of similar");
  EXPECT_EQ(text_row(s, 15),
            "homes, close to schools and shops; rents in the area have risen steadily over");
  EXPECT_EQ(text_row(s, 16), "the past three years.");
  EXPECT_SCREEN_HAS(s, " ADDENDUM ");
  EXPECT_SCREEN_HAS(s, "Remaining Lines: 394");
  auto sec = sections_of(addendum_file(inst));
  ASSERT_EQ(sec[1].size(), 3u);
  for (const std::string& t : sec[1]) EXPECT_LE(t.size(), 77u);
  EXPECT_TRUE(sec[0].empty());
}

TEST(AddendumE2E, EnterDelAndCtrlYAtParagraphEnds) {
  Install inst = e2e::make_install("addendum-para");
  // Three paragraphs; Del at the end of the second joins the third; ^Y on
  // the first removes it; ^Y on the only remaining line would empty it.
  std::string keys =
      kOpenE + "one{Enter}two{Enter}three{snap}{Up}{End}{Del}{snap}{Ctrl-Home}{Ctrl-Y}{snap}" +
      "{F3}{Esc}{F3}";
  RunResult r = e2e::run(inst, "form1007", {"SMITH"}, keys);
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  ASSERT_GE(r.snaps.size(), 3u);
  EXPECT_EQ(text_row(r.snaps[0], 14), "one");
  EXPECT_EQ(text_row(r.snaps[0], 16), "three");
  EXPECT_EQ(text_row(r.snaps[1], 15), "two three");
  EXPECT_EQ(text_row(r.snaps[2], 14), "two three");
  auto sec = sections_of(addendum_file(inst));
  EXPECT_EQ(sec[1], (std::vector<std::string>{"two three"}));
}

TEST(AddendumE2E, ABlockIsWrittenReadBackAndPrinted) {
  Install inst = e2e::make_install("addendum-block");
  ::symlink((std::string(X1007_BIN_DIR) + "/doc_prnt").c_str(),
            e2e::host_path(inst, "X1007\\doc_prnt").c_str());
  std::string prn = inst.dir + "/prn.txt";
  e2e::RunOptions opt;
  opt.env.push_back("X1007_DEVICES=PRN=" + prn);
  std::string keys = kOpenE + "alpha beta{Enter}gamma" +
                     "{Ctrl-Home}{Ctrl-K}B{Ctrl-End}{Ctrl-K}K{snap}" +  // the whole section
                     "{Ctrl-K}WBLK{Enter}" +                            // written as BLK
                     "{Enter}{Ctrl-K}R{snap}BLK{Enter}{snap}" +         // read back on a new line
                     "{Ctrl-K}PBLK{Enter}" +                            // printed
                     "{F3}{Esc}{F3}";
  RunResult r = e2e::run(inst, "form1007", {"SMITH"}, keys, opt);
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  std::string blk = testsupport::read_file(e2e::host_path(inst, "DOCS\\BLK.RND"));
  EXPECT_EQ(blk,
            std::string("\xFF\x01\x01\x00", 4) + "alpha beta\r\ngamma" + std::string("\0\x1A", 2));
  ASSERT_GE(r.snaps.size(), 3u);
  // The shown block in class 9, the rest of its rows as before.
  EXPECT_EQ(r.snaps[0].attr(14, 1), 0x4E);
  EXPECT_EQ(r.snaps[0].attr(15, 5), 0x4E);
  EXPECT_EQ(r.snaps[0].attr(15, 7), 0x17);  // '_' after the text
  EXPECT_SCREEN_HAS(r.snaps[1], "Read Block Name:");
  EXPECT_SCREEN_HAS(r.snaps[1], "BLK");  // listed
  EXPECT_EQ(text_row(r.snaps[2], 14), "alpha beta");
  EXPECT_EQ(text_row(r.snaps[2], 16), "alpha beta");
  EXPECT_EQ(testsupport::read_file(prn), "alpha beta\r\ngamma\r\n");
  auto sec = sections_of(addendum_file(inst));
  EXPECT_EQ(sec[1],
            (std::vector<std::string>{"alpha beta<", "gamma<", "alpha beta<", "gamma", ""}));
}

TEST(AddendumE2E, PrintingWithoutTheDocumentPrinterSaysSo) {
  Install inst = e2e::make_install("addendum-noprint");
  testsupport::write_file(e2e::host_path(inst, "DOCS\\B1.RND"),
                          std::string("\xFF\x01\x01\x00x\0\x1A", 7));
  RunResult r = e2e::run(inst, "form1007", {"SMITH"},
                         kOpenE + "{Ctrl-K}PB1{Enter}{snap}{Enter}{F3}{Esc}{F3}");
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  ASSERT_GE(r.snaps.size(), 1u);
  EXPECT_SCREEN_HAS(r.snaps[0], "Error...Cannot Spawn DOC_PRNT.COM");
  EXPECT_SCREEN_HAS(r.snaps[0], "Press any key to continue");
}

TEST(AddendumE2E, ACommentFieldMovesIntoItsSectionAndBack) {
  Install inst = e2e::make_install("addendum-field");
  // Page E: the comment typed, Alt-A takes it into the section, F3 and Y
  // bring it back; a second visit answered N leaves the reference.
  std::string keys =
      "{F1}ERents are stable.{Alt-A}{snap}{F3}{snap}y{snap}{Alt-A}{F3}n{snap}{F1}{F3}";
  RunResult r = e2e::run(inst, "form1007", {"SMITH"}, keys);
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  ASSERT_GE(r.snaps.size(), 4u);
  EXPECT_EQ(text_row(r.snaps[0], 14), "Rents are stable.");
  EXPECT_SCREEN_HAS(r.snaps[1], "Import Addendum Field?");
  EXPECT_SCREEN_HAS(r.snaps[2], "Rents are stable.");
  EXPECT_SCREEN_LACKS(r.snaps[2], " ADDENDUM ");
  EXPECT_SCREEN_HAS(r.snaps[3], "See Attached Addendum.");
  EXPECT_EQ(r.snaps[2].attr(24, 74), 0x17);  // the text came back: the section is empty
  EXPECT_EQ(r.snaps[3].attr(24, 74), 0x1E);  // the text stayed in the section
  auto sec = sections_of(addendum_file(inst));
  EXPECT_EQ(sec[1], (std::vector<std::string>{"Rents are stable."}));
}

TEST(AddendumE2E, AFullCommentFieldSpillsIntoItsSection) {
  BlockSettings bs;
  bs.bytes.push_back({x1007::setting::AUTOSPILL, std::string(1, '\1')});
  Install inst = e2e::make_install("addendum-spill", bs);
  int table = x1007::page(x1007::find_page_of_letter('E')).table;
  int room = x1007::field_width(table, 0);
  std::string text;
  while (static_cast<int>(text.size()) < room + 40) text += "rent ";
  RunResult r = e2e::run(inst, "form1007", {"SMITH"}, "{F1}E" + text + "{snap}{F3}{snap}{F1}{F3}");
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  ASSERT_GE(r.snaps.size(), 2u);
  EXPECT_SCREEN_HAS(r.snaps[0], " ADDENDUM ");
  EXPECT_SCREEN_HAS(r.snaps[1], "See Attached Addendum.");
  auto sec = sections_of(addendum_file(inst));
  std::string joined;
  for (const std::string& t : sec[1]) joined += t + " ";
  // Nothing typed is lost: every word is in the section.
  size_t words = 0;
  for (size_t at = 0; (at = joined.find("rent", at)) != std::string::npos; at += 4) ++words;
  EXPECT_EQ(words, text.size() / 5);
}

TEST(AddendumE2E, TheAddendTagShowsWhetherTheSectionHoldsText) {
  Install inst = e2e::make_install("addendum-tag");
  RunResult r = e2e::run(inst, "form1007", {"SMITH"},
                         "{F1}E{snap}{F1}{Alt-A}E{Enter}words{F3}{Esc}E{snap}{F1}{F3}");
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  ASSERT_GE(r.snaps.size(), 2u);
  EXPECT_EQ(row(r.snaps[0], 24).substr(74, 6), "ADDEND");
  EXPECT_EQ(r.snaps[0].attr(24, 74), 0x17);  // class 2: the section is empty
  EXPECT_EQ(r.snaps[1].attr(24, 74), 0x1E);  // class 1: it holds text
}

TEST(AddendumE2E, ZapReloadsTheTemplateAndEmptySectionsLeaveNoFile) {
  Install inst = e2e::make_install("addendum-zap");
  // DEFAULTS: a heading for the beginning addenda.
  std::string rec_head =
      std::string("\x0E\xFF\xFF\xFF\xFF", 5) + "HEADING" + std::string("\0\x01\0", 3);
  std::string empty("\x07\xFF\xFF\xFF\xFF\x00\x00\x00", 8);
  testsupport::write_file(e2e::host_path(inst, "DATA\\DEFAULTS.RNA"),
                          "\x02" + rec_head + empty + empty + empty);
  // An old addendum with text in the beginning addenda.
  std::string rec_old = std::string("\x0A\xFF\xFF\xFF\xFF", 5) + "old" + std::string("\0\x00\0", 3);
  testsupport::write_file(e2e::host_path(inst, "DATA\\SMITH.RNA"),
                          "\x02" + rec_old + empty + empty + empty);
  RunResult r = e2e::run(inst, "form1007", {"SMITH"},
                         "{F1}{Alt-A}1{Enter}{snap}{Alt-Z}{snap}y{snap}{F3}{Esc}{F3}");
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  ASSERT_GE(r.snaps.size(), 3u);
  EXPECT_EQ(text_row(r.snaps[0], 14), "old");
  EXPECT_SCREEN_HAS(r.snaps[1], "ZAP Addendum <Y/N>? N");
  EXPECT_EQ(r.snaps[1].cursor_row, 11);
  EXPECT_EQ(r.snaps[1].cursor_col, 49);
  EXPECT_EQ(text_row(r.snaps[2], 14), "HEADING");
  // Only the heading is left: no section holds text, the file is gone.
  EXPECT_EQ(addendum_file(inst), "");
}

// Ctrl-Q L over the section: each unknown word with its suggestions, the
// one taken written into the text; without a dictionary the key says so.
TEST(AddendumE2E, SpellingOfTheSection) {
  Install inst = e2e::make_install("addendum-spelling");
  e2e::RunOptions o;
  o.env = {"X1007_DICTIONARY=" + std::string(X1007_FIXTURES) + "/spelling/small"};
  RunResult r =
      e2e::run(inst, "form1007", {"SMITH"},
               kOpenE + "the hosue is wel kept{Ctrl-Q}L{snap}1{snap}1{snap}x{F3}{Esc}{F3}", o);
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  ASSERT_GE(r.snaps.size(), 3u);
  EXPECT_SCREEN_HAS(r.snaps[0], "Not in the dictionary: hosue") << e2e::run_dump(r, true);
  EXPECT_SCREEN_HAS(r.snaps[0], "1  house");
  EXPECT_SCREEN_HAS(r.snaps[0], "Space Skip  A Add  Esc Stop");
  EXPECT_EQ(r.snaps[0].attrs[14][5], r.snaps[0].attrs[14][9]);  // "hosue" highlighted
  EXPECT_NE(r.snaps[0].attrs[14][5], r.snaps[0].attrs[14][1]);
  EXPECT_SCREEN_HAS(r.snaps[1], "Not in the dictionary: wel");
  EXPECT_SCREEN_HAS(r.snaps[2], "Spelling checked");
  auto sec = sections_of(addendum_file(inst));
  EXPECT_EQ(sec[1], (std::vector<std::string>{"the house is well kept"}));

  o.env = {"X1007_DICTIONARY=" + inst.dir + "/none"};
  r = e2e::run(inst, "form1007", {"SMITH"}, kOpenE + "{Ctrl-Q}L{snap}x{F3}{Esc}{F3}", o);
  ASSERT_GE(r.snaps.size(), 1u);
  EXPECT_SCREEN_HAS(r.snaps[0], "No dictionary installed");
}

TEST(AddendumE2E, ExtractionAppendsTheOtherReportsSection) {
  Install inst = e2e::make_install("addendum-extract");
  testsupport::write_file(e2e::host_path(inst, "DATA\\OTHER.RNT"), "not read here");
  std::string empty("\x07\xFF\xFF\xFF\xFF\x00\x00\x00", 8);
  std::string rec =
      std::string("\x11\xFF\xFF\xFF\xFF", 5) + "from other" + std::string("\0\x01\0", 3);
  testsupport::write_file(e2e::host_path(inst, "DATA\\OTHER.RNA"),
                          "\x02" + empty + rec + empty + empty);
  RunResult r = e2e::run(inst, "form1007", {"SMITH"},
                         kOpenE + "mine{Alt-X}{snap}OTHER{Enter}{snap}A{Enter}{snap}{F3}{Esc}{F3}");
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  ASSERT_GE(r.snaps.size(), 3u);
  EXPECT_SCREEN_HAS(r.snaps[0], "Extract Section From Report");
  EXPECT_SCREEN_HAS(r.snaps[0], "Report Name:");
  EXPECT_SCREEN_HAS(r.snaps[1], "Insert/Append/Replace (I/A/R):");
  EXPECT_EQ(text_row(r.snaps[2], 14), "mine");
  EXPECT_EQ(text_row(r.snaps[2], 15), "from other");
  // The questions' kind tag is gone from the window's bottom frame.
  EXPECT_EQ(e2e::row_cells(r.snaps[2].rows[24], 72, 8), "───────┘");
  auto sec = sections_of(addendum_file(inst));
  EXPECT_EQ(sec[1], (std::vector<std::string>{"mine", "from other<"}));

  // Inserted in the middle of a line: the cursor goes to the start of what
  // came in (the X typed next stands there).
  r = e2e::run(inst, "form1007", {"JONES"},
               kOpenE + "mine{Left*2}{Alt-X}OTHER{Enter}I{Enter}X{snap}{F3}{Esc}{F3}");
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  ASSERT_GE(r.snaps.size(), 1u);
  EXPECT_EQ(text_row(r.snaps[0], 14), "mi");
  EXPECT_EQ(text_row(r.snaps[0], 15), "Xfrom other");
  EXPECT_EQ(text_row(r.snaps[0], 16), "ne");
}

}  // namespace

namespace {

TEST(AddendumE2E, ExtractingPageEBringsItsAddendumSection) {
  Install inst = e2e::make_install("addendum-page-extract");
  // The other report, with text in its comments section.
  RunResult other =
      e2e::run(inst, "form1007", {"OTHER"}, kOpenE + "Comments of the other report.{F3}{Esc}{F3}");
  ASSERT_EQ(other.exit_code, 0) << other.stderr_text;
  ASSERT_FALSE(addendum_file(inst, "OTHER.RNA").empty());
  // This report: page E extracted from it, the addendum question answered Y.
  RunResult r = e2e::run(inst, "form1007", {"SMITH"},
                         kOpenE + "mine{F3}{Esc}E{Alt-X}OTHER{Enter}{snap}Y{Enter}{F1}{F3}");
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  ASSERT_GE(r.snaps.size(), 1u);
  EXPECT_SCREEN_HAS(r.snaps[0], "Extract Addendum with Section (Y/N):");
  auto sec = sections_of(addendum_file(inst));
  EXPECT_EQ(sec[1], (std::vector<std::string>{"Comments of the other report.<"}));
}

}  // namespace

namespace {

TEST(AddendumE2E, DocPrntPrintsEveryDocumentOnItsOwnLines) {
  Install inst = e2e::make_install("doc-prnt");
  // Two documents: a field text of two strings and a long paragraph.
  const std::string para = std::string(60, 'a') + " " + std::string(30, 'b');
  std::string lib("\xFF\x01\x02\x00", 4);
  lib += std::string("Rent is fair.\0Second string\0\x1A", 29);
  lib += para + std::string("\r\nlast\0\x1A", 8);
  testsupport::write_file(e2e::host_path(inst, "DOCS\\E-1-1.RND"), lib);
  testsupport::write_file(e2e::host_path(inst, "DOCS\\BAD.RND"), "not a library");
  std::string prn = inst.dir + "/prn.txt";
  std::vector<std::string> env = {"XSHELL_DRIVES=C=" + inst.root, "X1007_DEVICES=PRN=" + prn};
  auto r = testsupport::run_program(std::string(X1007_BIN_DIR) + "/doc_prnt",
                                    {"C:\\DOCS\\E-1-1.RND"}, env, inst.root);
  EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
  EXPECT_EQ(testsupport::read_file(prn), "Rent is fair.\r\nSecond string\r\n\r\n" +
                                             std::string(60, 'a') + "\r\n" + std::string(30, 'b') +
                                             "\r\nlast\r\n");
  auto bad = testsupport::run_program(std::string(X1007_BIN_DIR) + "/doc_prnt",
                                      {"C:\\DOCS\\BAD.RND"}, env, inst.root);
  EXPECT_NE(bad.exit_code, 0);
  EXPECT_NE(bad.stderr_text.find("not a document file"), std::string::npos);
}

}  // namespace

namespace {

TEST(AddendumE2E, AFullPoolRefusesNewLinesAndLosesNothing) {
  Install inst = e2e::make_install("addendum-full");
  std::string empty("\x07\xFF\xFF\xFF\xFF\x00\x00\x00", 8);
  std::string many;
  for (int i = 0; i < 397; ++i)
    many += testsupport::addendum_record("line " + std::to_string(i), i == 396 ? -1 : 1);
  const std::string file = "\x02" + empty + many + empty + empty;
  testsupport::write_file(e2e::host_path(inst, "DATA\\SMITH.RNA"), file);
  RunResult r =
      e2e::run(inst, "form1007", {"SMITH"}, kOpenE + "{snap}{Enter}{Alt-I}{snap}{F3}{Esc}{F3}");
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  ASSERT_GE(r.snaps.size(), 2u);
  EXPECT_SCREEN_HAS(r.snaps[0], "Remaining Lines:   0");
  EXPECT_EQ(r.snaps[1].bells - r.snaps[0].bells, 2);
  auto sec = sections_of(addendum_file(inst));
  ASSERT_EQ(sec[1].size(), 397u);
  EXPECT_EQ(sec[1][396], "line 396<");
}

TEST(AddendumE2E, ThePickerHidesAndRefusesReservedNames) {
  Install inst = e2e::make_install("addendum-picker");
  const std::string lib = std::string("\xFF\x01\x01\x00x\0\x1A", 7);
  for (const char* n : {"SCRAP", "1", "NOTES", "ALPHA"})
    testsupport::write_file(e2e::host_path(inst, std::string("DOCS\\") + n + ".RND"), lib);
  // A block to write; SCRAP and 1 are refused with the bell, Esc leaves.
  RunResult r = e2e::run(
      inst, "form1007", {"SMITH"},
      kOpenE + "text{Home}{Ctrl-K}B{End}{Ctrl-K}K{Ctrl-K}W{snap}SCRAP{Enter}1{Enter}{snap}{Esc}" +
          "{Ctrl-K}WNEW.{snap}{Esc}{F3}{Esc}{F3}");
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  ASSERT_GE(r.snaps.size(), 3u);
  const Snapshot& list = r.snaps[0];
  for (const char* text : {"Write Block Name:", "C:\\DOCS\\*.RND", "ALPHA", "NOTES"})
    EXPECT_SCREEN_HAS(list, text);
  EXPECT_SCREEN_LACKS(list, "SCRAP");
  EXPECT_EQ(row(list, 13).find("1 "), std::string::npos);
  EXPECT_EQ(r.snaps[1].bells - list.bells, 2);  // both refused, the picker still open
  EXPECT_SCREEN_HAS(r.snaps[1], "Write Block Name:");
  EXPECT_GE(r.snaps[2].bells - r.snaps[1].bells, 1);  // names only: '.' beeps
  EXPECT_EQ(testsupport::read_file(e2e::host_path(inst, "DOCS\\SCRAP.RND")), lib);
  EXPECT_FALSE(testsupport::file_exists(e2e::host_path(inst, "DOCS\\NEW.RND")));
}

}  // namespace

namespace {

TEST(AddendumE2E, ARulerSetsTabStopsWithRightAlignedTyping) {
  Install inst = e2e::make_install("addendum-ruler");
  // A ruler with a left stop at 10 and a right stop at 30; 'x' is refused on it.
  std::string keys = kOpenE + "Rents:{Enter}{Alt-I}{Right*10}l{Right*19}xr{snap}{Down}" +
                     "{Tab}Unit 1{Tab}950{snap}{F3}{Esc}{F3}";
  RunResult r = e2e::run(inst, "form1007", {"SMITH"}, keys);
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  ASSERT_GE(r.snaps.size(), 2u);
  // The ruler bar follows the ruler being typed.
  auto dots = [](int n) {
    std::string d;
    for (int i = 0; i < n; ++i) d += "∙";
    return d;
  };
  const std::string bar = "│" + dots(10) + "L" + dots(19) + "R";
  EXPECT_EQ(row(r.snaps[0], 13).substr(0, bar.size()), bar);
  EXPECT_SCREEN_HAS(r.snaps[1], "Right");
  auto sec = sections_of(addendum_file(inst));
  ASSERT_EQ(sec[1].size(), 3u);
  EXPECT_EQ(sec[1][0], "Rents:<");
  EXPECT_EQ(sec[1][1].substr(10, 1), "L");
  EXPECT_EQ(sec[1][1].substr(30, 1), "R");
  EXPECT_EQ(sec[1][2], std::string(10, ' ') + "Unit 1" + std::string(11, ' ') + "950");
}

}  // namespace

namespace {

// Tab goes to the next stop after the cursor: from a stop, to the one after
// it, not to itself.
TEST(AddendumE2E, TabOnAStopGoesToTheNextStop) {
  Install inst = e2e::make_install("addendum-tab-stop");
  std::string keys =
      kOpenE + "Rents:{Enter}{Alt-I}{Right*10}l{Right*9}l{Down}" + "{Tab}{Tab}x{F3}{Esc}{F3}";
  RunResult r = e2e::run(inst, "form1007", {"SMITH"}, keys);
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  auto sec = sections_of(addendum_file(inst));
  ASSERT_EQ(sec[1].size(), 3u);
  EXPECT_EQ(sec[1][2], std::string(20, ' ') + "x");
}

// ^Y on the line just above a ruler: the line that now stands above the
// ruler ends its paragraph there, as every line before a ruler does.
TEST(AddendumE2E, CtrlYAboveARulerEndsTheParagraphBeforeIt) {
  Install inst = e2e::make_install("addendum-ctrl-y-ruler");
  // A paragraph of three lines, an empty line, a ruler put before it; ^Y on
  // the paragraph's last line.
  std::string keys = kOpenE + paragraph() + "{Enter}{Alt-I}{Up}{Ctrl-Y}{F3}{Esc}{F3}";
  RunResult r = e2e::run(inst, "form1007", {"SMITH"}, keys);
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  auto sec = sections_of(addendum_file(inst));
  ASSERT_GE(sec[1].size(), 3u);
  EXPECT_EQ(sec[1][0].back(), 'r');  // the first line wraps on
  EXPECT_EQ(sec[1][1],
            "homes, close to schools and shops; rents in the area have risen steadily "
            "over<");
}

TEST(AddendumE2E, DelOnALinesLastCharacterDoesNotJoinTheNextParagraph) {
  Install inst = e2e::make_install("addendum-del-last");
  RunResult r = e2e::run(
      inst, "form1007", {"SMITH"},
      kOpenE + "one{Enter}two{Enter}three{Up}{End}{Left}{Del}{snap}{Del}{snap}{F3}{Esc}{F3}");
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  ASSERT_GE(r.snaps.size(), 2u);
  EXPECT_EQ(text_row(r.snaps[0], 15), "tw");
  EXPECT_EQ(text_row(r.snaps[0], 16), "three");
  EXPECT_EQ(text_row(r.snaps[1], 15), "tw three");  // now at the end: joined
}

}  // namespace

namespace {

TEST(AddendumE2E, F6InsertsADocumentOfTheSectionsLibrary) {
  Install inst = e2e::make_install("addendum-f6");
  std::string lib("\xFF\x01\x02\x00", 4);
  lib += std::string("First document text.\0\x1A", 22);
  lib += std::string(
      "Second one, a little longer than the line it lands on when typed after a start.\0\x1A", 82);
  testsupport::write_file(e2e::host_path(inst, "DOCS\\E-1-1.RND"), lib);
  RunResult r = e2e::run(inst, "form1007", {"SMITH"},
                         kOpenE + "Start: {F6}{snap}2{Enter}{snap}{F3}{Esc}{F3}");
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  ASSERT_GE(r.snaps.size(), 2u);
  EXPECT_SCREEN_HAS(r.snaps[0], "Documents Available:");
  EXPECT_SCREEN_HAS(r.snaps[1], " <F3>,<ESC> RETURN TO FORM ");  // the bottom frame is back
  auto sec = sections_of(addendum_file(inst));
  ASSERT_EQ(sec[1].size(), 2u);
  EXPECT_EQ(
      sec[1][0] + " " + sec[1][1],
      "Start: Second one, a little longer than the line it lands on when typed after a start.");
  for (const std::string& t : sec[1]) EXPECT_LE(t.size(), 77u);
}

}  // namespace

namespace {

TEST(AddendumE2E, ThePickerPagesThroughItsList) {
  Install inst = e2e::make_install("addendum-picker-pages");
  const std::string lib = std::string("\xFF\x01\x01\x00x\0\x1A", 7);
  for (int i = 1; i <= 25; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "DOCS\\B%02d.RND", i);
    testsupport::write_file(e2e::host_path(inst, name), lib);
  }
  testsupport::write_file(e2e::host_path(inst, "DOCS\\OTHER.TXT"), "not listed");
  RunResult r =
      e2e::run(inst, "form1007", {"SMITH"},
               kOpenE + "{Ctrl-K}R{snap}{PgDn}{snap}{PgDn}{snap}{PgUp}{snap}{Esc}{F3}{Esc}{F3}");
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  ASSERT_GE(r.snaps.size(), 4u);
  // The first name of the list window stands on row 13.
  auto first_is = [](const Snapshot& s, const char* name) {
    return row(s, 13).find(name) != std::string::npos;
  };
  EXPECT_TRUE(first_is(r.snaps[0], "B01"));
  EXPECT_TRUE(first_is(r.snaps[1], "B11"));
  EXPECT_TRUE(first_is(r.snaps[2], "B16"));  // the last ten
  EXPECT_TRUE(first_is(r.snaps[3], "B06"));
  EXPECT_SCREEN_LACKS(r.snaps[0], "OTHER");
}

}  // namespace

namespace {

TEST(AddendumE2E, TerminationInTheEditorKeepsTheFieldAndTheLineBeingTyped) {
  Install inst = e2e::make_install("addendum-sigterm");
  // form1007 on a pseudo-terminal, as an appraiser runs it.
  testsupport::PtySession p(
      std::string(X1007_BIN_DIR) + "/form1007", {"SMITH"},
      {"XSHELL_DRIVES=C=" + inst.root, "XSHELL_BLOCK=" + inst.block_path, "TERM=xterm"}, inst.root);
  ASSERT_TRUE(p.read_until("*** Address ***")) << p.output;
  p.type("\x1bOP");  // F1: the index screen
  ASSERT_TRUE(p.read_until("Please Make a Selection"));
  p.type("E");
  ASSERT_TRUE(p.read_until("Comments on Rental Data"));
  p.type("Rents are stable.");
  p.drain(400);
  p.type(
      "\x1b"
      "a");  // Alt-A: the field's text goes into its section
  ASSERT_TRUE(p.read_until("ADDENDUM"));
  p.type(" More text");
  p.drain(400);
  ::kill(p.pid, SIGTERM);
  EXPECT_EQ(p.wait_exit(), 0);
  std::string report = testsupport::read_file(e2e::host_path(inst, "DATA\\SMITH.RNT"));
  EXPECT_NE(report.find(std::string("Rents are stable.") + '\0'), std::string::npos);
  EXPECT_EQ(report.find("More text"),
            std::string::npos);  // the addendum line stays out of the field
  auto sec = sections_of(addendum_file(inst));
  EXPECT_EQ(sec[1], (std::vector<std::string>{"Rents are stable. More text"}));
}

}  // namespace

namespace {

// The flags of the records of section s in an addendum file.
std::vector<int> flags_of(const std::string& b, int section) {
  std::vector<int> out;
  size_t pos = 1;
  for (int s = 0; s <= section && pos < b.size(); ++s) {
    for (;;) {
      size_t len = static_cast<uint8_t>(b[pos]);
      if (len < 7 || pos + 1 + len > b.size()) return out;
      std::string rec = b.substr(pos + 1, len);
      pos += 1 + len;
      if (s == section) out.push_back(static_cast<uint8_t>(rec[len - 2]));
      if (static_cast<uint8_t>(rec[2]) == 0xFF && static_cast<uint8_t>(rec[3]) == 0xFF) break;
    }
  }
  return out;
}

TEST(AddendumE2E, EnterCarriesParagraphMarksOnlyFromInsideALine) {
  Install inst = e2e::make_install("addendum-marks");
  // A marked paragraph split in the middle, then Enter at its end.
  RunResult r =
      e2e::run(inst, "form1007", {"SMITH"},
               kOpenE + "alpha beta{Alt-M}{Alt-C}{Left*4}{Enter}{End}{Enter}x{F3}{Esc}{F3}");
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  auto sec = sections_of(addendum_file(inst));
  EXPECT_EQ(sec[1], (std::vector<std::string>{"alpha <", "beta<", "x"}));
  std::vector<int> f = flags_of(addendum_file(inst), 1);
  ASSERT_EQ(f.size(), 3u);
  EXPECT_EQ(f[0], 0x01 | 0x02 | 0x20);  // PARA_END, MARK_M, MARK_C
  EXPECT_EQ(f[1], 0x01 | 0x02 | 0x20);  // the middle of the line: both marks carried
  EXPECT_EQ(f[2], 0x00);                // the end of the line: neither
}

}  // namespace

namespace {

// A block whose end was marked with the cursor past the end of its last
// line ends at that line's text: no blank is written after it, and reading
// the file back at a line's end adds no empty line.
TEST(AddendumE2E, ABlockMarkedPastALinesEndEndsAtItsText) {
  Install inst = e2e::make_install("addendum-block-end");
  RunResult r = e2e::run(inst, "form1007", {"SMITH"},
                         "{F1}{Alt-A}{Enter}Alpha line.{Enter}Beta line."
                         "{Ctrl-Home}{Ctrl-K}B{Down}{End}{Ctrl-K}K{Ctrl-K}WMYBLOCK{Enter}"
                         "{Ctrl-End}{Ctrl-K}RMYBLOCK{Enter}{snap}{F3}{Esc}{F3}");
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  std::string blk = testsupport::read_file(e2e::host_path(inst, "DOCS\\MYBLOCK.RND"));
  EXPECT_EQ(blk, std::string("\xFF\x01\x01\x00", 4) + "Alpha line.\r\nBeta line." +
                     std::string("\0\x1A", 2));
  ASSERT_GE(r.snaps.size(), 1u);
  EXPECT_EQ(text_row(r.snaps[0], 14), "Alpha line.");
  EXPECT_EQ(text_row(r.snaps[0], 15), "Beta line.");
  EXPECT_EQ(text_row(r.snaps[0], 16), "Alpha line.");
  EXPECT_EQ(text_row(r.snaps[0], 17), "Beta line.");
  EXPECT_EQ(text_row(r.snaps[0], 18), std::string(78, ' '));  // below the section's end
  auto sec = sections_of(addendum_file(inst));
  EXPECT_EQ(sec[0],
            (std::vector<std::string>{"Alpha line.<", "Beta line.", "Alpha line.<", "Beta line."}));
}

// A block copied to the end of a line follows that line's text: the line
// is not split into an empty remainder.
TEST(AddendumE2E, ABlockCopiedAtALinesEndAddsNoEmptyLine) {
  Install inst = e2e::make_install("addendum-copy-end");
  RunResult r =
      e2e::run(inst, "form1007", {"SMITH"},
               "{F1}{Alt-A}{Enter}Alpha line.{Enter}Beta line."
               "{Ctrl-Home}{Ctrl-K}B{End}{Ctrl-K}K{Down}{End}{Ctrl-K}C{snap}{F3}{Esc}{F3}");
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  ASSERT_GE(r.snaps.size(), 1u);
  EXPECT_EQ(text_row(r.snaps[0], 16), "Alpha line.");
  EXPECT_EQ(text_row(r.snaps[0], 17), std::string(78, ' '));  // below the section's end
  auto sec = sections_of(addendum_file(inst));
  EXPECT_EQ(sec[0], (std::vector<std::string>{"Alpha line.<", "Beta line.", "Alpha line.<"}));
}

// Shift-F6 with no scrap library: the message stands on the bottom row
// until the next key, which puts the frame and the insert indicator back
// and is typed as usual.
TEST(AddendumE2E, NoDocumentsAvailableGivesTheFrameBackOnTheNextKey) {
  Install inst = e2e::make_install("addendum-no-docs");
  RunResult r = e2e::run(inst, "form1007", {"SMITH"},
                         "{F1}{Alt-A}{Enter}x{snap}{Shift-F6}{snap}y{snap}{F3}{Esc}{F3}");
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  ASSERT_GE(r.snaps.size(), 3u);
  const Snapshot &before = r.snaps[0], &shown = r.snaps[1], &after = r.snaps[2];
  EXPECT_SCREEN_HAS(shown, "No Documents Available") << shown.rows[24];
  EXPECT_EQ(shown.attr(24, 10), 0x4E);  // class 9
  EXPECT_EQ(after.rows[24], before.rows[24]);
  EXPECT_EQ(after.attrs[24], before.attrs[24]);
  EXPECT_EQ(text_row(after, 14), "xy");
}

}  // namespace
