// The screen table, the drawing the screens share, and the two jobs that
// work on the report and the store together: the subject's row and keeping
// what was typed.
#include "common/comp_columns.h"
#include "common/form_tables.h"
#include "common/keyboard.h"
#include "common/screen.h"
#include "common/text.h"
#include "dsv/screens/app.h"

namespace dsv {

namespace {

// Gives s_exit a row of its own, so that the table has a function to run for every ScreenId.
ScreenId leave(App&) { return s_exit; }

// clang-format off
constexpr ScreenDef kScreens[kScreenIds] = {
    // id          name       run
    {s_search,  "search",  run_search_screen},
    {s_subject, "subject", run_subject_screen},
    {s_import,  "import",  run_import_screen},
    {s_photos,  "photos",  run_photo_screen},
    {s_exit,    "exit",    leave},
};
// clang-format on

constexpr bool screens_in_order() {
  // Evaluated at compile time: a row out of its place stops the build instead of opening the wrong
  // screen.
  for (int i = 0; i < kScreenIds; ++i)
    if (kScreens[i].id != i) return false;
  return true;
}
static_assert(screens_in_order(), "the screen table is indexed by ScreenId");

}  // namespace

const ScreenDef& screen_def(ScreenId id) {
  // An id outside the table gives the exit row, so a bad value ends the run rather than reading
  // past the array.
  return kScreens[id >= 0 && id < kScreenIds ? id : s_exit];
}

void rule(int row, int col, int length) {
  x1007::set_text_cursor(row, col);
  x1007::put_repeat(length, x1007::box::horizontal, x1007::cls::frame);
}

// Clears the whole screen first, so it must come before anything else a screen draws. Row 23 is
// left blank for show_message.
void draw_frame(const char* title, const char* keys) {
  x1007::clear_screen(x1007::cls::blank);
  x1007::put_centered(0, title, x1007::cls::heading);
  rule(1, 0, 80);
  rule(22, 0, 80);
  x1007::put_text(24, 0, keys, x1007::cls::label);
}

// The row is cleared first, or the tail of a longer message would remain; an empty text therefore
// just clears it.
void show_message(const std::string& text) {
  x1007::clear_rect(x1007::cls::blank, 23, 0, 23, 79);
  x1007::put_text_cut(23, 0, text, x1007::cls::message, 80);
}

// The default letter is put after the question with the cursor on it. Esc counts as No even when
// the default is Yes.
bool ask_yes(const std::string& question, bool default_yes) {
  std::string q = question + (default_yes ? " Y" : " N");
  show_message(q);
  x1007::set_cursor(23, int(q.size()) - 1);
  const int k = x1007::get_choice_key("YN\r\x1b", true);
  show_message("");
  if (k == '\r') return default_yes;
  return k == 'Y';
}

// Both results are emptied first, so after an early return or a failed search the row has id 0 and
// the place is unknown, not left from an earlier call.
void look_up_subject(App& app) {
  app.subject_row = Rental{};
  app.subject = Place{};
  if (!app.report.loaded || app.store.handle == nullptr) return;
  const std::string address = column_text(x1007::kSubjectColumn, x1007::kRentScreen, 0);
  if (address.empty()) return;
  const int width = x1007::field_width(0, x1007::kCompColumns[x1007::kSubjectColumn].rent_first);
  if (find_by_address(app.store, address, app.subject_row, width))
    app.subject = place_of(app.subject_row);
}

namespace {

// A column's rental with what the store knows beyond the report (the place,
// the listing, the remarks) kept.
Rental merged_with_store(App& app, Rental typed) {
  // Typed values win and only empty ones are filled: a typed rent of 850 stays over a stored 800,
  // while an empty remark takes the stored one. With no match, id 0, the rental comes back
  // unchanged.
  long long id = find_same(app.store, typed);
  Rental stored;
  if (id != 0 && load_rental(app.store, id, stored)) {
    for (int c = 0; c < kColCount; ++c)
      if (typed.v[c].empty()) typed.v[c] = stored.v[c];
  }
  return typed;
}

}  // namespace

namespace {

// Stores the columns first to last in one transaction, so a failure in one keeps none. The
// returned text starts with "Kept" only on success, and take_typed_place tests for that word.
std::string store_columns(App& app, int first, int last) {
  if (!app.report.loaded) return app.report.problem;
  if (app.store.handle == nullptr) return app.store.error;
  if (!begin(app.store)) return app.store.error;
  int added = 0, updated = 0;
  for (int col = first; col <= last; ++col) {
    Rental r = rental_of_column(col);
    // A column without an address key is passed over and not counted.
    if (r[c_address_key].empty()) continue;
    r = merged_with_store(app, r);
    // These are set after the merge: an import time emptied before it would be filled again from
    // the stored row. The subject's place below likewise replaces the stored one.
    r[c_source_file] = app.report.name;
    r[c_source_line] = "0";
    r[c_imported_at] = "";
    if (col == x1007::kSubjectColumn && app.subject.known) {
      r[c_latitude] = plain_number(app.subject.latitude);
      r[c_longitude] = plain_number(app.subject.longitude);
    }
    switch (put_rental(app.store, r)) {
      case PutResult::added: ++added; break;
      case PutResult::updated: ++updated; break;
      case PutResult::failed: {
        // The reason is copied before the rollback, which works on the same store and could change
        // its error.
        std::string why = app.store.error;
        rollback(app.store);
        return "nothing was stored: " + why;
      }
    }
  }
  if (!commit(app.store)) return "nothing was stored: " + app.store.error;
  // After the commit, so that the subject's row and place in app match what the store now holds.
  look_up_subject(app);
  if (added + updated == 0) return app.report.name + " holds no address to keep";
  return x1007::format("Kept %d rentals of %s in the store (%d new, %d updated)", added + updated,
                       app.report.name.c_str(), added, updated);
}

}  // namespace

std::string store_report_rentals(App& app) {
  return store_columns(app, x1007::kSubjectColumn, x1007::kLastComp);
}

std::string store_subject(App& app) {
  return store_columns(app, x1007::kSubjectColumn, x1007::kSubjectColumn);
}

}  // namespace dsv
