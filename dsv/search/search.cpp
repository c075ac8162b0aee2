// One SQL statement per search, the same on both database kinds but for
// the words: SQLite's full-text index, PostgreSQL's word-start pattern.
#include "dsv/search/search.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/text.h"
#include "dsv/search/geo.h"

namespace dsv {

constexpr double kPi = 3.14159265358979323846;

std::vector<std::string> search_words(const std::string& text) {
  std::vector<std::string> words;
  std::string w;
  for (char ch : text + " ") {
    if (x1007::is_digit(ch) || x1007::is_letter(ch)) {
      w += x1007::to_upper(ch);
    } else if (!w.empty()) {
      if (words.size() < 8) words.push_back(w);
      w.clear();
    }
  }
  return words;
}

namespace {

// One statement: the criteria, and with box_miles > 0 only the rentals
// within that many miles north, south, east and west of the subject.
bool search_once(Store& store, const Query& q, double box_miles, std::vector<Row>& rows) {
  std::vector<Param> params;
  auto param = [&](std::string text) {
    params.push_back(Param{std::move(text)});
    return "$" + std::to_string(params.size());
  };
  const bool sqlite = std::strcmp(store.ops->kind, "sqlite") == 0;
  std::string where;
  auto add = [&](const std::string& clause) {
    where += (where.empty() ? " WHERE " : " AND ") + clause;
  };

  const std::vector<std::string> words = search_words(q.words);
  if (!words.empty()) {
    if (sqlite) {
      std::string match;
      for (const std::string& w : words)
        match += (match.empty() ? "" : " AND ") + ("\"" + w + "\"*");
      add("id IN (SELECT rowid FROM rentals_fts WHERE rentals_fts MATCH " + param(match) + ")");
    } else {
      for (const std::string& w : words)
        add("upper(address || ' ' || city || ' ' || remarks) ~ " + param("(^|[^A-Z0-9])" + w));
    }
  }
  const double shrink = std::cos(q.latitude * kPi / 180);
  if (q.near && box_miles > 0) {
    // A degree of latitude is 69 miles; one of longitude shrinks towards
    // the poles.
    const double dlat = box_miles / 69.0, dlon = box_miles / (69.0 * std::max(shrink, 0.01));
    add("latitude >= " + param(plain_number(q.latitude - dlat)));
    add("latitude <= " + param(plain_number(q.latitude + dlat)));
    add("longitude >= " + param(plain_number(q.longitude - dlon)));
    add("longitude <= " + param(plain_number(q.longitude + dlon)));
  }
  if (q.months > 0 && q.around.size() == 10) {
    add("lease_begin >= " + param(add_months(q.around, -q.months)));
    add("lease_begin <= " + param(add_months(q.around, q.months)));
  }
  if (q.rent_min > 0) add("rent >= " + param(plain_number(q.rent_min)));
  if (q.rent_max > 0) add("rent <= " + param(plain_number(q.rent_max)));
  if (q.gla_min > 0) add("gla >= " + param(plain_number(q.gla_min)));
  if (q.gla_max > 0) add("gla <= " + param(plain_number(q.gla_max)));
  if (!q.exclude_key.empty()) add("address_key <> " + param(q.exclude_key));
  if (q.bedrooms > 0) add("bedrooms = " + param(std::to_string(q.bedrooms)));

  std::string order;
  if (q.near) {
    // Nearest first by a flat-earth measure, good enough to order a town;
    // the miles shown are worked out exactly below.
    const std::string lat = param(plain_number(q.latitude));
    const std::string lon = param(plain_number(q.longitude));
    const std::string k = param(plain_number(shrink * shrink));
    order = " ORDER BY (latitude IS NULL), ((latitude - " + lat + ") * (latitude - " + lat +
            ") + (longitude - " + lon + ") * (longitude - " + lon + ") * " + k +
            "), lease_begin DESC, id";
  } else {
    order = " ORDER BY lease_begin DESC, id DESC";
  }
  rows.clear();
  return store.ops->exec(store,
                         "SELECT " + select_columns() + " FROM rentals" + where + order +
                             " LIMIT " + std::to_string(std::clamp(q.limit, 1, 1000)),
                         params, &rows);
}

bool within(const Query& q, const Row& row, double miles) {
  const Rental r = rental_of_row(row);
  double lat = 0, lon = 0;
  return parse_amount(r[c_latitude], lat) && parse_amount(r[c_longitude], lon) &&
         distance_miles(q.latitude, q.longitude, lat, lon) <= miles;
}

}  // namespace

bool search(Store& store, const Query& q, std::vector<Found>& out) {
  out.clear();
  std::vector<Row> rows;
  // Nearest first: a small square around the subject answers from the
  // place index alone; it grows until it holds a full list, and the last
  // try has no square at all (rentals without a place come after).
  // Criteria that narrow the search by an index of their own (words,
  // bedrooms, lease dates) leave few rentals to order: no square then.
  const bool narrow = !search_words(q.words).empty() || q.bedrooms > 0 || q.months > 0;
  bool ok = false;
  for (double box = q.near && !narrow ? 2 : 0;; box *= 4) {
    if (box > 8) box = 0;
    ok = search_once(store, q, box, rows);
    if (!ok || box == 0) break;
    // A full list whose last rental lies within the square's inner circle
    // holds the nearest ones; one in a corner may have a nearer one just
    // outside the square.
    if (int(rows.size()) >= std::clamp(q.limit, 1, 1000) && within(q, rows.back(), box)) break;
  }
  if (!ok) return false;
  out.reserve(rows.size());
  for (const Row& row : rows) {
    Found f;
    f.rental = rental_of_row(row);
    double lat = 0, lon = 0;
    if (q.near && parse_amount(f.rental[c_latitude], lat) &&
        parse_amount(f.rental[c_longitude], lon)) {
      f.has_distance = true;
      f.miles = distance_miles(q.latitude, q.longitude, lat, lon);
    }
    out.push_back(std::move(f));
  }
  return true;
}

}  // namespace dsv
