// The search screen: the criteria on top, the rentals found below, Enter on
// one puts it into a comparable of the report.
#include <cmath>
#include <cstdlib>

#include "common/comp_columns.h"
#include "common/keyboard.h"
#include "common/screen.h"
#include "common/text.h"
#include "common/window.h"
#include "dsv/screens/app.h"
#include "dsv/screens/entry.h"
#include "platform/clock.h"

namespace dsv {

namespace {

using namespace x1007::key;
namespace cls = x1007::cls;

// The list fills rows 7 to 21, right down to the rule on row 22.
constexpr int kFirstLine = 7, kLines = 15;  // rows of the result list
constexpr const char* kKeys =
    "F2 Search  Enter Pick  Tab Field  Alt-I Import  Alt-S Keep  Alt-H Help  F3 Back";

// The criteria: one row of this table each, typed in place.
struct Criterion {
  int row, label_col, col, width;
  const char* label;
};
// These values index both kCrit and SearchState::text, so their order must be that of the table's
// rows.
enum CritId {
  k_words,
  k_months,
  k_rent_min,
  k_rent_max,
  k_gla_min,
  k_gla_max,
  k_beds,
  k_lat,
  k_lon,
  kCriteria
};
// clang-format off
constexpr Criterion kCrit[kCriteria] = {
    // row label value width label
    {2,  0,  7, 30, "Words:"},
    {2, 40, 47,  3, "Within"},
    {3,  0,  7,  7, "Rent:"},
    {3, 18, 21,  7, "to"},
    {3, 31, 36,  6, "GLA:"},
    {3, 45, 48,  6, "to"},
    {3, 57, 67,  2, "Bedrooms:"},
    {4,  0, 16, 11, "Subject: lat."},
    {4, 29, 35, 12, "long."},
};
// clang-format on

struct SearchState {
  // What stands in each field, as typed; it reaches app.query only when a search runs.
  std::string text[kCriteria];
  std::vector<Found> found;
  // Both count from 0 in found: top is the rental on the first list row, current the one Enter
  // picks.
  int top = 0, current = 0;
  // Tells an empty result from no search yet, so that "No rental in the store matches." is not
  // shown on entry.
  bool searched = false;
};

// Zero stands for no limit and is shown as an empty field; amount_of turns the empty field back
// into 0.
std::string number_text(double v) { return v > 0 ? plain_number(v) : ""; }

// Fills the fields from the last search, so the criteria are still there after a visit to the
// import screen. The place comes from app.subject, not from the query.
void criteria_from_query(App& app, SearchState& st) {
  const Query& q = app.query;
  st.text[k_words] = q.words;
  st.text[k_months] = q.months > 0 ? std::to_string(q.months) : "";
  st.text[k_rent_min] = number_text(q.rent_min);
  st.text[k_rent_max] = number_text(q.rent_max);
  st.text[k_gla_min] = number_text(q.gla_min);
  st.text[k_gla_max] = number_text(q.gla_max);
  st.text[k_beds] = q.bedrooms > 0 ? std::to_string(q.bedrooms) : "";
  st.text[k_lat] = app.subject.known ? plain_number(app.subject.latitude) : "";
  st.text[k_lon] = app.subject.known ? plain_number(app.subject.longitude) : "";
}

// Text that is no amount, zero or a negative amount all give 0, that is, no limit.
double amount_of(const std::string& text) {
  double v = 0;
  return parse_amount(text, v) && v > 0 ? v : 0;
}

// The subject's place as typed: kept in the store once, under its address,
// so that it is known next time.
void take_typed_place(App& app, const SearchState& st) {
  double lat = 0, lon = 0;
  // Both numbers are needed and in range: a latitude of 95 is refused, and so is 0 with 0. A
  // refused or empty place leaves the known one as it is.
  const bool typed = parse_amount(st.text[k_lat], lat) && parse_amount(st.text[k_lon], lon) &&
                     std::fabs(lat) <= 90 && std::fabs(lon) <= 180 && (lat != 0 || lon != 0);
  if (!typed) return;
  // Every search comes through here; without this test an unchanged place would be written to the
  // store each time.
  if (app.subject.known && app.subject.latitude == lat && app.subject.longitude == lon) return;
  // Set before store_subject is called, because store_columns takes the coordinates it writes from
  // app.subject.
  app.subject = Place{true, lat, lon};
  if (app.report.loaded && app.store.handle != nullptr &&
      !column_text(x1007::kSubjectColumn, x1007::kRentScreen, 0).empty())
    app.message = store_subject(app).starts_with("Kept")
                      ? "The subject's place is kept in the store"
                      : app.store.error;
}

void query_from_criteria(App& app, SearchState& st) {
  Query& q = app.query;
  q.words = st.text[k_words];
  // atoi gives 0 for an empty field, which criteria_from_query shows as empty again; bedrooms work
  // the same way.
  q.months = std::atoi(st.text[k_months].c_str());
  q.rent_min = amount_of(st.text[k_rent_min]);
  q.rent_max = amount_of(st.text[k_rent_max]);
  q.gla_min = amount_of(st.text[k_gla_min]);
  q.gla_max = amount_of(st.text[k_gla_max]);
  q.bedrooms = std::atoi(st.text[k_beds].c_str());
  // Must come before near, latitude and longitude are set below, since it may change app.subject.
  take_typed_place(app, st);
  q.exclude_key = address_key(column_text(x1007::kSubjectColumn, x1007::kRentScreen, 0));
  q.near = app.subject.known;
  q.latitude = app.subject.latitude;
  q.longitude = app.subject.longitude;
}

// The report's own date comes first; today's date, written like 2024-03-05, serves only when there
// is no report or it has no date.
std::string around_date(const App& app) {
  std::string d = app.report.loaded ? report_as_of_date() : "";
  if (!d.empty()) return d;
  const plat::Date t = plat::today();
  return x1007::format("%04d-%02d-%02d", t.year, t.month, t.day);
}

std::string result_line(const Found& f) {
  const Rental& r = f.rental;
  std::string dist = f.has_distance ? x1007::format("%.1f mi", f.miles) : "";
  // Each value is both padded and cut to its width, so a long address cannot push the rest out
  // from under the heading: 30 characters show as the first 27.
  return x1007::format("%-27.27s %-10.10s %7.7s %6.6s %3.3s/%-2.2s %8.8s", r[c_address].c_str(),
                       report_date(r[c_lease_begin]).c_str(), r[c_rent].c_str(), r[c_gla].c_str(),
                       r[c_rooms].c_str(), r[c_bedrooms].c_str(), dist.c_str());
}

// With list_focus false no row is highlighted, which shows that the keys go to the criteria.
void draw_results(const SearchState& st, bool list_focus) {
  x1007::clear_rect(cls::blank, kFirstLine, 0, kFirstLine + kLines - 1, 79);
  if (st.searched && st.found.empty())
    x1007::put_text(kFirstLine, 1, "No rental in the store matches.", cls::label);
  for (int i = 0; i < kLines && st.top + i < int(st.found.size()); ++i) {
    const int n = st.top + i;
    const bool mark = list_focus && n == st.current;
    x1007::put_text(kFirstLine + i, 1, result_line(st.found[n]),
                    mark ? cls::highlight : cls::value);
  }
  if (!st.found.empty())
    x1007::put_text(5, 62, x1007::format("%4d found", int(st.found.size())), cls::label);
}

void draw_screen(App& app, const SearchState& st) {
  draw_frame("*** DATA SERVICE: FIND A RENTAL ***", kKeys);
  std::string who = app.report.loaded ? app.report.name : "no report";
  // Columns 2 to 4 are Comparables 1 to 3, hence the minus one; column 0 means that none was
  // named.
  std::string into = app.column ? x1007::format("for Comparable No. %d", app.column - 1)
                                : std::string("for a comparable");
  x1007::put_text(0, 0, who, cls::label);
  x1007::put_text(0, 79 - int(into.size()), into, cls::label);
  for (int i = 0; i < kCriteria; ++i) {
    const Criterion& c = kCrit[i];
    x1007::put_text(c.row, c.label_col, c.label, cls::field_label);
    show_value(c.row, c.col, c.width, st.text[i], cls::value);
  }
  x1007::put_text(2, 51, "months of " + report_date(around_date(app)), cls::field_label);
  // Only 60 long, to leave room for the count that draw_results puts at column 62 of the same row.
  rule(5, 0, 60);
  x1007::put_text(6, 1, "Address                     Lease date    Rent    GLA Rms/Bd  Distance",
                  cls::heading);
  draw_results(st, false);
  show_message(app.message);
}

void run_search(App& app, SearchState& st) {
  query_from_criteria(app, st);
  app.query.around = around_date(app);
  st.searched = true;
  st.top = st.current = 0;
  if (app.store.handle == nullptr || !search(app.store, app.query, st.found)) {
    // A failed search may not leave the rentals of the previous one under the new criteria.
    st.found.clear();
    app.message = app.store.error;
  }
}

// Which comparable: the one the page letter named (Enter takes it), else
// asked. 0 when the appraiser changes their mind.
int ask_column(App& app) {
  std::string q = "Into Comparable No. (1, 2, 3)?";
  if (app.column) q += x1007::format(" %d", app.column - 1);
  show_message(q);
  // With a default the cursor stands on its digit, otherwise just after the question.
  x1007::set_cursor(23, int(q.size()) - (app.column ? 1 : 0));
  // Enter is a valid answer only when there is a default to take.
  const int k = x1007::get_choice_key(app.column ? "123\r\x1b" : "123\x1b", false);
  show_message("");
  if (k == Esc) return 0;
  if (k == '\r') return app.column;
  // '1' gives kFirstComp and '3' the column two further on.
  return x1007::kFirstComp + (k - '1');
}

// Needs the report both loaded and claimed. It changes the report in memory, saves it, and leaves
// the outcome in app.message for browse to show.
void pick(App& app, const Found& f) {
  if (!app.report.loaded || !app.report.claimed) {
    app.message = app.report.problem.empty() ? "no report to put it into" : app.report.problem;
    return;
  }
  const int column = ask_column(app);
  if (column == 0) return;
  const std::string held = column_text(column, x1007::kRentScreen, 0);
  // Asks only when another address would be lost; an empty comparable, or one with this same
  // address, is filled without a question. Enter and Esc both mean No.
  if (!held.empty() && held != f.rental[c_address] &&
      !ask_yes(
          x1007::format("Comparable No. %d holds %s: replace it <Y/N>?", column - 1, held.c_str()),
          false))
    return;
  put_into_comparable(f.rental, column, app.subject);
  const bool saved = save_report_file(app.report);
  x1007::put_text(24, 0, kKeys, cls::label);  // "Saving..." stood there
  if (!saved) {
    app.message = app.report.problem;
    return;
  }
  // Read back from the column after it was filled; when it is empty the comma before it is dropped
  // as well.
  std::string near = column_text(column, x1007::kRentScreen, 2);
  app.message = x1007::format("Comparable No. %d is %s%s%s; F3 goes back to the form", column - 1,
                              f.rental[c_address].c_str(), near.empty() ? "" : ", ", near.c_str());
}

// The result list has the keys; returns the key that leaves it.
int browse(App& app, SearchState& st) {
  x1007::set_cursor_shape(15, 0);
  for (;;) {
    draw_results(st, true);
    show_message(app.message);
    const int k = x1007::read_key();
    // At least 1 here, because run_search_screen enters the list only when something was found;
    // PgDn and End rely on it for n - 1.
    const int n = int(st.found.size());
    // Cleared once a key has come, so a message lasts until the next key; pick may then set a new
    // one.
    app.message.clear();
    if (k == Up && st.current > 0) --st.current;
    else if (k == Down && st.current + 1 < n) ++st.current;
    else if (k == PgUp) st.current = std::max(0, st.current - kLines);
    else if (k == PgDn) st.current = std::min(n - 1, st.current + kLines);
    else if (k == Home) st.current = 0;
    else if (k == End) st.current = n - 1;
    else if (k == Enter && n > 0) pick(app, st.found[st.current]);
    else if (k == Up || k == Down) x1007::beep();
    else return k;
    // Keeps current within the 15 rows: with top 0, moving to rental 15 makes top 1.
    if (st.current < st.top) st.top = st.current;
    if (st.current >= st.top + kLines) st.top = st.current - kLines + 1;
  }
}

}  // namespace

// Keys go either to one criterion, through edit_value, or to the list, through browse. Whatever
// key ends either one is handled by the single switch below. The results last for this visit only.
ScreenId run_search_screen(App& app) {
  SearchState st;
  criteria_from_query(app, st);
  int field = 0;
  bool in_list = false;
  draw_screen(app, st);
  if (app.store.handle == nullptr) app.message = app.store.error;
  for (;;) {
    show_message(app.message);
    int k = 0;
    if (in_list) {
      k = browse(app, st);
      in_list = false;
      // These keys only go back to the criteria, so Esc in the list does not leave the screen.
      // Others, such as F2 or Alt-I, go on to the switch as if typed in a field.
      if (k == Esc || k == Tab || k == ShiftTab) {
        draw_results(st, false);
        continue;
      }
    } else {
      const Criterion& c = kCrit[field];
      k = edit_value(c.row, c.col, c.width, st.text[field]);
      app.message.clear();
    }
    switch (k) {
      case Tab:
      case Down: field = (field + 1) % kCriteria; break;
      case ShiftTab:
      // Adding kCriteria - 1 steps back without going negative: from field 0 it gives 8, the last
      // one.
      case Up: field = (field + kCriteria - 1) % kCriteria; break;
      case Enter:
      case F2:
        run_search(app, st);
        // The whole screen is drawn again because the count on row 5 lies outside the area
        // draw_results clears; an old count would stay after an empty search.
        draw_screen(app, st);
        in_list = !st.found.empty();
        break;
      // Goes back to the rentals already found without searching again; with none found the keys
      // stay with the criteria.
      case PgDn: in_list = !st.found.empty(); break;
      case AltI: return s_import;
      case AltS: app.message = store_report_rentals(app); break;
      case AltH: x1007::show_help("FORM.HLP", 11); break;
      case F3:
      case Esc: return s_exit;
      default: x1007::beep(); break;
    }
  }
}

}  // namespace dsv
