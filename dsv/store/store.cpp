// The store's operations over either database kind: choosing the database,
// migrations, transactions, and finding, adding and updating rentals.
#include "dsv/store/store.h"

#include <cstdlib>
#include <cstring>

#include "common/launcher.h"
#include "common/text.h"
#include "dsv/store/migrations.h"
#include "platform/dosfs.h"

namespace dsv {

Store::~Store() { close_store(*this); }

namespace {

// A URL's password is never shown: "postgresql://ann:secret@host/db" is
// named "postgresql://ann@host/db".
std::string url_for_messages(const std::string& url) {
  size_t scheme = url.find("://");
  size_t at = url.find('@');
  if (scheme == std::string::npos || at == std::string::npos || at < scheme) return url;
  size_t colon = url.find(':', scheme + 3);
  if (colon == std::string::npos || colon > at) return url;
  return url.substr(0, colon) + url.substr(at);
}

bool is_server_url(std::string_view s) {
  return s.starts_with("postgresql://") || s.starts_with("postgres://");
}

}  // namespace

namespace {

bool is_sqlite(const Store& store) { return std::strcmp(store.ops->kind, "sqlite") == 0; }

// The statements of a ";\n"-separated list, one by one.
bool exec_all(Store& store, const std::string& all) {
  size_t start = 0;
  while (start < all.size()) {
    size_t end = all.find(";\n", start);
    if (end == std::string::npos) end = all.size();
    std::string one = all.substr(start, end - start);
    if (!x1007::trim(one).empty() && !store.ops->exec(store, one, {}, nullptr)) return false;
    start = end + 2;
  }
  return true;
}

}  // namespace

StoreTarget default_target() {
  StoreTarget t;
  const char* setting = std::getenv("COMPSDB");
  std::string_view url = setting ? x1007::trim(setting) : std::string_view();
  if (is_server_url(url)) {
    t.ops = &kPostgresOps;
    t.target = std::string(url);
    t.name = url_for_messages(t.target);
    return t;
  }
  // The COMPS folder of the launcher, C:\COMPS\ when it names none.
  std::string folder = x1007::have_block() ? x1007::build_path(x1007::setting::COMPATH, "") : "";
  if (folder.empty() || folder == "\\") folder = "C:\\COMPS\\";
  plat::make_directory(folder.substr(0, folder.size() - 1));
  t.ops = &kSqliteOps;
  t.name = folder + "COMPS.DB";
  t.target = plat::resolve_path(t.name).host;
  return t;
}

bool open_store(Store& store, const StoreTarget& where) {
  close_store(store);
  store.ops = where.ops;
  store.name = where.name;
  store.error.clear();
  if (store.ops == nullptr || where.target.empty()) {
    store.error = "no place for the comparables store (" + where.name + ")";
    return false;
  }
  if (!store.ops->open(store, where.target)) {
    close_store(store);
    store.ops = where.ops;  // keeps the message's kind
    return false;
  }
  const std::vector<Param> none;
  if (!store.ops->exec(store,
                       "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)", none,
                       nullptr))
    return false;
  int at = schema_version(store);
  if (at < 0) return false;
  if (at > latest_schema_version()) {
    store.error =
        x1007::format("%s was made by a newer data service (schema %d; this one knows %d)",
                      store.name.c_str(), at, latest_schema_version());
    return false;
  }
  const bool sqlite = std::strcmp(store.ops->kind, "sqlite") == 0;
  for (int i = at; i < migration_count(); ++i) {
    const Migration& m = migrations()[i];
    if (!begin(store)) return false;
    bool ok = exec_all(store, sqlite ? m.sqlite_sql : m.postgres_sql) &&
              store.ops->exec(store, "DELETE FROM schema_version", none, nullptr) &&
              store.ops->exec(store, "INSERT INTO schema_version (version) VALUES ($1)",
                              {Param{std::to_string(m.number)}}, nullptr);
    if (!ok) {
      std::string why = store.error;
      rollback(store);
      store.error = x1007::format("cannot bring %s to schema %d: %s", store.name.c_str(), m.number,
                                  why.c_str());
      return false;
    }
    if (!commit(store)) return false;
  }
  return true;
}

void close_store(Store& store) {
  if (store.ops != nullptr && store.handle != nullptr) {
    if (store.in_transaction) rollback(store);
    store.ops->close(store);
  }
  store.handle = nullptr;
  store.cache = nullptr;
  store.in_transaction = false;
}

int schema_version(Store& store) {
  std::vector<Row> rows;
  if (!store.ops->exec(store, "SELECT max(version) FROM schema_version", {}, &rows)) return -1;
  if (rows.empty() || rows[0].empty() || rows[0][0].empty()) return 0;
  return std::atoi(rows[0][0].c_str());
}

int latest_schema_version() { return migration_count(); }

bool begin(Store& store) {
  if (!store.ops->exec(store, "BEGIN", {}, nullptr)) return false;
  store.in_transaction = true;
  return true;
}

bool commit(Store& store) {
  if (!store.ops->exec(store, "COMMIT", {}, nullptr)) {
    std::string why = store.error;
    rollback(store);
    store.error = why;
    return false;
  }
  store.in_transaction = false;
  return true;
}

void rollback(Store& store) {
  std::string kept = store.error;
  store.ops->exec(store, "ROLLBACK", {}, nullptr);
  store.in_transaction = false;
  store.error = kept;
}


// The indexes that find the same rental (listing id; address and lease
// dates) are kept up row by row: every row of the import looks through
// them. The others serve only the searches: they are set aside and made
// again from the rows, sorted once, at the end, which costs far less than
// keeping them up row by row.
bool begin_bulk(Store& store) {
  store.set_aside.clear();
  if (!is_sqlite(store)) return true;
  for (const char* t : {"rentals_fts_add", "rentals_fts_drop", "rentals_fts_change"})
    if (!store.ops->exec(store, std::string("DROP TRIGGER IF EXISTS ") + t, {}, nullptr))
      return false;
  std::vector<Row> rows;
  if (!store.ops->exec(store,
                       "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND tbl_name = "
                       "'rentals' AND sql IS NOT NULL AND name NOT IN ('rentals_listing', "
                       "'rentals_address') ORDER BY name",
                       {}, &rows))
    return false;
  for (const Row& row : rows) {
    if (row.size() < 2 || !store.ops->exec(store, "DROP INDEX \"" + row[0] + "\"", {}, nullptr))
      return false;
    store.set_aside.push_back(row[1]);
  }
  return true;
}

bool end_bulk(Store& store) {
  if (!is_sqlite(store)) return true;
  // Making an index sorts its keys in memory up to the page cache's size,
  // and in runs on disk beyond: a smaller bound while they are made keeps
  // the import's memory the same whatever the number of rows.
  std::vector<Row> cache;
  store.ops->exec(store, "PRAGMA cache_size", {}, &cache);
  store.ops->exec(store, "PRAGMA cache_size = -4096", {}, nullptr);
  bool made = true;
  for (const std::string& sql : store.set_aside)
    if (made && !store.ops->exec(store, sql, {}, nullptr)) made = false;
  store.set_aside.clear();
  if (!cache.empty() && !cache[0].empty() && !cache[0][0].empty())
    store.ops->exec(store, "PRAGMA cache_size = " + std::to_string(std::atoll(cache[0][0].c_str())),
                    {}, nullptr);
  if (!made) return false;
  return store.ops->exec(store, "INSERT INTO rentals_fts(rentals_fts) VALUES ('rebuild')", {},
                         nullptr) &&
         exec_all(store, sqlite_full_text_triggers());
}

std::string select_columns() {
  std::string s = "id";
  for (int c = 0; c < kColCount; ++c) s += std::string(", ") + kColumns[c].name;
  return s;
}

Rental rental_of_row(const Row& row) {
  Rental r;
  if (row.empty()) return r;
  r.id = std::atoll(row[0].c_str());
  for (int c = 0; c < kColCount && c + 1 < int(row.size()); ++c) {
    const std::string& text = row[c + 1];
    double n = 0;
    // Numbers read the same from both kinds ("1250.0" and "1250" are 1250).
    if (kColumns[c].type != ColType::text && !text.empty() && parse_amount(text, n))
      r.v[c] = plain_number(n);
    else r.v[c] = text;
  }
  return r;
}

namespace {

// A number already written as plain_number writes it ("1250", "-89.65"):
// no sign before a zero, no leading zeros, at most six decimals and no
// trailing zero, few enough digits to read back exactly.
bool in_plain_form(std::string_view s) {
  size_t i = 0;
  if (i < s.size() && s[i] == '-') ++i;
  const size_t first = i;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
  const size_t whole = i - first;
  if (whole == 0 || (whole > 1 && s[first] == '0')) return false;
  if (first == 1 && whole == 1 && s[first] == '0' && i == s.size()) return false;  // "-0"
  size_t decimals = 0;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++decimals;
    if (decimals == 0 || decimals > 6 || s[i - 1] == '0') return false;
  }
  return i == s.size() && whole + decimals <= 15;
}

}  // namespace

