// Opening, claiming and saving the report.
#include "dsv/report/report_file.h"

#include "common/form_tables.h"
#include "common/launcher.h"
#include "common/report_name.h"
#include "common/save_prompt.h"
#include "common/text.h"
#include "platform/dosfs.h"

namespace dsv {

// Brings a report from disk into the form tables in memory, and saves it from there. Those values
// are shared by the whole program, so opening a report replaces the one before it. Loaded and
// claimed are separate: a report held by another program is still loaded for reading, with problem
// set, and saving needs both.
ReportFile open_report_file(const std::string& arg) {
  ReportFile r;
  r.name = arg;
  if (r.name.find('.') == std::string::npos) r.name += "." + x1007::report_extension();
  r.name = x1007::upper(r.name);
  std::string refused = x1007::check_report_name(r.name, x1007::report_extension());
  if (refused.empty()) refused = x1007::refused_name_reason(r.name);
  if (!refused.empty()) {
    r.problem = refused;
    return r;
  }
  r.path = x1007::build_path(x1007::report_pair(r.name), r.name);
  if (!plat::file_exists(r.path)) {
    r.problem = r.name + " not found";
    return r;
  }
  const int claim = x1007::claim_report(r.path);
  if (claim == 0) {
    r.problem = r.name + " is in use by another program; nothing is written to it";
  } else if (claim < 0) {
    r.problem = "cannot open " + r.name;
    return r;
  }
  r.claimed = claim == 1;
  bool resumed = false;
  // Has to come before the read, so that no value of an earlier report stays in memory.
  x1007::clear_values();
  const int existing = x1007::open_report(r.path, r.resume, resumed);
  if (!resumed) r.resume = x1007::ResumePosition{};
  if (existing == 0 || x1007::g_report.damaged_file) {
    r.problem = r.name + " cannot be read; nothing is written to it";
    // Dropping the claim makes save_report_file refuse, so a damaged file is not overwritten with
    // what little was read.
    r.claimed = false;
    x1007::release_report();
    return r;
  }
  r.loaded = true;
  return r;
}

// A reason left by opening, such as the report being in use, is kept rather than replaced by the
// general one.
bool save_report_file(ReportFile& r) {
  if (!r.loaded || !r.claimed) {
    if (r.problem.empty()) r.problem = r.name + " is not open";
    return false;
  }
  x1007::show_saving();
  const x1007::SaveResult saved =
      x1007::save_report(r.path, r.resume, "", x1007::setting_byte(x1007::setting::BACKUP) != 0);
  if (!saved.ok) {
    r.problem = "cannot write " + r.name + ": " + saved.reason;
    return false;
  }
  return true;
}

}  // namespace dsv
