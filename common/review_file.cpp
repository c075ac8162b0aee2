// The line format of the review file, shared by its writer and its reader.
#include "common/review_file.h"

#include "common/text.h"

namespace x1007::review {

namespace {

// The next word of a line (up to a blank) and what follows its blanks.
std::string_view take_word(std::string_view& rest) {
  rest = skip_white(rest);
  size_t end = rest.find_first_of(" \t");
  std::string_view word = rest.substr(0, end);
  // The view moves past the word and its blanks, or becomes empty at the end of the line, so a
  // missing later word comes back empty instead of failing.
  rest = end == std::string_view::npos ? std::string_view() : skip_white(rest.substr(end));
  return word;
}

}  // namespace

// Only the file name is cut, so a dot in a folder survives: "C:\JOBS.93\SMITH.RNT" keeps its first
// 11 characters and gives "C:\JOBS.93\SMITH.$R$".
std::string review_path(std::string_view report_path) {
  std::string_view name = file_name_of(report_path);
  size_t folder = report_path.size() - name.size();
  std::string out(report_path.substr(0, folder));
  out += cut_at_dot(name);
  out += ".$R$";
  return out;
}

std::string_view severity_name(Severity s) { return s == Severity::error ? "error" : "warning"; }

std::string format_line(const Finding& f) {
  // The widths are minimums that line up the columns; a longer rule pushes the message to the
  // right but keeps its separating blank, so parse_line still finds the words.
  return format("%-7s %-8s %-18s %s", std::string(severity_name(f.severity)).c_str(), f.tag.c_str(),
                f.rule.c_str(), f.message.c_str());
}

bool parse_line(std::string_view line, Finding& out) {
  std::string_view rest = trim_right(line);
  std::string_view severity = take_word(rest);
  std::string_view tag = take_word(rest);
  std::string_view rule = take_word(rest);
  // The severity is stored before the tag is checked, so a false return can leave out partly
  // changed.
  if (severity == "error") out.severity = Severity::error;
  else if (severity == "warning") out.severity = Severity::warning;
  else return false;
  char letter = 0;
  int screen = 0;
  // tag_page serves only as a check of the form here; letter and screen are dropped.
  if (!tag_page(tag, letter, screen) || rule.empty() || rest.empty()) return false;
  out.tag = std::string(tag);
  out.rule = std::string(rule);
  out.message = std::string(rest);
  return true;
}

std::vector<Finding> parse_text(std::string_view text) {
  std::vector<Finding> out;
  while (!text.empty()) {
    size_t nl = text.find('\n');
    Finding f;
    if (parse_line(text.substr(0, nl), f)) out.push_back(std::move(f));
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
  }
  return out;
}

int error_count(const std::vector<Finding>& findings) {
  int n = 0;
  for (const Finding& f : findings) n += f.severity == Severity::error ? 1 : 0;
  return n;
}

bool tag_page(std::string_view tag, char& letter, int& screen) {
  // "L-S-F": a letter, '-', one or more digits, '-', one or more digits.
  if (tag.size() < 5 || !is_letter(tag[0]) || tag[1] != '-') return false;
  size_t i = 2;
  int s = 0;
  while (i < tag.size() && is_digit(tag[i]) && s < 100) s = s * 10 + (tag[i++] - '0');
  // Reading stops once the number reaches 100, so "B-1234-5" halts at the 4 and is refused; i
  // still at 2 means there was no digit. For "B-2-19" i is 3.
  if (i == 2 || i >= tag.size() || tag[i] != '-' || i + 1 >= tag.size()) return false;
  for (size_t k = i + 1; k < tag.size(); ++k)
    if (!is_digit(tag[k])) return false;
  letter = to_upper(tag[0]);
  screen = s;
  return true;
}

}  // namespace x1007::review
