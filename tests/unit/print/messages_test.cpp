// Message texts and their word wrap.
#include <gtest/gtest.h>

#include <cstdarg>
#include <string>

#include "print/messages/messages.h"

namespace {

// Turns variable arguments into the va_list that compose_message takes, and passes its overflow
// flag back to the caller.
std::string compose(print::MessageKind kind, bool& overflow, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string s = print::compose_message(kind, format, args, overflow);
  va_end(args);
  return s;
}

TEST(Messages, Compose) {
  // Starts as true so that the EXPECT_FALSE below proves the call clears it.
  bool overflow = true;
  EXPECT_EQ(compose(print::MessageKind::warning, overflow, "Bad argv[2] <%s>", "X"),
            "WARNING: Bad argv[2] <X>.");
  EXPECT_FALSE(overflow);
  EXPECT_EQ(compose(print::MessageKind::info, overflow, "done"), "INFORMATIONAL: done.");
  // The format counts only to 200 characters.
  std::string long_format(250, 'f');
  std::string s = compose(print::MessageKind::error, overflow, long_format.c_str());
  // The prefix and the final period are not counted in the 200.
  EXPECT_EQ(s, "ERROR: " + std::string(200, 'f') + ".");
  EXPECT_FALSE(overflow);
  // Arguments may carry it past 300.
  std::string arg(300, 'a');
  // 9 characters of prefix, 300 of argument and the period make 310.
  compose(print::MessageKind::warning, overflow, "%s", arg.c_str());
  EXPECT_TRUE(overflow);
  compose(print::MessageKind::warning, overflow, "%s", std::string(290, 'a').c_str());
  EXPECT_FALSE(overflow);  // "WARNING: " + 290 + "." = 300
  EXPECT_EQ(print::format_overflow(print::MessageKind::warning),
            "\n\awarning() err_msgx overflow! Hit RETURN.");
}

TEST(Messages, WordWrap) {
  // "one two" takes 7 of the 9 columns; "three four" would need 10, so it is split.
  std::vector<std::string> lines = print::wrap_text("one two three four", 9, 99);
  EXPECT_EQ(lines, (std::vector<std::string>{"one two", "three", "four"}));
  // A word longer than the line is cut at the width, 8 + 8 + 4, and the next word joins the
  // remainder.
  lines = print::wrap_text(std::string(20, 'x') + " y", 8, 99);
  EXPECT_EQ(lines, (std::vector<std::string>{"xxxxxxxx", "xxxxxxxx", "xxxx y"}));
  // A text of exactly the width leaves no empty second line.
  lines = print::wrap_text(std::string(68, 'a'), 68, 99);
  EXPECT_EQ(lines.size(), 1u);
  // Five words at width 1 would need five lines; the last argument caps them at 3.
  lines = print::wrap_text("a b c d e", 1, 3);
  EXPECT_EQ(lines.size(), 3u);
}

}  // namespace
