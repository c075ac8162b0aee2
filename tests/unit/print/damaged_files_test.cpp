// The shipped PAK files and printer configuration damaged every way a disk
// or an editor can: cut short at every byte, any one byte replaced. Each
// either loads or stops with an error that names its code, line and text.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "print/pak/pak.h"
#include "print/pak/pak_reader.h"
#include "print/printers/printer_config.h"
#include "tests/support/test_support.h"

namespace {

std::string shipped(const std::string& name) {
  return testsupport::read_file(std::string(X1007_FIXTURES) + "/../../data/pak/" + name);
}

// Cut at every byte, and every byte replaced by one of a few that matter to
// a line reader.
template <typename Check>
void each_damage(const std::string& good, Check check) {
  for (size_t n = 0; n < good.size(); ++n) check(good.substr(0, n), "cut at " + std::to_string(n));
  const char replacements[] = {'\0', '\xFF', '\r', '"', '~', '\x1A'};
  for (size_t i = 0; i < good.size(); ++i) {
    for (char b : replacements) {
      std::string bad = good;
      bad[i] = b;
      check(bad, "byte " + std::to_string(i) + " = " + std::to_string(int(uint8_t(b))));
    }
  }
}

TEST(DamagedFiles, ShippedPaksLoadOrNameTheirError) {
  static auto pak = std::make_unique<print::Pak>();
  for (const char* name : {"1007-A.PAK", "1007-C.PAK", "1007-Q.PAK"}) {
    const std::string good = shipped(name);
    ASSERT_FALSE(good.empty()) << name;
    int failures = 0;
    each_damage(good, [&](const std::string& text, const std::string& note) {
      {
        const char order = note.size() % 2 ? 'N' : 'I';
        print::PakReader r;
        print::reader_start(r, text, name);
        r.kind_count = 4;
        r.feed_count = 3;
        if (print::load_pak_from(*pak, r, order)) {
          EXPECT_EQ(r.error, 0) << name << " " << note;
          EXPECT_GE(pak->block_count, 0);
        } else {
          ++failures;
          EXPECT_NE(r.error, 0) << name << " " << note;
          EXPECT_FALSE(print::reader_error_message(r).empty()) << name << " " << note;
        }
        print::PakReader h;
        print::reader_start(h, text, name);
        std::string title;
        int printer = 0;
        int got = print::read_pak_header_from(h, title, printer);
        EXPECT_TRUE(got == 0 || got == -1) << name << " " << note;
        if (got == -1) {
          EXPECT_NE(h.error, 0) << name << " " << note;
        }
      }
    });
    EXPECT_GT(failures, 0) << name;  // a cut inside the version line cannot load
  }
}

TEST(DamagedFiles, PrinterConfigurationLoadsOrNamesItsError) {
  const std::string good = shipped("morv.pcd");
  ASSERT_TRUE(
      print::parse_printer_config(good, "morv.pcd", *std::make_unique<print::PrinterConfig>()).ok);
  auto config = std::make_unique<print::PrinterConfig>();
  each_damage(good, [&](const std::string& text, const std::string& note) {
    *config = print::PrinterConfig{};
    print::ConfigStatus s = print::parse_printer_config(text, "morv.pcd", *config);
    if (!s.ok) {
      EXPECT_TRUE(s.reader.error != 0 || !s.message.empty()) << note;
      return;
    }
    for (int n = 1; n <= print::kConfiguredPrinters; ++n)
      (void)print::printer_list_text(*config, n);
    for (int d = 1; d <= print::kConfiguredPrinters; ++d) {
      print::PrinterDefinition def;
      (void)print::parse_definition(text, "morv.pcd", d, def);
    }
  });
}

}  // namespace
