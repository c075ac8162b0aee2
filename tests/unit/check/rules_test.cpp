// The rules of the report check, one table: each case starts from the
// committed clean report, changes a few fields and names the one finding it
// expects (or none, for the near misses that must pass).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "check/review/report_reading.h"
#include "check/review/review_writer.h"
#include "check/rules/rules.h"
#include "common/addendum_format.h"
#include "common/form_tables.h"
#include "common/report.h"
#include "common/text.h"
#include "platform/dosfs.h"
#include "tests/support/fault_loop.h"
#include "tests/support/test_support.h"

namespace {

using Edits = std::vector<std::pair<const char*, const char*>>;

// The field of a position tag; the grid pages B..D share A's tables.
void set_tag(const std::string& tag, const char* value) {
  // Tags read letter-screen-field, both numbers counted from 1. "D-2-114" gives letter D, screen 2
  // and field index 113. The search for the second dash starts at index 2, just past the first
  // one, so the letter must be a single character and the screen number may have more than one
  // digit.
  char letter = tag[0];
  size_t second = tag.find('-', 2);
  int screen = std::stoi(tag.substr(2, second - 2));
  int field = std::stoi(tag.substr(second + 1)) - 1;
  // B, C and D are looked up as A. The comparables stay apart by field number alone: the first
  // screen holds B-1-16, C-1-26 and D-1-34 in one table.
  int p = x1007::find_page_of_letter(letter >= 'B' && letter <= 'D' ? 'A' : letter);
  // The screens of a letter are consecutive pages, so screen 2 is the page after the one found.
  int table = x1007::page(p + screen - 1).table;
  // The size is the field's width plus one, leaving room for the closing NUL after a value that
  // fills the field.
  x1007::copy_text(x1007::field_text(table, field), size_t(x1007::field_width(table, field)) + 1,
                   value);
}

// The clean report, read once into a copy of its values.
std::vector<std::string> clean_values() {
  // Kept for the life of the process: drive C: is mapped and the fixture read on the first call
  // only, so later calls neither remap the drive nor depend on what it holds by then.
  static std::vector<std::string> values;
  if (values.empty()) {
    std::string dir = testsupport::temp_drive_c("check-rules");
    testsupport::write_file(dir + "/CLEAN.RNT", testsupport::read_file(std::string(X1007_FIXTURES) +
                                                                       "/check/CLEAN.RNT"));
    std::string why;
    // EXPECT and not ASSERT, because a fatal assertion can only return from a void function.
    EXPECT_TRUE(check::load_report("C:\\CLEAN.RNT", why)) << why;
    // Stored by report field number, the same index load_clean uses to put them back.
    for (int n = 0; n < x1007::kFieldCount; ++n) values.push_back(x1007::report_value(n));
  }
  return values;
}

// Writes the clean value into each report field, which wipes out the edits of the case before. The
// fields are shared by the whole process, so this has to run before set_tag, not after. A failed
// ASSERT here leaves only this function, and the calling test goes on.
void load_clean() {
  std::vector<std::string> v = clean_values();
  for (int n = 0; n < x1007::kFieldCount; ++n) {
    int t = 0, f = 0;
    ASSERT_TRUE(x1007::locate_report_field(n, t, f));
    x1007::copy_text(x1007::field_text(t, f), size_t(x1007::field_width(t, f)) + 1, v[size_t(n)]);
  }
}

// Builds the addendum's bytes in memory: the version byte, then one record per section, with the
// line in section 1 and empty text in the others. An empty line therefore still gives a
// well-formed addendum, just one without text.
std::string addendum_with(const char* line) {
  std::string bytes(1, char(x1007::addendum::kVersion));
  for (int s = 0; s < x1007::addendum::kSectionCount; ++s)
    x1007::addendum::append_record(bytes, -1, -1, s == 1 ? line : "", 0, 0);
  return bytes;
}

// One row of the table. A row expects one finding or none at all, so its edits must not set off a
// second rule.
struct RuleCase {
  const char* what;
  Edits edits;
  // An empty string differs from nullptr: the addendum is then taken in but holds no text, which
  // must count as empty too.
  const char* addendum;  // a line of the rental data section, nullptr for no addendum
  const char* rule;      // the one finding expected; nullptr for none
  // The tag the finding points at, which need not be an edited field: the gross-limit rows edit
  // three adjustments and expect D-2-114.
  const char* tag;
  const char* message;  // a part of the message
};

// clang-format off
const RuleCase kRuleCases[] = {
    {"the clean report", {}, nullptr, nullptr, nullptr, nullptr},
    // lease-old: the report is dated January 4, 2027
    {"lease ended 19 months before", {{"C-1-26", "05/31/2025"}}, nullptr,
     "lease-old", "C-1-26", "Comparable No. 2: the lease ended 05/31/2025, 19 months before"},
    {"lease ended 12 months before", {{"C-1-26", "January 4, 2026"}}, nullptr, nullptr, nullptr, nullptr},
    {"lease ended a day more", {{"C-1-26", "2026-01-03"}}, nullptr, "lease-old", "C-1-26", "12 months"},
    {"lease typed as a word", {{"C-1-26", "Month to month"}}, nullptr, nullptr, nullptr, nullptr},
    // gross-limit and net-limit: the rent of Comparable No. 3 is 1450
    {"gross over 25 %", {{"D-2-80", "+140"}, {"D-2-88", "-140"}, {"D-2-96", "+100"}}, nullptr,
     "gross-limit", "D-2-114", "gross adjustments are 26.2% of the rent, over the 25% limit"},
    {"gross a percent typed", {{"D-2-80", "9%"}, {"D-2-88", "-9%"}, {"D-2-96", "+8%"}}, nullptr,
     "gross-limit", "D-2-114", "26%"},
    {"net over 15 %", {{"B-2-28", "+150"}, {"B-2-36", "+100"}}, nullptr,
     "net-limit", "B-2-107", "Comparable No. 1: net adjustments are 16.1%"},
    {"net right at 15 %", {{"B-2-28", "+132.50"}, {"B-2-36", "+100"}}, nullptr, nullptr, nullptr, nullptr},
    // line-limit: 10 % of 1600 is 160
    {"line over 10 %", {{"C-2-50", "-175"}}, nullptr,
     "line-limit", "C-2-50", "the Location/View adjustment of -175 is 10.9% of the rent"},
    {"line at 10 %", {{"C-2-50", "-160"}}, nullptr, nullptr, nullptr, nullptr},
    // adjust-word
    {"adjustment typed as a word", {{"C-2-54", "Inferior"}}, nullptr,
     "adjust-word", "C-2-54", "the Design and Appeal adjustment reads \"Inferior\"; it counts as $0"},
    // number-text
    {"overtyped rent", {{"B-1-16", "1550            1525"}}, nullptr,
     "number-text", "B-1-16", "Monthly Rental: \"1550 1525\" is not one number; the totals use 1,550"},
    {"rooms as text", {{"A-2-7", "six"}}, nullptr, "number-text", "A-2-7", "Subject, Above Grade"},
    {"invoice amount with text", {{"G-1-8", "150 paid"}}, nullptr, "number-text", "G-1-8", "Amount"},
    {"rent with a dollar sign and comma", {{"B-1-16", "$1,550"}}, nullptr, nullptr, nullptr, nullptr},
    // rent-range: the comparables all indicate 1525
    {"market rent far above", {{"F-2-4", "1700"}}, nullptr,
     "rent-range", "F-2-4", "The market rent of $1,700 is far outside the comparables' indicated rents ($1,525)"},
    {"market rent just inside", {{"F-2-4", "1675"}}, nullptr, nullptr, nullptr, nullptr},
    // empty required fields
    {"no subject address", {{"A-1-1", "  "}}, nullptr, "empty-address", "A-1-1", "The subject's address is empty"},
    {"no rent", {{"C-1-27", ""}}, nullptr, "empty-rent", "C-1-27", "Comparable No. 2 has no monthly rent"},
    {"no market rent", {{"F-2-4", ""}}, nullptr, "empty-market-rent", "F-2-4", "(TO BE) is empty"},
    {"no appraiser", {{"F-2-5", ""}}, nullptr, "empty-appraiser", "F-2-5", "The appraiser's name is empty"},
    {"no date", {{"F-2-2", ""}}, nullptr, "empty-date", "F-2-2", "(AS OF) is empty"},
    // far-comparable
    {"far without a comment", {{"D-1-34", "2.5 miles W"}}, nullptr,
     "far-comparable", "D-1-34", "Comparable No. 3 is 2.5 miles W from the subject, beyond the 1-mile limit"},
    {"far in feet", {{"D-1-34", "6000 ft"}}, nullptr, "far-comparable", "D-1-34", "6000 ft"},
    {"far with a comment", {{"B-1-12", "1.8 mi"}}, nullptr, nullptr, nullptr, nullptr},  // F-1-1 names it
    {"far, the addendum says why", {{"D-1-34", "2 miles"}}, "Comp #3 is the only recent lease.",
     nullptr, nullptr, nullptr},
    // addendum-empty
    {"comments refer to no addendum", {{"E-1-1", "Details in the attached   addendum."}}, nullptr,
     "addendum-empty", "E-1-1", "The comments refer to the attached addendum"},
    {"reconciliation refers to no addendum", {{"F-1-1", "See the Attached Addendum."}}, "",
     "addendum-empty", "F-1-1", "The reconciliation refers"},
    {"the addendum holds text", {{"E-1-1", "See the attached addendum."}}, "The rental data.",
     nullptr, nullptr, nullptr},
};
// clang-format on

TEST(CheckRules, EachRuleFindsItsFaultAndPassesItsNearMiss) {
  check::Thresholds limits;  // the shipped ones
  std::set<std::string> found_rules;
  for (const RuleCase& c : kRuleCases) {
    SCOPED_TRACE(c.what);
    load_clean();
    for (const auto& [tag, value] : c.edits) set_tag(tag, value);
    check::ReportFacts facts;
    // The facts are new for each case, so an addendum from an earlier row can't carry over.
    if (c.addendum != nullptr) check::take_addendum(addendum_with(c.addendum), facts);
    // The date is set by hand rather than taken from F-2-2, so the lease ages don't move with the
    // calendar. From 05/31/2025, 19 months reach 12/31/2026 and 20 would pass January 4, 2027,
    // hence "19 months".
    facts.have_date = true;
    facts.date = {2027, 1, 4};
    std::vector<check::Finding> out = check::check_report({limits, facts});
    if (c.rule == nullptr) {
      EXPECT_TRUE(out.empty()) << check::review_text(out);
      // Rows without a finding hold null in tag and message, so the comparisons below must not be
      // reached.
      continue;
    }
    ASSERT_EQ(out.size(), 1u) << check::review_text(out);
    EXPECT_EQ(out[0].rule, c.rule);
    EXPECT_EQ(out[0].tag, c.tag);
    EXPECT_NE(out[0].message.find(c.message), std::string::npos) << out[0].message;
    // Gathered for the check after the loop, which fails when a rule in kRules has no row that
    // triggers it.
    found_rules.insert(out[0].rule);
  }
  // Every rule of the table has its case above.
  for (int i = 0; i < check::kRuleCount; ++i)
    EXPECT_TRUE(found_rules.count(check::kRules[i].id)) << check::kRules[i].id;
}

TEST(CheckRules, LimitsComeFromTheSettingsFile) {
  // The three limits expected after the text is applied. A setting that is absent or refused keeps
  // its default: 12 months, 1 mile, 10 percent.
  struct Case {
    const char* text;
    int lease_months;
    double max_miles;
    int rent_range;
    const char* problem;  // a part of the one message, nullptr for none
  };
  const Case kCases[] = {
      {"LEASEMONTHS = 6\nMAXMILES = 2.5 ; farther out\nRENTRANGE=5\n", 6, 2.5, 5, nullptr},
      {"; only a comment\n\n", 12, 1.0, 10, nullptr},
      {"leasemonths = 24\r\n", 24, 1.0, 10, nullptr},
      {"LEASEMONTHS = 1.5\n", 12, 1.0, 10, "line 1: LEASEMONTHS takes a number from 1 to 240"},
      {"MAXMILES = far\n", 12, 1.0, 10, "not \"far\""},
      {"\nDISTANCE = 3\n", 12, 1.0, 10, "line 2: no setting is called \"DISTANCE\""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    check::Thresholds t;
    std::vector<std::string> problems;
    check::apply_settings_text(c.text, t, problems);
    EXPECT_EQ(t.lease_months, c.lease_months);
    // Exact comparison works here because 1.0 and 2.5 have exact binary forms.
    EXPECT_EQ(t.max_miles, c.max_miles);
    EXPECT_EQ(t.rent_range_percent, c.rent_range);
    if (c.problem == nullptr) {
      EXPECT_TRUE(problems.empty());
    } else {
      // Fatal, since problems[0] is read next.
      ASSERT_EQ(problems.size(), 1u);
      EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
    }
  }
}

TEST(CheckRules, DatesAsAppraisersTypeThem) {
  // A date without a day stands for the last day of its month: "Feb 2024" gives the 29th,
  // "12/2025" the 31st. A date without a year, such as "Jan 4", is refused.
  struct Case {
    const char* text;
    bool ok;
    check::Day day;
  };
  const Case kCases[] = {
      {"12/31/2025", true, {2025, 12, 31}},
      {"12/31/25", true, {2025, 12, 31}},
      {"1-5-1999", true, {1999, 1, 5}},
      {"2026-02-28", true, {2026, 2, 28}},
      {"December 31, 2025", true, {2025, 12, 31}},
      {"Sept 3 2026", true, {2026, 9, 3}},
      {"31 Dec 2025", true, {2025, 12, 31}},
      {"Feb 2024", true, {2024, 2, 29}},
      {"12/2025", true, {2025, 12, 31}},
      {"January 4, 2027", true, {2027, 1, 4}},
      {"02/30/2026", false, {}},
      {"13/01/2026", false, {}},
      {"Month to month", false, {}},
      {"", false, {}},
      {"Jan 4", false, {}},
      {"1600 1525", false, {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    check::Day d;
    ASSERT_EQ(check::parse_date(c.text, d), c.ok);
    // Nothing is asked of the day left behind by a refused text.
    if (!c.ok) continue;
    EXPECT_EQ(d.year, c.day.year);
    EXPECT_EQ(d.month, c.day.month);
    EXPECT_EQ(d.day, c.day.day);
  }
  // A month later keeps the day, or takes the shorter month's last.
  check::Day end = check::add_months({2025, 1, 31}, 1);
  // January 31 plus one month has no February 31, and 2025 is no leap year, so the day falls back
  // to 28.
  EXPECT_EQ(end.month, 2);
  EXPECT_EQ(end.day, 28);
  // No February 29 lies between these two dates, so the difference is 365.
  EXPECT_EQ(check::day_number({2027, 1, 4}) - check::day_number({2026, 1, 4}), 365);
}

// Runs write_review with one host call failing at a time, putting the old findings back before
// each run. The file must hold the old or the new text whole, and the new one whenever
// write_review returns true.
TEST(CheckRules, ReviewFileIsReplacedWhole) {
  std::string dir = testsupport::temp_drive_c("check-review");
  const std::string text = "error   A-1-1    empty-address      The subject's address is empty\n";
  // The review takes the report's name with the extension $R$, so C:\SMITH.RNT leads to SMITH.$R$
  // in the folder mapped as drive C:. The test creates no SMITH.RNT there.
  testsupport::fault_loop_replacing(dir + "/SMITH.$R$", "the old findings\n", text,
                                    [&] { return check::write_review("C:\\SMITH.RNT", text); });
}

}  // namespace
