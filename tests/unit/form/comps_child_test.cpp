// The comparables database as a child: what it is given, and the report
// read back when it returns.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <optional>

#include <string>

#include "common/exit.h"
#include "common/keyboard.h"
#include "common/report.h"
#include "form/editor/frame.h"
#include "form/editor/state.h"
#include "platform/dosfs.h"
#include "tests/support/test_support.h"

namespace {

using namespace x1007;

// A drive C: in a fresh folder holding a saved report and a stand-in
// database program that does what the test asks.
class CompsChildTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testsupport::temp_drive_c("comps");
    cwd_.emplace(dir_);
    form::g_ed.report_name = "SMITH.RNT";
    form::g_ed.report_path = "C:\\SMITH.RNT";
    init_new_report();
    ASSERT_TRUE(save_report(form::g_ed.report_path, ResumePosition{}, "").ok);
    clear_keys();
  }
  void write_database(const std::string& body) {
    std::string path = dir_ + "/cmpdb";
    testsupport::write_file(path, "#!/bin/sh\n" + body + "\n");
    ::chmod(path.c_str(), 0755);
  }
  std::string dir_;
  std::optional<testsupport::WorkingDirectory> cwd_;
};

TEST_F(CompsChildTest, GetsTheReportNameAndTheExportFlag) {
  write_database("echo \"$@\" > args.txt");
  form::run_comps_database(false);
  EXPECT_EQ(testsupport::read_file(dir_ + "/args.txt"), "SMITH.RNT\n");
  form::run_comps_database(true);
  EXPECT_EQ(testsupport::read_file(dir_ + "/args.txt"), "SMITH.RNT -A\n");
}

TEST_F(CompsChildTest, ReportDamagedByTheChildEndsWithCode2) {
  write_database("printf 'not a report' > SMITH.RNT");
  EXPECT_EXIT(
      {
        exit_hooks().before_end = [](int code, std::string_view message) {
          _exit(message == "Unable to reload report file:  C:\\SMITH.RNT" ? code : 50);
        };
        push_key(key::Enter);
        form::run_comps_database(false);
        _exit(60);
      },
      ::testing::ExitedWithCode(kExitReload), "");
}

}  // namespace
