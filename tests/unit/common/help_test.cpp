// The help viewer's ways in and out: a missing file, a short file, a record
// shown and closed.
#include <gtest/gtest.h>

#include <unistd.h>
#include <optional>

#include <string>

#include "common/keyboard.h"
#include "common/scratch.h"
#include "common/screen.h"
#include "common/window.h"
#include "platform/dosfs.h"
#include "platform/presenter.h"
#include "platform/video.h"
#include "tests/support/test_support.h"

namespace {

using namespace x1007;

// Screen cells, cursor shape and the key stack are shared by all tests in the process, so SetUp
// puts each into a known state and empties the keys, and TearDown leaves no key behind for a later
// test.
class HelpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testsupport::temp_drive_c("help");
    cwd_.emplace(dir_);
    // The dots are a marker: a dot found in a cell after show_help means no help text was left
    // there.
    for (auto& c : plat::video().cells) c = plat::Cell{'.', 0x07};
    set_cursor_shape(6, 7);
    clear_keys();
    reset_buf();
  }
  void TearDown() override { clear_keys(); }
  std::string dir_;
  std::optional<testsupport::WorkingDirectory> cwd_;
};

TEST_F(HelpTest, MissingFileOnlyBeeps) {
  int bells = plat::presenter_bell_count();
  push_key(key::Esc);
  show_help("FORM.HLP", 0);
  EXPECT_EQ(plat::presenter_bell_count() - bells, 1);
  EXPECT_EQ(key_stack_depth(), 1);  // no key was read
  EXPECT_EQ(plat::video().shape_start, 6);
  EXPECT_EQ(window_level(), -1);
}

TEST_F(HelpTest, ShortFileBeepsAndRestoresTheScreen) {
  // 100 bytes cannot fill one record, which takes 4008 bytes in the paging test below.
  testsupport::write_file(dir_ + "/FORM.HLP", std::string(100, 'x'));
  int bells = plat::presenter_bell_count();
  show_help("FORM.HLP", 0);
  EXPECT_EQ(plat::presenter_bell_count() - bells, 1);
  EXPECT_EQ(plat::cell_at(0, 0)->ch, '.');
  EXPECT_EQ(window_level(), -1);
  EXPECT_EQ(plat::video().shape_start, 0);
  EXPECT_EQ(plat::video().shape_end, 7);
}

TEST_F(HelpTest, PagingStaysWithinTheRecordsAndClosingRestores) {
  // One record is 8 bytes followed by 2000 two-byte pairs, 4008 bytes; the file holds two.
  std::string record(8, '\0');
  for (int i = 0; i < 2000; ++i) record += std::string{'H', '\x01'};
  testsupport::write_file(dir_ + "/FORM.HLP", record + record);
  // Up comes at the first record and Down twice after the last is reached, so both ends are tried.
  // The 0 only ends the list.
  const int keys[] = {key::Up, key::PgDn, key::Down, key::Down, key::PgUp, 'q', 0};
  push_keys(keys);
  int bells = plat::presenter_bell_count();
  show_help("FORM.HLP", 7);  // beyond the file: starts at the first record
  EXPECT_EQ(plat::presenter_bell_count() - bells, 0);  // every read succeeded
  EXPECT_EQ(key_stack_depth(), 0);
  EXPECT_EQ(plat::cell_at(12, 40)->ch, '.');
  EXPECT_EQ(window_level(), -1);
  EXPECT_EQ(scratch_left(), kScratchSize);  // the record buffer was given back
}

}  // namespace
