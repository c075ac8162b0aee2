// The document keys in a form field, the transfer of field groups, the
// browser's window and number list, and the fill of inserted texts into
// addendum lines.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../support/test_support.h"
#include "common/form_tables.h"
#include "common/keyboard.h"
#include "common/launcher.h"
#include "common/screen.h"
#include "common/text.h"
#include "form/documents/doc_browser.h"
#include "form/documents/doc_insert.h"
#include "form/documents/doc_keys.h"
#include "form/documents/doc_library.h"
#include "form/editor/editor_commands.h"
#include "form/editor/line_editor.h"
#include "form/editor/state.h"
#include "platform/dosfs.h"
#include "platform/presenter.h"
#include "platform/video.h"
#include "tests/support/setting_text.h"

namespace {

using namespace x1007::key;
using form::Document;


// Scripted keys are fed to the line editor over a temporary drive C:, and the tests compare the
// edited text, the bells, the screen cells and the document libraries written to disk. F6 commands
// only leave a request in g_doc_request; document_transfer_key carries it out later, and the group
// test fills in that request by hand to check this second half alone. Scraps, in contrast, are
// saved and inserted during the edit itself. Window geometry, number lists and line filling are
// plain calculations, tested without the fixture.
std::string row_text(int row, int col, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>(plat::cell_at(row, col + i)->ch);
  return s;
}

class DocKeys : public ::testing::Test {
 protected:
  std::string root;
  void SetUp() override {
    root = testsupport::make_temp_dir("dockeys");
    ::mkdir((root + "/DOCS").c_str(), 0755);
    plat::drives_init(("C=" + root).c_str(), root.c_str());
    // The document path is stored in two pieces: the drive with length 3, then the directory
    // starting 3 further on. The offset and the first length have to agree.
    testsupport::put_setting_text(x1007::setting::DOCPATH, "C:", 3);
    testsupport::put_setting_text(x1007::setting::DOCPATH + 3, "\\DOCS\\", 64);
    testsupport::put_setting_text(x1007::setting::RPTEXT, "RNT", 4);
    x1007::clear_keys();
    form::g_doc_request = form::DocRequest{};
  }
  void TearDown() override {
    // Claims are shared state beyond the fixture, so any left by a failed test must not reach the
    // next one.
    form::release_library_claims();
    x1007::clear_keys();
  }
  // Number 0 adds a new document, so docs[0] becomes document 1, docs[1] document 2 and so on. A
  // failed ASSERT leaves only this helper, and the calling test carries on.
  void library(const std::string& id, const std::vector<Document>& docs) {
    for (const Document& d : docs) ASSERT_GE(form::write_document(form::library_path(id), d, 0), 0);
    form::release_library_claims();
  }
  struct Edit {
    std::string text;
    int key = 0;  // the key left on the stack
    int bells = 0;
  };
  // Edits a one-row field A-1-1 of the width at row 5 with the keys.
  Edit edit(const std::string& text, int width, std::vector<int> keys, int start = 0) {
    form::set_insert_mode(true);
    form::g_line.addendum_mode = false;
    form::g_line.ruler = false;
    x1007::copy_text(form::g_line.field_id, sizeof form::g_line.field_id, "A-1-1");
    form::build_line_layout(5, 10, width);
    form::load_field_text(text.c_str());
    x1007::clear_keys();
    // push_key works as a stack, so the keys go in backwards: for {F6, '1', Enter} Enter is pushed
    // first and F6 is read first.
    for (size_t i = keys.size(); i > 0; --i) x1007::push_key(keys[i - 1]);
    // The presenter's count keeps running across edits, so only the difference belongs to this
    // one.
    int bells = plat::presenter_bell_count();
    Edit e;
    e.text = form::edit_text(start, false);
    // edit_text puts the key that ended it back on the stack; reading it here also takes it off.
    e.key = x1007::read_key();
    e.bells = plat::presenter_bell_count() - bells;
    return e;
  }
};

TEST_F(DocKeys, RecallAndSaveRequests) {
  struct Case {
    const char* what;
    std::vector<int> keys;
    int ending_key;
    bool pending, save;
    // 0 stands for no number typed, which in a save asks for a new document.
    int number;
  } cases[] = {
      {"F6 1 2 Enter recalls document 12", {F6, '1', '2', Enter}, F6, true, false, 12},
      {"the number after the last comma", {F6, '1', ',', '4', Enter}, F6, true, false, 4},
      {"Backspace takes a digit back", {F6, '1', '2', Backspace, Enter}, F6, true, false, 1},
      {"F6 F6 Enter saves as a new document", {F6, F6, Enter}, F6, true, true, 0},
      {"F6 F6 F6 saves too", {F6, F6, F6}, F6, true, true, 0},
      {"F6 F6 7 Enter saves over document 7", {F6, F6, '7', Enter}, F6, true, true, 7},
      {"another key ends the command and is handled", {F6, 'x', Enter}, Enter, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A request left pending by the previous case would otherwise hide a case that sets none.
    form::g_doc_request = form::DocRequest{};
    Edit e = edit("Main St", 20, c.keys, 4);
    EXPECT_EQ(e.key, c.ending_key);
    EXPECT_EQ(form::g_doc_request.pending, c.pending);
    if (c.pending) {
      // The pending mark and the digits are gone from the text.
      EXPECT_EQ(e.text, "Main St");
      EXPECT_EQ(form::g_doc_request.save, c.save);
      EXPECT_EQ(form::g_doc_request.number, c.number);
      // The offset where the command began, not the place after the mark and digits, which are
      // gone by now.
      EXPECT_EQ(form::g_doc_request.cursor, 4);
    } else {
      // The x ends the command and is then typed as text at offset 4, pushing " St" along because
      // edit() turns insert mode on.
      EXPECT_EQ(e.text, "Mainx St");
    }
    EXPECT_EQ(form::document_key_state(), 0);
  }
}

TEST_F(DocKeys, TheCommandsCharactersShowInTheText) {
  form::set_insert_mode(true);
  x1007::copy_text(form::g_line.field_id, sizeof form::g_line.field_id, "A-1-1");
  form::build_line_layout(5, 10, 20);
  form::load_field_text("ab");
  form::g_line.cursor = 2;
  int k = F6;
  // The hook is called directly, since edit_text would return only after the command's characters
  // had been removed. "stay" means the key was used up by the command; "pass", as for Esc below,
  // hands it on to the editor.
  EXPECT_EQ(form::document_field_key(k), form::HookAct::stay);
  k = '1';
  form::document_field_key(k);
  form::paint_field();
  // The two typed characters, the pending mark, the digit, and then the cell after them.
  EXPECT_EQ(row_text(5, 10, 5), "ab~1_");
  EXPECT_EQ(row_text(24, 50, 22), "No documents available");
  k = Esc;
  EXPECT_EQ(form::document_field_key(k), form::HookAct::pass);
  EXPECT_STREQ(form::g_line.line, "ab");
  // Leaving the command also blanks the 22 cells that held the message.
  EXPECT_EQ(row_text(24, 50, 22), std::string(22, ' '));
}

TEST_F(DocKeys, Scraps) {
  // Alt-F6, three Right, Alt-F6, Enter: the four marked characters.
  Edit e = edit("abcdefgh", 20, {AltF6, Right, Right, Right, AltF6, Enter, Enter}, 2);
  // Marking copies and never cuts. The first Enter closes the scrap command and the second ends
  // the edit.
  EXPECT_EQ(e.text, "abcdefgh");
  EXPECT_EQ(form::read_document(form::scrap_library_path(), 1), Document{"cdef"});
  EXPECT_EQ(row_text(24, 50, 22), "<Scrap saved as 1>    ");

  // A number typed after the second mark replaces that scrap.
  edit("xyz", 20, {AltF6, Right, AltF6, '1', Enter, Enter});
  EXPECT_EQ(form::read_document(form::scrap_library_path(), 1), Document{"xy"});
  // A count of 1 proves that the scrap was replaced and not added beside the old one.
  EXPECT_EQ(form::document_count(form::scrap_library_path()), 1);

  // Shift-F6 Shift-F6, a cursor key: marking starts at the cursor.
  edit("hello world", 20, {ShiftF6, ShiftF6, Right, Right, AltF6, Enter, Enter}, 6);
  EXPECT_EQ(form::read_document(form::scrap_library_path(), 2), Document{"wor"});

  // Shift-F6 1 Enter inserts scrap 1 at the cursor; a scrap that does not
  // fit the field is refused with the bell.
  struct Case {
    const char* what;
    std::string text;
    // Scrap 1 is "xy" by now. At width 20 the 5 characters grow to 7 and fit; at width 6 those 7
    // do not, so nothing is inserted, not even a part.
    int width, start;
    std::string expected;
    int bells;
  } cases[] = {
      {"inserted at the cursor", "12 St", 20, 3, "12 xySt", 0},
      {"too long for the field", "12345", 6, 5, "12345", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Edit r = edit(c.text, c.width, {ShiftF6, '1', Enter, Enter}, c.start);
    EXPECT_EQ(r.text, c.expected);
    EXPECT_EQ(r.key, Enter);
    EXPECT_EQ(r.bells, c.bells);
  }

  // A deleted scrap beeps; a full field cannot take the pending mark.
  form::write_document(form::scrap_library_path(), Document{"", "", "", ""}, 2);
  // The direct write above must not leave a claim behind when the editor opens the same library.
  form::release_library_claims();
  Edit d = edit("ab", 20, {ShiftF6, '2', Enter, Enter});
  EXPECT_EQ(d.text, "ab");
  EXPECT_EQ(d.bells, 1);
  Edit full = edit("abcd", 4, {F6, Enter}, 4);
  EXPECT_EQ(full.text, "abcd");
  // With no room for the mark the command never opens, so Enter is an ordinary key that ends the
  // edit.
  EXPECT_EQ(full.key, Enter);
  EXPECT_GE(full.bells, 1);
  EXPECT_FALSE(form::g_doc_request.pending);
}

TEST_F(DocKeys, FieldGroupsRecallAndSave) {
  const int page_h = x1007::find_page_of_letter('H');
  ASSERT_GE(page_h, 0);
  form::g_ed.page_index = page_h;
  form::g_ed.page_letter = 'H';
  form::g_ed.screen = 0;
  const int table = x1007::page(page_h).table;
  // Arguments are page letter, screen and field, counted from 0. Fields 1 to 6 of this screen form
  // one group, while field 0 stands alone and gives 1.
  EXPECT_EQ(form::group_strings('H', 0, 1), 6);
  EXPECT_EQ(form::group_strings('F', 1, 4), 2);
  EXPECT_EQ(form::group_strings('H', 0, 0), 1);

  // The library's name counts screen and field from 1, so H-1-2 belongs to screen 0, field 1.
  library("H-1-2", {{"Att", "Name", "Addr", "Add2", "CSZ", "Dear Sir"}, {"Only", "Two"}});
  // Field 7 lies just past the group and must still read "old" after each recall.
  for (int f = 1; f <= 7; ++f) x1007::copy_text(x1007::field_text(table, f), 10, "old");
  form::g_doc_request = form::DocRequest{true, false, 1, 2};
  form::document_transfer_key(table, 1);
  const char* expected1[] = {"Att", "Name", "Addr", "Add2", "CSZ", "Dear Sir", "old"};
  for (int f = 1; f <= 7; ++f) EXPECT_STREQ(x1007::field_text(table, f), expected1[f - 1]) << f;
  // The request's cursor, its last member, comes back as the offset where editing resumes.
  EXPECT_EQ(form::g_ed.start_offset, 2);

  // Fewer strings than the group: the rest of the group is emptied.
  form::g_doc_request = form::DocRequest{true, false, 2, 0};
  form::document_transfer_key(table, 1);
  const char* expected2[] = {"Only", "Two", "", "", "", "", "old"};
  for (int f = 1; f <= 7; ++f) EXPECT_STREQ(x1007::field_text(table, f), expected2[f - 1]) << f;

  // A save writes the whole group as one document.
  x1007::copy_text(x1007::field_text(table, 3), 10, "Street");
  form::g_doc_request = form::DocRequest{true, true, 0, 0};
  form::document_transfer_key(table, 1);
  // The library held two documents, so a save with number 0 becomes the third. Empty fields are
  // stored as empty strings, which keeps the later ones in position.
  EXPECT_EQ(form::read_document(form::library_path("H-1-2"), 3),
            (Document{"Only", "Two", "Street", "", "", ""}));
  EXPECT_EQ(form::library_claims_held(), 0);

  // The browser's entries follow the group: six one-row fields.
  form::BrowseView v = form::field_view(page_h, table, 1);
  EXPECT_EQ(v.id, "H-1-2");
  EXPECT_EQ(v.parts.size(), 6u);
}

TEST(DocBrowser, WindowGeometry) {
  struct Case {
    const char* what;
    form::BrowseView view;
    // Order is top, left, bottom, right, rows per entry, entries, with inclusive edges. In these
    // cases the window has four rows more than its entries use: 5 to 23 is 19 rows, for 15 entries
    // of one row. Fields of several rows take one extra row per entry: 80 characters in rows of 40
    // give 2 + 1 = 3, and 864 in rows of 48 give 18 + 1 = 19.
    form::BrowseGeometry expected;
  } cases[] = {
      {"a one-row field high up: below it, one row an entry",
       {"", "A-1-1", false, {form::field_part(12, 0)}, 0, 4, 4},
       {5, 20, 23, 59, 1, 15}},
      {"a one-row field low down: above it",
       {"", "H-1-13", false, {form::field_part(62, 0)}, 0, 18, 18},
       {0, 4, 17, 74, 1, 14}},
      {"two rows of 40: three rows an entry",
       {"", "F-2-6", false, {form::field_part(80, 40)}, 0, 12, 13},
       {14, 15, 23, 63, 3, 2}},
      {"a long text: the whole screen",
       {"", "E-1-1", false, {form::field_part(864, 48)}, 0, 5, 22},
       {0, 11, 22, 67, 19, 1}},
      {"scraps: 62 wide, three rows an entry", form::scrap_view(4, 4), {5, 9, 23, 70, 3, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    form::BrowseGeometry g = form::browse_geometry(c.view);
    EXPECT_EQ(g.top, c.expected.top);
    EXPECT_EQ(g.left, c.expected.left);
    EXPECT_EQ(g.bottom, c.expected.bottom);
    EXPECT_EQ(g.right, c.expected.right);
    EXPECT_EQ(g.rows_per_entry, c.expected.rows_per_entry);
    EXPECT_EQ(g.entries, c.expected.entries);
  }
}

TEST(DocBrowser, NumberList) {
  EXPECT_EQ(form::number_list("2,5"), (std::vector<int>{2, 5}));
  // Empty places between, before and after commas are skipped and do not become zeros.
  EXPECT_EQ(form::number_list(",12,,3,"), (std::vector<int>{12, 3}));
  EXPECT_EQ(form::number_list(""), std::vector<int>{});
  EXPECT_EQ(form::number_in_force("2,5"), 5);
  // Only what follows the last comma counts, so a comma just typed means no number yet and the
  // earlier 2 is not used.
  EXPECT_EQ(form::number_in_force("2,"), 0);
  EXPECT_EQ(form::number_in_force(""), 0);
  // Too many digits stop at 99999 instead of overflowing the int.
  EXPECT_EQ(form::number_in_force("1,99999999999999999999"), 99999);
}

TEST(DocInsert, FillLines) {
  // The 77th character falls inside the b's, so the cut goes back to the blank after the 70 a's.
  const std::string long_words = std::string(70, 'a') + " bbbbbbbbbb cc";  // 84 characters
  // clang-format off
  struct Case {
    const char* what;
    std::string line;
    int cursor;
    std::string text;
    // How many further lines may be added. The line being edited is not counted, so 0 still allows
    // text that fits on it.
    int free_lines;
    std::vector<std::string> lines;
    // Where the cursor lands, just after the inserted text: the line is counted from 0 within the
    // result, and "Hello big " gives column 10 with "world" moved below.
    int cursor_line, cursor_col;
    // "rest" tells that the text behind the cursor got a line of its own. "stopped" tells that
    // free lines ran out: the words after the cut are dropped, or nothing is inserted if the rest
    // itself has no line.
    bool rest, stopped;
  } cases[] = {
      {"at the end of a line", "Hello", 5, " world", 5, {"Hello world"}, 0, 11, false, false},
      {"inside a line: the rest goes to a line after", "Hello world", 6, "big ", 5,
       {"Hello big ", "world"}, 0, 10, true, false},
      {"cut at the last blank, the blank dropped", "", 0, long_words, 5,
       {std::string(70, 'a'), "bbbbbbbbbb cc"}, 1, 13, false, false},
      {"a '-' begins the next line", "", 0, std::string(75, 'a') + "-bbbb", 5,
       {std::string(75, 'a'), "-bbbb"}, 1, 5, false, false},
      {"without a break the line keeps 77", "", 0, std::string(80, 'x'), 5,
       {std::string(77, 'x'), "xxx"}, 1, 3, false, false},
      {"no free line: the insertion stops", "", 0, long_words, 0, {std::string(70, 'a')}, 0, 70, false, true},
      {"no line for the rest: nothing goes in", "ab", 1, "x", 0, {"ab"}, 0, 1, false, true},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    form::FilledLines f = form::fill_lines(c.line, c.cursor, c.text, c.free_lines);
    EXPECT_EQ(f.lines, c.lines);
    EXPECT_EQ(f.cursor_line, c.cursor_line);
    EXPECT_EQ(f.cursor_col, c.cursor_col);
    EXPECT_EQ(f.rest_line, c.rest);
    EXPECT_EQ(f.stopped, c.stopped);
    for (const std::string& l : f.lines) EXPECT_LE(l.size(), 77u);
  }
}

TEST_F(DocKeys, DocumentsTextForTheAddendum) {
  library("E-1-1", {{"one"}, {"two"}, {"three"}, {"four"}, {"five"}});
  form::write_document(form::library_path("E-1-1"), Document{"", "", "", ""}, 3);
  // Texts are joined in the order of the list with one blank between them.
  EXPECT_EQ(form::documents_text(form::library_path("E-1-1"), {2, 5}), "two five");
  // Document 3 was emptied above and 9 does not exist; both are passed over without leaving a
  // blank behind.
  EXPECT_EQ(form::documents_text(form::library_path("E-1-1"), {3, 1, 9}), "one");

  // The prompt on the bottom row: a typed list, or Esc.
  x1007::clear_keys();
  // A full row of x makes visible any cell the prompt fails to put back.
  x1007::put_text(24, 0, std::string(80, 'x'), 3);
  // Pushed in this order the keys are read from the end: 2, comma, 5, Enter.
  for (int k : std::vector<int>{Enter, '5', ',', '2'}) x1007::push_key(k);
  EXPECT_EQ(form::choose_documents(false, "E-1-1", 24, 14), "two five");
  for (int k : std::vector<int>{Esc, '2'}) x1007::push_key(k);
  EXPECT_EQ(form::choose_documents(false, "E-1-1", 24, 14), "");
  EXPECT_EQ(row_text(24, 0, 80), std::string(80, 'x'));  // the row as it was
  // No scrap library: the message waits for a key, the row comes back and
  // the key is left for the editor.
  x1007::push_key('q');
  EXPECT_EQ(form::choose_documents(true, "E-1-1", 24, 14), "");
  EXPECT_EQ(row_text(24, 0, 80), std::string(80, 'x'));
  // Had the prompt swallowed the key that dismissed the message, the editor would lose the user's
  // next keystroke.
  EXPECT_EQ(x1007::read_key(), 'q');
  EXPECT_EQ(form::library_claims_held(), 0);
}

}  // namespace
