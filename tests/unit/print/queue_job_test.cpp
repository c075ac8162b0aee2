// Jobs for the system's print queue: the text its filter prints and the lp
// arguments that fit the page on a sheet.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "print/output/pdf_output.h"
#include "print/output/queue_job.h"

namespace {

TEST(QueueJob, TextForTheQueue) {
  struct Case {
    std::string job, text;
  } cases[] = {
      {"\x1B"
       "E"
       "a\r\n\f",
       "a\r\n"},  // reset; the last form feed goes
      {"\x1B(s16.67H\x1B&l8D"
       "b\r\n\fc\r\n\f\r\n",
       "b\r\n\fc\r\n"},                                        // pitch commands; pages stay
      {"\xB3 x \xC4\r\n", "\xE2\x94\x82 x \xE2\x94\x80\r\n"},  // code page 437 as UTF-8
      {"\x0F"
       "d\x07\r\n",
       "d\r\n"},  // other control codes
  };
  for (const Case& c : cases) EXPECT_EQ(print::text_for_queue(c.job), c.text);
}

TEST(QueueJob, ArgumentsFitThePageOnASheet) {
  ::unsetenv("X1007_PAPER");
  std::string wide(96, 'x');
  std::string text;
  for (int i = 0; i < 71; ++i) text += wide + "\r\n";
  std::vector<std::string> a = print::lp_arguments(text, "SMITH - A Rent schedule", false);
  std::vector<std::string> want = {"-t", "SMITH - A Rent schedule",
                                   "-o", "media=Letter",
                                   "-o", "document-format=text/plain",
                                   "-o", "cpi=13.33",
                                   "-o", "lpi=8",
                                   "-o", "page-left=46",
                                   "-o", "page-right=46",
                                   "-o", "page-top=36",
                                   "-o", "page-bottom=117"};
  EXPECT_EQ(a, want);
  ::setenv("X1007_PAPER", "a4", 1);
  a = print::lp_arguments("x\r\n", "T", false);
  EXPECT_EQ(a[3], "media=A4");
  EXPECT_EQ(a[7], "cpi=10");
  EXPECT_EQ(a[9], "lpi=6");
  // The rent schedule fits an A4 sheet across: 96 columns at 13.33.
  a = print::lp_arguments(text, "T", false);
  EXPECT_EQ(a[7], "cpi=13.33");
  EXPECT_EQ(a[11], "page-left=38");
  // The job's PDF goes as it is, on the paper its pages have.
  EXPECT_EQ(print::lp_arguments("", "T", false, true)[3], "media=A4");
  EXPECT_EQ(print::job_paper().height, 841.89);
  ::unsetenv("X1007_PAPER");
  EXPECT_EQ(print::lp_arguments("x", "T", true),
            (std::vector<std::string>{"-t", "T", "-o", "raw"}));
  EXPECT_EQ(print::lp_arguments("", "T", false, true),
            (std::vector<std::string>{"-t", "T", "-o", "media=Letter", "-o",
                                      "document-format=application/pdf"}));
}

}  // namespace
