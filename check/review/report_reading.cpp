// The report, its addendum and its date, as the check reads them.
#include "check/review/report_reading.h"

#include "common/addendum_format.h"
#include "common/form_tables.h"
#include "common/launcher.h"
#include "common/report.h"
#include "common/report_name.h"
#include "common/text.h"
#include "platform/clock.h"
#include "platform/dosfs.h"

namespace check {

namespace {

using namespace x1007;

constexpr int kRecon2Table = 4;
constexpr int kAsOf = 1, kAsOfYear = 2;

bool names_a_folder(std::string_view s) {
  return s.find_first_of(":\\/") != std::string_view::npos;
}

}  // namespace

// Main takes an empty path as failure and prints why. The answer of the name check goes straight
// into why, so an empty why is what marks the name as accepted.
std::string report_path_of(std::string_view argument, std::string& why) {
  std::string arg(trim(argument));
  // A path is returned just as typed, trimmed: no name check, no folder and no extension added.
  if (names_a_folder(arg)) return arg;
  std::string rptext = report_extension();
  if (rptext.empty()) rptext = "RNT";
  why = check_report_name(arg, rptext);
  if (!why.empty()) return {};
  std::string name = arg.find('.') == std::string::npos ? arg + "." + rptext : arg;
  return build_path(report_pair(name), name);
}

std::string addendum_path_of(std::string_view report_path) {
  std::string_view name = file_name_of(report_path);
  // Keeps everything before the name, its separator included, so the addendum is looked for in the
  // report's own folder.
  std::string out(report_path.substr(0, report_path.size() - name.size()));
  size_t dot = name.find('.');
  std::string ext =
      dot == std::string_view::npos ? std::string() : std::string(name.substr(dot + 1));
  if (ext.empty()) ext = report_extension();
  if (ext.empty()) ext = "RNT";
  // The fallbacks above leave ext with at least one character, so there is a last one to replace:
  // RNT becomes RNA.
  ext.back() = 'A';
  out += cut_at_dot(name);
  out += "." + ext;
  return out;
}

bool load_report(std::string_view report_path, std::string& why) {
  // Done before the file is looked for, so a missing report cannot leave an earlier one's values
  // in the buffers.
  clear_values();
  if (!plat::file_exists(report_path)) {
    why = "there is no report " + std::string(report_path);
    return false;
  }
  if (read_report(report_path) != ReadResult::whole) {
    why = "the report " + std::string(report_path) + " cannot be read: it is damaged or cut short";
    return false;
  }
  return true;
}

void take_addendum(std::string_view bytes, ReportFacts& facts) {
  facts.addendum_empty = true;
  facts.addendum_text.clear();
  if (bytes.empty()) return;
  const int version = addendum::file_version(bytes);
  addendum::RecordReader r = addendum::record_reader(bytes);
  for (int section = 0; section < addendum::kSectionCount; ++section) {
    // A section this version of the file lacks has no record to read, so the reader is not moved
    // for it.
    if (addendum::section_missing(version, section)) continue;
    addendum::Record rec;
    do {
      if (!addendum::read_record(r, rec)) {
        // A damaged file that gave no text says nothing sure about the addendum.
        if (facts.addendum_empty) facts.addendum_empty = false;
        return;
      }
      // In a do loop continue jumps to the test of rec.next, so a ruler record can still end its
      // section.
      if ((rec.flags & addendum::kRulerFlag) != 0) continue;
      if (!trim(rec.text).empty()) facts.addendum_empty = false;
      facts.addendum_text.append(rec.text);
      // The line end keeps the last word of one record from running into the first of the next
      // when a rule searches the text.
      facts.addendum_text += '\n';
    } while (rec.next != -1);
  }
}

ReportFacts report_facts(std::string_view report_path) {
  ReportFacts facts;
  std::string bytes;
  std::string apath = addendum_path_of(report_path);
  // With no addendum file bytes stays empty, and take_addendum then records an empty addendum.
  if (plat::file_exists(apath) && !plat::read_whole_file(apath, bytes, addendum::kMaxFileBytes))
    facts.addendum_empty = false;  // there, but unreadable: not known to be empty
  else take_addendum(bytes, facts);

  // The report's date: the date the market rent is estimated as of, its year
  // typed after "19" in a field of its own; without one, today.
  std::string as_of(trim(field_text(kRecon2Table, kAsOf)));
  std::string_view year = trim(field_text(kRecon2Table, kAsOfYear));
  // "June 30" with "96" in the year field becomes "June 30 96", which parse_date reads as 30 June
  // 1996.
  if (!year.empty()) as_of += " " + std::string(year);
  if (!parse_date(as_of, facts.date)) {
    plat::Date t = plat::today();
    facts.date = Day{t.year, t.month, t.day};
  }
  facts.have_date = facts.date.year != 0;
  return facts;
}

}  // namespace check
