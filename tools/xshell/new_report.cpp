// Creating a new report with the DEFAULTS report's appraiser, firm, client,
// invoice terms and letter stationery.
#include "tools/xshell/new_report.h"

#include <cstring>

#include "common/form_tables.h"
#include "common/launcher.h"
#include "common/report.h"
#include "common/save_prompt.h"
#include "common/setting_lines.h"
#include "common/text.h"
#include "platform/dosfs.h"

namespace xshell {

namespace {

// The page index of a letter and 0-based screen; -1 when the form has none.
int page_of(char letter, int screen) {
  for (int p = 0; p < x1007::kPageCount; ++p)
    if (x1007::page(p).letter == letter && x1007::page(p).screen == screen) return p;
  return -1;
}

bool read_number(std::string_view& s, int& out) {
  size_t n = 0;
  out = 0;
  while (n < s.size() && n < 4 && x1007::is_digit(static_cast<unsigned char>(s[n])))
    out = out * 10 + (s[n++] - '0');
  if (n == 0) return false;
  s.remove_prefix(n);
  return true;
}

// "H-1-3" -> the field; false when the tag names none.
bool field_of_tag(std::string_view tag, DefaultField& out) {
  if (tag.size() < 5 || tag[1] != '-') return false;
  char letter = x1007::to_upper(tag[0]);
  tag.remove_prefix(2);
  int screen = 0, field = 0;
  if (!read_number(tag, screen) || tag.empty() || tag[0] != '-') return false;
  tag.remove_prefix(1);
  if (!read_number(tag, field) || !tag.empty()) return false;
  int p = page_of(letter, screen - 1);
  if (p < 0 || field < 1 || field > x1007::table(x1007::page(p).table).count) return false;
  out = DefaultField{x1007::page(p).table, field - 1};
  return true;
}

std::string data_path(const Installation& inst, const std::string& name) {
  return setting_value(inst.settings, "DATPATH") + name;
}

}  // namespace

std::vector<DefaultField> parse_default_fields(std::string_view text,
                                               std::vector<std::string>& problems) {
  std::vector<DefaultField> out;
  x1007::SettingLines lines{text};
  std::string_view line;
  while (x1007::next_setting_line(lines, line)) {
    std::string_view tag = line.substr(0, line.find_first_of(" \t"));
    DefaultField f;
    if (!field_of_tag(tag, f)) {
      problems.push_back(x1007::format("line %d: no field %.*s on the form", lines.number,
                                       static_cast<int>(std::min<size_t>(tag.size(), 20)),
                                       tag.data()));
      continue;
    }
    out.push_back(f);
  }
  return out;
}

bool create_from_defaults(const Installation& inst, const std::string& report_name) {
  if (setting_value(inst.settings, "NEWFROMDEFAULTS") == "0") return false;
  if (x1007::is_defaults_name(report_name)) return false;
  const std::string path = data_path(inst, report_name);
  // A report missing beside its backup is the form program's to tell about.
  if (plat::file_exists(path) || plat::file_exists(x1007::backup_name(path))) return false;
  std::string list;
  std::string list_path = setting_value(inst.settings, "PROGPATH") + kDefaultFieldsFile;
  if (!plat::file_exists(list_path) || !plat::read_whole_file(list_path, list, 64 * 1024))
    return false;
  std::vector<std::string> problems;
  std::vector<DefaultField> fields = parse_default_fields(list, problems);
  std::string defaults = setting_value(inst.settings, "DEFPATH") + "DEFAULTS." +
                         x1007::upper(setting_value(inst.settings, "RPTEXT"));
  // A damaged DEFAULTS gives nothing: the new report starts empty.
  if (fields.empty() || !plat::file_exists(defaults) ||
      x1007::read_report(defaults) != x1007::ReadResult::whole)
    return false;
  std::vector<std::string> values;
  for (const DefaultField& f : fields) values.emplace_back(x1007::field_text(f.table, f.field));
  x1007::init_new_report();
  bool any = false;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (values[i].empty()) continue;
    x1007::copy_text(x1007::field_text(fields[i].table, fields[i].field),
                     static_cast<size_t>(x1007::field_width(fields[i].table, fields[i].field)) + 1,
                     values[i]);
    any = true;
  }
  // Nothing to take over: the form program sets the new report up itself.
  if (!any) return false;
  x1007::show_saving();
  return x1007::save_report(path, x1007::ResumePosition{}, "").ok;
}

}  // namespace xshell
