/*
 * Checks how a report is opened, saved and kept whole when something fails. The tests build report
 * files byte by byte, run them through open_report and the save functions on a temporary drive C,
 * and read the result back from the host directory. Values, report state, keys and host operations
 * are global, so the fixture resets them around each test. Failures are made by replacing single
 * host operations or by counting calls until one fails; after a failed save the file on the disk
 * must still be one complete report.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "common/form_tables.h"
#include "common/keyboard.h"
#include "common/launcher.h"
#include "common/numfmt.h"
#include "common/report.h"
#include "common/save_prompt.h"
#include "platform/dosfs.h"
#include "tests/support/fault_loop.h"
#include "tests/support/test_support.h"

namespace {

using namespace x1007;

// ---- Checksum and conversion ----

TEST(ReportChecksum, BytesAsSignedRemaindersOfEight) {
  // The byte is taken as signed and the remainder keeps its sign: 0x87 is -121, which is -15 * 8 -
  // 1 and so gives -1.
  EXPECT_EQ(checksum_term(0x00), 0);
  EXPECT_EQ(checksum_term(0x0F), 7);
  EXPECT_EQ(checksum_term(0x7F), 7);
  EXPECT_EQ(checksum_term(0x80), 0);
  EXPECT_EQ(checksum_term(0x87), -1);
  EXPECT_EQ(checksum_term(0xF9), -7);
  EXPECT_EQ(checksum_term(0xFF), -1);

  // The 128 low bytes are 16 runs of 0 to 7, 16 * 28 = 448, and the high ones give the same sum
  // with a minus sign.
  uint8_t all[256];
  for (int i = 0; i < 256; ++i) all[i] = uint8_t(i);
  EXPECT_EQ(checksum_add(0, all, 256), 0);         // 448 - 448
  EXPECT_EQ(checksum_add(0, all, 128), 192);       // 448 mod 256
  EXPECT_EQ(checksum_add(0, all + 128, 128), 64);  // -448 mod 256
  // A sum of 255 is stored as 0, so the checksum byte in the header never holds 0xFF.
  EXPECT_EQ(checksum_stored(255), 0);
  EXPECT_EQ(checksum_stored(254), 254);
}

TEST(ReportConversion, ListsOfOlderVersions) {
  struct {
    // Pairs of position and count name the report fields that a file of that version lacks. For
    // version 3 the counts are 1 + 1 + 207 + 20 = 229, which leaves 394 - 229 = 165 values in the
    // file.
    int version;
    std::vector<std::pair<int, int>> expected;
  } cases[] = {
      {3, {{160, 1}, {165, 1}, {167, 207}, {374, 20}}},
      {4, {{374, 20}}},
      {5, {}},
      {2, {}},
      {6, {}},
      {0, {}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.version);
    ConversionList list = conversion_list(c.version);
    std::vector<std::pair<int, int>> got;
    for (int i = 0; i < list.size; ++i)
      got.emplace_back(list.entry[i].position, list.entry[i].count);
    // Current, unknown and zero versions all give an empty list; refusing a version is not the job
    // of this function.
    EXPECT_EQ(got, c.expected);
  }
}

// ---- Files ----

// A report image: header, separator, values; the checksum right unless told.
struct Image {
  int version = 5;
  // Each value is written with a closing NUL, so its place in the list alone decides which field
  // it fills.
  std::vector<std::string> values;  // in file order
  uint16_t client = 0, appraiser = 0, review = 0;
  uint8_t letter = 0, screen = 0, field = 0;
  // At most 16 bytes are copied, to offsets 108 to 123 of the header.
  std::string reserved_text;
  uint16_t reserved_word = 0;
  bool separator = true;

  std::string bytes() const {
    std::string h(kHeaderSize, '\0');
    std::memcpy(&h[0], "CRS:", 4);
    h[6] = char(version);
    // Words are stored low byte first: client 513 is 0x0201 and becomes the bytes 1 and 2.
    h[12] = char(client & 0xFF), h[13] = char(client >> 8);
    h[14] = char(appraiser & 0xFF), h[15] = char(appraiser >> 8);
    h[16] = char(review & 0xFF), h[17] = char(review >> 8);
    h[18] = char(letter), h[19] = char(screen), h[20] = char(field);
    std::memcpy(&h[108], reserved_text.data(), std::min<size_t>(16, reserved_text.size()));
    h[125] = char(reserved_word & 0xFF), h[126] = char(reserved_word >> 8);
    std::string body;
    for (const std::string& v : values) body += v + '\0';
    // The sum covers the values and their NULs, but neither the header nor the separator, so
    // header bytes can change without a new checksum.
    h[127] = char(checksum_stored(checksum_add(0, body.data(), body.size())));
    // The separator is byte 128, right after the header, and the first value starts at 129.
    return h + (separator ? "\x1A" : "") + body;
  }
};

// Field n's text in a test report: its number, cut to the field's width.
std::string sample(int n) {
  int t, f;
  locate_report_field(n, t, f);
  // The cut keeps the front of the number, so a field one character wide gets just the first
  // digit.
  return std::to_string(n).substr(0, size_t(field_width(t, f)));
}

// Gives each test an empty drive C and a clean global state. The extension and zero text are set
// here because backup names and computed zeros depend on them.
class ReportFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testsupport::temp_drive_c("report");
    const char ext[4] = {'R', 'N', 'T', '\0'};
    // The NUL is written too, so that no longer text from before shows through behind it.
    for (int i = 0; i < 4; ++i) set_setting_byte(setting::RPTEXT + i, uint8_t(ext[i]));
    const char zero[2] = {'0', '\0'};
    for (int i = 0; i < 2; ++i) set_setting_byte(setting::ZEROTEXT + i, uint8_t(zero[i]));
    reset_customisation();
    clear_values();
    g_report = ReportState{};
    clear_keys();
  }
  // Tests replace host operations and don't put them back themselves in every case; a failing
  // write left in place would break the tests that follow.
  void TearDown() override { plat::host_ops() = plat::default_host_ops(); }

  std::string host(const std::string& name) const { return dir_ + "/" + name; }
  void put(const std::string& name, const std::string& bytes) {
    testsupport::write_file(host(name), bytes);
  }
  // The result is 1 when the values were loaded and 0 when a new report was started instead.
  int open(ResumePosition& at, bool& resumed) { return open_report("C:\\SMITH.RNT", at, resumed); }

  std::string dir_;
};

Image full_v5() {
  Image im;
  for (int n = 0; n < kFieldCount; ++n) im.values.push_back(sample(n));
  return im;
}

TEST_F(ReportFile, Version5LoadsWithNumbersAndResumePosition) {
  Image im = full_v5();
  // Numbers above 255 prove that both bytes of the word are read; 65535 sets both to 0xFF, which
  // is allowed in the header.
  im.client = 513, im.appraiser = 7, im.review = 65535;
  im.letter = 'B', im.screen = 1, im.field = 20;
  put("SMITH.RNT", im.bytes());
  ResumePosition at;
  bool resumed = false;
  EXPECT_EQ(open(at, resumed), 1);
  for (int n = 0; n < kFieldCount; ++n) ASSERT_EQ(report_value(n), sample(n)) << n;
  EXPECT_TRUE(resumed);
  EXPECT_EQ(at.letter, 'B');
  EXPECT_EQ(at.screen, 1);
  EXPECT_EQ(at.field, 20);
  EXPECT_EQ(g_report.client, 513);
  EXPECT_EQ(g_report.appraiser, 7);
  EXPECT_EQ(g_report.review_appraiser, 65535);
}

TEST_F(ReportFile, ResumePositionOutsideTheFormIsNotTaken) {
  struct {
    // G has a page but is still refused, and 0 is no letter. E has only screen 0, table 0 ends at
    // field 41, and F ends at screen 1.
    uint8_t letter, screen, field;
  } cases[] = {{'G', 0, 0}, {0, 0, 0}, {'E', 1, 0}, {'A', 0, 42}, {'F', 2, 0}};
  for (auto& c : cases) {
    Image im = full_v5();
    im.letter = c.letter, im.screen = c.screen, im.field = c.field;
    im.client = 9;
    put("SMITH.RNT", im.bytes());
    ResumePosition at;
    // Starts as true so that open_report has to clear it.
    bool resumed = true;
    EXPECT_EQ(open(at, resumed), 1);
    EXPECT_FALSE(resumed) << int(c.letter) << " " << int(c.screen) << " " << int(c.field);
    // Only the position is dropped; the file still opens and its numbers are taken.
    EXPECT_EQ(g_report.client, 9);
  }
}

TEST_F(ReportFile, Version4LeavesTheCustomFieldsEmpty) {
  Image im;
  im.version = 4;
  for (int n = 0; n < 374; ++n) im.values.push_back(sample(n));
  put("SMITH.RNT", im.bytes());
  ResumePosition at;
  bool resumed;
  EXPECT_EQ(open(at, resumed), 1);
  for (int n = 0; n < 374; ++n) ASSERT_EQ(report_value(n), sample(n)) << n;
  // The 374 values of this version end where the custom table begins, so no later value has to be
  // moved.
  for (int n = 374; n < kFieldCount; ++n) ASSERT_STREQ(report_value(n), "") << n;
}

TEST_F(ReportFile, Version3SkipsTheFieldsAddedLater) {
  Image im;
  im.version = 3;
  std::vector<int> held;
  // The gaps at 160 and 165 lie inside table 4. The sixth value after number 159 therefore belongs
  // to field 167 minus one, not to 165, and a reader that just counts would shift the rest.
  for (int n = 0; n < 160; ++n) held.push_back(n);
  for (int n = 161; n <= 164; ++n) held.push_back(n);
  held.push_back(166);
  for (int n : held) im.values.push_back(sample(n));
  ASSERT_EQ(im.values.size(), 165u);
  put("SMITH.RNT", im.bytes());
  ResumePosition at;
  bool resumed;
  EXPECT_EQ(open(at, resumed), 1);
  for (int n = 0; n < kFieldCount; ++n) {
    bool in_file = std::find(held.begin(), held.end(), n) != held.end();
    ASSERT_EQ(report_value(n), in_file ? sample(n) : std::string()) << n;
  }
}

TEST_F(ReportFile, DamageAndOddValues) {
  // Each case: what is done to a good version-5 file, what open gives, and
  // whether the values survive.
  struct Case {
    const char* what;
    int opened;
    bool values_kept;
    bool resumed;
    bool damaged;
  };
  auto make = [](const char* what) {
    Image im = full_v5();
    im.letter = 'A';
    std::string b = im.bytes();
    std::string w = what;
    // Offset 129 is the first value byte. The digit "0" (0x30) has remainder 0 and "9" (0x39) has
    // 1, so the stored checksum no longer fits.
    if (w == "changed byte") b[129] = '9';  // "0" of field 0 becomes "9"
    if (w == "no separator") {
      im.separator = false;
      b = im.bytes();
    }
    // Cutting the end leaves fewer values than the version asks for.
    if (w == "truncated") b.resize(b.size() - 10);
    if (w == "short header") b.resize(60);
    if (w == "other form") b[0] = 'X';
    if (w == "0xFF byte") b[129] = char(0xFF);
    return b;
  };
  // clang-format off
  const Case cases[] = {
      {"changed byte", 1, true, false, false},
      {"no separator", 0, false, false, true},
      {"truncated", 0, false, false, true},
      {"short header", 0, false, false, true},
      {"other form", 0, false, false, true},
      {"0xFF byte", 0, false, false, true},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put("SMITH.RNT", make(c.what));
    ResumePosition at;
    bool resumed = true;
    EXPECT_EQ(open(at, resumed), c.opened);
    // The position 'A', 0, 0 in these files is a valid one, so for the changed byte it is the
    // checksum alone that keeps it from being used.
    EXPECT_EQ(resumed, c.resumed);
    // A wrong checksum isn't damage: the values are loaded and only the resume position is lost.
    // Damage means that a new report is started in place of the file.
    EXPECT_EQ(g_report.damaged_file, c.damaged);
    EXPECT_EQ(std::string(report_value(5)), c.values_kept ? sample(5) : "");
    if (!c.values_kept) {
      // Field 104 of table 1 is report field 42 + 104 = 146, eight characters wide: seven blanks
      // and the zero.
      EXPECT_STREQ(report_value(42 + 104), "       0");  // a new report's computed zero
      EXPECT_EQ(std::memcmp(g_report.header, "CRS:\0\0\x05", 7), 0);
    }
  }
}

TEST_F(ReportFile, LongValuesAreCutToTheWidth) {
  Image im = full_v5();
  im.values[0] = std::string(40, 'a');    // the subject's street: width 30
  // The reader has to skip to the value's NUL after the cut, or the remaining characters would run
  // into field 2.
  im.values[1] = std::string(2000, 'b');  // longer than any buffer of the reader
  im.letter = 'A';
  put("SMITH.RNT", im.bytes());
  ResumePosition at;
  bool resumed;
  EXPECT_EQ(open(at, resumed), 1);
  EXPECT_EQ(std::string(report_value(0)), std::string(30, 'a'));
  EXPECT_EQ(std::string(report_value(1)), std::string(30, 'b'));
  EXPECT_EQ(std::string(report_value(2)), sample(2));
  EXPECT_TRUE(resumed);  // the whole value counts in the checksum
}

TEST_F(ReportFile, MissingFileGivesANewReport) {
  ResumePosition at;
  bool resumed = true;
  EXPECT_EQ(open(at, resumed), 0);
  // A missing file also opens as 0, but there is nothing to preserve, so the first save needs no
  // copy.
  EXPECT_FALSE(g_report.damaged_file);
  EXPECT_FALSE(resumed);
}

// ---- Saving ----

// The values of a saved file, split at their NULs.
std::vector<std::string> saved_values(const std::string& bytes) {
  std::vector<std::string> out;
  // Skips the header and the separator byte.
  size_t at = kHeaderSize + 1;
  while (at < bytes.size()) {
    size_t nul = bytes.find('\0', at);
    // Text after the last NUL is left out, so an unfinished value makes the count come out short.
    if (nul == std::string::npos) break;
    out.push_back(bytes.substr(at, nul - at));
    at = nul + 1;
  }
  return out;
}

bool checksum_right(const std::string& bytes) {
  // A file too short for header and separator is refused first, since the length below would wrap
  // round to a huge number.
  if (bytes.size() < size_t(kHeaderSize + 1)) return false;
  uint8_t acc = checksum_add(0, bytes.data() + kHeaderSize + 1, bytes.size() - kHeaderSize - 1);
  return uint8_t(bytes[127]) == checksum_stored(acc);
}

TEST_F(ReportFile, NewReportSavedAtOnce) {
  init_new_report();
  ResumePosition at{'A', 0, 0};
  ASSERT_TRUE(save_report("C:\\NEW.RNT", at, "").ok);
  std::string b = testsupport::read_file(host("NEW.RNT"));
  ASSERT_GT(b.size(), size_t(kHeaderSize + 1));
  EXPECT_EQ(b.substr(0, 7), std::string("CRS:\0\0\x05", 7));
  EXPECT_EQ(b[128], '\x1A');
  EXPECT_EQ(b[18], 'A');
  EXPECT_TRUE(checksum_right(b));
  std::vector<std::string> v = saved_values(b);
  ASSERT_EQ(v.size(), size_t(kFieldCount));
  // The space asked for must match the file exactly: header, separator, and each value with its
  // NUL.
  EXPECT_EQ(long(b.size()), required_space());
  for (int n = 0; n < kFieldCount; ++n) {
    int t, f;
    locate_report_field(n, t, f);
    const Field& fd = field_def(t, f);
    std::string expected;
    if (x1007::field_kind(fd) == kind::computed) {
      // A new report's computed fields are right-aligned zeros: with width 8, style 0x28 gives
      // four blanks and "0.00", the others seven blanks and "0".
      expected = fd.style == 0x28 ? std::string(size_t(fd.width) - 4, ' ') + "0.00"
                                  : std::string(size_t(fd.width) - 1, ' ') + "0";
    }
    EXPECT_EQ(v[size_t(n)], expected) << n;
  }
  EXPECT_FALSE(testsupport::file_exists(host("NEW.$$$")));
}

TEST_F(ReportFile, FullReportSavedAndOpenedAgain) {
  for (int n = 0; n < kFieldCount; ++n) {
    int t, f;
    locate_report_field(n, t, f);
    std::string text;
    // The characters run from the blank (0x20) to "~" (0x20 + 94), so no value contains a NUL or
    // the 0xFF that open_report refuses.
    for (int i = 0; i < field_width(t, f); ++i) text += char(' ' + (n * 7 + i) % 95);
    std::strcpy(report_value(n), text.c_str());
  }
  std::vector<std::string> before;
  for (int n = 0; n < kFieldCount; ++n) before.push_back(report_value(n));
  g_report.client = 300;
  ASSERT_TRUE(save_report("C:\\SMITH.RNT", ResumePosition{'C', 1, 29}, "").ok);
  // Memory is emptied first, so whatever is found afterwards can only come from the file.
  clear_values();
  g_report = ReportState{};
  ResumePosition at;
  bool resumed = false;
  ASSERT_EQ(open(at, resumed), 1);
  for (int n = 0; n < kFieldCount; ++n) ASSERT_EQ(report_value(n), before[size_t(n)]) << n;
  EXPECT_TRUE(resumed);
  EXPECT_EQ(at.letter, 'C');
  EXPECT_EQ(at.screen, 1);
  EXPECT_EQ(at.field, 29);
  EXPECT_EQ(g_report.client, 300);
}

TEST_F(ReportFile, SaveKeepsTheReservedBytesAndWritesTheStateLine) {
  Image im = full_v5();
  im.reserved_text = "RESERVED-TEXT";
  im.reserved_word = 0xBEEF;
  im.client = 42;
  put("SMITH.RNT", im.bytes());
  ResumePosition at;
  bool resumed;
  ASSERT_EQ(open(at, resumed), 1);
  std::strcpy(report_value(3), "changed");
  ASSERT_TRUE(save_report("C:\\SMITH.RNT", ResumePosition{'F', 1, 3}, "STATE LINE").ok);
  std::string b = testsupport::read_file(host("SMITH.RNT"));
  // The save starts from the header that was read, so bytes the program has no use for come back
  // as they were; 0xBEEF is again 0xEF, 0xBE.
  EXPECT_EQ(std::string(b.data() + 108), "RESERVED-TEXT");
  EXPECT_EQ(uint8_t(b[125]), 0xEF);
  EXPECT_EQ(uint8_t(b[126]), 0xBE);
  EXPECT_EQ(std::string(b.data() + 33), "STATE LINE");
  EXPECT_EQ(uint8_t(b[12]), 42);
  EXPECT_EQ(b[18], 'F');
  EXPECT_EQ(b[19], 1);
  EXPECT_EQ(b[20], 3);
  EXPECT_TRUE(checksum_right(b));
  EXPECT_EQ(saved_values(b)[3], "changed");

  // A long state line is cut to its 75 bytes with the NUL; the form
  // program's empty one clears it.
  ASSERT_TRUE(save_report("C:\\SMITH.RNT", at, std::string(200, 's')).ok);
  b = testsupport::read_file(host("SMITH.RNT"));
  // 74 characters from offset 33 end at 106 and the NUL sits at 107, just below the reserved text
  // at 108.
  EXPECT_EQ(std::string(b.data() + 33), std::string(74, 's'));
  ASSERT_TRUE(save_report("C:\\SMITH.RNT", at, "").ok);
  b = testsupport::read_file(host("SMITH.RNT"));
  // An empty state line is written too; it doesn't mean that the old one stays.
  EXPECT_EQ(b[33], '\0');
}

TEST_F(ReportFile, DamagedReportIsKeptBeforeTheFirstSave) {
  const std::string damaged = "CRS:\0\0\x05garbage";
  put("SMITH.RNT", damaged);
  // With the backup name and .001 both in use, the copy must go on to .002 and overwrite neither.
  put("SMITH.RNK", "an older backup");
  put("SMITH.001", "taken too");
  ResumePosition at;
  bool resumed;
  ASSERT_EQ(open(at, resumed), 0);
  ASSERT_TRUE(save_report("C:\\SMITH.RNT", at, "").ok);
  EXPECT_EQ(testsupport::read_file(host("SMITH.RNK")), "an older backup");
  EXPECT_EQ(testsupport::read_file(host("SMITH.001")), "taken too");
  EXPECT_EQ(testsupport::read_file(host("SMITH.002")), damaged);
  EXPECT_TRUE(checksum_right(testsupport::read_file(host("SMITH.RNT"))));
  // Later saves overwrite as usual.
  ASSERT_TRUE(save_report("C:\\SMITH.RNT", at, "").ok);
  // The damaged file is set aside once; the second save finds a good report and needs no further
  // copy.
  EXPECT_FALSE(testsupport::file_exists(host("SMITH.003")));
}

TEST_F(ReportFile, DamagedReportTakesTheBackupNameWhenFree) {
  put("SMITH.RNT", "CRS:");
  ResumePosition at;
  bool resumed;
  ASSERT_EQ(open(at, resumed), 0);
  ASSERT_TRUE(save_report("C:\\SMITH.RNT", at, "").ok);
  // The backup name is the first choice, and .001 is used only when it can't be had.
  EXPECT_EQ(testsupport::read_file(host("SMITH.RNK")), "CRS:");
  ASSERT_TRUE(save_report("C:\\SMITH.RNT", at, "").ok);
  // A plain save makes no backup, so the damaged copy is still there after the second one.
  EXPECT_EQ(testsupport::read_file(host("SMITH.RNK")), "CRS:");
}

TEST_F(ReportFile, DamagedReportSurvivesTheBackupOfTheFinalSave) {
  // With backups on, a save in the middle of the work keeps the damaged
  // report; the backup made at the final save must not delete it.
  set_setting_byte(setting::BACKUP, 1);
  const std::string damaged("CRS:\0\0\x05cut", 10);
  put("SMITH.RNT", damaged);
  ResumePosition at;
  bool resumed;
  ASSERT_EQ(open(at, resumed), 0);
  ASSERT_TRUE(save_report("C:\\SMITH.RNT", at, "").ok);
  ASSERT_TRUE(save_report("C:\\SMITH.RNT", at, "", true).ok);
  // The backup name was free, but with backups on the copy goes to .001, because the final save
  // will claim .RNK.
  EXPECT_EQ(testsupport::read_file(host("SMITH.001")), damaged);
  // The backup holds the report from the save before, which is whole, and not the damaged file.
  EXPECT_TRUE(checksum_right(testsupport::read_file(host("SMITH.RNK"))));
  // SetUp doesn't touch this setting, so it has to be switched off here.
  set_setting_byte(setting::BACKUP, 0);
}

TEST_F(ReportFile, BackupIsTheOldReportAndTheReportStaysInPlace) {
  Image im = full_v5();
  put("SMITH.RNT", im.bytes());
  put("SMITH.RNK", "stale backup");
  ResumePosition at;
  bool resumed;
  ASSERT_EQ(open(at, resumed), 1);
  // Only the last letter of the file's own extension changes; the dot in the directory name must
  // not be taken for it.
  EXPECT_EQ(backup_name("C:\\DATA.V1\\SMITH.RNT"), "C:\\DATA.V1\\SMITH.RNK");
  std::strcpy(report_value(3), "first");
  ASSERT_TRUE(save_report("C:\\SMITH.RNT", at, "", true).ok);
  // The backup is the file as it stood on the disk before this save, so it lacks "first", and it
  // replaces the stale one.
  EXPECT_EQ(testsupport::read_file(host("SMITH.RNK")), im.bytes());
  const std::string first = testsupport::read_file(host("SMITH.RNT"));
  EXPECT_EQ(saved_values(first)[3], "first");
  std::strcpy(report_value(3), "second");
  ASSERT_TRUE(save_report("C:\\SMITH.RNT", at, "", true).ok);
  // Each backup is one save behind: after the second save it equals the file the first one wrote.
  EXPECT_EQ(testsupport::read_file(host("SMITH.RNK")), first);
  EXPECT_EQ(saved_values(testsupport::read_file(host("SMITH.RNT")))[3], "second");
  // A new report has nothing to back up.
  init_new_report();
  ASSERT_TRUE(save_report("C:\\NEW.RNT", at, "", true).ok);
  // Asking for a backup when no file exists yet is no error and creates none.
  EXPECT_FALSE(testsupport::file_exists(host("NEW.RNK")));
}

TEST_F(ReportFile, DiskFullComesFromTheWriteAndAbortKeepsTheOldReport) {
  put("SMITH.RNT", "old");
  // Static, because the function below captures nothing and could not reach an ordinary local
  // variable.
  static int writes_failing;
  // Far more failures than one save uses up, so the save and the aborted retry below both fail.
  writes_failing = 1000;
  plat::host_ops().write = [](int fd, const void* buf, size_t n) -> long {
    if (writes_failing > 0) {
      --writes_failing;
      // An exhausted quota must be reported as a full disk, without naming the file.
      errno = EDQUOT;
      return -1;
    }
    return plat::default_host_ops().write(fd, buf, n);
  };
  const SaveResult full = save_report("C:\\SMITH.RNT", ResumePosition{}, "");
  EXPECT_FALSE(full.ok);
  EXPECT_EQ(save_failure_prompt("C:\\SMITH.RNT", full), "Disk Full!: A=Abort/R=Retry ");
  // The answer is pushed beforehand and read as soon as the prompt asks for it.
  push_key('A');
  EXPECT_FALSE(save_with_retry("C:\\SMITH.RNT", ResumePosition{}, ""));
  EXPECT_EQ(testsupport::read_file(host("SMITH.RNT")), "old");
  // Retry, then there is room.
  writes_failing = 1;
  // One failure is left: the first attempt uses it up, R starts the second, and that one goes
  // through.
  push_key('R');
  EXPECT_TRUE(save_with_retry("C:\\SMITH.RNT", ResumePosition{}, ""));
  EXPECT_TRUE(checksum_right(testsupport::read_file(host("SMITH.RNT"))));
}

TEST_F(ReportFile, OtherWriteErrorsNameTheirReason) {
  put("SMITH.RNT", "old");
  // The data is written but can't be confirmed on the disk, so the save has to fail before it
  // replaces the old report.
  plat::host_ops().fsync = [](int) -> int {
    errno = EIO;
    return -1;
  };
  const SaveResult failed = save_report("C:\\SMITH.RNT", ResumePosition{}, "");
  EXPECT_FALSE(failed.ok);
  EXPECT_EQ(save_failure_prompt("C:\\SMITH.RNT", failed),
            "Error writing C:\\SMITH.RNT: " + std::string(std::strerror(EIO)) +
                "  A=Abort/R=Retry ");
  EXPECT_EQ(testsupport::read_file(host("SMITH.RNT")), "old");
}

// ---- The fault loop: every failing host call leaves one whole report ----

// Names in the folder other than the ones a save may leave.
std::vector<std::string> strays_in(const std::string& dir) {
  std::vector<std::string> names;
  // Lists through the default operations, so that replaced ones can't disturb the check.
  plat::default_host_ops().list_dir(dir.c_str(), &names);
  std::vector<std::string> out;
  for (const std::string& n : names)
    if (n != "SMITH.RNT" && n != "SMITH.RNK") out.push_back(n);
  return out;
}

TEST_F(ReportFile, FaultLoopLeavesTheOldOrTheNewReport) {
  const std::string old_bytes = full_v5().bytes();
  for (bool backup : {false, true}) {
    // Each round makes a later host call fail, starting from fresh files. The loop ends with the
    // first round in which the save finishes before call number fail_at, so nothing was made to
    // fail.
    for (int fail_at = 1;; ++fail_at) {
      SCOPED_TRACE("backup " + std::to_string(backup) + ", failing host call " +
                   std::to_string(fail_at));
      // A failed save may leave the backup a link of the report: new files.
      ::unlink(host("SMITH.RNT").c_str());
      ::unlink(host("SMITH.RNK").c_str());
      put("SMITH.RNT", old_bytes);
      put("SMITH.RNK", "older backup");
      ResumePosition at;
      bool resumed;
      ASSERT_EQ(open(at, resumed), 1);
      for (int n = 0; n < kFieldCount; ++n) std::strcpy(report_value(n), sample(n).c_str());
      // Field 158 serves as the mark of the new report: it is "158" in the old file and 864 times
      // "n" in the new one.
      std::strcpy(report_value(158), std::string(864, 'n').c_str());

      testsupport::HostFaults::install(fail_at);
      const bool saved = save_report("C:\\SMITH.RNT", ResumePosition{'E', 0, 0}, "", backup).ok;
      testsupport::HostFaults::remove();
      // Fewer calls than fail_at mean that the save ran to its end undisturbed.
      const bool injected = testsupport::HostFaults::calls >= fail_at;

      std::string now = testsupport::read_file(host("SMITH.RNT"));
      bool is_old = now == old_bytes;
      // A half-written file could pass one of these tests, so checksum, number of values and the
      // mark must all fit.
      bool is_new = checksum_right(now) && saved_values(now).size() == size_t(kFieldCount) &&
                    saved_values(now)[158] == std::string(864, 'n');
      // A failed save may leave either report, since the failing call can come after the new one
      // is in place; a mixture or an empty file is what must not happen.
      EXPECT_TRUE(is_old || is_new);
      const std::string bak = testsupport::read_file(host("SMITH.RNK"));
      // The backup is whole as well: the older one, or the old report when a backup was asked for.
      EXPECT_TRUE(bak == "older backup" || (backup && bak == old_bytes));
      if (saved) {
        EXPECT_TRUE(is_new);
        if (backup) {
          EXPECT_EQ(bak, old_bytes);
        }
      }
      // Only a failing removal may leave a temporary file behind.
      if (saved || plat::host_ops().unlink == plat::default_host_ops().unlink) {
        std::vector<std::string> left = strays_in(dir_);
        if (!left.empty()) {
          // What a failed save left behind is cleared by this call, after which only the report
          // and its backup may remain.
          settle_interrupted_save("C:\\SMITH.RNT");
          EXPECT_EQ(strays_in(dir_), std::vector<std::string>{});
        }
      }
      if (!injected) {
        EXPECT_TRUE(saved);
        // Guards against a loop that ends at once because the save's calls weren't counted.
        EXPECT_GT(fail_at, 3);
        EXPECT_EQ(strays_in(dir_), std::vector<std::string>{});
        break;
      }
      // Stops the test if the save never gets through without a failure.
      ASSERT_LT(fail_at, 200);
    }
  }
}

TEST_F(ReportFile, SaveWithRetryAsksAgainUntilAbort) {
  put("SMITH.RNT", "old");
  plat::host_ops().open = [](const char* path, int flags, unsigned mode) -> int {
    // Only names containing ".~" are refused, which stops the save at its temporary file while the
    // report itself can still be opened.
    if (std::strstr(path, ".~") != nullptr) {
      errno = EACCES;
      return -1;
    }
    return plat::default_host_ops().open(path, flags, mode);
  };
  push_key('A');
  push_key('R');  // read first: one retry, then abort
  EXPECT_FALSE(save_with_retry("C:\\SMITH.RNT", ResumePosition{}, ""));
  // Both keys are used up, so the prompt was shown exactly twice.
  EXPECT_EQ(key_stack_depth(), 0);
  EXPECT_EQ(testsupport::read_file(host("SMITH.RNT")), "old");
  plat::host_ops() = plat::default_host_ops();
  EXPECT_TRUE(save_with_retry("C:\\SMITH.RNT", ResumePosition{}, ""));
}

}  // namespace

namespace {

using namespace x1007;

TEST_F(ReportFile, StateLineSaveKeepsTheValuesOnTheDisk) {
  Image im = full_v5();
  im.letter = 'C';
  put("SMITH.RNT", im.bytes());
  ResumePosition at;
  bool resumed;
  ASSERT_EQ(open(at, resumed), 1);
  // This value must not reach the disk: save_state_line works from the file and not from the
  // values in memory.
  std::strcpy(report_value(3), "stale copy in memory");
  // Another program saved newer values since this one read the report.
  Image newer = full_v5();
  newer.values[3] = "newer";
  newer.letter = 'D';
  put("SMITH.RNT", newer.bytes());

  ASSERT_TRUE(save_state_line("C:\\SMITH.RNT", "Q STATE").ok);
  std::string b = testsupport::read_file(host("SMITH.RNT"));
  EXPECT_EQ(std::string(b.data() + 33), "Q STATE");
  std::string expected = newer.bytes();
  // The whole 75-byte area is zeroed first, so no remains of an older line follow the new text.
  // The checksum byte stays, as it covers only the values.
  std::memset(&expected[33], 0, 75);
  std::memcpy(&expected[33], "Q STATE", 7);
  EXPECT_EQ(b, expected);  // only the state line changed
  // A file that is no report is not written.
  put("OTHER.RNT", "not a report at all");
  // A file that can't be recognised as a report is refused, because writing at offset 33 would
  // spoil foreign data.
  EXPECT_FALSE(save_state_line("C:\\OTHER.RNT", "Q").ok);
  EXPECT_EQ(testsupport::read_file(host("OTHER.RNT")), "not a report at all");
}

}  // namespace

namespace {

using namespace x1007;

// Two programs can start the same new report. The claim returns 1 while no file exists, so the
// clash shows only at the first save, which must refuse to replace the other one's file.
TEST_F(ReportFile, ANewReportSavedMeanwhileByAnotherProgramIsNotReplaced) {
  init_new_report();
  ASSERT_EQ(claim_report("C:\\SMITH.RNT"), 1);  // new: claimed at its first save
  put("SMITH.RNT", full_v5().bytes());          // another program saved it first
  const SaveResult refused = save_report("C:\\SMITH.RNT", ResumePosition{}, "");
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.reason, "saved by another program since this one started it");
  EXPECT_EQ(testsupport::read_file(host("SMITH.RNT")), full_v5().bytes());
  // Gives up the first claim so that the second half starts afresh.
  release_report();

  // The program that saves first keeps the claim on every later save.
  ::unlink(host("SMITH.RNT").c_str());
  ASSERT_EQ(claim_report("C:\\SMITH.RNT"), 1);
  ASSERT_TRUE(save_report("C:\\SMITH.RNT", ResumePosition{}, "").ok);
  // The file now exists, but this program wrote it itself; the second save must not mistake it for
  // another program's.
  ASSERT_TRUE(save_report("C:\\SMITH.RNT", ResumePosition{}, "").ok);
  release_report();
}

}  // namespace
