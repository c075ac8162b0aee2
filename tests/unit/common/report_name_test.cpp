// The report-name, queue-name and report-extension checks.
#include <gtest/gtest.h>

#include "common/report_name.h"

namespace {

// A good name has one to eight characters before an optional extension, which must be the report
// extension in any case. "12-34_56" is just short enough at eight; "SMITHSONS" has nine.
TEST(ReportName, Table) {
  // clang-format off
  struct Case {
    const char* name;
    bool ok;
  } cases[] = {
      {"SMITH", true},        {"smith.rnt", true},     {"SMITH.RNT", true},
      {"Smith.Rnt", true},    {"A", true},             {"JOHN_DOE", true},
      {"12-34_56", true},     {"DEFAULTS.RNT", true},
      {"", false},            {".RNT", false},         {"SMITH.", false},
      {"SMITHSONS", false},   {"SMITH.RNK", false},    {"SMITH.RNS", false},
      {"SMITH.RN", false},    {"SMITH.RNTX", false},   {"SMITH.RNT.RNT", false},
      {"..\\SMITH", false},   {"C:SMITH", false},      {"DATA/SMITH", false},
      {"SM TH", false},       {"SMITH;rm", false},     {"$(ls)", false},
      {"SMITH\n", false},     {"SM\xC4TH", false},     {"*.RNT", false},
  };
  // clang-format on
  for (const Case& k : cases) {
    // The check returns the message to show; an empty one means the name is accepted.
    std::string msg = x1007::check_report_name(k.name, "RNT");
    EXPECT_EQ(msg.empty(), k.ok) << "[" << k.name << "] " << msg;
  }
}

TEST(ReportName, MessageNamesTheBadNameSafely) {
  std::string msg = x1007::check_report_name("SMITH.RNK", "RNT");
  EXPECT_NE(msg.find("\"SMITH.RNK\""), std::string::npos) << msg;
  EXPECT_NE(msg.find(".RNT"), std::string::npos) << msg;
  // The escape byte must not reach the screen through the message. It is replaced one for one by
  // '?', and the printable characters after it stay.
  msg = x1007::check_report_name("A\x1b[2JB", "RNT");
  EXPECT_EQ(msg.find('\x1b'), std::string::npos);
  EXPECT_NE(msg.find("\"A?[2JB\""), std::string::npos) << msg;
  // With 500 characters in the name, a message under 200 shows that the quoted name is cut.
  msg = x1007::check_report_name(std::string(500, 'X'), "RNT");
  EXPECT_LT(msg.size(), 200u);
}

// The part before the dot is compared as a whole and without regard to case, so "nul.rnt" is
// refused but "CONS" and "NULL" pass. The port digit runs from 1 to 9: COM0 and COM10 are ordinary
// names.
TEST(ReportName, DeviceNamesAndALeadingDashAreRefused) {
  // clang-format off
  struct Case {
    const char* name;
    const char* says;  // empty: accepted
  } cases[] = {
      {"CON", "CON is a device name"},      {"nul.rnt", "NUL is a device name"},
      {"Prn", "PRN is a device name"},      {"aux.RNT", "AUX is a device name"},
      {"COM1", "COM1 is a device name"},    {"com9.rnt", "COM9 is a device name"},
      {"LPT1", "LPT1 is a device name"},    {"lpt9", "LPT9 is a device name"},
      {"CLOCK$", "CLOCK$ is a device name"}, {"clock$.rnt", "CLOCK$ is a device name"},
      {"-rf", "cannot start with '-'"},     {"--help", "cannot start with '-'"},
      {"-A.RNT", "cannot start with '-'"},
      {"COM0", ""}, {"COM10", ""}, {"LPT", ""}, {"CONS", ""}, {"NULL", ""}, {"A-B", ""},
  };
  // clang-format on
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    std::string msg = x1007::check_report_name(k.name, "RNT");
    if (*k.says == 0) {
      EXPECT_EQ(msg, "");
    } else {
      EXPECT_NE(msg.find(k.says), std::string::npos) << msg;
    }
  }
  // Queue names go through the same two refusals, although both names here have a good queue
  // extension.
  EXPECT_NE(x1007::check_queue_name("LPT1.Q").find("LPT1 is a device name"), std::string::npos);
  EXPECT_NE(x1007::check_queue_name("-X.Q").find("cannot start with '-'"), std::string::npos);
}

TEST(ReportName, RefusedWhenTheExtensionIsUnusable) {
  // "SMITH" is fine with RNT; here the extension RNK, which check_rptext refuses as well, makes
  // the check fail.
  EXPECT_FALSE(x1007::check_report_name("SMITH", "RNK").empty());
}

// A queue name needs an extension of one to three characters ending in Q, in any case. "PRINT.QX"
// has its Q in the wrong place, and "PRINT.ABCQ" is one character too long.
TEST(QueueName, Table) {
  // clang-format off
  struct Case {
    const char* name;
    bool ok;
  } cases[] = {
      {"PRINT.Q", true},   {"JOB1.PRQ", true},  {"job1.prq", true},  {"A_B-C.XQ", true},
      {"PRINT", false},    {"PRINT.", false},   {"PRINT.QX", false}, {"PRINT.ABCQ", false},
      {".Q", false},       {"TOOLONGNM.Q", false}, {"P R.Q", false}, {"..\\X.Q", false},
      {"SMITH.RNT", false},
  };
  // clang-format on
  for (const Case& k : cases) {
    std::string msg = x1007::check_queue_name(k.name);
    EXPECT_EQ(msg.empty(), k.ok) << "[" << k.name << "] " << msg;
    if (!k.ok) {
      // The name can be searched for unchanged, since no refused row holds a control character
      // that would be shown as '?'.
      EXPECT_NE(msg.find(std::string("\"") + k.name + "\""), std::string::npos) << msg;
    }
  }
}

// The extension must be exactly three letters or digits, and some last characters are reserved.
// Related files get their extension by replacing the last character, RNT becoming RNK or RN$, so a
// report extension of RNK would give both files the same name. A final Q would look like a queue
// file.
TEST(Rptext, Table) {
  // clang-format off
  struct Case {
    const char* ext;
    bool ok;
  } cases[] = {
      {"RNT", true}, {"rnt", true}, {"RN1", true}, {"ABC", true},
      {"RNK", false}, {"RNA", false}, {"RND", false}, {"RN$", false}, {"RNS", false},
      {"RNP", false}, {"RN!", false}, {"rnk", false}, {"rna", false}, {"rnd", false},
      {"rns", false}, {"rnp", false}, {"", false}, {"RN", false}, {"RNTX", false},
      {"R/T", false}, {"R T", false}, {"RNQ", false}, {"rnq", false},
  };
  // clang-format on
  for (const Case& k : cases) {
    std::string msg = x1007::check_rptext(k.ext);
    EXPECT_EQ(msg.empty(), k.ok) << "[" << k.ext << "] " << msg;
    if (!k.ok) {
      EXPECT_NE(msg.find(std::string("\"") + k.ext + "\""), std::string::npos) << msg;
    }
  }
}

}  // namespace
