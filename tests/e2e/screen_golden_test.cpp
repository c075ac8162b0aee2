// Whole screens against golden files: every page of the form for a new and a
// filled-in report, the index screen and the print program's menus and
// critical-error screen. Each golden file holds the key script that led to
// the screen, the cursor, the 25 rows of text and the colour class of every
// cell, so a label moved by one column or a menu row moved by one line fails.
//
// After an intended change of a screen, write the golden files anew with
//   X1007_WRITE_FIXTURES=1 build-test/bin/test_e2e --gtest_filter='ScreenGolden*'
// and review `git diff tests/fixtures/screens` cell by cell before committing
// them; a failing run leaves the screen it saw beside the test's folder
// (the message names it) for a plain diff.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "common/launcher.h"
#include "tests/e2e/check_reports.h"
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/filled_report.h"
#include "tests/support/test_support.h"

namespace {

// Colour classes 0..15 get attributes that differ from one another and from
// the dialog shadow (class 3 with its nibbles exchanged), so every cell's
// class can be read back from its attribute. No class has its foreground
// equal to its background.
constexpr uint8_t kPalette[16] = {0x10, 0x01, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17,
                                  0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F};
constexpr uint8_t kShadow = 0x31;

// One cell's class as a character: '0'..'f', 's' for the shadow, '?' for an
// attribute that is no class's.
char class_mark(int attr) {
  for (int k = 0; k < 16; ++k)
    if (attr == kPalette[k]) return "0123456789abcdef"[k];
  return attr == kShadow ? 's' : '?';
}

enum class Report { none, filled };

struct Case {
  const char* name;     // golden file tests/fixtures/screens/<name>.txt
  const char* program;  // form1007, k1007 or dsv
  Report report;        // the report SMITH as the run starts
  const char* keys;     // the script; the screen is the last {snap}
  const char* devices;  // X1007_DEVICES, or nullptr
  const char* args;     // the program's arguments after SMITH ("I": the photo pages), or nullptr
  bool check_item;      // the print menu has the report check (PAK\1007-G.PAK)
};

// A failing case names itself by its golden file.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The pages of the form, reached from the index screen: letter, then PgDn
// for the further screens of the letter.
// clang-format off
#define X1007_FORM_PAGES(prefix, report)                                   \
  {prefix "index", "form1007", report, "{F1}{snap}", nullptr, nullptr, false},             \
  {prefix "page_a1", "form1007", report, "{F1}A{snap}", nullptr, nullptr, false},          \
  {prefix "page_a2", "form1007", report, "{F1}A{PgDn}{snap}", nullptr, nullptr, false},    \
  {prefix "page_b1", "form1007", report, "{F1}B{snap}", nullptr, nullptr, false},          \
  {prefix "page_b2", "form1007", report, "{F1}B{PgDn}{snap}", nullptr, nullptr, false},    \
  {prefix "page_c1", "form1007", report, "{F1}C{snap}", nullptr, nullptr, false},          \
  {prefix "page_c2", "form1007", report, "{F1}C{PgDn}{snap}", nullptr, nullptr, false},    \
  {prefix "page_d1", "form1007", report, "{F1}D{snap}", nullptr, nullptr, false},          \
  {prefix "page_d2", "form1007", report, "{F1}D{PgDn}{snap}", nullptr, nullptr, false},    \
  {prefix "page_e", "form1007", report, "{F1}E{snap}", nullptr, nullptr, false},           \
  {prefix "page_f1", "form1007", report, "{F1}F{snap}", nullptr, nullptr, false},          \
  {prefix "page_f2", "form1007", report, "{F1}F{PgDn}{snap}", nullptr, nullptr, false},    \
  {prefix "page_g", "form1007", report, "{F1}G{snap}", nullptr, nullptr, false},           \
  {prefix "page_h", "form1007", report, "{F1}H{snap}", nullptr, nullptr, false},           \
  {prefix "page_i1", "form1007", report, "{F1}I{snap}", nullptr, nullptr, false},          \
  {prefix "page_i2", "form1007", report, "{F1}I{PgDn}{snap}", nullptr, nullptr, false},    \
  {prefix "page_i3", "form1007", report, "{F1}I{PgDn*2}{snap}", nullptr, nullptr, false},  \
  {prefix "page_j", "form1007", report, "{F1}J{snap}", nullptr, nullptr, false},           \
  {prefix "page_k", "form1007", report, "{F1}K{snap}", nullptr, nullptr, false}
// clang-format on

const Case kCases[] = {
    X1007_FORM_PAGES("new_", Report::none),
    X1007_FORM_PAGES("filled_", Report::filled),
    {"print_main_menu", "k1007", Report::filled, "{snap}", nullptr, nullptr, false},
    {"print_single_page_menu", "k1007", Report::filled, "B{Enter}{snap}", nullptr, nullptr, false},
    {"print_configuration_menu", "k1007", Report::filled, "S{snap}", nullptr, nullptr, false},
    // Matching off, the next printer (PRN, which cannot be written), item A.
    {"print_critical_error", "k1007", Report::filled, "{Alt-C}{Alt-A}1{snap}", "PRN=/dev/full",
     nullptr, false},
    // The findings of the report check, item G.
    {"print_check_list", "k1007", Report::filled, "G{Enter}{snap}", nullptr, nullptr, true},
    // The data service: the search screen, a search for "oak" in the empty
    // store of the installation, and the nine photo places.
    {"dsv_search", "dsv", Report::filled, "oak{F2}{snap}", nullptr, nullptr, false},
    {"dsv_photos", "dsv", Report::filled, "{snap}", nullptr, "I", false},
};
#undef X1007_FORM_PAGES

// The screen as a golden file's text.
std::string render(const Case& c, const e2e::Snapshot& s) {
  std::string out = std::string("# ") + c.program +
                    (c.args ? std::string(" SMITH ") + c.args : "") +
                    (c.report == Report::filled ? " filled" : " new") + " report: " + c.keys + "\n";
  out += "cursor " + std::to_string(s.cursor_row) + "," + std::to_string(s.cursor_col) + " shape " +
         std::to_string(s.shape_start) + "," + std::to_string(s.shape_end) + "\n";
  out += "=== text\n";
  for (const std::string& row : s.rows) out += row + "\n";
  out += "=== classes\n";
  for (int r = 0; r < int(s.attrs.size()); ++r) {
    for (int col = 0; col < 80; ++col) out += class_mark(s.attr(r, col));
    out += "\n";
  }
  return out;
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  size_t at = 0;
  while (at < text.size()) {
    size_t nl = text.find('\n', at);
    if (nl == std::string::npos) nl = text.size();
    out.push_back(text.substr(at, nl - at));
    at = nl + 1;
  }
  return out;
}

// The lines that differ, numbered as in the golden file.
std::string differences(const std::string& expected, const std::string& actual) {
  std::vector<std::string> e = lines(expected), a = lines(actual);
  std::string out;
  int shown = 0;
  for (size_t i = 0; i < std::max(e.size(), a.size()) && shown < 12; ++i) {
    std::string x = i < e.size() ? e[i] : "<none>", y = i < a.size() ? a[i] : "<none>";
    if (x == y) continue;
    out += "line " + std::to_string(i + 1) + "\n  golden: " + x + "\n  actual: " + y + "\n";
    ++shown;
  }
  return out;
}

std::string golden_path(const Case& c) {
  return std::string(X1007_SOURCE_DIR) + "/tests/fixtures/screens/" + c.name + ".txt";
}

class ScreenGolden : public ::testing::TestWithParam<Case> {};

TEST_P(ScreenGolden, MatchesItsGoldenFile) {
  const Case& c = GetParam();
  e2e::BlockSettings settings;
  settings.return_command = "FORM1007.EXE SMITH";
  settings.bytes.push_back({x1007::setting::COLORS, std::string(kPalette, kPalette + 16)});
  e2e::Install inst = e2e::make_filled_install(std::string("golden-") + c.name,
                                               c.report == Report::filled, settings);
  e2e::RunOptions options;
  options.env.push_back("X1007_TODAY=2026-03-02");
  if (c.devices) options.env.push_back(std::string("X1007_DEVICES=") + c.devices);
  if (c.check_item) e2e::install_check(inst);
  std::vector<std::string> args = {"SMITH"};
  if (c.args) args.push_back(c.args);
  e2e::RunResult r = e2e::run(inst, c.program, args, c.keys, options);

  const e2e::Snapshot* shot = nullptr;
  for (const e2e::Snapshot& s : r.snaps)
    if (s.reason == "snap") shot = &s;
  ASSERT_NE(shot, nullptr) << "no snapshot; exit " << r.exit_code << "\n" << r.stderr_text;
  ASSERT_EQ(shot->rows.size(), 25u);
  ASSERT_EQ(shot->attrs.size(), 25u);
  std::string actual = render(c, *shot);

  std::string path = golden_path(c);
  if (std::getenv("X1007_WRITE_FIXTURES") != nullptr) {
    testsupport::write_file(path, actual);
    GTEST_SKIP() << "wrote " << path << ": review the diff before keeping it";
  }
  ASSERT_TRUE(testsupport::file_exists(path)) << "no golden file " << path;
  std::string expected = testsupport::read_file(path);
  if (expected != actual) {
    std::string seen = inst.dir + "/" + c.name + ".txt";
    testsupport::write_file(seen, actual);
    ADD_FAILURE() << "screen differs from " << path << " (as seen: " << seen << ")\n"
                  << differences(expected, actual);
  }
}

std::string case_name(const ::testing::TestParamInfo<Case>& p) { return p.param.name; }

INSTANTIATE_TEST_SUITE_P(Screens, ScreenGolden, ::testing::ValuesIn(kCases), case_name);

}  // namespace
