// Rentals into the report's columns and out of them.
#include "dsv/report/comp_column.h"

#include <cmath>
#include <cstring>

#include "common/comp_columns.h"
#include "common/form_tables.h"
#include "common/gla_rule.h"
#include "common/launcher.h"
#include "common/numfmt.h"
#include "common/text.h"
#include "dsv/search/geo.h"

namespace dsv {

namespace {

// The data tables of the rent screen and the adjustment grid.
constexpr int kRentTable = 0, kGridTable = 1;
int table_of(int screen) { return screen == x1007::kRentScreen ? kRentTable : kGridTable; }

// The grid options of page J: the GLA factor and the rounding step.
constexpr int kOptionFactor = 3, kOptionRounding = 4;

// The reconciliation's "AS OF" fields: the day and the year.
constexpr int kReconTable = 4, kAsOfDay = 1, kAsOfYear = 2;

// The row of "Proximity to Subject" in a comparable (its second line follows).
constexpr int kProximityRow = 2;

void store_text(int table, int field, std::string_view text) {
  if (field < 0) return;
  char* dest = x1007::field_text(table, field);
  const int width = x1007::field_width(table, field);
  if (dest == nullptr || width <= 0) return;
  const size_t n = std::min(text.size(), size_t(width));
  std::memcpy(dest, text.data(), n);
  dest[n] = '\0';
}

void store_number(int table, int field, double value) {
  if (field < 0) return;
  const x1007::Field& f = x1007::field_def(table, field);
  char buf[81] = {};
  x1007::format_number(value, buf, std::min<int>(f.width, 80), f.style, f.kind_byte);
  store_text(table, field, buf);
}

bool is_number_field(int table, int field) {
  const int k = x1007::field_kind(table, field);
  return k == x1007::kind::number || k == x1007::kind::computed || k == x1007::kind::adjust;
}

// The report field of a store column in a grid column, -1 for none.
int field_of(int grid_column, const ColumnDef& d) {
  if (d.screen < 0) return -1;
  if (grid_column == x1007::kSubjectColumn) {
    const int f = x1007::subject_field(d.screen, d.row);
    return f < 0 ? -1 : x1007::column_field(grid_column, d.screen, f);
  }
  return x1007::column_field(grid_column, d.screen, d.row);
}

// A column's value as the report shows it.
std::string report_text_of(const Rental& r, int c) {
  if (c == c_lease_begin || c == c_lease_end) return report_date(r.v[c]);
  if (c == c_city && !r[c_postal_code].empty()) {
    std::string line = r[c_city] + " " + r[c_postal_code];
    if (int(line.size()) <= kColumns[c_city].width) return line;
  }
  return r.v[c];
}

void write_values(const Rental& r, int grid_column) {
  for (int c = 0; c < kColCount; ++c) {
    const ColumnDef& d = kColumns[c];
    const int field = field_of(grid_column, d);
    if (field < 0 || r.v[c].empty()) continue;
    const int t = table_of(d.screen);
    double n = 0;
    if (is_number_field(t, field) && parse_amount(r.v[c], n)) store_number(t, field, n);
    else store_text(t, field, report_text_of(r, c));
  }
}

double number_at(int table, int field) {
  const char* text = x1007::field_text(table, field);
  if (text == nullptr) return 0;
  return x1007::parse_number(text, x1007::field_width(table, field)).value;
}

// The GLA adjustment line, when the grid options give a factor: the amount
// it holds, 0 when it stays empty.
double work_out_gla_line(const x1007::CompColumn& k) {
  const int options = x1007::page(x1007::find_page_of_letter('J')).table;
  const double factor = number_at(options, kOptionFactor);
  if (factor == 0 || x1007::field_text(kGridTable, k.gla)[0] == '\0') return 0;
  const double subject_gla = number_at(kGridTable, x1007::kCompColumns[x1007::kSubjectColumn].gla);
  const double amount = x1007::gla_adjustment(subject_gla, number_at(kGridTable, k.gla), factor,
                                              number_at(options, kOptionRounding));
  // A computed adjustment carries its sign when the launcher asks for it.
  x1007::NumberFlags flags;
  flags.sign = x1007::setting_byte(x1007::setting::SIGNADJ) != 0;
  const x1007::Field& f = x1007::field_def(kGridTable, k.gla + 1);
  char buf[81] = {};
  x1007::format_number(amount, buf, std::min<int>(f.width, 80), f.style, f.kind_byte, flags);
  store_text(kGridTable, k.gla + 1, buf);
  return amount;
}

// The adjusted monthly rent, the GLA line and the totals of a freshly filled
// comparable, whose only adjustment can be the GLA line: the net and gross
// adjustment, their percentages of the adjusted rent and the rent after
// adjustments.
void work_out_rent_and_totals(int grid_column) {
  const x1007::CompColumn& k = x1007::comp_column(grid_column);
  const double rent = number_at(kRentTable, k.rent_monthly);
  const double less = number_at(kRentTable, k.rent_monthly + 1);
  if (x1007::field_text(kRentTable, k.rent_monthly)[0] != '\0')
    store_number(kRentTable, k.rent_monthly + 2, rent - less);
  if (k.totals < 0) return;
  const double adjusted = number_at(kRentTable, k.rent_monthly + 2);
  const double net = work_out_gla_line(k);
  store_number(kGridTable, k.totals, net);
  store_number(kGridTable, k.totals + 1, adjusted != 0 ? std::fabs(net) / adjusted * 100 : 0);
  store_number(kGridTable, k.totals + 2, adjusted != 0 ? net / adjusted * 100 : 0);
  store_number(kGridTable, k.totals + 3, adjusted + net);
}

void clear_column(int grid_column) {
  for (int screen : {x1007::kRentScreen, x1007::kGridScreen}) {
    const int t = table_of(screen);
    for (int f = x1007::column_first(grid_column, screen);
         f <= x1007::column_last(grid_column, screen); ++f) {
      if (x1007::field_kind(t, f) == x1007::kind::computed) store_number(t, f, 0);
      else store_text(t, f, "");
    }
  }
}

}  // namespace

Place place_of(const Rental& r) {
  Place p;
  double lat = 0, lon = 0;
  if (!r[c_latitude].empty() && !r[c_longitude].empty() && parse_amount(r[c_latitude], lat) &&
      parse_amount(r[c_longitude], lon)) {
    p.known = true;
    p.latitude = lat;
    p.longitude = lon;
  }
  return p;
}

void put_into_comparable(const Rental& r, int grid_column, const Place& subject) {
  if (grid_column < x1007::kFirstComp || grid_column > x1007::kLastComp) return;
  clear_column(grid_column);
  write_values(r, grid_column);
  const Place here = place_of(r);
  if (subject.known && here.known) {
    const int f = x1007::column_field(grid_column, x1007::kRentScreen, kProximityRow);
    if (x1007::field_text(kRentTable, f)[0] == '\0')
      store_text(
          kRentTable, f,
          proximity_text(subject.latitude, subject.longitude, here.latitude, here.longitude));
  }
  work_out_rent_and_totals(grid_column);
}

void put_into_subject(const Rental& r) {
  write_values(r, x1007::kSubjectColumn);
  work_out_rent_and_totals(x1007::kSubjectColumn);
}

std::string column_text(int grid_column, int screen, int row) {
  int field = x1007::column_field(grid_column, screen, row);
  if (grid_column == x1007::kSubjectColumn) {
    const int f = x1007::subject_field(screen, row);
    field = f < 0 ? -1 : x1007::column_field(grid_column, screen, f);
  }
  if (field < 0) return {};
  const char* text = x1007::field_text(table_of(screen), field);
  return text ? std::string(x1007::trim(text)) : std::string();
}

Rental rental_of_column(int grid_column) {
  Rental r;
  for (int c = 0; c < kColCount; ++c) {
    const ColumnDef& d = kColumns[c];
    if (d.screen < 0) continue;
    std::string text = column_text(grid_column, d.screen, d.row);
    if (text.empty()) continue;
    if (c == c_lease_begin || c == c_lease_end) {
      std::string iso = iso_date(text);
      if (iso.empty()) continue;  // a lease typed as words stays in the report only
      text = iso;
    } else if (d.type != ColType::text) {
      double n = 0;
      if (!parse_amount(text, n)) continue;
      text = plain_number(n);
    }
    r.v[c] = text;
  }
  // "Springfield 62701": the postal code is the last word when it is digits.
  std::string& city = r[c_city];
  size_t blank = city.rfind(' ');
  if (blank != std::string::npos && city.size() - blank - 1 == 5 &&
      city.find_first_not_of("0123456789", blank + 1) == std::string::npos) {
    r[c_postal_code] = city.substr(blank + 1);
    city = std::string(x1007::trim(city.substr(0, blank)));
  }
  r[c_address_key] = address_key(r[c_address]);
  return r;
}

std::string report_as_of_date() {
  const char* day = x1007::field_text(kReconTable, kAsOfDay);
  const char* year = x1007::field_text(kReconTable, kAsOfYear);
  std::string d = day ? std::string(x1007::trim(day)) : "";
  std::string y = year ? std::string(x1007::trim(year)) : "";
  std::string iso = iso_date(d);
  if (iso.empty() && !y.empty()) iso = iso_date(d + "/" + y);
  if (!iso.empty()) return iso;
  // "January 4" and the year.
  static constexpr const char* kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                            "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  std::string u = x1007::upper(d);
  for (int m = 0; m < 12; ++m) {
    if (!u.starts_with(kMonths[m])) continue;
    size_t digit = u.find_first_of("0123456789");
    if (digit == std::string::npos) break;
    int dd = std::atoi(u.c_str() + digit);
    size_t comma = u.find(',', digit);
    std::string yy = comma != std::string::npos ? std::string(x1007::trim(u.substr(comma + 1))) : y;
    return iso_date(x1007::format("%d/%d/%s", m + 1, dd, yy.c_str()));
  }
  return {};
}

}  // namespace dsv
