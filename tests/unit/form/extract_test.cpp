// The other report's reader (positions, the version conversion, damaged
// files) and the rule that turns a typed name into its path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/form_tables.h"
#include "common/launcher.h"
#include "form/extract/extract.h"
#include "platform/dosfs.h"
#include "tests/support/setting_text.h"
#include "tests/support/test_support.h"

namespace {

using namespace form;
namespace setting = x1007::setting;

// A report file: header "CRS:" with the version, 0x1A, the values.
std::string report(int version, int count, char sep = 0x1A) {
  std::string b(128, '\0');
  b.replace(0, 4, "CRS:");
  b[6] = static_cast<char>(version);
  b.push_back(sep);
  for (int i = 0; i < count; ++i) b += "v" + std::to_string(i) + '\0';
  return b;
}

class SourceFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testsupport::make_temp_dir("extract");
    ASSERT_TRUE(plat::drives_init(("C=" + dir_).c_str(), dir_.c_str()));
    testsupport::put_setting_text(setting::RPTEXT, "RNT", 4);
    testsupport::put_setting_text(setting::DATPATH, "C:", 3);
    testsupport::put_setting_text(setting::DATPATH + 3, "\\DATA\\", 64);
  }
  void put(const std::string& name, const std::string& bytes) {
    testsupport::write_file(dir_ + "/" + name, bytes);
  }
  std::string dir_;
};

TEST_F(SourceFile, PositionsAndReadsInOrder) {
  put("A.RNT", report(5, 394));
  SourceReport src;
  ASSERT_TRUE(open_source_report(src, "C:\\A.RNT", 42));
  std::string v;
  ASSERT_TRUE(next_source_field(src, v));
  EXPECT_EQ(v, "v42");
  ASSERT_TRUE(next_source_field(src, v));
  EXPECT_EQ(v, "v43");
  close_source_report(src);
}

// Version 4 holds 374 values: fields 374..393 come back empty without
// reading; version 3 lacks 160, 165 and 167..373 as well.
TEST_F(SourceFile, OlderVersionsThroughTheConversion) {
  put("V4.RNT", report(4, 374));
  SourceReport src;
  ASSERT_TRUE(open_source_report(src, "C:\\V4.RNT", 373));
  std::string v;
  ASSERT_TRUE(next_source_field(src, v));
  EXPECT_EQ(v, "v373");
  for (int f = 374; f < 394; ++f) {
    ASSERT_TRUE(next_source_field(src, v)) << f;
    EXPECT_EQ(v, "") << f;
  }
  close_source_report(src);

  put("V3.RNT", report(3, 165));
  ASSERT_TRUE(open_source_report(src, "C:\\V3.RNT", 159));
  std::vector<std::string> got;
  for (int f = 159; f < 168; ++f) {
    ASSERT_TRUE(next_source_field(src, v)) << f;
    got.push_back(v);
  }
  EXPECT_EQ(got,
            (std::vector<std::string>{"v159", "", "v160", "v161", "v162", "v163", "", "v164", ""}));
  close_source_report(src);
}

TEST_F(SourceFile, DamagedFilesAreRefused) {
  struct Case {
    const char* why;
    std::string bytes;
    int index;
  } cases[] = {
      {"not a report", std::string(200, 'x'), 0},
      {"header cut short", report(5, 0).substr(0, 100), 0},
      {"version without conversion", report(2, 394), 0},
      {"no separator", report(5, 394, 'x'), 0},
      {"ends before the field", report(5, 10), 20},
      {"0xFF inside a value", report(5, 3).replace(130, 1, "\xFF"), 1},
  };
  for (const Case& c : cases) {
    put("BAD.RNT", c.bytes);
    SourceReport src;
    EXPECT_FALSE(open_source_report(src, "C:\\BAD.RNT", c.index)) << c.why;
    EXPECT_FALSE(src.open) << c.why;
  }
  SourceReport src;
  EXPECT_FALSE(open_source_report(src, "C:\\NONE.RNT", 0));
}

// A value longer than anything a field holds is cut at 999 bytes and the
// next value is still found.
TEST_F(SourceFile, LongValueIsCut) {
  std::string b = report(5, 0) + std::string(5000, 'a') + '\0' + "next" + '\0';
  put("LONG.RNT", b);
  SourceReport src;
  ASSERT_TRUE(open_source_report(src, "C:\\LONG.RNT", 0));
  std::string v;
  ASSERT_TRUE(read_source_value(src, v));
  EXPECT_EQ(v.size(), static_cast<size_t>(kSourceValueMax));
  ASSERT_TRUE(read_source_value(src, v));
  EXPECT_EQ(v, "next");
  EXPECT_FALSE(read_source_value(src, v));
  EXPECT_FALSE(src.open);
}

TEST_F(SourceFile, TypedNameToPath) {
  // clang-format off
  struct Case {
    const char* typed;
    const char* path;
  } cases[] = {
      {"SMITH", "C:\\DATA\\SMITH.RNT"},
      {"smith.old", "C:\\DATA\\smith.RNT"},        // its own extension is replaced
      {"A:SMITH", "A:\\DATA\\SMITH.RNT"},          // the drive rule
      {"..\\OLD\\SMITH", "..\\OLD\\SMITH.RNT"},    // a dot in a folder stays
      {"C:\\DATA.95\\SMITH.X", "C:\\DATA.95\\SMITH.RNT"},
      {"OLD/SMITH", "OLD/SMITH.RNT"},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(source_report_path(c.typed), c.path) << c.typed;
}

}  // namespace
