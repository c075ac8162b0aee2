// Extraction on the real form1007: a second report made by the program
// itself is the source; comparables, the subject and a section are copied
// into SMITH, checked on the screen and in the saved report, and the source
// is never changed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/form_tables.h"
#include "common/launcher.h"
#include "common/text.h"
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/saved_report.h"
#include "tests/support/test_support.h"

namespace {

using e2e::BlockSettings;
using e2e::Install;
using e2e::RunResult;
using e2e::Snapshot;

std::string rent(const std::string& b, int f) {
  return e2e::saved_value(b, e2e::report_field(0, f));
}
std::string grid(const std::string& b, int f) {
  return e2e::saved_value(b, e2e::report_field(1, f));
}
std::string invoice(const std::string& b, int f) {
  return e2e::saved_value(b, e2e::report_field(11, f));
}

BlockSettings settings() {
  BlockSettings s;
  s.bytes.push_back({x1007::setting::AUTOSAVE, std::string(1, '\0')});
  s.bytes.push_back({x1007::setting::SIGNADJ, std::string(1, '\0')});
  for (int k = 0; k < 4; ++k)
    s.bytes.push_back({x1007::setting::ZEROTEXT + 16 * k, std::string("0\0", 2)});
  return s;
}

// The source, made by form1007: a subject, Comparable No. 2 with two
// adjustments (net 30, 1030 after them) and an invoice of 300 and 150.
const char* kOtherKeys =
    "9 Pine Rd{Enter}Shelbyville{Enter}02/96{Enter}01/97{Enter}900{Enter}100{Enter}"
    "{Enter*3}{Enter}Rural{Enter*6}7{Enter}4{Enter}2{Enter}1500{Enter}{F1}"
    "C7 Maple{Enter}{Enter}2 miles{Enter}{Enter*3}1000{Enter}0{Enter}{Enter*4}"
    "None{Enter}40{Enter}{Enter*2}Quiet{Enter}-10{Enter}{F1}"
    "G{Enter*6}Appraisal{Enter}300{Enter}Travel{Enter}150{Enter}{F1}{F3}";

// SMITH's own values before the extraction: Comparable No. 3 and the
// invoice hold something else.
const char* kSmithKeys =
    "{F1}DOld comp{Enter}{Enter*5}700{Enter}{F1}"
    "G{Enter*6}Old item{Enter}20{Enter}Old travel{Enter}5{Enter}{F1}{F3}";

Install make_pair(const std::string& tag) {
  Install inst = e2e::make_install(tag, settings());
  RunResult other = e2e::run(inst, "form1007", {"OTHER"}, kOtherKeys);
  EXPECT_EQ(other.exit_code, 0) << other.stderr_text;
  RunResult smith = e2e::run(inst, "form1007", {"SMITH"}, kSmithKeys);
  EXPECT_EQ(smith.exit_code, 0) << smith.stderr_text;
  return inst;
}

}  // namespace

TEST(Extract, OneComparableWithAndWithoutAdjustments) {
  for (bool adjustments : {true, false}) {
    Install inst = make_pair(adjustments ? "extract-adj" : "extract-noadj");
    const std::string other_before = e2e::data_file_bytes(inst, "OTHER.RNT");
    std::string answer = adjustments ? "{Enter}" : "n{Enter}";
    std::string keys =
        "{F1}D{Alt-X}{snap}OTHER{Enter}{snap}2{Enter}{snap}" + answer + "{snap}{F1}{F3}";
    RunResult r = e2e::run(inst, "form1007", {"SMITH"}, keys);
    e2e::dump_if_asked(r);
    ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
    ASSERT_GE(r.snaps.size(), 4u);
    // The window, its title and the questions at their places.
    EXPECT_NE(r.snaps[0].rows[10].find("Extract Comp From Report"), std::string::npos);
    EXPECT_NE(r.snaps[0].rows[12].find("Report Name:"), std::string::npos);
    EXPECT_NE(r.snaps[1].rows[12].find("Comparable Number:"), std::string::npos);
    EXPECT_NE(r.snaps[2].rows[12].find("Extract Adjustments (y/n): Y"), std::string::npos);
    // Back on the page, the copied comparable is shown.
    EXPECT_NE(r.snaps[3].rows[4].find("7 Maple"), std::string::npos) << r.snaps[3].rows[4];

    std::string b = e2e::data_file_bytes(inst, "SMITH.RNT");
    EXPECT_EQ(rent(b, 31), "7 Maple");
    EXPECT_EQ(rent(b, 33), "2 miles");
    EXPECT_EQ(grid(b, 74), "None");
    EXPECT_EQ(grid(b, 78), "Quiet");
    e2e::GridTotals t = e2e::grid_totals(b, 3);
    if (adjustments) {
      EXPECT_EQ(grid(b, 75), "      40");
      EXPECT_EQ(t.net, "      30");
      EXPECT_EQ(t.after, "    1030");
    } else {
      for (int f = 75; f <= 103; f += 2)
        if (f != 91) {  // 91: bedrooms
          EXPECT_EQ(grid(b, f), "") << f;
        }
      EXPECT_EQ(t.net, "       0");
      EXPECT_EQ(t.gross, "0.00");
      EXPECT_EQ(t.net_pct, "0.00");
      EXPECT_EQ(t.after, "    1000");  // the adjusted monthly rent
      EXPECT_EQ(rent(b, 39), std::string(16, ' ') + "1000");
    }
    EXPECT_EQ(e2e::data_file_bytes(inst, "OTHER.RNT"), other_before);
  }
}

