// Reading a settings text of "NAME = value" lines one line at a time: each
// line numbered from 1 for the messages, its comment cut off, trimmed;
// blank and comment lines passed over.
#pragma once
#include <string_view>

namespace x1007 {

struct SettingLines {
  std::string_view rest;  // what is still to be read
  char comment = '#';     // the character that starts a comment
  // A comment from the character to the end of the line; false: only a line
  // whose first character it is (elsewhere it belongs to the value).
  bool comment_anywhere = false;
  int number = 0;  // the number of the line last read
};

// The next line with text, trimmed and without its comment, into line;
// false at the end of the text.
bool next_setting_line(SettingLines& lines, std::string_view& line);

// A line split at its first '=': the name and the value trimmed; false for a
// line without '=', the name then the whole line and the value empty.
bool split_setting(std::string_view line, std::string_view& name, std::string_view& value);

}  // namespace x1007
