// Reading the check's limits from the launcher settings and CHECK.CFG.
#include "check/rules/thresholds.h"

#include <cstdint>
#include <cstdlib>

#include "common/launcher.h"
#include "common/setting_lines.h"
#include "common/text.h"
#include "platform/dosfs.h"

namespace check {

namespace {

using x1007::format;

// A number of the settings file; false for anything else or one outside
// [lo, hi].
bool read_number(std::string_view text, double lo, double hi, double& out) {
  std::string s(text);
  if (s.empty()) return false;
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  // The text must be a number from end to end: strtod leaves end at the first character it cannot
  // use, so "12x" is refused. The range test is written as a negation so that "nan", which strtod
  // accepts, fails it too; v < lo || v > hi would let it through.
  if (end == s.c_str() || *end != '\0' || !(v >= lo && v <= hi)) return false;
  out = v;
  return true;
}

struct Setting {
  const char* name;
  double lo, hi;
  bool whole;  // whole numbers only
  void (*store)(Thresholds&, double);
};

// clang-format off
constexpr Setting kSettings[] = {
    // name          lo   hi     whole  store
    {"LEASEMONTHS",  1,   240,   true,  [](Thresholds& t, double v) { t.lease_months = int(v); }},
    {"MAXMILES",     0,   1000,  false, [](Thresholds& t, double v) { t.max_miles = v; }},
    {"RENTRANGE",    0,   1000,  true,  [](Thresholds& t, double v) { t.rent_range_percent = int(v); }},
};
// clang-format on

}  // namespace

void take_launcher_limits(Thresholds& t) {
  if (!x1007::have_block()) return;
  // Signed percents, as the form program reads them.
  t.gross_percent = int8_t(x1007::setting_byte(x1007::setting::GROSSLIMIT));
  t.net_percent = int8_t(x1007::setting_byte(x1007::setting::NETLIMIT));
  t.line_percent = int8_t(x1007::setting_byte(x1007::setting::LINELIMIT));
}

void apply_settings_text(std::string_view text, Thresholds& t, std::vector<std::string>& problems) {
  x1007::SettingLines lines{text, ';', true};
  std::string_view line, name_text, value_text;
  while (x1007::next_setting_line(lines, line)) {
    const int number = lines.number;
    x1007::split_setting(line, name_text, value_text);
    std::string name = x1007::upper(name_text);
    std::string value(value_text);
    const Setting* s = nullptr;
    // The name was upper-cased above and must match the table exactly, so "maxmiles" finds
    // MAXMILES but an abbreviation does not.
    for (const Setting& k : kSettings)
      if (name == k.name) s = &k;
    if (s == nullptr) {
      problems.push_back(
          format("%s line %d: no setting is called \"%s\"", kSettingsFile, number, name.c_str()));
      continue;
    }
    double v = 0;
    // The range is tested first, so the cast to long sees only values from lo to hi. LEASEMONTHS =
    // 12.5 is in range, but the cast gives 12 and the line is refused; 12.0 passes.
    if (!read_number(value, s->lo, s->hi, v) || (s->whole && v != double(long(v)))) {
      problems.push_back(format("%s line %d: %s takes a number from %g to %g, not \"%s\"",
                                kSettingsFile, number, s->name, s->lo, s->hi, value.c_str()));
      continue;
    }
    // Lines are applied as they are met, so a setting given twice keeps its last usable value.
    s->store(t, v);
  }
}

Thresholds load_thresholds(std::vector<std::string>& problems) {
  Thresholds t;
  take_launcher_limits(t);
  std::string path = x1007::build_path(x1007::setting::PROGPATH, kSettingsFile);
  std::string text;
  // No file, or one that cannot be read, adds no message: the limits gathered so far are returned.
  if (plat::file_exists(path) && plat::read_whole_file(path, text, 64 * 1024))
    apply_settings_text(text, t, problems);
  return t;
}

}  // namespace check
