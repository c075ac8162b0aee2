// The subject's screen: its values in the report beside the store's row
// found at its address; Enter fills the subject's empty fields from it.
#include "common/comp_columns.h"
#include "common/keyboard.h"
#include "common/screen.h"
#include "common/text.h"
#include "common/window.h"
#include "dsv/screens/app.h"

namespace dsv {

namespace {

using namespace x1007::key;
namespace cls = x1007::cls;

// The subject's fields that the store can fill.
bool subject_has(int c) {
  // The screen test comes first so that subject_field is asked only about columns that have a
  // place in the report, those whose screen number is 0 or more.
  const ColumnDef& d = kColumns[c];
  return d.screen >= 0 && x1007::subject_field(d.screen, d.row) >= 0;
}

void draw(App& app) {
  draw_frame("*** DATA SERVICE: THE SUBJECT ***",
             "Enter Fill the empty fields  S Search  Alt-S Keep report  Alt-H Help  F3 Back");
  x1007::put_text(0, 0, app.report.name, cls::label);
  const bool found = app.subject_row.id != 0;
  // Twenty fields: the heading takes the place of the rule below the title.
  x1007::clear_rect(cls::blank, 1, 0, 1, 79);
  x1007::put_text(1, 1, "Field", cls::heading);
  x1007::put_text(1, 24, "In the report", cls::heading);
  x1007::put_text(1, 50, found ? "In the store" : "Not in the store", cls::heading);
  int row = 2;
  // The screen row advances apart from c, because skipped columns must leave no gap. Rows 2 to 21
  // are the limit, whatever number of columns qualifies.
  for (int c = 0; c < kColCount && row < 22; ++c) {
    if (!subject_has(c)) continue;
    const ColumnDef& d = kColumns[c];
    x1007::put_text(row, 1, d.label, cls::field_label);
    // Cut to 25 characters from column 24, the text ends at column 48, clear of the store's value
    // at column 50.
    x1007::put_text_cut(row, 24, column_text(x1007::kSubjectColumn, d.screen, d.row), cls::value,
                        25);
    if (found) {
      std::string v = app.subject_row.v[c];
      // Lease dates are turned to the report's order for display only: 2024-03-01 shows as
      // 03/01/2024.
      if (c == c_lease_begin || c == c_lease_end) v = report_date(v);
      x1007::put_text_cut(row, 50, v, cls::computed, 29);
    }
    ++row;
  }
  if (app.subject.known) {
    const std::string at = x1007::format("%.5f, %.5f", app.subject.latitude, app.subject.longitude);
    x1007::put_text(0, 80 - int(at.size()), at, cls::label);
  }
  show_message(app.message);
  // A message lasts for one drawing, so it is gone after the next key.
  app.message.clear();
}

void fill_empty_fields(App& app) {
  if (app.subject_row.id == 0) {
    app.message = "The store has no rental at the subject's address";
    return;
  }
  if (!app.report.claimed) {
    app.message = app.report.problem;
    return;
  }
  // The work is done on a copy, so the store's row on the screen keeps its values. The loop blanks
  // each value whose field already has text in the report, and only the values for empty fields
  // remain.
  Rental only_empty = app.subject_row;
  for (int c = 0; c < kColCount; ++c) {
    const ColumnDef& d = kColumns[c];
    if (subject_has(c) && !column_text(x1007::kSubjectColumn, d.screen, d.row).empty())
      only_empty.v[c].clear();
  }
  put_into_subject(only_empty);
  app.message = save_report_file(app.report)
                    ? "The subject's empty fields are filled from the store"
                    : app.report.problem;
}

}  // namespace

ScreenId run_subject_screen(App& app) {
  // The lookup runs once, before the first draw. The report's texts are read again at each draw,
  // so fields filled by Enter show at once.
  look_up_subject(app);
  for (;;) {
    draw(app);
    x1007::set_cursor_shape(15, 0);
    const int k = x1007::read_key();
    if (k == Enter) fill_empty_fields(app);
    else if (k == 'S' || k == 's' || k == F2) return s_search;
    else if (k == AltS) app.message = store_report_rentals(app);
    else if (k == AltH) x1007::show_help("FORM.HLP", 11);
    else if (k == AltI) return s_import;
    else if (k == F3 || k == Esc) return s_exit;
    else x1007::beep();
  }
}

}  // namespace dsv
