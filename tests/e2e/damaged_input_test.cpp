// Damaged files of every kind met by the suite's programs, end to end: each
// gives a clear message or a fresh report, the damaged file is kept, and no
// run ends by a signal or a sanitizer report.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "common/form_tables.h"
#include "common/launcher.h"
#include "common/report.h"
#include "platform/dosfs.h"
#include "tests/e2e/e2e_support.h"
#include "tests/support/addendum_record.h"
#include "tests/support/test_support.h"

namespace {

using e2e::BlockSettings;
using e2e::Install;
using e2e::RunResult;
using testsupport::addendum_record;

// Each test builds an installation, plants damage in one input (a file, the launcher block, the
// key script or a state line), runs form1007 or k1007 on scripted keys, and passes the result to
// expect_clean_end. After that it looks at the disk: whether the input kept its bytes and whether
// SMITH's report can be read. That last check, loadable, runs the report reader inside the test
// process, so it changes the drive mapping and the loaded report that later calls see. kFields is
// the number of values whole_report writes, and the offsets used to damage a report depend on its
// layout.
constexpr int kFields = 394;

// Byte 127 stays zero here because it is the checksum's place, which only whole_report fills in.
// Reports built straight from header() therefore carry a zero there.
std::string header() {
  std::string h(128, '\0');
  h.replace(0, 4, "CRS:");
  h[6] = 5;
  return h;
}

// A whole report: every value its number.
std::string whole_report() {
  // The 0x1A sits at offset 128, so the values start at 129. Each value is one digit and a NUL,
  // which puts field n at 129 + 2 * n: field 13 is the "3" at offset 155.
  std::string bytes = header() + "\x1A";
  uint8_t acc = 0;
  for (int n = 0; n < kFields; ++n) {
    std::string v = std::to_string(n % 10);
    // The length is size() + 1 so that the terminating NUL is summed too, matching the two bytes
    // appended on the next line.
    acc = x1007::checksum_add(acc, v.c_str(), v.size() + 1);
    bytes += v + '\0';
  }
  // Set after the loop, once all values are summed. The header is not part of the sum, so writing
  // into it here does not upset the result.
  bytes[127] = char(x1007::checksum_stored(acc));
  return bytes;
}

// Looks for the wording of the sanitizer runtimes: "AddressSanitizer" and its relatives contain
// the first text, while UndefinedBehaviorSanitizer prints "runtime error".
bool sanitizer_report(const RunResult& r) {
  return r.stderr_text.find("Sanitizer") != std::string::npos ||
         r.stderr_text.find("runtime error") != std::string::npos;
}

// The run ended by itself or when its script ran out; never by a signal.
void expect_clean_end(const RunResult& r) {
  EXPECT_FALSE(sanitizer_report(r)) << r.stderr_text.substr(0, 3000);
  // The bound follows the shell convention of 128 plus the signal number, by which a segmentation
  // fault (11) would give 139.
  EXPECT_LT(r.exit_code, 128) << r.stderr_text.substr(0, 3000);
}

bool loadable(const Install& inst, const std::string& dos_path) {
  if (!plat::drives_init(("C=" + inst.root).c_str(), inst.root.c_str())) return false;
  return x1007::read_report(dos_path) == x1007::ReadResult::whole;
}

// The standard fixes the output of mt19937 for a given seed, so a case has the same bytes in every
// run and a failure can be repeated.
std::string random_bytes(uint32_t seed, size_t n) {
  std::mt19937 rng(seed);
  std::string out;
  for (size_t i = 0; i < n; ++i) out += char(rng() & 0xFF);
  return out;
}

// ---- form1007 ----

TEST(DamagedInput, ReportsOfEveryDamageAreKeptAndANewReportIsSaved) {
  // The whole report is 129 + 394 * 2 = 917 bytes. Cutting it at 60 leaves part of the header;
  // cutting at 129 + 300 leaves 150 complete values out of 394.
  const std::string whole = whole_report();
  std::string with_ff = whole;
  // Offset 40 among the values is the digit of field 20, so the 0xFF replaces a value's text and
  // not its NUL.
  with_ff[129 + 40] = char(0xFF);
  // Skipping 129 + 2 bytes of the whole report drops field 0 with its NUL, so field 1 follows
  // directly after the 5000 sevens. Byte 127 is the zero from header(), and the case is still
  // expected to load.
  std::string long_value = header() + "\x1A" + std::string(5000, '7') + '\0' +
                           whole.substr(129 + 2);  // field 0 replaced
  struct Case {
    const char* note;
    std::string bytes;
    bool loads;  // read whole (its values kept), else kept aside
  } cases[] = {
      {"cut in the header", whole.substr(0, 60), false},
      {"cut in the values", whole.substr(0, 129 + 300), false},
      {"a 0xFF in a value", with_ff, false},
      {"a 5000-byte value", long_value, true},
      {"random bytes", random_bytes(7, 3000), false},
      {"random bytes after a good header", header() + "\x1A" + random_bytes(8, 3000), false},
      {"empty", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    Install inst = e2e::make_install("damaged-report");
    const std::string host = e2e::host_path(inst, "DATA\\SMITH.RNT");
    testsupport::write_file(host, c.bytes);
    // A report that cannot be read is announced; the first key dismisses it.
    RunResult r =
        e2e::run(inst, "form1007", {"SMITH"}, std::string(c.loads ? "" : "{Enter}") + "{F1}{F3}");
    expect_clean_end(r);
    EXPECT_EQ(r.exit_code, 0);
    // Must come before report_value below, which reads the report that this call loads.
    EXPECT_TRUE(loadable(inst, "C:\\DATA\\SMITH.RNT"));
    if (c.loads) {
      // Field 1 comes right after the 5000-byte value. Finding its "1" shows that the reader got
      // past the long text without losing count of the fields.
      EXPECT_EQ(std::string(x1007::report_value(1)), "1");
    } else {
      ASSERT_TRUE(testsupport::file_exists(e2e::host_path(inst, "DATA\\SMITH.RNK")));
      EXPECT_EQ(testsupport::read_file(e2e::host_path(inst, "DATA\\SMITH.RNK")), c.bytes);
    }
  }
}

// An addendum whose damage no save makes is kept aside under its own name,
// the appraiser is told (before anything is saved over it) what was loaded
// from it, and the save that follows writes what was loaded, never deleting
// or replacing the damaged file unkept.
TEST(DamagedInput, AddendaOfEveryDamageAreKeptAsideAndTold) {
  const std::string empty("\x07\xFF\xFF\xFF\xFF\x00\x00\x00", 8);
  const std::string first = addendum_record("Beginning line", -1);
  const std::string rental = addendum_record("Rental line", -1);
  const std::string good = "\x02" + first + rental + empty + empty;
  std::mt19937 rng(7);
  std::string noise(3000, '\0');
  for (char& c : noise) c = static_cast<char>(rng());
  noise[0] = '\x9C';  // no version of the file
  std::string bad_length = "\x02" + first + rental + "\x03" + empty.substr(1) + empty;
  struct Case {
    const char* what;
    std::string bytes;
    const char* sections;  // as the message names them; nullptr: any
  };
  const Case cases[] = {
      {"random bytes", noise, nullptr},
      {"half a file", good.substr(0, 1 + first.size() + rental.size() / 2), "Beginning"},
      {"a tail past anything a save writes", good + std::string((2u << 20), 'x'),
       "Beginning, Rental Data, Reconciliation, Ending"},
      {"an impossible record length", bad_length, "Beginning, Rental Data"},
      {"a cut end", good.substr(0, good.size() - 2), "Beginning, Rental Data, Reconciliation"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Install inst = e2e::make_install("damaged-rna");
    const std::string rna = e2e::host_path(inst, "DATA\\SMITH.RNA");
    testsupport::write_file(rna, c.bytes);
    RunResult r = e2e::run(inst, "form1007", {"SMITH"}, "{snap}{Enter}{F3}Y");
    expect_clean_end(r);
    ASSERT_FALSE(r.snaps.empty());
    EXPECT_EQ(r.snaps[0].rows[23].substr(0, 55),
              "SMITH.RNA could not be read: kept as SMITH.RNA.DAMAGED;")
        << e2e::run_dump(r);
    const std::string loaded = r.snaps[0].rows[24];
    EXPECT_EQ(loaded.substr(0, 25), "sections loaded from it: ");
    if (c.sections != nullptr) {
      EXPECT_EQ(loaded.substr(25, loaded.find_last_not_of(' ') - 24), c.sections);
    }
    EXPECT_EQ(testsupport::read_file(rna + ".DAMAGED"), c.bytes);
    if (c.sections != nullptr) {
      EXPECT_NE(testsupport::read_file(rna).find("Beginning line"), std::string::npos);
    }
    // What was saved reads well: no notice the next time.
    RunResult again = e2e::run(inst, "form1007", {"SMITH"}, "{snap}{F3}Y");
    ASSERT_FALSE(again.snaps.empty());
    EXPECT_SCREEN_LACKS(again.snaps[0], "could not be read") << e2e::run_dump(again);
  }
  // A whole addendum is no damage.
  Install inst = e2e::make_install("whole-rna");
  testsupport::write_file(e2e::host_path(inst, "DATA\\SMITH.RNA"), good);
  RunResult r = e2e::run(inst, "form1007", {"SMITH"}, "{snap}{F3}Y");
  ASSERT_FALSE(r.snaps.empty());
  EXPECT_SCREEN_LACKS(r.snaps[0], "could not be read");
  EXPECT_FALSE(testsupport::file_exists(e2e::host_path(inst, "DATA\\SMITH.RNA.DAMAGED")));
}

TEST(DamagedInput, CustomisationFileWithLongLinesOddQuotesAndHugeWidths) {
  Install inst = e2e::make_install("damaged-frm");
  std::string frm;
  frm += "\"" + std::string(5000, 'L') + "\",9999999999,NUMBER,3\r\n";
  frm += "\"\r\n";
  frm += "\"\"\"\"\"\",,,,,,\r\n";
  frm += "\"A\",-5,HOT_BOX,-1\r\n";
  frm += "\"B\",1e308,RIGHTTEXT,1e308\r\n";
  frm += "\"C\",0x7FFFFFFF,NUMBER,2" + std::string(3000, ',') + "\r\n";
  frm += "\"D\",nan,NUMBER,nan\n";
  frm += "\"E\",1,NUMBER,3\n";
  frm += "\"F\"" + std::string(4000, '"') + "\n";
  frm += std::string(6000, ',') + "\n";
  frm += "\"G\",2,HOT_BOX\n";
  const char with_nul[] = "\"H\0\xFF\",3,TEXT\n";
  frm += std::string(with_nul, sizeof with_nul - 1);
  for (int i = 0; i < 30; ++i) frm += "\"More " + std::to_string(i) + "\",40,TEXT\n";
  testsupport::write_file(inst.root + "/1007.FRM", frm);
  // Type into the custom page's fields and leave with a save.
  std::string keys = "{F1}K";
  for (int i = 0; i < 22; ++i) keys += "123456789012345678901234567890{Enter}";
  keys += "{snap}{F1}{F3}";
  RunResult r = e2e::run(inst, "form1007", {"SMITH"}, keys);
  ASSERT_GE(r.snaps.size(), 1u);
  EXPECT_SCREEN_HAS(r.snaps[0], "LLLLLLLLLL");
  expect_clean_end(r);
  EXPECT_TRUE(r.exit_code == 0 || r.exit_code == 97) << r.exit_code;
  EXPECT_EQ(testsupport::read_file(inst.root + "/1007.FRM"), frm);
  if (r.exit_code == 0) {
    EXPECT_TRUE(loadable(inst, "C:\\DATA\\SMITH.RNT"));
  }
}

// The literals are split after \x1A because a hex escape takes in every hex digit that follows:
// "\x1A1" would be read as one escape, not as Ctrl-Z and a "1".
TEST(DamagedInput, ReleaseFileWithoutCtrlZOrWithVeryLongLines) {
  // clang-format off
  const std::string cases[] = {
      std::string(20000, 'x'),                                   // no Ctrl-Z
      "notes\x1A" "1" + std::string(9000, 'v') + "\n" + std::string(9000, 'w'),
      "notes\x1A" "1\n\n\n\n\n\n\n" + std::string(300, 'V') + "\n",
      "notes\x1A" "1" + random_bytes(3, 5000),
      "\x1A",
  };
  // clang-format on
  for (const std::string& release : cases) {
    Install inst = e2e::make_install("damaged-release");
    testsupport::write_file(inst.root + "/RNT_MAP.FMI", release);
    // A report that cannot be read is announced; the first key dismisses it.
    RunResult r = e2e::run(inst, "form1007", {"SMITH"}, "{F1}{F3}");
    expect_clean_end(r);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(testsupport::read_file(inst.root + "/RNT_MAP.FMI"), release);
    EXPECT_TRUE(loadable(inst, "C:\\DATA\\SMITH.RNT"));
  }
}

TEST(DamagedInput, HelpFileCutShortOrOfAnyBytes) {
  const std::string good = testsupport::read_file(std::string(X1007_BIN_DIR) + "/FORM.HLP");
  // Makes sure that the cuts at 100 and 4008 bytes really remove something from the good file.
  ASSERT_GT(good.size(), 4008u * 2);
  // clang-format off
  const std::string cases[] = {
      "", good.substr(0, 100), good.substr(0, 4008), good.substr(0, 4008 * 2 + 17),
      random_bytes(4, 4008 * 3), std::string(4008 * 2, '\xFF'), good.substr(0, 4008) + std::string(4008, '\0'),
  };
  // clang-format on
  const std::string keys =
      "{Alt-H}{PgDn}{PgDn}{Down*30}{End}{PgUp}{Esc}"  // help on the index screen: page and scroll through it
      "{F1}{Alt-H}{Home}{Up}{PgDn*9}{Enter}{Esc}{Esc}"  // into a page, help there: to its ends and back
      "{Down}{Alt-H}{Tab}{F1}{Esc}"  // help on the next field, Tab and F1 inside it
      "{F1}{F3}";                    // back to the index, leave
  for (const std::string& help : cases) {
    SCOPED_TRACE(help.size());
    Install inst = e2e::make_install("damaged-help");
    testsupport::write_file(inst.root + "/FORM.HLP", help);
    RunResult r = e2e::run(inst, "form1007", {"SMITH"}, keys);
    expect_clean_end(r);
    // The same keys can land differently depending on what help the damaged file yields, so the
    // script may run out before the program leaves. Both endings are accepted.
    EXPECT_TRUE(r.exit_code == 0 || r.exit_code == 97) << r.exit_code;
    EXPECT_EQ(testsupport::read_file(inst.root + "/FORM.HLP"), help);
  }
}

// Every path pair, the report extension and the program names filled to the
// brim with no NUL anywhere.
BlockSettings block_without_nuls(const std::string& rptext) {
  BlockSettings s;
  const int pairs[] = {x1007::setting::MASPATH,  x1007::setting::DATPATH,  x1007::setting::DEFPATH,
                       x1007::setting::DOCPATH,  x1007::setting::PIMPATH,  x1007::setting::ADDPATH,
                       x1007::setting::TEXTPATH, x1007::setting::PAKPATH,  x1007::setting::COMPATH,
                       x1007::setting::COPYPATH, x1007::setting::ARCPATH,  x1007::setting::UTILPATH,
                       x1007::setting::PROGPATH, x1007::setting::PRINTPATH};
  // Drive and directory lie next to each other, so one run of this length fills both fields and
  // overwrites the NUL of each.
  const int pair_size = x1007::setting::kPathDriveSize + x1007::setting::kPathDirSize;
  for (int p : pairs) s.bytes.push_back({p, std::string(size_t(pair_size), 'A')});
  s.bytes.push_back({x1007::setting::RPTEXT, rptext});
  s.bytes.push_back({x1007::setting::SELFNAME, std::string(34, 'A')});
  s.bytes.push_back({x1007::setting::PRINTNAME, std::string(34, 'A')});
  s.bytes.push_back({x1007::setting::ABBREVS, std::string(11 * 15, 'A')});
  // The entries are 16 bytes apart and only the first 8 of each are filled: offsets 0, 16, 32 and
  // 48 from each base.
  for (int k = 0; k < 4; ++k) {
    s.bytes.push_back({x1007::setting::ZEROTEXT + 16 * k, std::string(8, 'A')});
    s.bytes.push_back({x1007::setting::PRINTZERO + 16 * k, std::string(8, 'A')});
  }
  return s;
}

// Both extensions are four characters with no NUL. "RNTR" starts with the RNT that the reports
// here use, while "AAAA" shares nothing with it. The scripts stop in different places, so no exit
// code is required.
TEST(DamagedInput, LauncherBlockWithTextsLackingTheirNul) {
  const char* scripts[] = {"{F1}{F3}",    "{Alt-P}",        "12345{Enter}{Esc}Y",
                           "{F2}{Alt-M}", "{Enter}{Alt-C}", "{Alt-I}"};
  for (const char* keys : scripts) {
    for (const char* rptext : {"AAAA", "RNTR"}) {
      SCOPED_TRACE(std::string(keys) + " " + rptext);
      Install inst = e2e::make_install("damaged-block", block_without_nuls(rptext));
      RunResult r = e2e::run(inst, "form1007", {"SMITH"}, keys);
      expect_clean_end(r);
      // The block's texts are kept within their fields: the commands written
      // back stay within theirs.
      std::string block = e2e::read_block(inst);
      EXPECT_EQ(block.size(), 2048u);
      // Where char is signed, the byte 0xAA reads as -86 and would never equal 0xAA; the cast
      // prevents that.
      EXPECT_EQ(uint8_t(block[x1007::kSignature]), 0xAA);
    }
  }
  Install inst = e2e::make_install("damaged-block-k", block_without_nuls("RNTR"));
  RunResult r = e2e::run(inst, "k1007", {"SMITH"}, "{Enter}{F3}{Enter}");
  expect_clean_end(r);
}

// The cases include a lead byte without its continuation, a three-byte character cut after two,
// tokens with no closing brace or no number, and numbers too big for 32 bits. The one with a NUL
// is given its length, 5, so that "cd" is kept.
TEST(DamagedInput, KeyScriptWithBadUtf8OrABrokenToken) {
  // clang-format off
  const std::string scripts[] = {
      "abc\xFF\xFE{Enter}", "\xC3(", "\xE2\x82", "{Ent", "{Down*}", "{Down*99999999999}",
      "{0x}", "{0xFFFFFFFFFF}", std::string("ab\0cd", 5), "{" + std::string(5000, 'A') + "}",
  };
  // clang-format on
  for (const std::string& keys : scripts) {
    SCOPED_TRACE(keys.substr(0, 40));
    Install inst = e2e::make_install("damaged-keys");
    RunResult r = e2e::run(inst, "form1007", {"SMITH"}, keys);
    expect_clean_end(r);
    EXPECT_EQ(r.exit_code, 97);
    EXPECT_FALSE(r.stderr_text.empty());  // the message names the token
    // Some scripts begin with good keys, such as "abc". Even then no report may be left behind.
    EXPECT_FALSE(testsupport::file_exists(e2e::host_path(inst, "DATA\\SMITH.RNT")));
  }
}

// ---- k1007 ----

Install print_install(const std::string& tag) {
  BlockSettings s;
  s.return_command = "FORM1007.EXE SMITH";
  Install inst = e2e::make_install(tag, s);
  // A sound report lets the k1007 tests blame the damaged input alone, and their closing loadable
  // check shows that the run left this report readable.
  testsupport::write_file(e2e::host_path(inst, "DATA\\SMITH.RNT"), whole_report());
  return inst;
}

TEST(DamagedInput, PrinterConfigurationOfAnyDamage) {
  const std::string good =
      testsupport::read_file(std::string(X1007_SOURCE_DIR) + "/data/pak/morv.pcd");
  // Spaces take the place of the newlines, so the length and all other text stay the same and only
  // the division into lines is lost.
  std::string no_newlines = good;
  for (char& c : no_newlines)
    if (c == '\n') c = ' ';
  const std::string cases[] = {
      "",
      good.substr(0, good.size() / 2),
      good.substr(0, 10),
      random_bytes(11, 4000),
      good + std::string(10000, 'Z') + "\n",
      std::string(10000, 'N') + "\n" + good,
      no_newlines,
      std::string(good.size(), '\xFF'),
      std::string(3000, '\n'),
  };
  for (const std::string& pcd : cases) {
    Install inst = print_install("damaged-pcd");
    const std::string host = e2e::host_path(inst, "PAK\\morv.pcd");
    testsupport::write_file(host, pcd);
    RunResult r = e2e::run(inst, "k1007", {"SMITH"}, "{Enter}{F3}{Enter}{F3}");
    expect_clean_end(r);
    EXPECT_EQ(testsupport::read_file(host), pcd);
    EXPECT_TRUE(loadable(inst, "C:\\DATA\\SMITH.RNT"));
  }
}

// The line is handed to k1007 as its second argument. One case has a number of 200 digits, far
// beyond any built-in integer type, and others have empty, overlong or missing parts between the
// tildes.
TEST(DamagedInput, StateLinesOfAnyDamage) {
  const std::string cases[] = {
      std::string(5000, '~'),
      "C" + std::string(3000, '~'),
      "C~" + std::string(4000, 'A'),
      "C~B1~" + std::string(200, '9') + "~1~130~F000100~FF~01~4",
      "F~A1~\xFF\xFE\xFD~~~~~~~~",
      "K~Z9",
      "J~A1~0101NF1F01TN0000FFFF~1~130~F000100~FF~01" + std::string(500, '@') + "~4",
      random_bytes(5, 300),
  };
  for (const std::string& line : cases) {
    SCOPED_TRACE(line.substr(0, 40));
    Install inst = print_install("damaged-state");
    RunResult r = e2e::run(inst, "k1007", {"SMITH", line}, "{Enter}{F3}{Enter}{F3}");
    expect_clean_end(r);
    EXPECT_TRUE(loadable(inst, "C:\\DATA\\SMITH.RNT"));
  }
}

TEST(DamagedInput, QueueFilesOfAnyDamage) {
  const std::string cases[] = {
      "",
      std::string(10000, 'S'),
      std::string(10000, 'S') + "\r\nSMITH\r\n",
      "SMITH",
      std::string(300, '\n'),
      random_bytes(9, 2000),
      std::string(2000, '\xFF'),
      "SMITH\r\n" + std::string(1000, '\xD3') + "\r\n",
      std::string("SM\0TH\r\nSMITH\r\n", 14),
  };
  for (const std::string& queue : cases) {
    Install inst = print_install("damaged-queue");
    const std::string host = e2e::host_path(inst, "DATA\\JOBS.Q");
    testsupport::write_file(host, queue);
    RunResult r =
        e2e::run(inst, "k1007", {"JOBS.Q", "K~A1"}, "{F3}{Enter}{F3}{Enter}{F3}{Enter}{F3}{Enter}");
    expect_clean_end(r);
    // The queue keeps its lines; only the marks of printed reports change.
    ASSERT_TRUE(testsupport::file_exists(host));
    // Compares sizes and not contents because a mark may change a byte, but it has to overwrite
    // one: an added or dropped line end would show here.
    EXPECT_EQ(testsupport::read_file(host).size(), queue.size());
    EXPECT_TRUE(loadable(inst, "C:\\DATA\\SMITH.RNT"));
  }
}

}  // namespace

namespace {

// A damaged report kept aside at the first save must survive the backup
// that the final save makes with the backup setting on.
TEST(DamagedInput, KeptDamagedReportSurvivesTheBackupOfLaterSaves) {
  const std::string damaged = header() + "\x1A" + "cut short";
  const char* scripts[] = {"{F2}{F1}{F3}", "{F2}{F2}{F1}{F3}", "{F1}{F3}"};
  for (const char* keys : scripts) {
    SCOPED_TRACE(keys);
    BlockSettings s;
    s.backup = true;
    Install inst = e2e::make_install("damaged-backup", s);
    testsupport::write_file(e2e::host_path(inst, "DATA\\SMITH.RNT"), damaged);
    // A free backup name too: it belongs to the final save, not to the
    // damaged report.
    RunResult r = e2e::run(inst, "form1007", {"SMITH"}, std::string("{snap}{Enter}") + keys);
    expect_clean_end(r);
    EXPECT_EQ(r.exit_code, 0);
    ASSERT_GE(r.snaps.size(), 1u);
    EXPECT_SCREEN_HAS(r.snaps[0], "old file kept as SMITH.001") << r.snaps[0].rows[24];
    EXPECT_EQ(testsupport::read_file(e2e::host_path(inst, "DATA\\SMITH.001")), damaged);
    EXPECT_TRUE(loadable(inst, "C:\\DATA\\SMITH.RNT"));
  }
}

}  // namespace
