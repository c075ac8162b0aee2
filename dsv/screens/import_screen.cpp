// The import screen: the export's name, a progress bar while it is read
// (Esc stops it and the store stays as it was), then what was left out.
#include <cstdio>
#include <cstdlib>

#include "common/keyboard.h"
#include "common/screen.h"
#include "common/text.h"
#include "dsv/import/import.h"
#include "dsv/screens/app.h"
#include "dsv/screens/entry.h"
#include "platform/cp437.h"

namespace dsv {

namespace {

using namespace x1007::key;
namespace cls = x1007::cls;

constexpr int kBarRow = 8, kBarCol = 10, kBarWidth = 60;

// Called again and again during the reading; false asks the import to stop. The context is the
// caller's stop flag, or null when the keyboard must be left alone.
bool on_tick(void* context, long long done, long long total, long long rows) {
  // A done beyond total counts as total, and a total of 0 gives an empty bar instead of a division
  // by zero. With 30 of 120 done, 15 of the 60 cells are filled.
  const int filled = total > 0 ? int(kBarWidth * (done > total ? total : done) / total) : 0;
  x1007::set_text_cursor(kBarRow, kBarCol);
  x1007::put_repeat(filled, 219, cls::highlight);
  x1007::set_text_cursor(kBarRow, kBarCol + filled);
  x1007::put_repeat(kBarWidth - filled, 176, cls::frame);
  x1007::put_text(
      kBarRow + 1, kBarCol,
      x1007::format("%3d%%  %lld rows read", total > 0 ? int(100 * done / total) : 0, rows),
      cls::label);
  // Esc, typed while the file is read, stops the import; an import from
  // the command line reads no keys (it may run with no keyboard at all).
  bool* stopped = static_cast<bool*>(context);
  // key_waiting comes first because read_key alone would hold up the import until a key is typed.
  // A key other than Esc is taken and dropped.
  if (stopped != nullptr && x1007::key_waiting() && x1007::read_key() == Esc) {
    *stopped = true;
    return false;
  }
  return true;
}

// The lines that tell the outcome, in code page 437.
std::vector<std::string> outcome_lines(const ImportResult& r, const std::string& name) {
  // The first line is the outcome itself, in success and failure alike; run_import_screen relies
  // on that when it uses lines[0] as its message.
  std::vector<std::string> out;
  if (!r.ok) {
    out.push_back(r.cancelled ? "Import stopped: nothing of " + name + " is in the store"
                              : "Nothing imported: " + r.error);
  } else {
    out.push_back(
        x1007::format("%s: %lld rentals added, %lld already in the store (updated), "
                      "%lld rows left out",
                      name.c_str(), r.added, r.updated, r.bad_count));
  }
  for (const BadRow& b : r.bad)
    out.push_back(x1007::format("line %ld: %s", b.line, b.reason.c_str()));
  // bad_count may exceed the rows listed in bad: 25 counted with 20 listed ends in "... and 5 more
  // rows left out".
  if (r.bad_count > (long long)r.bad.size())
    out.push_back(
        x1007::format("... and %lld more rows left out", r.bad_count - (long long)r.bad.size()));
  for (const std::string& n : r.notes) out.push_back(n);
  return out;
}

// Needed for the summary, which is printed as UTF-8 after the program ends, while the screen lines
// stay in code page 437.
std::string as_utf8(const std::string& cp437) {
  std::string s;
  for (unsigned char ch : cp437) s += plat::cp437_utf8(ch);
  return s;
}

// Lines longer than the screen go on over the next ones, cut at a blank.
std::vector<std::string> wrapped(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (std::string l : lines) {
    while (l.size() > 78) {
      // A blank at position 78 still leaves a full line of 78. If the last blank is before 40, or
      // there is none, the line is cut hard at 78. Each pass takes off at least 40 characters and
      // puts back 4 of indent, so the loop ends.
      size_t cut = l.rfind(' ', 78);
      if (cut == std::string::npos || cut < 40) cut = 78;
      out.push_back(l.substr(0, cut));
      l = "    " + std::string(x1007::trim(l.substr(cut)));
    }
    out.push_back(l);
  }
  return out;
}

// Shows 19 wrapped lines at a time on rows 2 to 20, the very first as a heading. PgUp or PgDn with
// nowhere to go just draws the same page again.
void show_outcome(const std::vector<std::string>& all) {
  const std::vector<std::string> lines = wrapped(all);
  int top = 0;
  for (;;) {
    x1007::clear_rect(cls::blank, 2, 0, 21, 79);
    for (int i = 0; i < 19 && top + i < int(lines.size()); ++i)
      x1007::put_text_cut(2 + i, 1, lines[top + i], i + top == 0 ? cls::heading : cls::value, 78);
    show_message("PgUp PgDn: more lines   any other key: back");
    x1007::set_cursor_shape(15, 0);
    const int k = x1007::read_key();
    // top moves by whole pages from 0, so it stays a multiple of 19 and PgUp cannot take it below
    // 0.
    if (k == PgDn && top + 19 < int(lines.size())) top += 19;
    else if (k == PgUp && top > 0) top -= 19;
    else if (k != PgDn && k != PgUp) return;
  }
}

}  // namespace

// Runs in two ways: with a file already in app.import_file it asks nothing, leaves its outcome in
// app.summary and exits; otherwise the name is typed and the outcome is shown here before the
// search screen returns.
ScreenId run_import_screen(App& app) {
  draw_frame("*** DATA SERVICE: IMPORT AN MLS EXPORT ***",
             "Enter Import  Esc Back  (the file is a path of this computer, as in the shell)");
  const bool at_once = !app.import_file.empty();
  std::string file = app.import_file;
  if (!at_once) {
    x1007::put_text(4, 1, "Export (CSV):", cls::field_label);
    const int k = edit_value(4, 15, 64, file);
    // Any key but Enter gives up, as does a blank name; the store has not been touched yet.
    if (k != Enter || x1007::trim(file).empty()) return s_search;
  } else {
    x1007::put_text(4, 1, "Export (CSV): " + file, cls::field_label);
  }
  // Without an open store there is nothing to import into, so this is settled before the file is
  // read.
  if (app.store.handle == nullptr) {
    app.summary = "Nothing imported: " + app.store.error;
    app.message = app.summary;
    return at_once ? s_exit : s_search;
  }
  x1007::put_text(6, kBarCol,
                  "Reading " + std::string(x1007::file_name_of(file)) +
                      "   (Esc stops; the store then stays as it was)",
                  cls::label);
  bool stopped = false;
  ImportProgress progress{at_once ? nullptr : &stopped, on_tick};
  // Draws the empty bar at 0% before the reading starts; the null context keeps this call from
  // taking a key.
  on_tick(nullptr, 0, 1, 0);
  std::vector<std::string> problems;
  std::vector<MapEntry> map = load_column_map(problems);
  // "~/exports/march.csv": the home folder, as the shell reads it.
  std::string host(x1007::trim(file));
  const char* home = std::getenv("HOME");
  // Only the "~" is replaced and the slash stays: with HOME as /home/me, "~/a.csv" becomes
  // /home/me/a.csv. Without HOME the name is used as typed.
  if (host.starts_with("~/") && home != nullptr && *home != '\0') host = home + host.substr(1);
  ImportResult r =
      import_file(app.store, host, std::string(x1007::file_name_of(file)), map, &progress);
  // Problems in the column map join the notes before outcome_lines runs, or they would not be
  // told.
  for (const std::string& p : problems) r.notes.push_back(p);
  std::vector<std::string> lines = outcome_lines(r, std::string(x1007::file_name_of(file)));
  if (at_once) {
    for (const std::string& l : lines) app.summary += as_utf8(l) + "\n";
    if (!r.ok) app.summary = "dsv: " + app.summary;
    // From here on import_file no longer names a file: it is empty after success and "failed"
    // otherwise.
    app.import_file = r.ok ? "" : "failed";
    return s_exit;
  }
  show_outcome(lines);
  app.message = r.ok ? x1007::format("%s: %lld added, %lld updated, %lld left out",
                                     std::string(x1007::file_name_of(file)).c_str(), r.added,
                                     r.updated, r.bad_count)
                     : lines[0];
  return s_search;
}

}  // namespace dsv
