// Reading "NAME = value" lines of a settings text.
#include "common/setting_lines.h"

#include "common/text.h"

namespace x1007 {

// The line handed back is a view into the caller's text, which must outlive it.
bool next_setting_line(SettingLines& lines, std::string_view& line) {
  while (!lines.rest.empty()) {
    const size_t nl = lines.rest.find('\n');
    std::string_view raw = lines.rest.substr(0, nl);
    lines.rest = nl == std::string_view::npos ? std::string_view() : lines.rest.substr(nl + 1);
    // Counted before blank and comment lines are passed over, so the number matches the line's
    // place in the text.
    ++lines.number;
    if (lines.comment_anywhere) raw = raw.substr(0, raw.find(lines.comment));
    raw = trim(raw);
    // Tested after trimming, so an indented comment is passed over too.
    if (raw.empty() || raw[0] == lines.comment) continue;
    line = raw;
    return true;
  }
  return false;
}

bool split_setting(std::string_view line, std::string_view& name, std::string_view& value) {
  // The value may hold further '=' signs: "A = b=c" gives "A" and "b=c".
  const size_t eq = line.find('=');
  if (eq == std::string_view::npos) {
    name = line;
    value = {};
    return false;
  }
  name = trim(line.substr(0, eq));
  value = trim(line.substr(eq + 1));
  return true;
}

}  // namespace x1007
