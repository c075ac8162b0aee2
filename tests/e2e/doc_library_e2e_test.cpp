// The document libraries as an appraiser uses them, headless: recall by
// number, a scrap cut from a field, a field saved as a document, the browser
// (find, delete, renumber, alphabetize), an empty library and a library that
// another program holds.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "common/launcher.h"
#include "platform/dosfs.h"
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/saved_report.h"
#include "tests/support/pty_session.h"
#include "tests/support/test_support.h"

namespace {

using Doc = std::vector<std::string>;

std::string library_bytes(const std::vector<Doc>& docs) {
  std::string b = "\xff\x01";
  b += static_cast<char>(docs.size() & 0xFF);
  b += static_cast<char>(docs.size() >> 8);
  for (const Doc& d : docs) {
    for (const std::string& s : d) b += s + '\0';
    b += '\x1a';
  }
  return b;
}

// The documents of a library file, for checking what a run left.
std::vector<Doc> read_library(const std::string& host) {
  std::vector<Doc> docs;
  if (!testsupport::file_exists(host)) return docs;
  std::string b = testsupport::read_file(host);
  if (b.size() < 4) return docs;
  int count = static_cast<uint8_t>(b[2]) | (static_cast<uint8_t>(b[3]) << 8);
  size_t at = 4;
  for (int i = 0; i < count && at < b.size(); ++i) {
    size_t end = b.find('\x1a', at);
    std::string body = b.substr(at, end - at);
    Doc d;
    size_t p = 0;
    while (p < body.size()) {
      size_t nul = body.find('\0', p);
      d.push_back(body.substr(p, nul - p));
      p = nul == std::string::npos ? body.size() : nul + 1;
    }
    docs.push_back(d);
    at = end + 1;
  }
  return docs;
}

std::vector<std::string> folder(const std::string& host_dir) {
  std::vector<std::string> names;
  if (DIR* d = ::opendir(host_dir.c_str())) {
    while (dirent* e = ::readdir(d))
      if (e->d_name[0] != '.') names.emplace_back(e->d_name);
    ::closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

struct Fixture {
  e2e::Install inst;
  std::string lib;  // host path of A-1-1's library
  explicit Fixture(const std::string& tag) : inst(e2e::make_install(tag)) {
    lib = e2e::host_path(inst, "DOCS\\A-1-1.RND");
  }
  void library(const std::vector<Doc>& docs) { testsupport::write_file(lib, library_bytes(docs)); }
};

// Row 4, the Subject's address field A-1-1 (12 columns from column 1).
std::string address(const e2e::Snapshot& s) { return s.rows[4].substr(3, 12); }

TEST(DocLibraryE2E, RecallByNumberAndTheMarksGo) {
  Fixture f("doc-recall");
  std::vector<Doc> docs;
  for (int i = 1; i <= 12; ++i) docs.push_back({"doc " + std::to_string(i)});
  f.library(docs);
  e2e::RunResult r = e2e::run(f.inst, "form1007", {"SMITH"}, "{F6}12{snap}{Enter}{snap}");
  ASSERT_EQ(r.snaps.size(), 3u);
  EXPECT_NE(r.snaps[0].rows[4].find("~12"), std::string::npos) << r.snaps[0].rows[4];
  EXPECT_NE(r.snaps[0].rows[24].find("Documents available"), std::string::npos);
  EXPECT_EQ(address(r.snaps[1]), "doc 12______");
}

TEST(DocLibraryE2E, ALibraryOfAnotherVersionIsNamedBesideTheKindTag) {
  Fixture f("doc-version");
  std::string bytes = library_bytes({{"old"}});
  bytes[0] = 0x00;
  bytes[1] = 0x02;
  testsupport::write_file(f.lib, bytes);
  e2e::RunResult r = e2e::run(f.inst, "form1007", {"SMITH"}, "{F6}1{Enter}{snap}x{snap}");
  ASSERT_GE(r.snaps.size(), 2u);
  EXPECT_EQ(r.snaps[0].rows[24].substr(0, 36), "Error...Bad Document Version Number.");
  EXPECT_EQ(e2e::row_cells(r.snaps[0].rows[24], 74, 6), " TEXT ");
  EXPECT_EQ(e2e::row_cells(r.snaps[1].rows[24], 74, 6), " TEXT ");
  EXPECT_EQ(address(r.snaps[1]), "____________");
}

TEST(DocLibraryE2E, ScrapAndDocumentSaved) {
  Fixture f("doc-save");
  f.library({{"first"}});
  e2e::RunResult r = e2e::run(f.inst, "form1007", {"SMITH"},
                              "abcdefgh{Home}{Alt-F6}{Right*3}{Alt-F6}{Enter}{snap}"
                              "{Ctrl-Y}Main{F6}{F6}{Enter}{snap}{F6}{F6}{F6}{snap}");
  ASSERT_EQ(r.snaps.size(), 4u);
  EXPECT_EQ(read_library(e2e::host_path(f.inst, "DOCS\\SCRAP.RND")), (std::vector<Doc>{{"abcd"}}));
  EXPECT_NE(r.snaps[0].rows[24].find("<Scrap saved as 1>"), std::string::npos);
  EXPECT_EQ(address(r.snaps[0]), "abcdefgh____");
  EXPECT_NE(r.snaps[1].rows[24].find("<Document saved as 2>"), std::string::npos);
  EXPECT_EQ(address(r.snaps[1]), "Main________");
  EXPECT_EQ(read_library(f.lib), (std::vector<Doc>{{"first"}, {"Main"}, {"Main"}}));
}

TEST(DocLibraryE2E, BrowserFindDeleteRenumberAlphabetize) {
  Fixture f("doc-browser");
  f.library({{"beta"}, {"gamma"}, {"Alpha"}, {"delta"}, {"alpha2"}});
  e2e::RunResult r = e2e::run(f.inst, "form1007", {"SMITH"},
                              "{F6}{Enter}{snap}"  // the browser
                              "fGAM{Enter}{snap}"  // find
                              "3{Del}{snap}"       // delete document 3
                              "rY{snap}"           // renumber
                              "aY{snap}"           // alphabetize
                              "2{Enter}{snap}");   // recall document 2
  ASSERT_EQ(r.snaps.size(), 7u);
  const e2e::Snapshot& open = r.snaps[0];
  for (const char* text :
       {"VIEW DOCUMENTS (A-1-1), 5 Available", "  1: beta", "Enter Document Number:"})
    EXPECT_SCREEN_HAS(open, text);

  // The document found is numbered in another colour.
  const e2e::Snapshot& found = r.snaps[1];
  int row2 = -1, row1 = -1;
  for (int i = 0; i < 25; ++i) {
    if (found.rows[i].find("  2: gamma") != std::string::npos) row2 = i;
    if (found.rows[i].find("  1: beta") != std::string::npos) row1 = i;
  }
  ASSERT_GE(row2, 0);
  ASSERT_GE(row1, 0);
  // The screen column of the digit: characters, not bytes, before it.
  const std::string& line = found.rows[row2];
  size_t at = line.find("  2:") + 2;
  int col = 0;
  for (size_t i = 0; i < at; ++i) col += (static_cast<uint8_t>(line[i]) & 0xC0) != 0x80 ? 1 : 0;
  EXPECT_NE(found.attr(row2, col), found.attr(row1, col));

  EXPECT_SCREEN_LACKS(r.snaps[2], "  3: Alpha");
  EXPECT_SCREEN_HAS(r.snaps[3], "VIEW DOCUMENTS (A-1-1), 4 Available");
  EXPECT_SCREEN_HAS(r.snaps[3], "  3: delta");
  EXPECT_SCREEN_HAS(r.snaps[4], "  1: alpha2");
  EXPECT_SCREEN_HAS(r.snaps[4], "  2: beta");
  EXPECT_EQ(address(r.snaps[5]), "beta________");
  EXPECT_EQ(read_library(f.lib), (std::vector<Doc>{{"alpha2"}, {"beta"}, {"delta"}, {"gamma"}}));
  EXPECT_EQ(folder(e2e::host_path(f.inst, "DOCS")), std::vector<std::string>{"A-1-1.RND"});
}

// Deleting by a number list: every number of it, the library's last
// document among them; a number past the end deletes nothing. Each deleted
// document keeps its number until the library is renumbered.
TEST(DocLibraryE2E, ANumberListDeletesEachOfItsDocumentsTheLastOneToo) {
  const Doc gone = {"", "", "", ""};
  const struct {
    const char* list;
    std::vector<Doc> left;
  } cases[] = {
      {"1,3,5", {gone, {"two"}, gone, {"four"}, gone}},
      {"5,2,4,9", {{"one"}, gone, {"three"}, gone, gone}},
      {"5", {{"one"}, {"two"}, {"three"}, {"four"}, gone}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list);
    Fixture f(std::string("doc-delete-") + std::to_string(&c - cases));
    f.library({{"one"}, {"two"}, {"three"}, {"four"}, {"five"}});
    e2e::RunResult r =
        e2e::run(f.inst, "form1007", {"SMITH"}, std::string("{F6}{Enter}") + c.list + "{Del}{Esc}");
    EXPECT_EQ(read_library(f.lib), c.left);
  }
}

TEST(DocLibraryE2E, AlphabetizeByFirstLetterThenText) {
  Fixture f("doc-alpha");
  f.library({{"beta"}, {"Alpha"}, {"alpha2"}});
  e2e::RunResult r = e2e::run(f.inst, "form1007", {"SMITH"}, "{F6}{Enter}aY{snap}");
  EXPECT_EQ(read_library(f.lib), (std::vector<Doc>{{"Alpha"}, {"alpha2"}, {"beta"}}));
}

TEST(DocLibraryE2E, AnEmptyLibrary) {
  Fixture f("doc-empty");
  e2e::RunResult r =
      e2e::run(f.inst, "form1007", {"SMITH"}, "{F6}{snap}{Enter}{snap}x{Shift-F6}{snap}");
  ASSERT_EQ(r.snaps.size(), 4u);
  EXPECT_NE(r.snaps[0].rows[24].find("No documents available"), std::string::npos);
  EXPECT_SCREEN_HAS(r.snaps[1], "No documents available.");
  EXPECT_SCREEN_HAS(r.snaps[1], "Press any key to exit");
  EXPECT_NE(r.snaps[2].rows[24].find("No scraps available"), std::string::npos);
  EXPECT_FALSE(testsupport::file_exists(f.lib));
}

TEST(DocLibraryE2E, ALibraryAnotherProgramHolds) {
  Fixture f("doc-in-use");
  f.library({{"one"}});
  // This test is the other program: it holds the library while form1007 runs.
  plat::drives_init(("C=" + f.inst.root).c_str(), f.inst.root.c_str());
  plat::SharedClaim theirs;
  ASSERT_EQ(plat::claim_shared_file("C:\\DOCS\\A-1-1.RND", theirs), 1);
  e2e::RunResult r = e2e::run(f.inst, "form1007", {"SMITH"},
                              "{F6}{snap}{Home}Two{F6}{F6}{Enter}{snap}{F6}{Enter}r{snap}");
  ASSERT_EQ(r.snaps.size(), 4u);
  EXPECT_NE(r.snaps[0].rows[24].find("Documents in use"), std::string::npos);
  EXPECT_GT(r.snaps[1].bells, r.snaps[0].bells);  // the save is refused with the bell
  EXPECT_SCREEN_HAS(r.snaps[2], "VIEW DOCUMENTS (A-1-1), 1 Available");
  EXPECT_GT(r.snaps[2].bells, r.snaps[1].bells);  // no renumber
  plat::release_shared_file(theirs);
  EXPECT_EQ(read_library(f.lib), (std::vector<Doc>{{"one"}}));
}

}  // namespace

namespace {

TEST(DocLibraryE2E, PrintThroughTheDocumentPrinter) {
  struct Case {
    const char* what;
    bool printer;  // a document printer in PRINTPATH
  } cases[] = {{"the printer is given the library's name", true},
               {"no printer: a box says so", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    e2e::BlockSettings settings;
    settings.paths.push_back({x1007::setting::PRINTPATH, "C:", "\\PRT\\"});
    e2e::Install inst = e2e::make_install(c.printer ? "doc-print" : "doc-noprint", settings);
    testsupport::write_file(e2e::host_path(inst, "DOCS\\A-1-1.RND"), library_bytes({{"one"}}));
    std::string args = e2e::host_path(inst, "args.txt");
    if (c.printer) {
      std::string script = e2e::host_path(inst, "PRT\\doc_prnt");
      testsupport::write_file(script, "#!/bin/sh\necho \"$@\" > '" + args + "'\n");
      ::chmod(script.c_str(), 0755);
    }
    e2e::RunResult r = e2e::run(inst, "form1007", {"SMITH"}, "{F6}{Enter}{Alt-P}{snap}");
    ASSERT_GE(r.snaps.size(), 1u);
    if (c.printer) {
      EXPECT_EQ(testsupport::read_file(args), "A-1-1.RND\n");
      EXPECT_SCREEN_HAS(r.snaps[0], "VIEW DOCUMENTS (A-1-1), 1 Available");
    } else {
      EXPECT_SCREEN_HAS(r.snaps[0], "Error...Cannot Spawn DOC_PRNT.COM");
      EXPECT_SCREEN_HAS(r.snaps[0], "Press any key to continue");
    }
  }
}

}  // namespace

namespace {

// The text of an addendum row: inside the window's frame, up to the outline.
std::string addendum_row(const e2e::Snapshot& s, int r) {
  std::string t = s.rows[static_cast<size_t>(r)];
  size_t start = t.find("│");
  if (start == std::string::npos) return "";
  t = t.substr(start + std::string("│").size());
  size_t end = t.find_first_of("_│");
  return t.substr(0, end == std::string::npos ? t.size() : end);
}

TEST(DocLibraryE2E, DocumentsIntoTheAddendum) {
  e2e::Install inst = e2e::make_install("doc-addendum");
  testsupport::write_file(e2e::host_path(inst, "DOCS\\E-1-1.RND"),
                          library_bytes({{"one"}, {"two"}, {"three"}, {"four"}, {"five"}}));
  testsupport::write_file(e2e::host_path(inst, "DOCS\\SCRAP.RND"), library_bytes({{"scrap"}}));
  // "2,5" on the bottom row; then Shift-F6 and Enter: the browser picks scrap 1.
  e2e::RunResult r = e2e::run(inst, "form1007", {"SMITH"},
                              "{F1}{Alt-A}E{Enter}Text: {F6}2,5{snap}{Enter}{snap}"
                              "{Shift-F6}{Enter}{snap}1{Enter}{snap}{F6}{Esc}{snap}");
  ASSERT_GE(r.snaps.size(), 5u);
  EXPECT_NE(r.snaps[0].rows[24].find("Documents Available: 2,5"), std::string::npos)
      << r.snaps[0].rows[24];
  EXPECT_EQ(addendum_row(r.snaps[1], 14), "Text: two five");
  EXPECT_NE(r.snaps[1].rows[24].find("<F3>,<ESC> RETURN TO FORM"),
            std::string::npos);  // the frame back
  EXPECT_SCREEN_HAS(r.snaps[2], "VIEW SCRAPS, 1 Available");
  EXPECT_EQ(addendum_row(r.snaps[3], 14), "Text: two fivescrap");
  EXPECT_EQ(addendum_row(r.snaps[4], 14), "Text: two fivescrap");
  EXPECT_EQ(r.snaps[4].rows[24].find("Documents Available"), std::string::npos);
}

}  // namespace

namespace {

TEST(DocLibraryE2E, BrowserPagesAndFindNext) {
  Fixture f("doc-pages");
  std::vector<Doc> docs;
  for (int i = 1; i <= 40; ++i)
    docs.push_back({"text " + std::to_string(i) + (i % 10 == 7 ? " seven" : "")});
  f.library(docs);
  // Fifteen entries a page under the Subject's address.
  e2e::RunResult r =
      e2e::run(f.inst, "form1007", {"SMITH"},
               "{F6}{Enter}{Down}{snap}{End}{snap}{Down}{snap}{Home}{snap}20V{snap}"
               "{Backspace*2}fSEVEN{Enter}{snap}n{snap}n{snap}n{snap}n{snap}{Up}{snap}");
  ASSERT_EQ(r.snaps.size(), 12u);
  struct Expect {
    const char* shown;
    const char* not_shown;
  } expect[] = {
      {" 16: text 16", "  1: text 1"},        // Down: the second page
      {" 31: text 31", " 16: text 16"},       // End: the last page
      {" 40: text 40", " 16: text 16"},       // Down on the last page stays
      {"  1: text 1", " 31: text 31"},        // Home
      {" 20: text 20", "  1: text 1"},        // 20 V: the page that holds 20
      {"  7: text 7 seven", " 16: text 16"},  // find from the first document (cut to the field)
      {" 17: text 17 seve", "  1: text 1"},   // next
      {" 27: text 27 seve", "  1: text 1"},   // next, on the same page
      {" 37: text 37 seve", " 16: text 16"},  // next
      {" 37: text 37 seve", " 16: text 16"},  // no further hit: the page stays
      {" 16: text 16", " 31: text 31"},       // Up
  };
  for (size_t i = 0; i < std::size(expect); ++i) {
    SCOPED_TRACE(i);
    EXPECT_SCREEN_HAS(r.snaps[i], expect[i].shown);
    EXPECT_SCREEN_LACKS(r.snaps[i], expect[i].not_shown);
  }
}

}  // namespace

namespace {

// A second form1007 on a pseudo-terminal that stays in the library browser
// (and so holds the library) while the test lets another one look at it.
std::vector<std::string> pty_env(const e2e::Install& inst) {
  return {"XSHELL_BLOCK=" + inst.block_path, "XSHELL_DRIVES=C=" + inst.root, "TERM=xterm"};
}

TEST(DocLibraryE2E, TwoProgramsOnOneLibrary) {
  Fixture f("doc-two");
  f.library({{"one"}});
  testsupport::PtySession first(std::string(X1007_BIN_DIR) + "/form1007", {"SMITH"},
                                pty_env(f.inst), f.inst.root);
  first.answers = true;
  ASSERT_TRUE(first.read_until("TEXT"));
  first.type("\x1b[17~");  // F6
  ASSERT_TRUE(first.read_until("Documents available"));
  first.type("\r");
  ASSERT_TRUE(first.read_until("VIEW DOCUMENTS"));
  // The first program has the library open in its browser.
  e2e::RunResult r =
      e2e::run(f.inst, "form1007", {"JONES"}, "{F6}{snap}{Home}Two{F6}{F6}{Enter}{snap}");
  ASSERT_EQ(r.snaps.size(), 3u);
  EXPECT_NE(r.snaps[0].rows[24].find("Documents in use"), std::string::npos) << r.snaps[0].rows[24];
  EXPECT_GT(r.snaps[1].bells, r.snaps[0].bells);
  EXPECT_EQ(read_library(f.lib), (std::vector<Doc>{{"one"}}));
  // Once it leaves the browser the library is free again.
  first.type("\x1b");
  first.output.clear();
  // The screen under the browser comes back when the program waits again,
  // after it gave the library up.
  ASSERT_TRUE(first.read_until("\x1b["));
  e2e::RunResult again = e2e::run(f.inst, "form1007", {"JONES"}, "{F6}{snap}");
  ASSERT_GE(again.snaps.size(), 1u);
  EXPECT_NE(again.snaps[0].rows[24].find("Documents available"), std::string::npos)
      << again.snaps[0].rows[24];
}

}  // namespace