TEST(Extract, SubjectIntoAComparableAndAllThreeFromTheSubject) {
  Install inst = make_pair("extract-subject");
  const std::string other_before = e2e::data_file_bytes(inst, "OTHER.RNT");
  // S into Comparable No. 2 (which first gets a proximity to lose), then
  // all three from the Subject column.
  std::string keys = "{F1}C{Enter*2}near{Enter}{F1}C{Alt-X}OTHER{Enter}S{Enter}{Enter}{F1}{F3}";
  RunResult r = e2e::run(inst, "form1007", {"SMITH"}, keys);
  e2e::dump_if_asked(r);
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  std::string b = e2e::data_file_bytes(inst, "SMITH.RNT");
  EXPECT_EQ(rent(b, 20), "9 Pine Rd");
  EXPECT_EQ(rent(b, 21), "Shelbyville");
  EXPECT_EQ(rent(b, 22), "");  // no proximity for the subject
  EXPECT_EQ(rent(b, 24), "02/96");
  EXPECT_EQ(grid(b, 44), "");  // no concessions
  EXPECT_EQ(grid(b, 48), "Rural");
  EXPECT_EQ(grid(b, 64), "    1500");

  keys = "{F1}A{Alt-X}{snap}OTHER{Enter}{Enter}{F1}{F3}";
  r = e2e::run(inst, "form1007", {"SMITH"}, keys);
  e2e::dump_if_asked(r);
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  ASSERT_GE(r.snaps.size(), 1u);
  EXPECT_NE(r.snaps[0].rows[10].find("Extract All Comps From Report"), std::string::npos);
  b = e2e::data_file_bytes(inst, "SMITH.RNT");
  EXPECT_EQ(rent(b, 9), "");          // OTHER's Comparable No. 1 is empty
  EXPECT_EQ(rent(b, 20), "7 Maple");  // its No. 2
  EXPECT_EQ(rent(b, 31), "");         // SMITH's "Old comp" replaced by OTHER's empty No. 3
  EXPECT_EQ(e2e::grid_totals(b, 2).after, "    1030");
  EXPECT_EQ(rent(b, 0), "");  // SMITH's subject untouched
  EXPECT_EQ(e2e::data_file_bytes(inst, "OTHER.RNT"), other_before);
}

TEST(Extract, InvoicePageIsRecalculated) {
  Install inst = make_pair("extract-invoice");
  std::string keys = "{F1}G{Alt-X}{snap}OTHER{Enter}{snap}{F1}{F3}";
  RunResult r = e2e::run(inst, "form1007", {"SMITH"}, keys);
  e2e::dump_if_asked(r);
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  ASSERT_GE(r.snaps.size(), 2u);
  EXPECT_NE(r.snaps[0].rows[10].find("Extract Section From Report"), std::string::npos);
  EXPECT_NE(r.snaps[1].rows[9].find("Appraisal"), std::string::npos);
  EXPECT_NE(r.snaps[1].rows[14].find("450.00"), std::string::npos) << r.snaps[1].rows[14];
  std::string b = e2e::data_file_bytes(inst, "SMITH.RNT");
  EXPECT_EQ(invoice(b, 6), "Appraisal");
  EXPECT_EQ(invoice(b, 8), "Travel");
  EXPECT_EQ(x1007::trim(invoice(b, 16)), "450.00");
  EXPECT_EQ(x1007::trim(invoice(b, 20)), "450.00");
}

