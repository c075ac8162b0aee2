// The other report's reader (positions, the version conversion, damaged
// files), the rule that turns a typed name into its path, and the pieces of
// the sketch menu's command lines.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/form_tables.h"
#include "common/launcher.h"
#include "form/extract.h"
#include "form/sketch_menu.h"
#include "platform/dosfs.h"
#include "tests/support/fault_loop.h"
#include "tests/support/test_support.h"

namespace {

using namespace form;
namespace setting = x1007::setting;

void set_text(int offset, const std::string& text, int size) {
  for (int i = 0; i < size; ++i)
    x1007::set_setting_byte(offset + i, i < static_cast<int>(text.size()) ? uint8_t(text[i]) : 0);
}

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
    set_text(setting::RPTEXT, "RNT", 4);
    set_text(setting::DATPATH, "C:", 3);
    set_text(setting::DATPATH + 3, "\\DATA\\", 64);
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
  EXPECT_EQ(got, (std::vector<std::string>{"v159", "", "v160", "v161", "v162", "v163", "", "v164", ""}));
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
  for (const Case& c : cases) EXPECT_EQ(source_report_path(c.typed), c.path) << c.typed;
}

TEST(SketchPieces, Vrtx3Directory) {
  struct Case {
    const char* env;
    const char* dir;
  } cases[] = {
      {nullptr, "\\VRTX\\"},
      {"", "\\VRTX\\"},
      {"x=1;y=2", "\\VRTX\\"},
      {"x=1;dir:d:\\sketch;y=2", "D:\\SKETCH\\"},
      {"DIR:C:\\VX\\", "C:\\VX\\"},
  };
  for (const Case& c : cases) EXPECT_EQ(vrtx_directory(c.env), c.dir) << (c.env ? c.env : "unset");
}

TEST(SketchPieces, CommandLines) {
  EXPECT_EQ(vrtx_command("C:\\VRTX\\VRTX.EXE", "SMITH", "RPT", "C:\\DATA"),
            "C:\\VRTX\\VRTX.EXE SMITH._RP -x C:\\DATA NUL SMITH");
  EXPECT_EQ(plot_command("C:\\UTIL\\PLOT.EXE", "C:\\PIC\\SMITH.RNP", "C:\\DEFAULT\\DEFAULTS.RNP",
                         "-[Q]+Vormbladquixen+Hestrupal+7702"),
            "C:\\UTIL\\PLOT.EXE C:\\PIC\\SMITH.RNP C:\\DEFAULT\\DEFAULTS.RNP "
            "-[Q]+Vormbladquixen+Hestrupal+7702");
  EXPECT_EQ(report_stem("SMITH.RNT"), "SMITH");
}

TEST_F(SourceFile, DescriptionFileFaultLoop) {
  x1007::clear_values(false);
  std::strcpy(x1007::field_text(x1007::page(0).table, 0), "12 Oak St");
  const std::string host = dir_ + "/SMITH.VXI";
  ASSERT_TRUE(write_vrtx_description("C:\\SMITH.VXI"));
  const std::string new_bytes = testsupport::read_file(host);
  EXPECT_EQ(new_bytes, "\r\n\r\n12 Oak St\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
  const std::string old_bytes = "the old description\r\n";
  testsupport::fault_loop([&] { testsupport::write_file(host, old_bytes); },
                          [] { return write_vrtx_description("C:\\SMITH.VXI"); },
                          [&](bool written, bool injected) {
                            std::string now = testsupport::read_file(host);
                            EXPECT_TRUE(now == old_bytes || now == new_bytes);
                            if (written) {
                              EXPECT_EQ(now, new_bytes);
                            }
                            if (!injected) {
                              EXPECT_TRUE(written);
                            }
                          });
}

}  // namespace
