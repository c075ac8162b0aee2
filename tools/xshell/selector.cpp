// The report selector: arrows and Enter open a report, a typed name creates
// one, Del deletes one after a question, Esc leaves the suite.
#include "tools/xshell/selector.h"

#include <algorithm>
#include <ctime>

#include "common/keyboard.h"
#include "common/launcher.h"
#include "common/photo_names.h"
#include "common/report_name.h"
#include "common/screen.h"
#include "common/text.h"
#include "platform/dosfs.h"

namespace xshell {

namespace {

constexpr int kListTop = 5;
constexpr int kListRows = 14;  // rows 5..18
constexpr int kInputRow = 20;
constexpr int kInputCol = 14;
constexpr int kNameMax = 12;  // "NAME1234.RNT"
constexpr int kFindCol = 46;  // the filter on the input row
constexpr int kFindMax = 24;
constexpr int kMessageWidth = 78;  // row 23 from column 1

// The columns of a report's line.
constexpr int kNameCol = 2;
constexpr int kAddressCol = 15;
constexpr int kBorrowerCol = 39;
constexpr int kFileCol = 57;
constexpr int kSavedCol = 68;

// File names and patterns are appended to this directly, so the setting has to end with its
// separator, as in C:\DATA\.
std::string data_dir(const Installation& inst) { return setting_value(inst.settings, "DATPATH"); }

struct SelectorState {
  std::vector<ReportEntry> reports;
  std::vector<int> shown;  // indices into reports, in the order listed
  int bar = 0;             // highlighted line of shown
  int first = 0;           // first line on the screen
  std::string typed;
  std::string filter;    // '/': only reports holding this text
  bool finding = false;  // keys go to the filter
  bool by_date = false;  // newest first, else by name
  std::string message;
};

std::string date_text(long mtime) {
  std::time_t t = static_cast<std::time_t>(mtime);
  std::tm tm{};
  localtime_r(&t, &tm);
  return x1007::format("%02d/%02d/%04d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900);
}

// A host name as the list shows it: a byte that is no printable ASCII
// character (the bytes of a name in another alphabet) as '?'.
std::string shown_name(const std::string& name) {
  std::string out = name;
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) c = '?';
  return out;
}

std::string report_line(const ReportEntry& r) {
  const ReportSummary& m = r.summary;
  std::string address = r.conflict            ? "CASE CONFLICT"
                        : !r.unusable.empty() ? "NAME NOT USABLE"
                        : m.damaged           ? "(damaged report)"
                                              : m.address;
  return x1007::format(" %-12.12s %-23.23s %-17.17s %-10.10s %-10s ", shown_name(r.name).c_str(),
                       address.c_str(), m.borrower.c_str(), m.file_number.c_str(),
                       date_text(r.mtime).c_str());
}

void paint(const Installation& inst, const SelectorState& s) {
  using namespace x1007;
  clear_screen(cls::blank);
  put_centered(0, "SINGLE FAMILY COMPARABLE RENT SCHEDULE", cls::heading);
  put_centered(1, "*** REPORTS ***", cls::highlight);
  put_box(2, 0, 22, 79);
  put_text(3, kNameCol, "Report", cls::label);
  put_text(3, kAddressCol, "Subject address", cls::label);
  put_text(3, kBorrowerCol, "Borrower/client", cls::label);
  put_text(3, kFileCol, "File no.", cls::label);
  put_text(3, kSavedCol, s.by_date ? "Saved \x19" : "Saved", cls::label);
  if (s.reports.empty())
    put_text(kListTop, kNameCol, "(no reports yet: type a name below)", cls::label);
  else if (s.shown.empty())
    put_text(kListTop, kNameCol, "(no report holds \"" + s.filter + "\")", cls::label);
  for (int i = 0; i < kListRows; ++i) {
    int n = s.first + i;
    if (n >= static_cast<int>(s.shown.size())) break;
    const ReportEntry& r = s.reports[static_cast<size_t>(s.shown[static_cast<size_t>(n)])];
    put_text(kListTop + i, 1, report_line(r), n == s.bar ? cls::highlight : cls::value);
  }
  put_text(kInputRow, kNameCol, "New report:", cls::field_label);
  put_text(kInputRow, kInputCol, std::string(kNameMax, '_'), cls::underscore);
  put_text(kInputRow, kInputCol, s.typed, cls::value);
  if (s.finding || !s.filter.empty()) {
    put_text(kInputRow, kFindCol - 6, "Find:", cls::field_label);
    put_text(kInputRow, kFindCol, std::string(kFindMax, '_'), cls::underscore);
    put_text(kInputRow, kFindCol, s.filter, cls::value);
  }
  std::string folder = "Folder " + data_dir(inst);
  if (s.shown.size() != s.reports.size())
    folder += format("   %d of %d reports shown", static_cast<int>(s.shown.size()),
                     static_cast<int>(s.reports.size()));
  put_text_cut(21, kNameCol, folder, cls::label, 76);
  // A message keeps to its row: the key line below stays whole.
  if (!s.message.empty()) put_text_cut(23, 1, s.message, cls::message, kMessageWidth);
  if (s.finding)
    put_text(24, 1, "Type part of a name, address, borrower or file no.   Enter Done   Esc Clear",
             cls::label);
  else
    put_text(24, 1,
             s.by_date
                 ? "Enter Open   Del Delete   / Find   F4 By name   Type a new name   Esc Leave"
                 : "Enter Open   Del Delete   / Find   F4 By date   Type a new name   Esc Leave",
             cls::label);
  if (s.finding) set_cursor(kInputRow, kFindCol + static_cast<int>(s.filter.size()));
  else set_cursor(kInputRow, kInputCol + static_cast<int>(s.typed.size()));
}

// The dot is accepted so that an extension can be typed. This only filters single keys; the whole
// name is checked on Enter.
bool name_char(int k) {
  return x1007::is_letter(k) || x1007::is_digit(k) || k == '_' || k == '-' || k == '.';
}

void keep_bar_visible(SelectorState& s) {
  int count = static_cast<int>(s.shown.size());
  if (s.bar >= count) s.bar = count - 1;
  if (s.bar < 0) s.bar = 0;
  if (s.bar < s.first) s.first = s.bar;
  if (s.bar >= s.first + kListRows) s.first = s.bar - kListRows + 1;
}

// Deletes a report and the files derived from it (backup, addendum); false
// when the report itself is still there.
bool delete_report(const Installation& inst, const std::string& name) {
  std::string stem(x1007::cut_at_dot(name));
  std::string dir = data_dir(inst);
  if (!plat::file_delete(dir + name)) return false;
  for (char last : {'K', 'A'}) plat::file_delete(dir + stem + "." + x1007::derived_extension(last));
  return true;
}

// Why a listed name cannot be opened or deleted here; empty when it can.
std::string name_refusal(const ReportEntry& r, const std::string& rpt) {
  if (r.conflict) return "two files differ only in case; rename one";
  if (r.unusable.empty()) return {};
  std::string why = x1007::refused_name_reason(r.name);
  return why.empty() ? x1007::report_name_rule(rpt) : why;
}

// The pictures of the report's photo pages in PIMPATH ("SMITH-1-2.JPG").
std::vector<std::string> report_pictures(const Installation& inst, const std::string& name) {
  std::vector<std::string> out;
  const std::string dir = setting_value(inst.settings, "PIMPATH");
  for (int page = 1; page <= x1007::kPhotoPages; ++page)
    for (int place = 1; place <= x1007::kPhotoPlaces; ++place) {
      const std::string file = x1007::photo_file_name(name, page, place);
      if (!file.empty() && plat::file_exists(dir + file)) out.push_back(dir + file);
    }
  return out;
}

}  // namespace

std::vector<ReportEntry> list_reports(const Installation& inst) {
  std::vector<ReportEntry> out;
  plat::FindState st;
  plat::FindEntry e;
  std::string pattern = data_dir(inst) + "*." + setting_value(inst.settings, "RPTEXT");
  const std::string rpt = setting_value(inst.settings, "RPTEXT");
  for (bool ok = plat::find_first(pattern, st, e); ok; ok = plat::find_next(st, e)) {
    ReportEntry r;
    r.name = x1007::upper(e.name);
    r.size = e.size;
    r.mtime = static_cast<long>(e.mtime);
    r.unusable = x1007::check_report_name(r.name, rpt);
    // A name the drives do not reach as written (a device name) is never
    // opened, not even for its line.
    if (r.unusable.empty()) r.summary = summary_of_file(data_dir(inst) + e.name, e.size, e.mtime);
    out.push_back(std::move(r));
  }
  std::sort(out.begin(), out.end(),
            [](const ReportEntry& a, const ReportEntry& b) { return a.name < b.name; });
  // Host files whose names differ only in case are one report name: one
  // entry, marked, which the programs refuse to open until one is renamed.
  std::vector<ReportEntry> merged;
  for (ReportEntry& r : out) {
    if (!merged.empty() && merged.back().name == r.name) {
      merged.back().conflict = true;
      continue;
    }
    merged.push_back(std::move(r));
  }
  return merged;
}

std::vector<int> shown_reports(const std::vector<ReportEntry>& reports, std::string_view filter,
                               bool by_date) {
  const std::string want = x1007::upper(filter);
  auto holds = [&](const std::string& text) {
    return x1007::upper(text).find(want) != std::string::npos;
  };
  std::vector<int> out;
  for (size_t i = 0; i < reports.size(); ++i) {
    const ReportEntry& r = reports[i];
    if (want.empty() || holds(r.name) || holds(r.summary.address) || holds(r.summary.borrower) ||
        holds(r.summary.file_number))
      out.push_back(static_cast<int>(i));
  }
  // The list comes sorted by name; the newest first keeps that order among
  // reports saved in the same second.
  if (by_date)
    std::stable_sort(out.begin(), out.end(), [&](int a, int b) {
      return reports[static_cast<size_t>(a)].mtime > reports[static_cast<size_t>(b)].mtime;
    });
  return out;
}

std::string run_selector(const Installation& inst) {
  using namespace x1007;
  SelectorState s;
  s.reports = list_reports(inst);
  s.shown = shown_reports(s.reports, s.filter, s.by_date);
  std::string rpt = setting_value(inst.settings, "RPTEXT");
  auto reshow = [&s] {
    s.shown = shown_reports(s.reports, s.filter, s.by_date);
    s.bar = 0;
    s.first = 0;
  };
  // The report under the bar.
  auto chosen = [&s]() -> const ReportEntry& {
    return s.reports[static_cast<size_t>(s.shown[static_cast<size_t>(s.bar)])];
  };
  for (;;) {
    keep_bar_visible(s);
    paint(inst, s);
    s.message.clear();
    int k = read_key();
    int count = static_cast<int>(s.shown.size());
    if (s.finding) {
      // The filter takes what is typed; the moving keys still move the bar.
      if (k == key::Esc) {
        s.filter.clear();
        s.finding = false;
        reshow();
        continue;
      }
      if (k == key::Enter) {
        s.finding = false;
        continue;
      }
      if (k == key::Backspace) {
        if (s.filter.empty()) s.finding = false;
        else s.filter.pop_back();
        reshow();
        continue;
      }
      if (k >= ' ' && k < 127) {
        if (static_cast<int>(s.filter.size()) < kFindMax) s.filter += static_cast<char>(k);
        else beep();
        reshow();
        continue;
      }
    }
    if (k == key::Esc) {
      if (!s.filter.empty()) {
        // Esc first shows every report again; the next one leaves.
        s.filter.clear();
        reshow();
        continue;
      }
      clear_screen(cls::blank);
      return "";
    } else if (k == '/') {
      s.finding = true;
    } else if (k == key::F4 || k == key::ctrl('T')) {
      s.by_date = !s.by_date;
      reshow();
    } else if (k == key::Up || k == key::ctrl('E')) {
      --s.bar;
    } else if (k == key::Down || k == key::ctrl('X')) {
      ++s.bar;
    } else if (k == key::PgUp) {
      s.bar -= kListRows;
    } else if (k == key::PgDn) {
      s.bar += kListRows;
    } else if (k == key::Home) {
      s.bar = 0;
    } else if (k == key::End) {
      s.bar = count - 1;
    } else if (k == key::Backspace) {
      if (!s.typed.empty()) s.typed.pop_back();
    } else if (k == key::Del || k == key::ctrl('G')) {
      if (count == 0) {
        beep();
        continue;
      }
      const ReportEntry& r = chosen();
      const std::string name = r.name;
      // A name the drives do not reach as written (a device name) is not
      // deleted by it either: said so, never reported as deleted.
      if (std::string why = name_refusal(r, rpt); !r.unusable.empty()) {
        s.message = "Cannot delete " + shown_name(name) + ": " + why;
        beep();
        continue;
      }
      std::string question = format("Delete %s and its backup and addendum? (Y/N) N", name.c_str());
      put_text(23, 1, question, cls::message);
      set_cursor(23, static_cast<int>(question.size()));
      if (get_choice_key("YN\r", true) == 'Y') {
        bool deleted = delete_report(inst, name);
        s.reports = list_reports(inst);
        const int bar = s.bar;
        reshow();
        s.bar = bar;
        s.message =
            deleted ? name + " deleted." : "Cannot delete " + name + ": " + plat::error_text();
        // Its photo pages' pictures go only when the appraiser says so.
        const std::vector<std::string> pictures =
            deleted ? report_pictures(inst, name) : std::vector<std::string>{};
        if (!pictures.empty()) {
          clear_rect(cls::blank, 23, 0, 23, 79);
          question = format("Delete its %d picture%s in %s too? (Y/N) N",
                            static_cast<int>(pictures.size()), pictures.size() == 1 ? "" : "s",
                            setting_value(inst.settings, "PIMPATH").c_str());
          put_text_cut(23, 1, question, cls::message, kMessageWidth);
          set_cursor(23, std::min(static_cast<int>(question.size()), kMessageWidth));
          if (get_choice_key("YN\r", true) == 'Y') {
            int left = 0;
            for (const std::string& p : pictures) left += plat::file_delete(p) ? 0 : 1;
            s.message = left == 0 ? name + " and its pictures deleted."
                                  : format("%s deleted; %d of its pictures could not be.",
                                           name.c_str(), left);
          }
        }
      }
    } else if (k == key::Enter) {
      if (!s.typed.empty()) {
        std::string problem = check_report_name(s.typed, rpt);
        if (!problem.empty()) {
          // The name stands in the entry line above: row 23 gives the rule,
          // which fits the row whatever was typed.
          std::string why = refused_name_reason(s.typed);
          if (why.empty()) why = report_name_rule(rpt);
          s.message = check_rptext(rpt).empty() ? "Not a report name: " + why : problem;
          beep();
          continue;
        }
        std::string name = upper(s.typed);
        if (name.find('.') == std::string::npos) name += "." + upper(rpt);
        clear_screen(cls::blank);
        return name;
      }
      if (count == 0) {
        beep();
        continue;
      }
      // A name the programs refuse is never handed to them: the launcher
      // stays, and says why.
      const ReportEntry& r = chosen();
      if (std::string why = name_refusal(r, rpt); !why.empty()) {
        s.message = "Cannot open " + shown_name(r.name) + ": " + why;
        beep();
        continue;
      }
      clear_screen(cls::blank);
      return r.name;
    } else if (k > 0 && k < 128 && name_char(k)) {
      if (static_cast<int>(s.typed.size()) < kNameMax) s.typed += to_upper(static_cast<char>(k));
      else beep();
    } else {
      beep();
    }
  }
}

}  // namespace xshell
