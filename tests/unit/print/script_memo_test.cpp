// PAK files and the printer configuration kept in memory for a queue run.
#include "print/start/script_memo.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/dosfs.h"
#include "tests/support/test_support.h"

namespace {

TEST(ScriptMemo, AQueueReadsEachFileOnceUntilACommandMayHaveChangedIt) {
  std::string root = testsupport::make_temp_dir("script-memo");
  plat::drives_init(("C=" + root).c_str(), root.c_str());
  testsupport::write_file(root + "/1007-A.PAK", "first");
  std::string text;

  // Outside a queue every read goes to the file.
  ASSERT_TRUE(print::read_script_file("C:\\1007-A.PAK", text, 1024));
  EXPECT_EQ(text, "first");
  testsupport::write_file(root + "/1007-A.PAK", "second");
  ASSERT_TRUE(print::read_script_file("C:\\1007-A.PAK", text, 1024));
  EXPECT_EQ(text, "second");

  // In a queue the first read is kept, found or not.
  print::begin_script_memo();
  ASSERT_TRUE(print::read_script_file("C:\\1007-A.PAK", text, 1024));
  EXPECT_FALSE(print::read_script_file("C:\\1007-B.PAK", text, 1024));
  testsupport::write_file(root + "/1007-A.PAK", "third");
  testsupport::write_file(root + "/1007-B.PAK", "made");
  ASSERT_TRUE(print::read_script_file("C:\\1007-A.PAK", text, 1024));
  EXPECT_EQ(text, "second");
  EXPECT_FALSE(print::read_script_file("C:\\1007-B.PAK", text, 1024));
  // ... but never past a smaller limit than it was read with.
  EXPECT_FALSE(print::read_script_file("C:\\1007-A.PAK", text, 2));

  // A command that wrote a file or ran a program drops what was kept.
  print::forget_script_memo();
  ASSERT_TRUE(print::read_script_file("C:\\1007-A.PAK", text, 1024));
  EXPECT_EQ(text, "third");
  ASSERT_TRUE(print::read_script_file("C:\\1007-B.PAK", text, 1024));
  EXPECT_EQ(text, "made");

  // The queue's end too.
  print::end_script_memo();
  testsupport::write_file(root + "/1007-A.PAK", "fourth");
  ASSERT_TRUE(print::read_script_file("C:\\1007-A.PAK", text, 1024));
  EXPECT_EQ(text, "fourth");
}

}  // namespace
