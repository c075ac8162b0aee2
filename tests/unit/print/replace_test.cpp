// Variable replacement in PAK command texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "print/messages/messages.h"
#include "print/pak/photo_vars.h"
#include "print/pak/replace.h"

namespace {

using print::ReplaceResult;
using print::ReplaceValues;

// Each path ends in a backslash because replacement joins path and file name without adding one.
ReplaceValues sample() {
  ReplaceValues v;
  v.file = "SMITH";
  v.datpath = "C:\\DATA\\";
  v.defpath = "C:\\DEF\\";
  v.pimpath = "C:\\PIC\\";
  v.addpath = "C:\\ADD\\";
  v.outdev = "LPT1";
  v.order = 'a';
  v.prtline = 5;
  v.appr = 0;
  v.client = 42;
  return v;
}

// An ampersand opens a name and the next one closes it; only a pair met outside a name stands for
// a literal ampersand. That is why &DATPATH&&FILE& is two names side by side.
TEST(Replace, FirstStage) {
  ReplaceValues defaults = sample();
  defaults.file = "DEFAULTS";
  defaults.defaults_report = true;
  // The two flags act on different paths: defaults_report redirects DATPATH and defaults_picture
  // redirects PIMPATH, in both cases to defpath and when FILE follows.
  ReplaceValues with_picture = defaults;
  with_picture.defaults_picture = true;
  // clang-format off
  struct Case {
    const char* note;
    // The temporaries from sample() live as long as the array because the reference is bound in
    // brace initialization. Giving Case a constructor would leave it dangling.
    const ReplaceValues& values;
    std::string source;
    ReplaceResult result;
    std::string dest;
  } cases[] = {
      {"no ampersand", sample(), "copy a b", ReplaceResult::unchanged, ""},
      {"double ampersand", sample(), "&&", ReplaceResult::replaced, "&"},
      {"data path and file", sample(), "&DATPATH&&FILE&.RNT", ReplaceResult::replaced,
       "C:\\DATA\\SMITH.RNT"},
      {"DEFAULTS from the defaults path", defaults, "&DATPATH&&FILE&", ReplaceResult::replaced,
       "C:\\DEF\\DEFAULTS"},
      {"data path not before FILE", defaults, "&DATPATH&x", ReplaceResult::replaced,
       "C:\\DATA\\x"},
      {"picture path without the DEFAULTS picture file", defaults, "&PIMPATH&&FILE&",
       ReplaceResult::replaced, "C:\\PIC\\DEFAULTS"},
      {"picture path with it", with_picture, "&PIMPATH&&FILE&", ReplaceResult::replaced,
       "C:\\DEF\\DEFAULTS"},
      {"APPR 0 is empty", sample(), "<&APPR&>", ReplaceResult::replaced, "<>"},
      {"CLIENT", sample(), "1007&CLIENT&.PAK", ReplaceResult::replaced, "100742.PAK"},
      {"order, line, fixed values", sample(), "&ORDER&&PRTLINE&&PIC&&APIC&&PP3&&OUTDEV&",
       ReplaceResult::replaced, "A5NNFALSELPT1"},
      {"names are case-sensitive", sample(), "&file&", ReplaceResult::replaced, "&file&"},
      {"unknown name kept for the second stage", sample(), "x&XYZ&y", ReplaceResult::replaced,
       "x&XYZ&y"},
      {"no closing ampersand", sample(), "x&XYZ", ReplaceResult::failed, ""},
      {"125 characters fit", sample(), std::string(125, 'a'), ReplaceResult::unchanged, ""},
      {"the 126th character", sample(), std::string(126, 'a'), ReplaceResult::failed, ""},
      {"a value reaching the 126th character", sample(),
       "&DATPATH&" + std::string(118, 'a'), ReplaceResult::failed, ""},
      {"a value ending at the 125th", sample(), "&DATPATH&" + std::string(117, 'a'),
       ReplaceResult::replaced, "C:\\DATA\\" + std::string(117, 'a')},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    // Old content shows that dest is emptied even when nothing is replaced.
    std::string dest = "junk";
    EXPECT_EQ(print::replace_with(c.values, c.source, dest, print::kReplaceSize), c.result);
    EXPECT_EQ(dest, c.dest);
  }
  std::string dest;
  EXPECT_EQ(print::replace_with(sample(), "&&", dest, 128), ReplaceResult::bad_size);
}

// Names left over from the first stage are resolved here, and one that is still unknown is now a
// failure. PHOTOFG3 is known but has an empty value, so nothing follows the bar. Unlike the first
// stage, unchanged still fills dest, with the double ampersand reduced.
TEST(Replace, SecondStage) {
  struct Case {
    std::string text;
    ReplaceResult result;
    std::string dest;
  } cases[] = {
      {"&PHOTO1& &PHOTOBG2&|&PHOTOFG3&", ReplaceResult::replaced, "FALSE 102|"},
      {"a&&b", ReplaceResult::unchanged, "a&b"},
      {"x&XYZ&", ReplaceResult::failed, ""},
      {"x&", ReplaceResult::failed, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string dest;
    EXPECT_EQ(print::hard_replace_with(print::photo_variable, c.text, dest, 127), c.result);
    EXPECT_EQ(dest, c.dest);
  }
}

// Filled by the message hook, so each case has to clear it before its call.
std::vector<std::string> g_seen;
void catch_message(print::MessageKind, const std::string& text) { g_seen.push_back(text); }

TEST(Replace, CommandTextsWithWarnings) {
  print::g_message_hook = catch_message;
  // A false result means the source can be used as it is. A failed replacement returns true with
  // an empty dest, so the half-replaced text is not handed on. The warning names the stage that
  // gave up: hard_replace() for an unknown name, replace() for a missing closing ampersand.
  struct Case {
    std::string source;
    bool use_dest;
    std::string dest;
    std::string warning;  // start of the warning, empty for none
  } cases[] = {
      {"E copy a b", false, "", ""},
      {"E copy a&&b", true, "E copy a&b", ""},
      {"E &PHOTO2&", true, "E FALSE", ""},
      {"E &XYZ&", true, "", "WARNING: hard_replace() block 0, com 0 <E &XYZ&>."},
      {"E &XYZ", true, "", "WARNING: replace() block 0, com 0 <E &XYZ>."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    g_seen.clear();
    std::string dest;
    EXPECT_EQ(print::replace_command(c.source, dest), c.use_dest);
    if (c.use_dest) {
      EXPECT_EQ(dest, c.dest);
    }
    if (c.warning.empty()) {
      EXPECT_TRUE(g_seen.empty());
    } else {
      ASSERT_EQ(g_seen.size(), 1u);
      EXPECT_EQ(g_seen[0], c.warning);
    }
  }
  // Messages from later tests must not end up in g_seen.
  print::g_message_hook = nullptr;
}

}  // namespace

namespace {

// What /bin/sh makes of a command line: its standard output.
std::string shell_output(const std::string& command) {
  // Only standard output is collected, so anything the shell reports on standard error is missing
  // from the result.
  std::string out;
  std::FILE* p = ::popen(command.c_str(), "r");
  if (p == nullptr) return "<popen failed>";
  char buf[256];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  ::pclose(p);
  return out;
}

TEST(Replace, ValuesForTheCommandProcessorReachItUnchanged) {
  const std::string dir = testing::TempDir();
  // This file would appear if the shell ran one of the touch commands inside the values.
  const std::string planted = dir + "/replace-planted";
  // A file left from an earlier run would make the final check fail.
  std::remove(planted.c_str());
  struct Case {
    std::string docpath, file;
  } cases[] = {
      {"C:\\DOCS\\", "SMITH"},
      {"C:\\$(touch " + planted + ")\\", "A"},
      {"C:\\`touch " + planted + "`\\", "B"},
      {"C:\\IT'S\\", "X;touch " + planted},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.docpath + c.file);
    ReplaceValues v = sample();
    v.docpath = c.docpath;
    v.file = c.file;
    v.shell_quote = true;
    std::string dest;
    // The temporary directory's path is part of some values and counts toward the length limit, so
    // a very long one could make this fail.
    ASSERT_EQ(print::replace_with(v, "echo &DOCPATH&&FILE&", dest, 127), ReplaceResult::replaced);
    EXPECT_EQ(shell_output(dest), c.docpath + c.file + "\n");
    // The PAK's own text stays as written.
    ASSERT_EQ(print::replace_with(v, "echo A*B > NUL &FILE&", dest, 127), ReplaceResult::replaced);
    // Only the inserted value is quoted; the star and the redirection keep their meaning for the
    // shell.
    EXPECT_EQ(dest, "echo A*B > NUL " + print::shell_quoted(c.file));
  }
  EXPECT_FALSE(testing::internal::FilePath(planted).FileOrDirectoryExists());
  // A quote cannot be escaped inside single quotes, so the text is closed, an escaped quote is
  // added and the quotes are opened again.
  EXPECT_EQ(print::shell_quoted("it's"), "'it'\\''s'");
}

}  // namespace
