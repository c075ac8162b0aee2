// The frame of form1007: the release version file and the command lines
// written for each exit key.
#include <gtest/gtest.h>

#include <unistd.h>
#include <optional>

#include <cstring>
#include <string>

#include "common/keyboard.h"
#include "common/launcher.h"
#include "common/report.h"
#include "form/editor/frame.h"
#include "form/editor/state.h"
#include "platform/dosfs.h"
#include "tests/support/setting_text.h"
#include "tests/support/test_support.h"

namespace {

using namespace x1007;

// Runs with the current DOS directory (and the host one) in a fresh folder.
class InTempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    // The two steps depend on each other: dir_ must hold the new folder's host path before the
    // working directory can be switched to it.
    dir_ = testsupport::temp_drive_c("frame");
    cwd_.emplace(dir_);
  }
  std::string dir_;
  // Optional because the folder is known only once SetUp runs. gtest builds a new fixture object
  // for each test, so this one ends with its test, and before dir_, which is declared earlier.
  std::optional<testsupport::WorkingDirectory> cwd_;
};

using ReleaseVersionTest = InTempDir;

// The version is the eighth line counted from just after the Ctrl-Z, and the text there must begin
// with '1'. Trailing blanks, tabs and CR are dropped and the rest is cut to 15 characters. If
// nothing is left, or the file or the eighth line is absent, the caller's default comes back.
TEST_F(ReleaseVersionTest, EighthLineAfterTheCtrlZ) {
  struct Case {
    const char* what;
    std::string file;  // empty: no file
    const char* version;
  };
  // Begins with '1' because the reader checks for it; the case that must fail swaps that first
  // character for '2' through substr(1).
  const std::string lines7 = "1 first\n2\n3\n4\n5\n6\n7\n";
  // clang-format off
  const Case cases[] = {
      {"no file", "", "1.63.??"},
      {"plain", "Release notes\x1a" + lines7 + "1.70.02\n", "1.70.02"},
      {"trailing blanks, tab, CR", "x\x1a" + lines7 + "2.01 \t\r\n", "2.01"},
      {"cut to 15", "\x1a" + lines7 + "1234567890123456789\n", "123456789012345"},
      {"empty eighth line", "\x1a" + lines7 + " \r\n", "1.63.??"},
      {"no Ctrl-Z", lines7 + "1.70.02\n", "1.63.??"},
      {"not a '1' after the Ctrl-Z", "\x1a" "2" + lines7.substr(1) + "1.70.02\n", "1.63.??"},
      {"only seven lines", "\x1a" + lines7, "1.63.??"},
      {"last line without LF", "\x1a" + lines7 + "1.70.03", "1.70.03"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string path = dir_ + "/RNT_MAP.FMI";
    ::unlink(path.c_str());
    // An empty text leaves the file absent, since the previous case's file was just unlinked.
    if (!c.file.empty()) testsupport::write_file(path, c.file);
    EXPECT_EQ(form::read_release_version("RNT", "1.63.??"), c.version);
  }
}

TEST_F(ReleaseVersionTest, LongLinesCountInPiecesOf254) {
  // A line longer than 254 characters is read as two lines, as the file's
  // writer expects.
  std::string file =
      "\x1a"
      "1\n2\n" +
      std::string(300, 'x') + "\n4\n5\n6\n7\n8th\n";
  testsupport::write_file(dir_ + "/RNT_MAP.FMI", file);
  EXPECT_EQ(form::read_release_version("RNT", "1.63.??"), "7");
}

// A new report or the create flag wins over any restored position and starts at 'A'. An existing
// report resumes at its letter only if that letter is on the form; otherwise it starts with Enter
// and the menu.
TEST(StartTest, WhereTheEditorStarts) {
  struct Case {
    const char* what;
    bool existing, create, resumed;
    int letter;
    form::StartChoice expected;
  };
  // clang-format off
  const Case cases[] = {
      {"new report", false, false, false, -1, {'A', false, false, true}},
      {"new report, create", false, true, false, -1, {'A', false, false, true}},
      {"existing, create", true, true, true, 'G', {'A', false, false, true}},
      {"existing, position restored", true, false, true, 'G', {'G', false, true, false}},
      {"existing, section position", true, false, true, 'B', {'B', false, true, false}},
      {"existing, nothing restored", true, false, false, -1, {key::Enter, true, false, false}},
      {"existing, restored letter off the form", true, false, true, 'Z',
       {key::Enter, true, false, false}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    form::StartChoice got = form::choose_start(c.existing, c.create, c.resumed, c.letter);
    EXPECT_EQ(got.key, c.expected.key);
    EXPECT_EQ(got.menu_start, c.expected.menu_start);
    EXPECT_EQ(got.resume_flag, c.expected.resume_flag);
    EXPECT_EQ(got.clear_resume, c.expected.clear_resume);
  }
}

// Settings, g_ed and g_report are globals that outlive a test, so SetUp writes again the values
// that tests here change.
class ChainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A path setting is stored in two parts: the drive with its terminator in the first 3 bytes,
    // the directory from offset 3.
    testsupport::put_setting_text(setting::PROGPATH, "C:", 3);
    testsupport::put_setting_text(setting::PROGPATH + 3, "\\X1007\\", 64);
    testsupport::put_setting_text(setting::PRINTPATH, "D:", 3);
    testsupport::put_setting_text(setting::PRINTPATH + 3, "\\PRINT\\", 64);
    testsupport::put_setting_text(setting::SELFNAME, "FORM1007.EXE", 34);
    testsupport::put_setting_text(setting::PRINTNAME, "K1007.EXE", 34);
    testsupport::put_setting_text(setting::DATPATH, "C:", 3);
    testsupport::put_setting_text(setting::DATPATH + 3, "\\DATA.V1\\", 64);
    set_setting_byte(setting::ALTSELECT, 0);
    form::g_ed.report_name = "SMITH.RNT";
    form::g_ed.report_path = "C:\\DATA.V1\\SMITH.RNT";
    form::g_ed.page_letter = 'B';
    // Replaces only the first four bytes; a longer mark left by another test would keep its fifth.
    std::memcpy(g_report.header, "CRS:", 4);
  }
};

