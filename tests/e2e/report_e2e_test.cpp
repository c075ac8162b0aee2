// form1007 and the report file, headless: the new report left at once, the
// backup of the previous one, and a save that fails.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "common/launcher.h"
#include "platform/dosfs.h"
#include "tests/e2e/e2e_support.h"
#include "tests/support/test_support.h"

namespace {

using e2e::BlockSettings;
using e2e::Install;
using e2e::RunResult;

constexpr int kFields = 394;
constexpr size_t kHeader = 128;

// ZEROTEXT[0] "0": computed fields of a new report show a formatted zero.
BlockSettings with_zero_text(bool backup = false) {
  BlockSettings s;
  s.backup = backup;
  s.bytes.push_back({x1007::setting::ZEROTEXT, std::string("0\0", 2)});
  return s;
}

std::vector<std::string> values_of(const std::string& bytes) {
  std::vector<std::string> out;
  size_t at = kHeader + 1;
  while (at < bytes.size()) {
    size_t nul = bytes.find('\0', at);
    if (nul == std::string::npos) break;
    out.push_back(bytes.substr(at, nul - at));
    at = nul + 1;
  }
  return out;
}

uint8_t stored_checksum(const std::string& bytes) {
  uint8_t acc = 0;
  for (size_t i = kHeader + 1; i < bytes.size(); ++i) {
    acc = uint8_t(acc + int(int8_t(uint8_t(bytes[i]))) % 8);
  }
  return uint8_t(acc % 255);
}

// Report fields of the form that hold a computed number, with its text in a
// new report: the grid totals of the three comparables and the amount due.
std::string new_report_value(int n) {
  if (n >= 42 + 104 && n < 42 + 116) {
    int k = (n - 42 - 104) % 4;
    return (k == 1 || k == 2) ? "0.00" : "       0";
  }
  if (n == 168 + 20) return "      0.00";
  return "";
}

void expect_new_report(const std::string& bytes) {
  ASSERT_GT(bytes.size(), kHeader + 1);
  EXPECT_EQ(bytes.substr(0, 7), std::string("CRS:\0\0\x05", 7));
  EXPECT_EQ(bytes[128], '\x1A');
  EXPECT_EQ(bytes[33], '\0');  // the form program clears the state line
  EXPECT_EQ(uint8_t(bytes[127]), stored_checksum(bytes));
  std::vector<std::string> v = values_of(bytes);
  ASSERT_EQ(v.size(), size_t(kFields));
  EXPECT_EQ(bytes.back(), '\0');
  for (int n = 0; n < kFields; ++n) EXPECT_EQ(v[size_t(n)], new_report_value(n)) << n;
}

TEST(ReportEndToEnd, NewReportLeftAtOnceHoldsEveryField) {
  Install inst = e2e::make_install("report-new", with_zero_text());
  RunResult r = e2e::run(inst, "form1007", {"NEW.RNT"}, "{F3}Y");
  EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
  std::string saved = testsupport::read_file(e2e::host_path(inst, "DATA\\NEW.RNT"));
  expect_new_report(saved);
  // The resume bytes name a page of the form or nothing.
  EXPECT_TRUE(saved[18] == '\0' || (saved[18] >= 'A' && saved[18] <= 'K'));
  std::vector<std::string> names;
  plat::default_host_ops().list_dir(e2e::host_path(inst, "DATA").c_str(), &names);
  for (const std::string& n : names) EXPECT_EQ(n.find(".~"), std::string::npos) << n;
}

TEST(ReportEndToEnd, BackupKeepsThePreviousReportUnderK) {
  Install inst = e2e::make_install("report-backup", with_zero_text(true));
  RunResult first = e2e::run(inst, "form1007", {"NEW.RNT"}, "{F3}Y");
  ASSERT_EQ(first.exit_code, 0) << first.stderr_text;
  const std::string report = e2e::host_path(inst, "DATA\\NEW.RNT");
  const std::string backup = e2e::host_path(inst, "DATA\\NEW.RNK");
  EXPECT_FALSE(testsupport::file_exists(backup));  // nothing to keep the first time
  // Mark the previous report so that its copy can be told from the new one.
  std::string previous = testsupport::read_file(report);
  previous[108] = 'X';
  testsupport::write_file(report, previous);

  RunResult second = e2e::run(inst, "form1007", {"NEW.RNT"}, "{F3}Y");
  ASSERT_EQ(second.exit_code, 0) << second.stderr_text;
  EXPECT_EQ(testsupport::read_file(backup), previous);
  std::string now = testsupport::read_file(report);
  EXPECT_EQ(now[108], 'X');  // the reserved text is written back
  EXPECT_EQ(uint8_t(now[127]), stored_checksum(now));
}

TEST(ReportEndToEnd, FailingSaveAsksAndLeavesThePreviousReport) {
  Install inst = e2e::make_install("report-fail", with_zero_text(true));
  const std::string report = e2e::host_path(inst, "DATA\\NEW.RNT");
  RunResult first = e2e::run(inst, "form1007", {"NEW.RNT"}, "{F3}Y");
  ASSERT_EQ(first.exit_code, 0) << first.stderr_text;
  const std::string previous = testsupport::read_file(report);

  // The backup cannot be made: a folder holds its name.
  ASSERT_EQ(::mkdir(e2e::host_path(inst, "DATA\\NEW.RNK").c_str(), 0777), 0);
  RunResult r = e2e::run(inst, "form1007", {"NEW.RNT"}, "{F3}Y{snap}R{snap}A");
  EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
  const std::string prompt =
      "Error writing C:\\DATA\\NEW.RNT: " + std::string(std::strerror(EISDIR)) +
      "  A=Abort/R=Retry ";
  int prompts = 0;
  for (const e2e::Snapshot& s : r.snaps) {
    if (s.reason != "snap") continue;
    EXPECT_EQ(s.rows[23].substr(4, prompt.size()), prompt);
    ++prompts;
  }
  EXPECT_EQ(prompts, 2);  // asked again after R
  EXPECT_EQ(testsupport::read_file(report), previous);
  std::vector<std::string> names;
  plat::default_host_ops().list_dir(e2e::host_path(inst, "DATA").c_str(), &names);
  for (const std::string& n : names) EXPECT_EQ(n.find(".~"), std::string::npos) << n;
}

TEST(ReportEndToEnd, OldVersionWithoutConversionEndsTheProgram) {
  Install inst = e2e::make_install("report-old", with_zero_text());
  std::string header(kHeader, '\0');
  std::memcpy(&header[0], "CRS:", 4);
  header[6] = 2;
  const std::string old_file = header + "\x1A" + std::string(kFields, '\0');
  const std::string report = e2e::host_path(inst, "DATA\\OLD.RNT");
  testsupport::write_file(report, old_file);
  RunResult r = e2e::run(inst, "form1007", {"OLD.RNT"}, "{Enter}");
  EXPECT_EQ(r.exit_code, 1);
  const std::string message = "First Run Maint to Convert Old RNT File.";
  EXPECT_EQ(r.last().rows[23].substr(0, message.size()), message);
  EXPECT_EQ(testsupport::read_file(report), old_file);
}

TEST(ReportEndToEnd, DamagedReportIsKeptUnderItsBackupName) {
  Install inst = e2e::make_install("report-damaged", with_zero_text());
  const std::string damaged = std::string("CRS:\0\0\x05", 7) + "cut short";
  const std::string report = e2e::host_path(inst, "DATA\\SMITH.RNT");
  testsupport::write_file(report, damaged);
  // The appraiser is told over the first screen, with the name it is kept as.
  RunResult r = e2e::run(inst, "form1007", {"SMITH.RNT"}, "{snap}{Enter}{snap}{F3}Y");
  EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
  ASSERT_GE(r.snaps.size(), 2u);
  EXPECT_EQ(r.snaps[0].rows[24].rfind(
                "Could not read SMITH.RNT: new report started, old file kept as SMITH.RNK", 0),
            0u)
      << r.snaps[0].rows[24];
  EXPECT_GE(r.snaps[0].bells, 1);
  EXPECT_SCREEN_HAS(r.snaps[0], "SINGLE FAMILY COMPARABLE RENT SCHEDULE");
  EXPECT_SCREEN_LACKS(r.snaps[1], "Could not read");
  EXPECT_EQ(testsupport::read_file(e2e::host_path(inst, "DATA\\SMITH.RNK")), damaged);
  expect_new_report(testsupport::read_file(report));
}

}  // namespace
