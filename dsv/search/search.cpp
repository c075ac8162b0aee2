// One SQL statement per search, the same on both database kinds but for
// the words: SQLite's full-text index, PostgreSQL's word-start pattern.
#include "dsv/search/search.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/text.h"
#include "dsv/search/geo.h"

namespace dsv {

std::vector<std::string> search_words(const std::string& text) {
  std::vector<std::string> words;
  std::string w;
  for (char ch : text + " ") {
    const unsigned char u = static_cast<unsigned char>(ch);
    if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z')) {
      w += x1007::to_upper(ch);
    } else if (!w.empty()) {
      if (words.size() < 8) words.push_back(w);
      w.clear();
    }
  }
  return words;
}

bool search(Store& store, const Query& q, std::vector<Found>& out) {
  out.clear();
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
    const double shrink = std::cos(q.latitude * 3.14159265358979323846 / 180);
    const std::string lat = param(plain_number(q.latitude));
    const std::string lon = param(plain_number(q.longitude));
    const std::string k = param(plain_number(shrink * shrink));
    order = " ORDER BY (latitude IS NULL), ((latitude - " + lat + ") * (latitude - " + lat +
            ") + (longitude - " + lon + ") * (longitude - " + lon + ") * " + k +
            "), lease_begin DESC, id";
  } else {
    order = " ORDER BY lease_begin DESC, id DESC";
  }
  const int limit = std::clamp(q.limit, 1, 1000);
  std::vector<Row> rows;
  if (!store.ops->exec(store,
                       "SELECT " + select_columns() + " FROM rentals" + where + order + " LIMIT " +
                           std::to_string(limit),
                       params, &rows))
    return false;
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