// Each error text at its place; after it the question is asked again, and
// Esc then leaves everything as it was.
TEST(Extract, ErrorTexts) {
  Install inst = make_pair("extract-errors");
  testsupport::write_file(e2e::host_path(inst, "DATA\\BAD.RNT"), std::string(300, 'x'));
  const std::string before = e2e::data_file_bytes(inst, "SMITH.RNT").substr(129);
  // clang-format off
  struct Case {
    const char* keys;  // from the index screen
    int row, col;
    const char* text;
  } cases[] = {
      {"D{Alt-X}NOPE{Enter}{snap}x{Esc}", 13, 28, "Error...File not found!"},
      {"D{Alt-X}OTHER{Enter}7{Enter}{snap}x{Esc}", 13, 22, "Error...Invalid Comparable Number!"},
      {"D{Alt-X}OTHER{Enter}x{Enter}{snap}x{Esc}", 13, 22, "Error...Invalid Comparable Number!"},
      {"D{Alt-X}OTHER{Enter}2{Enter}{Ctrl-Y}q{Enter}{snap}x{Esc}", 13, 22, "Error...Invalid Response!"},
      {"D{Alt-X}BAD{Enter}2{Enter}{Enter}{snap}x", 12, 22, "Error...Incompatible or Bad Report!"},
      {"G{Alt-X}BAD{Enter}{snap}x", 12, 22, "Error...Incompatible or Bad Report!"},
  };
  // clang-format on
  for (const Case& c : cases) {
    std::string keys = std::string("{F1}") + c.keys + "{snap}{F1}{F3}";
    RunResult r = e2e::run(inst, "form1007", {"SMITH"}, keys);
    e2e::dump_if_asked(r);
    ASSERT_EQ(r.exit_code, 0) << c.keys << r.stderr_text;
    ASSERT_GE(r.snaps.size(), 2u) << c.keys;
    const std::string& row = r.snaps[0].rows[static_cast<size_t>(c.row)];
    EXPECT_EQ(e2e::row_cells(row, c.col, static_cast<int>(std::string(c.text).size())), c.text)
        << c.keys;
    EXPECT_NE(row.find(c.text), std::string::npos) << c.keys << "\n" << row;
    EXPECT_EQ(r.snaps[0].bells, 1) << c.keys;
    // Back on the page: no window left, nothing copied.
    EXPECT_EQ(r.snaps[1].rows[10].find("Extract"), std::string::npos) << c.keys;
    EXPECT_EQ(e2e::data_file_bytes(inst, "SMITH.RNT").substr(129), before) << c.keys;
  }
}

// Esc or an empty answer at any question changes neither the report nor
// the screen.
TEST(Extract, CancelAtEachQuestion) {
  Install inst = make_pair("extract-cancel");
  const std::string before = e2e::data_file_bytes(inst, "SMITH.RNT").substr(129);
  const char* cases[] = {
      "D{snap}{Alt-X}{Esc}",
      "D{snap}{Alt-X}{Enter}",
      "D{snap}{Alt-X}OTHER{Enter}{Esc}",
      "D{snap}{Alt-X}OTHER{Enter}{Enter}",
      "D{snap}{Alt-X}OTHER{Enter}2{Enter}{Esc}",
      "D{snap}{Alt-X}OTHER{Enter}2{Enter}{Ctrl-Y}{Enter}",
      "A{snap}{Alt-X}OTHER{Enter}{Esc}",
      "G{snap}{Alt-X}{Esc}",
      "G{snap}{Alt-X}   {Enter}",
  };
  for (const char* c : cases) {
    std::string keys = std::string("{F1}") + c + "{snap}{F1}{F3}";
    RunResult r = e2e::run(inst, "form1007", {"SMITH"}, keys);
    ASSERT_EQ(r.exit_code, 0) << c << r.stderr_text;
    ASSERT_GE(r.snaps.size(), 2u) << c;
    for (size_t row = 0; row < 24; ++row)
      EXPECT_EQ(r.snaps[1].rows[row], r.snaps[0].rows[row]) << c << " row " << row;
    EXPECT_EQ(e2e::data_file_bytes(inst, "SMITH.RNT").substr(129), before) << c;
  }
}

