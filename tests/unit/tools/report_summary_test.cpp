// The selector's line of a report: what is read from the file's first values,
// what counts as damaged, the filter and the two orders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/form_tables.h"
#include "platform/dosfs.h"
#include "tests/support/test_support.h"
#include "tools/xshell/report_summary.h"
#include "tools/xshell/selector.h"

namespace {

// A report file of a version: the header, the separator, count values with
// the given ones set.
std::string report_bytes(int version, int count, std::vector<std::pair<int, std::string>> set) {
  // The layout is 128 header bytes with the version in byte 6, the separator 0x1A at offset 128,
  // and the values from offset 129 on, each ended by a NUL.
  std::string b(128, '\0');
  b.replace(0, 4, "CRS:");
  b[6] = static_cast<char>(version);
  b += '\x1A';
  std::vector<std::string> values(static_cast<size_t>(count));
  // An index must be below count, as nothing checks it here: kSmith goes up to 205, which fits 394
  // and 374 values but not the 165 of version 3.
  for (auto& [i, v] : set) values[static_cast<size_t>(i)] = v;
  // The char '\0' is appended; the string literal "\0" would add nothing and run the values
  // together.
  for (const std::string& v : values) b += v + '\0';
  return b;
}

// Value 0 ends in blanks to show that they are cut before the comma. Value 9 appears in no
// expected result, and 205 is passed over because 193 is set.
const std::vector<std::pair<int, std::string>> kSmith = {
    {0, "12 Oak St  "}, {1, "Springfield"},         {160, "F-2291"},
    {193, "Mary Hill"}, {205, "First County Bank"}, {9, "7 Elm Road"}};

TEST(ReportSummary, ReadsTheShownValuesAndMarksWhatIsNotAReport) {
  struct Case {
    std::string bytes;
    const char* address;
    const char* borrower;
    const char* file_number;
    bool damaged;
    const char* why;
  } cases[] = {
      {report_bytes(5, 394, kSmith), "12 Oak St, Springfield", "Mary Hill", "F-2291", false,
       "a report of today"},
      {report_bytes(5, 394, {{1, "Springfield"}, {205, "First County Bank"}}), "Springfield",
       "First County Bank", "", false, "no borrower: the client; one address line"},
      {report_bytes(4, 374, kSmith), "12 Oak St, Springfield", "Mary Hill", "F-2291", false,
       "version 4 has the same places"},
      {report_bytes(3, 165, {{0, "3 Pine"}, {160, "not a file number in version 3"}}), "3 Pine", "",
       "", false, "version 3: the address only"},
      {report_bytes(5, 394, kSmith).substr(0, 300), "", "", "", true, "cut before the values"},
      {report_bytes(6, 394, kSmith), "", "", "", true, "a version no suite wrote"},
      {"CRS:" + std::string(200, 'x'), "", "", "", true, "no separator"},
      {"", "", "", "", true, "an empty file"},
  };
  // The cut at 300 bytes works out so: values 0 and 1 end before offset 153, value 9 before 171,
  // and the empty ones after it take one byte each, so byte 299 is the NUL of value 138. The file
  // number, value 160, is gone, and the summary must be blank and damaged although both address
  // lines are whole.
  for (const Case& c : cases) {
    xshell::ReportSummary s = xshell::summary_of_bytes(c.bytes);
    EXPECT_EQ(s.address, c.address) << c.why;
    EXPECT_EQ(s.borrower, c.borrower) << c.why;
    EXPECT_EQ(s.file_number, c.file_number) << c.why;
    EXPECT_EQ(s.damaged, c.damaged) << c.why;
  }
}

TEST(ReportSummary, TheFirstValuesOfAFullReportFitTheBytesRead) {
  // Every value up to the client's name at its full width.
  size_t bytes = 129;
  // Value 205 is the client's name. The 129 bytes at the start are header and separator, and the +
  // 1 is the NUL after a value; wider fields may need a larger kSummaryBytes.
  for (int n = 0; n <= 205; ++n) {
    int t = 0, f = 0;
    ASSERT_TRUE(x1007::locate_report_field(n, t, f));
    bytes += static_cast<size_t>(x1007::field_width(t, f)) + 1;
  }
  EXPECT_LE(bytes, xshell::kSummaryBytes);
}

TEST(ReportSummary, AFileIsReadAgainOnlyWhenItChanged) {
  const std::string dir = testsupport::make_temp_dir("summary-cache");
  ASSERT_TRUE(plat::drives_init(("C=" + dir).c_str(), dir.c_str()));
  testsupport::write_file(dir + "/A.RNT", report_bytes(5, 394, kSmith));
  EXPECT_EQ(xshell::summary_of_file("C:\\A.RNT", 1, 100).borrower, "Mary Hill");
  // The file changes but the numbers passed do not, so the earlier summary comes back. The
  // function relies on its caller to signal a change: 101 in place of 100 makes it read again.
  testsupport::write_file(dir + "/A.RNT", report_bytes(5, 394, {{193, "Ann Lee"}}));
  EXPECT_EQ(xshell::summary_of_file("C:\\A.RNT", 1, 100).borrower, "Mary Hill");  // the same time
  EXPECT_EQ(xshell::summary_of_file("C:\\A.RNT", 1, 101).borrower, "Ann Lee");
}

TEST(ReportSelector, FilterHoldsAnyShownValueAndDateOrderIsNewestFirst) {
  auto entry = [](const char* name, long mtime, const char* address, const char* borrower,
                  const char* file) {
    xshell::ReportEntry e;
    e.name = name;
    e.mtime = mtime;
    e.summary.address = address;
    e.summary.borrower = borrower;
    e.summary.file_number = file;
    return e;
  };
  std::vector<xshell::ReportEntry> list = {entry("BROWN.RNT", 300, "4 Bay Ct", "Ann Lee", "F-17"),
                                           entry("JONES.RNT", 100, "7 Elm Road", "Oak Bank", "F-9"),
                                           entry("SMITH.RNT", 300, "12 Oak St", "Mary Hill", "")};
  // shown holds indexes into list. The filter oak finds entry 1 by its borrower and entry 2 by its
  // address; by date, 2 (300) comes before 1 (100). f-1 finds F-17 but not F-9, and jones is found
  // in the file name.
  struct Case {
    const char* filter;
    bool by_date;
    std::vector<int> shown;
  } cases[] = {
      {"", false, {0, 1, 2}}, {"", true, {0, 2, 1}},  // the same second keeps the name order
      {"oak", false, {1, 2}}, {"OAK", true, {2, 1}}, {"f-1", false, {0}},
      {"jones", false, {1}},  {"nobody", false, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(xshell::shown_reports(list, c.filter, c.by_date), c.shown)
        << c.filter << (c.by_date ? " by date" : "");
}

}  // namespace