TEST_F(ChainTest, CommandLinesOfTheExitKeys) {
  struct Case {
    int key;
    const char* next;
    // False for the two keys that lead to the file selector, true for the programs started on the
    // current report.
    bool write_return;
    const char* message;
  };
  const Case cases[] = {
      {key::AltC, "C:\\X1007\\CMPDB.EXE SMITH.RNT", true, "Loading Comps Import Program..."},
      {key::AltE, "C:\\X1007\\CMPDB.EXE SMITH.RNT -A", true, "Loading Comps Export Program..."},
      {key::AltP, "D:\\PRINT\\K1007.EXE SMITH.RNT", true, "Loading Print Program..."},
      {key::AltM, "C:\\X1007\\DSV.EXE SMITH.RNT B", true, "Loading Data Service Program..."},
      {key::AltI, "C:\\X1007\\PSCAN.EXE /i: /o:C:\\DATA.V1\\SMITH.RNT", true,
       "Loading Imager Program..."},
      {key::F3, "fq.exe", false, "Loading File Selector..."},
      {key::Esc, "fq.exe", false, "Loading File Selector..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.next);
    form::ChainCommand chain = form::chain_command(c.key);
    EXPECT_EQ(chain.next, c.next);
    EXPECT_EQ(chain.write_return, c.write_return);
    EXPECT_EQ(chain.message, c.message);
  }
  EXPECT_EQ(form::return_command(), "C:\\X1007\\FORM1007.EXE SMITH.RNT");
}

TEST_F(ChainTest, AlternativeSelectorAndScanForm) {
  set_setting_byte(setting::ALTSELECT, 1);
  EXPECT_EQ(form::chain_command(key::F3).next, "pickr.exe");
  std::memcpy(g_report.header, "URA:", 4);
  EXPECT_EQ(form::chain_command(key::AltI).next,
            "C:\\X1007\\PSCAN.EXE /i:URAR.SCF /o:C:\\DATA.V1\\SMITH.RNT");
}

// The directory has a dot of its own: cutting at the first dot would give C:\DATA.$R$ instead of
// replacing just the report's extension.
TEST_F(ChainTest, ReviewFileKeepsDotsOfTheDirectory) {
  EXPECT_EQ(form::review_file_path(), "C:\\DATA.V1\\SMITH.$R$");
  // report_path still names SMITH, so the expected result proves that the name is taken from
  // report_name.
  form::g_ed.report_name = "DEFAULTS.RNT";  // still looked for in DATPATH
  EXPECT_EQ(form::review_file_path(), "C:\\DATA.V1\\DEFAULTS.$R$");
}

TEST_F(ChainTest, ReviewCommands) {
  // Gives each of the 16 colours its own value, so the view command shows which ones it uses: 23
  // is 0x17 (colour 7), 18 is 0x12 (colour 2) and 21 is 0x15 (colour 5), written in decimal.
  for (int k = 0; k < 16; ++k)
    set_setting_byte(setting::COLORS + k, static_cast<uint8_t>(0x10 + k));
  const std::string view = "SEER.EXE C:\\DATA.V1\\SMITH.$R$ /S:3 /B /A1:23 /A2:18 /A3:21";
  form::g_ed.review_choice = form::kReviewView;
  EXPECT_EQ(form::review_command(), view);
  form::g_ed.review_choice = form::kReviewNewAnalysis;
  EXPECT_EQ(form::review_command(), view);  // this form has no analysis of its own
  std::memcpy(g_report.header, "URA:", 4);
  // The names between '&' signs stay in the returned text unexpanded.
  EXPECT_EQ(form::review_command(), "CD_&LTYPE&.COM &DATPATH&&FILE& CDURR.TXT &PP3& SEER");
  std::memcpy(g_report.header, "1073:", 5);
  EXPECT_EQ(form::review_command(), "CD73_&LTYPE&.COM &DATPATH&&FILE& CDCNR.TXT &PP3& SEER");
  // SetUp does not reset review_choice, and the five-byte "1073:" would leave its ':' behind a
  // four-byte mark, so both are cleared here.
  form::g_ed.review_choice = 0;
  std::memset(g_report.header, 0, sizeof g_report.header);
}

}  // namespace
