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
constexpr int kInputCol = 31;
constexpr int kNameMax = 12;       // "NAME1234.RNT"
constexpr int kMessageWidth = 78;  // row 23 from column 1

std::string data_dir(const Installation& inst) { return setting_value(inst.settings, "DATPATH"); }

struct SelectorState {
  std::vector<ReportEntry> reports;
  int bar = 0;    // highlighted report
  int first = 0;  // first report shown
  std::string typed;
  std::string message;
};

std::string date_text(long mtime) {
  std::time_t t = static_cast<std::time_t>(mtime);
  std::tm tm{};
  localtime_r(&t, &tm);
  return x1007::format("%02d/%02d/%04d  %02d:%02d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900,
                       tm.tm_hour, tm.tm_min);
}

void paint(const Installation& inst, const SelectorState& s) {
  using namespace x1007;
  clear_screen(cls::blank);
  put_centered(0, "SINGLE FAMILY COMPARABLE RENT SCHEDULE", cls::heading);
  put_centered(1, "*** REPORTS ***", cls::highlight);
  put_box(2, 14, 22, 65);
  put_text(3, 17, "Report", cls::label);
  put_text(3, 33, "Saved", cls::label);
  put_text_cut(3, 44, "Folder " + data_dir(inst), cls::label, 20);
  if (s.reports.empty()) put_text(kListTop, 17, "(no reports yet: type a name below)", cls::label);
  for (int i = 0; i < kListRows; ++i) {
    int n = s.first + i;
    if (n >= static_cast<int>(s.reports.size())) break;
    const ReportEntry& r = s.reports[static_cast<size_t>(n)];
    int colour = n == s.bar ? cls::highlight : cls::value;
    std::string line = format(" %-14s %s ", r.name.c_str(),
                              r.conflict ? "CASE CONFLICT    " : date_text(r.mtime).c_str());
    put_text(kListTop + i, 16, line, colour);
  }
  put_text(kInputRow, 17, "New report:", cls::field_label);
  put_text(kInputRow, kInputCol, std::string(kNameMax, '_'), cls::underscore);
  put_text(kInputRow, kInputCol, s.typed, cls::value);
  // A message keeps to its row: the key line below stays whole.
  if (!s.message.empty()) put_text_cut(23, 1, s.message, cls::message, kMessageWidth);
  put_text(24, 1, "Enter Open   Del Delete   type a name for a new report   Esc Leave", cls::label);
  set_cursor(kInputRow, kInputCol + static_cast<int>(s.typed.size()));
}

bool name_char(int k) {
  return x1007::is_letter(k) || x1007::is_digit(k) || k == '_' || k == '-' || k == '.';
}

void keep_bar_visible(SelectorState& s) {
  int count = static_cast<int>(s.reports.size());
  if (s.bar >= count) s.bar = count - 1;
  if (s.bar < 0) s.bar = 0;
  if (s.bar < s.first) s.first = s.bar;
  if (s.bar >= s.first + kListRows) s.first = s.bar - kListRows + 1;
}

// Deletes a report and the files derived from it (backup, addendum).
void delete_report(const Installation& inst, const std::string& name) {
  std::string stem(x1007::cut_at_dot(name));
  std::string dir = data_dir(inst);
  plat::file_delete(dir + name);
  for (char last : {'K', 'A'}) plat::file_delete(dir + stem + "." + x1007::derived_extension(last));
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
  for (bool ok = plat::find_first(pattern, st, e); ok; ok = plat::find_next(st, e))
    out.push_back({x1007::upper(e.name), e.size, static_cast<long>(e.mtime)});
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

std::string run_selector(const Installation& inst) {
  using namespace x1007;
  SelectorState s;
  s.reports = list_reports(inst);
  std::string rpt = setting_value(inst.settings, "RPTEXT");
  for (;;) {
    keep_bar_visible(s);
    paint(inst, s);
    s.message.clear();
    int k = read_key();
    int count = static_cast<int>(s.reports.size());
    if (k == key::Esc) {
      clear_screen(cls::blank);
      return "";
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
      const std::string name = s.reports[static_cast<size_t>(s.bar)].name;
      std::string question = format("Delete %s and its backup and addendum? (Y/N) N", name.c_str());
      put_text(23, 1, question, cls::message);
      set_cursor(23, static_cast<int>(question.size()));
      if (get_choice_key("YN\r", true) == 'Y') {
        delete_report(inst, name);
        s.reports = list_reports(inst);
        s.message = name + " deleted.";
        // Its photo pages' pictures go only when the appraiser says so.
        const std::vector<std::string> pictures = report_pictures(inst, name);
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
      clear_screen(cls::blank);
      return s.reports[static_cast<size_t>(s.bar)].name;
    } else if (k > 0 && k < 128 && name_char(k)) {
      if (static_cast<int>(s.typed.size()) < kNameMax) s.typed += to_upper(static_cast<char>(k));
      else beep();
    } else {
      beep();
    }
  }
}

}  // namespace xshell