// A version-4 report (374 values, as the program wrote them before the
// Custom page) is copied from (the missing fields themselves: the unit test).
TEST(Extract, FromAVersion4Report) {
  Install inst = make_pair("extract-v4");
  std::string v5 = e2e::data_file_bytes(inst, "OTHER.RNT");
  size_t at = 129;
  for (int k = 0; k < 374; ++k) at = v5.find('\0', at) + 1;
  std::string v4 = v5.substr(0, at);
  v4[6] = 4;
  testsupport::write_file(e2e::host_path(inst, "DATA\\OLD4.RNT"), v4);
  // The name typed in lower case and with the extension: still OLD4.RNT.
  std::string keys = "{F1}D{Alt-X}old4.rnt{Enter}2{Enter}{Enter}{snap}{F1}{F3}";
  RunResult r = e2e::run(inst, "form1007", {"SMITH"}, keys);
  e2e::dump_if_asked(r);
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  std::string b = e2e::data_file_bytes(inst, "SMITH.RNT");
  EXPECT_EQ(rent(b, 31), "7 Maple");
  EXPECT_EQ(e2e::grid_totals(b, 3).after, "    1030");
  ASSERT_GE(r.snaps.size(), 1u);
  EXPECT_EQ(r.snaps[0].bells, 0);  // no error on the way
  EXPECT_EQ(e2e::data_file_bytes(inst, "OLD4.RNT"), v4);
}

// A section of two screens: both are copied, only the one on display is
// drawn on (its addendum section is declined).
TEST(Extract, SectionOfTwoScreens) {
  Install inst = make_pair("extract-two-screens");
  RunResult other = e2e::run(inst, "form1007", {"OTHER"},
                             "{F1}FValue well supported{Enter}{Enter}F-1234{Enter}{F1}{F3}");
  ASSERT_EQ(other.exit_code, 0) << other.stderr_text;
  RunResult r =
      e2e::run(inst, "form1007", {"SMITH"}, "{F1}F{Alt-X}OTHER{Enter}n{Enter}{snap}{F1}{F3}");
  e2e::dump_if_asked(r);
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  ASSERT_GE(r.snaps.size(), 1u);
  EXPECT_SCREEN_HAS(r.snaps[0], "Value well supported");
  EXPECT_SCREEN_LACKS(r.snaps[0], "F-1234");  // on the screen not shown
  std::string b = e2e::data_file_bytes(inst, "SMITH.RNT");
  const int recon = e2e::report_field(x1007::find_page_of_letter('F'), 0);
  EXPECT_EQ(e2e::saved_value(b, recon), "Value well supported");
  EXPECT_EQ(e2e::saved_value(b, e2e::report_field(x1007::find_page_of_letter('F') + 1, 0)),
            "F-1234");
}

// A report cut short in the middle of the invoice: what was read stays and
// is recalculated, the error is told, and the page editor goes on where it
// was.
TEST(Extract, SourceCutShortInTheSection) {
  Install inst = make_pair("extract-cut");
  std::string other = e2e::data_file_bytes(inst, "OTHER.RNT");
  size_t at = 129;
  for (int k = 0; k < e2e::report_field(11, 8); ++k)
    at = other.find('\0', at) + 1;  // through the first amount
  testsupport::write_file(e2e::host_path(inst, "DATA\\CUT.RNT"), other.substr(0, at));
  RunResult r =
      e2e::run(inst, "form1007", {"SMITH"}, "{F1}G{Enter*3}{Alt-X}CUT{Enter}{snap}x{snap}{F1}{F3}");
  e2e::dump_if_asked(r);
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  ASSERT_GE(r.snaps.size(), 2u);
  EXPECT_SCREEN_HAS(r.snaps[0], "Error...Incompatible or Bad Report!");
  EXPECT_EQ(r.snaps[1].rows[0].substr(0, 5), "G-1-4");  // the field Alt-X was pressed in
  EXPECT_NE(r.snaps[1].rows[14].find("305.00"), std::string::npos) << r.snaps[1].rows[14];
  std::string b = e2e::data_file_bytes(inst, "SMITH.RNT");
  EXPECT_EQ(invoice(b, 6), "Appraisal");
  EXPECT_EQ(invoice(b, 8), "Old travel");  // not reached: SMITH's own line stays
  EXPECT_EQ(x1007::trim(invoice(b, 16)), "305.00");
}
