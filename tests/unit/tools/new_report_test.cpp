// The list of fields a new report takes from DEFAULTS: how it is read, and
// that the shipped list names the form's own fields and no property.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/form_tables.h"
#include "tests/support/test_support.h"
#include "tools/xshell/new_report.h"

namespace {

TEST(DefaultFields, TagsNameFieldsAndBadLinesAreReported) {
  std::vector<std::string> problems;
  auto fields = xshell::parse_default_fields(
      "# a comment\n"
      "\n"
      "H-1-13  Firm Name:\n"
      "f-2-5\tAppraiser(s):\r\n"
      "H-1-18  one past the letter's last field\n"
      "Z-1-1   no such page\n"
      "H-1     no field number\n"
      "G-1-22x trailing text in the tag\n",
      problems);
  ASSERT_EQ(fields.size(), 2u);
  EXPECT_EQ(x1007::report_field(fields[0].table, fields[0].field), 203 + 12);
  EXPECT_EQ(x1007::report_field(fields[1].table, fields[1].field), 160 + 4);
  ASSERT_EQ(problems.size(), 4u);
  EXPECT_EQ(problems[0], "line 5: no field H-1-18 on the form");
  EXPECT_EQ(problems[3], "line 8: no field G-1-22x on the form");
}

TEST(DefaultFields, TheShippedListNamesItsLabelsAndNoProperty) {
  const std::string text =
      testsupport::read_file(std::string(X1007_DATA_DIR) + "/prog/" + xshell::kDefaultFieldsFile);
  std::vector<std::string> problems;
  auto fields = xshell::parse_default_fields(text, problems);
  EXPECT_TRUE(problems.empty()) << problems.front();
  EXPECT_GE(fields.size(), 20u);
  // Each line's label is the label of the field it names.
  for (const xshell::DefaultField& f : fields) {
    const x1007::Field& d = x1007::field_def(f.table, f.field);
    EXPECT_NE(text.find(std::string(d.label) + "\n"), std::string::npos) << d.label;
    // The grid, the comments, the first reconciliation screen and the
    // invoice's own particulars (dates, numbers, fees, borrower) describe the
    // property or the assignment.
    const int n = x1007::report_field(f.table, f.field);
    EXPECT_TRUE((n >= 164 && n <= 167) || (n >= 189 && n <= 192) || (n >= 204 && n <= 212) ||
                (n >= 214 && n <= 219))
        << d.label << " (report field " << n << ")";
  }
}

}  // namespace