Param param_of(const Rental& r, Col c) {
  const std::string& text = r[c];
  if (kColumns[c].type == ColType::text) return Param{text};
  // An imported row's numbers are in plain form already.
  if (in_plain_form(text)) return Param{text, false, true};
  double n = 0;
  if (text.empty() || !parse_amount(text, n)) return Param{"", true};
  return Param{plain_number(n), false, true};
}

long long find_same(Store& store, const Rental& r) {
  std::vector<Row> rows;
  store.error.clear();
  if (r[c_listing_id].empty() && r[c_address_key].empty()) return 0;
  // One look for both: a row of the same listing id comes before one of the
  // same address and lease dates.
  if (!store.ops->exec(store,
                       "SELECT coalesce((SELECT id FROM rentals WHERE listing_id = $1 AND $1 <> "
                       "'' ORDER BY id LIMIT 1), (SELECT id FROM rentals WHERE address_key = $2 "
                       "AND lease_begin = $3 AND lease_end = $4 AND $2 <> '' ORDER BY id LIMIT 1))",
                       {Param{r[c_listing_id]}, Param{r[c_address_key]}, Param{r[c_lease_begin]},
                        Param{r[c_lease_end]}},
                       &rows))
    return 0;
  return rows.empty() ? 0 : std::atoll(rows[0][0].c_str());
}

