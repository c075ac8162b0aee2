// form1007's save at the exit: the report, its backup and where DEFAULTS
// lives.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "common/launcher.h"
#include "tests/e2e/e2e_support.h"
#include "tests/support/test_support.h"

namespace {

// The report opens on its first page: F1 leads to the index screen, where
// F3 and Alt-P end the run.
using e2e::BlockSettings;
using e2e::Install;

// Two runs share one installation: the first, with BACKUP off, creates the report, and the second,
// with it on, has to move that report aside.
TEST(Form1007Save, BackupKeepsThePreviousReport) {
  BlockSettings s;
  Install inst = e2e::make_install("backup", s);
  ASSERT_EQ(e2e::run(inst, "form1007", {"SMITH", "create"}, "{F1}{F3}").exit_code, 0);
  std::string report = e2e::host_path(inst, "DATA\\SMITH.RNT");
  std::string backup = e2e::host_path(inst, "DATA\\SMITH.RNK");
  ASSERT_TRUE(testsupport::file_exists(report));
  EXPECT_FALSE(testsupport::file_exists(backup));  // BACKUP off
  // Read before the second run, which puts a new file under the same name.
  std::string first = testsupport::read_file(report);

  // The program sees settings only through the block file, so the changed one must be written out
  // again; this also clears the command lines the first run left there.
  s.backup = true;
  testsupport::write_file(inst.block_path, e2e::make_block(s));
  ASSERT_EQ(e2e::run(inst, "form1007", {"SMITH"}, "{F1}{F3}").exit_code, 0);
  EXPECT_EQ(testsupport::read_file(backup), first);
  // The backup is made by renaming, so the report exists here only if the save then wrote it anew.
  EXPECT_TRUE(testsupport::file_exists(report));
}

// With no earlier JONES.RNT there is nothing to rename, and the save must still go through.
TEST(Form1007Save, BackupOfANewReportRenamesNothing) {
  BlockSettings s;
  s.backup = true;
  Install inst = e2e::make_install("backupnew", s);
  ASSERT_EQ(e2e::run(inst, "form1007", {"JONES"}, "{F1}{F3}").exit_code, 0);
  EXPECT_TRUE(testsupport::file_exists(e2e::host_path(inst, "DATA\\JONES.RNT")));
  EXPECT_FALSE(testsupport::file_exists(e2e::host_path(inst, "DATA\\JONES.RNK")));
}

TEST(Form1007Save, DefaultsLiveInDefpathTheirReviewInDatpath) {
  BlockSettings s;
  s.paths = {{x1007::setting::DEFPATH, "C:", "\\DEF\\"}};
  Install inst = e2e::make_install("defaults", s);
  // Planted in the data folder, so that its absence after Alt-P shows the review is looked for
  // there and not in DEFPATH.
  std::string review = e2e::host_path(inst, "DATA\\Defaults.$R$");
  testsupport::write_file(review, "old review");
  ASSERT_EQ(e2e::run(inst, "form1007", {"Defaults"}, "{F1}{Alt-P}").exit_code, 0);
  EXPECT_TRUE(testsupport::file_exists(e2e::host_path(inst, "DEF\\Defaults.RNT")));
  EXPECT_FALSE(testsupport::file_exists(e2e::host_path(inst, "DATA\\Defaults.RNT")));
  EXPECT_FALSE(testsupport::file_exists(review));
}

// A report that is a link to another report on the drive stays one report:
// the save goes to the file the link leads to, and the link stays.
TEST(Form1007Save, AReportLinkedToAnotherFileIsSavedThroughTheLink) {
  BlockSettings s;
  s.backup = true;
  Install inst = e2e::make_install("savelink", s);
  ASSERT_EQ(e2e::run(inst, "form1007", {"OTHER"}, "{F1}{F3}").exit_code, 0);
  const std::string link = e2e::host_path(inst, "DATA\\SMITH.RNT");
  ASSERT_EQ(::symlink("OTHER.RNT", link.c_str()), 0);
  e2e::RunResult r = e2e::run(inst, "form1007", {"SMITH"}, "12 Oak St{Enter}{F1}{F3}");
  ASSERT_EQ(r.exit_code, 0) << e2e::run_dump(r);
  struct stat st {};
  ASSERT_EQ(::lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  const std::string other = testsupport::read_file(e2e::host_path(inst, "DATA\\OTHER.RNT"));
  EXPECT_NE(other.find("12 Oak St"), std::string::npos);
  // The backup of the report as it was, under the name it was opened by.
  const std::string backup = e2e::host_path(inst, "DATA\\SMITH.RNK");
  ASSERT_TRUE(testsupport::file_exists(backup));
  EXPECT_EQ(testsupport::read_file(backup).find("12 Oak St"), std::string::npos);
}

TEST(Form1007Save, FailedSaveAsksAndTheChainGoesOnAfterAbort) {
  Install inst = e2e::make_install("savefail");
  // A folder where the report should be: no save can replace it.
  std::string report = e2e::host_path(inst, "DATA\\SMITH.RNT");
  ASSERT_EQ(::mkdir(report.c_str(), 0777), 0);
  // Alt-P saves before it chains. The first snapshot shows the failed save's question; x is no
  // answer, r tries again and fails on the same folder, and A gives up the save.
  e2e::RunResult r = e2e::run(inst, "form1007", {"SMITH"}, "{F1}{Alt-P}{snap}xr{snap}A");
  EXPECT_EQ(r.exit_code, 0);
  ASSERT_GE(r.snaps.size(), 3u);
  const std::string prompt = "Error writing C:\\DATA\\SMITH.RNT: Is a directory  A=Abort/R=Retry ";
  EXPECT_EQ(r.snaps[0].rows[23].substr(4, prompt.size()), prompt);
  EXPECT_EQ(r.snaps[1].rows[23].substr(4, prompt.size()), prompt);  // asked again after R
  EXPECT_EQ(r.snaps[1].bells, 1);                                   // x was refused
  EXPECT_EQ(r.last().rows[23].substr(0, 24), "Loading Print Program...");
  // The print program is still handed the report's name, although nothing was saved.
  EXPECT_EQ(e2e::block_text(inst, x1007::kNextCommand), "C:\\X1007\\K1007.EXE SMITH.RNT");
}

}  // namespace
