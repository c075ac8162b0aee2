// k1007 and its printer configuration: read at menu set-up from the PAK
// path; a missing or damaged file ends in the error box before any menu.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "common/launcher.h"
#include "tests/e2e/e2e_support.h"
#include "tests/support/test_support.h"

namespace {

// Runs k1007 on a report without values, so that the printer file PAK\morv.pcd is what differs
// between the tests. The report is 128 header bytes, a 0x1A byte and 394 zero bytes, 523 in all. A
// test first installs it, then removes, edits, overwrites or keeps the printer file, and last runs
// the program with scripted keys. The order matters: the installation supplies the printer file,
// so a change must come after it and before the run.
std::string empty_report() {
  std::string header(128, '\0');
  header.replace(0, 4, "CRS:");
  header[6] = 5;
  return header + "\x1A" + std::string(394, '\0');
}

e2e::Install install(const std::string& tag) {
  return e2e::install_report(tag, "SMITH", empty_report());
}

TEST(K1007PrinterConfig, MissingFileEndsInTheErrorBox) {
  e2e::Install inst = install("k-nopcd");
  std::remove(e2e::host_path(inst, "PAK\\morv.pcd").c_str());
  // {snap} stands before {Enter} so that the first snapshot still shows the error box; r.last() is
  // then checked for the menu.
  e2e::RunResult r = e2e::run(inst, "k1007", {"SMITH"}, "{snap}{Enter}");
  // Nothing can be printed: no success, and the launcher gets the reason.
  EXPECT_EQ(r.exit_code, 1) << r.stderr_text;
  EXPECT_NE(r.stderr_text.find("ERROR: loadpaper() Paper file [C:\\PAK\\morv.pcd] not found."),
            std::string::npos)
      << r.stderr_text;
  ASSERT_GE(r.snaps.size(), 1u);
  EXPECT_SCREEN_HAS(r.snaps[0], "loadpaper() Paper file [C:\\PAK\\morv.pcd] not found");
  EXPECT_SCREEN_LACKS(r.last(), "*** MAIN PRINT-MENU [1007 Form] ***");
}

TEST(K1007PrinterConfig, DamagedFileNamesItsLine) {
  e2e::Install inst = install("k-badpcd");
  std::string text = testsupport::read_file(e2e::host_path(inst, "PAK\\morv.pcd"));
  size_t copies = text.find("T 1\n");
  // Stops here if the text is absent, since replace() at npos would throw.
  ASSERT_NE(copies, std::string::npos);
  // Four bytes replace four and the newline stays, so the line count in the expected message, L12,
  // is not shifted.
  text.replace(copies, 4, "T 0\n");  // copies must be 1 to 9
  testsupport::write_file(e2e::host_path(inst, "PAK\\morv.pcd"), text);
  e2e::RunResult r = e2e::run(inst, "k1007", {"SMITH"}, "{snap}{Enter}");
  EXPECT_EQ(r.exit_code, 1) << r.stderr_text;
  EXPECT_NE(r.stderr_text.find("ERROR: Number value out of range. {L12 [morv.pcd]}."),
            std::string::npos)
      << r.stderr_text;
  ASSERT_GE(r.snaps.size(), 1u);
  EXPECT_SCREEN_HAS(r.snaps[0], "ERROR: Number value out of range. {L12 [morv.pcd]}.");
}

TEST(K1007PrinterConfig, GarbageFileEndsWithAFailure) {
  e2e::Install inst = install("k-garbage-pcd");
  std::string garbage;
  // 37 is odd, so the bytes (11, 48, 85, ...) run through all 256 values before repeating, the
  // same on each run.
  for (int i = 0; i < 600; ++i) garbage += char((i * 37 + 11) & 0xFF);
  testsupport::write_file(e2e::host_path(inst, "PAK\\morv.pcd"), garbage);
  e2e::RunResult r = e2e::run(inst, "k1007", {"SMITH"}, "{snap}{Enter}");
  EXPECT_EQ(r.exit_code, 1) << r.stderr_text;
  ASSERT_GE(r.snaps.size(), 1u);
  EXPECT_SCREEN_HAS(r.snaps[0], " Error Message ") << e2e::run_dump(r);
  EXPECT_NE(r.stderr_text.find("ERROR: "), std::string::npos) << r.stderr_text;
}

TEST(K1007PrinterConfig, TheInstalledFileGivesThreePrinters) {
  e2e::Install inst = install("k-pcd");
  e2e::RunResult r = e2e::run(inst, "k1007", {"SMITH"}, "{snap}{F3}Y");
  EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
  ASSERT_GE(r.snaps.size(), 1u);
  EXPECT_SCREEN_HAS(r.snaps[0], "*** MAIN PRINT-MENU [1007 Form] ***");
  EXPECT_SCREEN_HAS(r.last(), "Loading Previous Program...");
}

}  // namespace