namespace {

const std::string& insert_sql() {
  static const std::string sql = [] {
    std::string names, marks;
    for (int c = 0; c < kColCount; ++c) {
      if (c) names += ", ", marks += ", ";
      names += kColumns[c].name;
      marks += "$" + std::to_string(c + 1);
    }
    return "INSERT INTO rentals (" + names + ") VALUES (" + marks + ")";
  }();
  return sql;
}

const std::string& update_sql() {
  static const std::string sql = [] {
    std::string s = "UPDATE rentals SET ";
    for (int c = 0; c < kColCount; ++c) {
      if (c) s += ", ";
      s += std::string(kColumns[c].name) + " = $" + std::to_string(c + 1);
    }
    return s + " WHERE id = $" + std::to_string(kColCount + 1);
  }();
  return sql;
}

}  // namespace

std::vector<Param> params_of(const Rental& r) {
  std::vector<Param> p;
  p.reserve(kColCount + 1);
  for (int c = 0; c < kColCount; ++c) p.push_back(param_of(r, Col(c)));
  return p;
}

PutResult put_rental(Store& store, const Rental& r) {
  std::vector<Param> p = params_of(r);
  return put_rental(store, r, p);
}

PutResult put_rental(Store& store, const Rental& r, std::vector<Param>& p) {
  long long id = find_same(store, r);
  if (id == 0 && !store.error.empty()) return PutResult::failed;
  if (id == 0)
    return store.ops->exec(store, insert_sql(), p, nullptr) ? PutResult::added : PutResult::failed;
  p.push_back(Param{std::to_string(id)});
  return store.ops->exec(store, update_sql(), p, nullptr) ? PutResult::updated : PutResult::failed;
}

long long count_rentals(Store& store) {
  std::vector<Row> rows;
  if (!store.ops->exec(store, "SELECT count(*) FROM rentals", {}, &rows) || rows.empty()) return -1;
  return std::atoll(rows[0][0].c_str());
}

bool find_by_address(Store& store, const std::string& address, Rental& out, int field_width) {
  std::string key = address_key(address);
  if (key.empty()) return false;
  const std::string order = " ORDER BY (latitude IS NULL), lease_begin DESC, id DESC";
  std::vector<Row> rows;
  if (!store.ops->exec(store,
                       "SELECT " + select_columns() + " FROM rentals WHERE address_key = $1" +
                           order + " LIMIT 1",
                       {Param{key}}, &rows))
    return false;
  if (!rows.empty()) {
    out = rental_of_row(rows[0]);
    return true;
  }
  if (field_width <= 0) return false;
  // The last word may be cut short: the keys that share the words before
  // it ("77 TYPED" for "77 TYPED LAN") are read and cut the same way.
  const size_t last_blank = key.rfind(' ');
  if (last_blank == std::string::npos) return false;
  const std::string stem = key.substr(0, last_blank);
  if (!store.ops->exec(store,
                       "SELECT " + select_columns() +
                           " FROM rentals WHERE address_key > $1 AND address_key < $2" + order +
                           " LIMIT 50",
                       {Param{stem + " "}, Param{stem + " ~"}}, &rows))
    return false;
  for (const Row& row : rows) {
    Rental r = rental_of_row(row);
    if (address_key(r[c_address].substr(0, field_width)) == key) {
      out = r;
      return true;
    }
  }
  return false;
}

bool load_rental(Store& store, long long id, Rental& out) {
  std::vector<Row> rows;
  if (!store.ops->exec(store, "SELECT " + select_columns() + " FROM rentals WHERE id = $1",
                       {Param{std::to_string(id)}}, &rows) ||
      rows.empty())
    return false;
  out = rental_of_row(rows[0]);
  return true;
}

}  // namespace dsv
