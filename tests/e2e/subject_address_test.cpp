// The subject's street and city hold 30 characters: typed on the rent
// screen (the Subject column's 12 columns scroll sideways, marked where text
// is hidden), saved whole, opened again whole, and printed whole in the PDF
// (the drawn form, the addendum heading, the letter) and in the plain-paper
// letter; only the text form's 12-column Subject box cuts them, on plain
// paper and on the pre-printed form.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <string>

#include "tests/e2e/e2e_support.h"
#include "tests/e2e/plain_paper_report.h"
#include "tests/support/test_support.h"

namespace {

const std::string kStreet = "1234 Maple Street Northwest Av";  // 30 characters
const std::string kCity = "Springfield Heights, IL 62704";

bool have(const char* tool) {
  std::string cmd = std::string("command -v ") + tool + " >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

std::string pdf_text(const std::string& pdf, int page) {
  std::string file = testsupport::make_temp_dir("addr-pdf") + "/out.txt";
  std::string cmd = "pdftotext -layout -f " + std::to_string(page) + " -l " + std::to_string(page) +
                    " '" + pdf + "' '" + file + "'";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
  return testsupport::read_file(file);
}

TEST(SubjectAddress, ThirtyCharactersTypedSavedAndPrintedWhole) {
  // The filled-in report without the subject's street and city.
  std::string report = e2e::plain_paper_report();
  std::string old =
      "\x1A"
      "412 Elm St" +
      std::string(1, '\0') + "Springfield" + std::string(1, '\0');
  size_t at = report.find(old);
  ASSERT_NE(at, std::string::npos);
  report.replace(at, old.size(), "\x1A" + std::string(2, '\0'));
  e2e::Install inst = e2e::install_report("addr30", "GREEN", report);
  testsupport::write_file(e2e::host_path(inst, "DATA\\GREEN.RNA"), e2e::plain_paper_addendum());

  // Typed: the field shows the part around the cursor, the mark where the
  // beginning is hidden; left, it shows its beginning and the mark at the end.
  e2e::RunResult r = e2e::run(inst, "form1007", {"GREEN"},
                              "A" + kStreet + "{snap}{Enter}" + kCity + "{Enter}{snap}{F1}{F3}");
  ASSERT_EQ(r.exit_code, 0) << e2e::run_dump(r);
  ASSERT_GE(r.snaps.size(), 2u);
  EXPECT_EQ(r.snaps[0].rows[4].substr(0, 19), "\xE2\x94\x82\xC2\xABrthwest Av_\xE2\x94\x82")
      << e2e::run_dump(r);
  EXPECT_EQ(r.snaps[1].rows[4].substr(0, 19),
            "\xE2\x94\x82"
            "1234 Maple \xC2\xBB\xE2\x94\x82")
      << e2e::run_dump(r);
  std::string saved = testsupport::read_file(e2e::host_path(inst, "DATA\\GREEN.RNT"));
  EXPECT_NE(saved.find(kStreet + std::string(1, '\0') + kCity + std::string(1, '\0')),
            std::string::npos);
  // Opened again and saved again: still whole.
  r = e2e::run(inst, "form1007", {"GREEN"}, "{snap}{F1}{F3}");
  ASSERT_EQ(r.exit_code, 0) << e2e::run_dump(r);
  EXPECT_NE(r.snaps[0].rows[4].find("1234 Maple \xC2\xBB"), std::string::npos) << e2e::run_dump(r);
  saved = testsupport::read_file(e2e::host_path(inst, "DATA\\GREEN.RNT"));
  EXPECT_NE(saved.find(kStreet + std::string(1, '\0') + kCity + std::string(1, '\0')),
            std::string::npos);

  if (have("pdftotext")) {
    // The PDF file printer, the Complete report.
    r = e2e::run(inst, "k1007", {"GREEN"}, "{Alt-C}{Alt-A*3}E1{F3}Y");
    ASSERT_EQ(r.exit_code, 0) << e2e::run_dump(r);
    std::string pdf = e2e::host_path(inst, "DATA\\GREEN.PDF");
    std::string form = pdf_text(pdf, 1);
    EXPECT_NE(form.find(kStreet), std::string::npos) << form;
    EXPECT_NE(form.find(kCity), std::string::npos) << form;
    EXPECT_NE(pdf_text(pdf, 2).find("Property: " + kStreet + ", " + kCity), std::string::npos);
    EXPECT_NE(pdf_text(pdf, 4).find(kStreet + ", " + kCity), std::string::npos);
  }

  // Plain paper: the form's Subject box takes 12 columns; the letter and the
  // addendum heading the whole address.
  std::string device = inst.dir + "/prn.txt";
  e2e::RunOptions o;
  o.env.push_back("X1007_DEVICES=PRN=" + device);
  r = e2e::run(inst, "k1007", {"GREEN"}, "{Alt-C}{Alt-A}E1{F3}Y", o);
  ASSERT_EQ(r.exit_code, 0) << e2e::run_dump(r);
  std::string text = testsupport::read_file(device);
  EXPECT_NE(text.find("Address     \xB3 1234 Maple S\xB3"), std::string::npos) << text;
  EXPECT_NE(text.find("Property: " + kStreet + ", " + kCity), std::string::npos) << text;
  EXPECT_NE(text.find("    at   " + kStreet + ", " + kCity), std::string::npos) << text;

  // The pre-printed form: the values alone, in the 12 columns of its box.
  std::string pcd = testsupport::read_file(e2e::host_path(inst, "PAK\\morv.pcd"));
  pcd.replace(pcd.find("N 2 0 0 2"), 9, "N 2 0 1 2");
  testsupport::write_file(e2e::host_path(inst, "PAK\\morv.pcd"), pcd);
  ::unlink(device.c_str());
  r = e2e::run(inst, "k1007", {"GREEN"}, "{Alt-C}{Alt-A}1{F3}Y", o);
  ASSERT_EQ(r.exit_code, 0) << e2e::run_dump(r);
  text = testsupport::read_file(device);
  EXPECT_NE(text.find(std::string(14, ' ') + "1234 Maple S  388 Elm St"), std::string::npos)
      << text;
  EXPECT_EQ(text.find("1234 Maple St"), std::string::npos);
}

}  // namespace
