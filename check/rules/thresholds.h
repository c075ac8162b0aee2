// The limits the report check measures against: the adjustment limits of
// the launcher settings (the same that colour the grid in the form program)
// and the check's own settings file, CHECK.CFG in the programs' folder.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace check {

struct Thresholds {
  int gross_percent = 25;       // GROSSLIMIT: gross adjustments, percent of the rent
  int net_percent = 15;         // NETLIMIT
  int line_percent = 10;        // LINELIMIT: one adjustment line
  int lease_months = 12;        // LEASEMONTHS: a lease may have ended this long before the report
  double max_miles = 1.0;       // MAXMILES: farther than this needs a comment
  int rent_range_percent = 10;  // RENTRANGE: how far outside the comparables' range
};

constexpr const char* kSettingsFile = "CHECK.CFG";

// The launcher settings' limits when a launcher block is mapped (else the
// installation defaults stand).
void take_launcher_limits(Thresholds& t);
// Applies the lines of a settings file ("NAME = value", ';' starts a
// comment). A line that cannot be used leaves its setting as it was and adds
// a message to problems.
void apply_settings_text(std::string_view text, Thresholds& t, std::vector<std::string>& problems);
// The thresholds of this installation: the defaults, the launcher limits and
// CHECK.CFG in PROGPATH (when it exists).
Thresholds load_thresholds(std::vector<std::string>& problems);

}  // namespace check
