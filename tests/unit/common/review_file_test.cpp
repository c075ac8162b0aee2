// The review file's lines: what the check writes is what the print program
// reads back, and lines of another shape are passed over.
#include "common/review_file.h"

#include <gtest/gtest.h>

namespace {

using x1007::review::Finding;
using x1007::review::Severity;

TEST(ReviewFile, LinesReadBackAsWrittenAndOthersArePassedOver) {
  // Quotes, a colon and doubled blanks in the messages show that the message is taken whole, not
  // split or squeezed.
  const Finding kWritten[] = {
      {Severity::error, "B-1-16", "number-text",
       "Comparable No. 1: \"1600 1525\" is not one number"},
      {Severity::warning, "F-2-4", "rent-range", "The market rent of $2,200 is far outside"},
      {Severity::error, "E-1-1", "a-rule-with-a-long-name", "The comments  keep  their blanks"},
  };
  std::string text;
  // Lines end in CR LF here, so the message comparison below holds only if the CR is dropped on
  // reading.
  for (const Finding& f : kWritten) text += x1007::review::format_line(f) + "\r\n";
  // Passed over in turn: an empty line, plain words, a tag of two parts, and a severity that is
  // neither error nor warning.
  text += "\nnot a finding at all\nerror B-1 rule message\nnotice A-1-1 rule message\n";
  text += "warning A-1-1 rule\n";  // no message
  std::vector<Finding> read = x1007::review::parse_text(text);
  // Stops the test on a wrong count, since the loop indexes kWritten by the size of read.
  ASSERT_EQ(read.size(), 3u) << text;
  for (size_t i = 0; i < read.size(); ++i) {
    EXPECT_EQ(read[i].severity, kWritten[i].severity);
    EXPECT_EQ(read[i].tag, kWritten[i].tag);
    EXPECT_EQ(read[i].rule, kWritten[i].rule);
    EXPECT_EQ(read[i].message, kWritten[i].message);
  }
  EXPECT_EQ(x1007::review::error_count(read), 2);
}

TEST(ReviewFile, ReviewPathAndPageOfATag) {
  EXPECT_EQ(x1007::review::review_path("C:\\DATA\\SMITH.RNT"), "C:\\DATA\\SMITH.$R$");
  // The dot in the directory A.B is no extension, so the new one is appended.
  EXPECT_EQ(x1007::review::review_path("C:\\A.B\\SMITH"), "C:\\A.B\\SMITH.$R$");
  char letter = 0;
  int screen = 0;
  ASSERT_TRUE(x1007::review::tag_page("B-2-19", letter, screen));
  EXPECT_EQ(letter, 'B');
  EXPECT_EQ(screen, 2);
  // In turn: empty, no third part, third part empty, digit for the letter, screen empty, screen
  // not a number, letter after the last number.
  for (const char* bad : {"", "B-2", "B-2-", "22-1-1", "B--19", "B-x-19", "B-2-1a"})
    EXPECT_FALSE(x1007::review::tag_page(bad, letter, screen)) << bad;
}

}  // namespace
