// The store in one SQLite file (COMPS.DB): statements are prepared once and
// kept for the life of the connection.
#include <sqlite3.h>

#include <charconv>
#include <cstdlib>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/text.h"
#include "dsv/store/cp437_text.h"
#include "dsv/store/store.h"

namespace dsv {

namespace {

// The statements of a connection are told apart by their text. An
// import runs the same long INSERT for every row: its key is hashed from
// its length and ends only (equal keys are still compared whole).
struct SqlHash {
  size_t operator()(const std::string& sql) const {
    const std::string_view v(sql);
    if (v.size() <= 96) return std::hash<std::string_view>()(v);
    return std::hash<std::string_view>()(v.substr(0, 32)) * 31 +
           std::hash<std::string_view>()(v.substr(v.size() - 64)) + v.size();
  }
};
struct Statements {
  std::unordered_map<std::string, sqlite3_stmt*, SqlHash> prepared;
  std::vector<std::string> utf8;  // the texts bound, kept for their buffers
};

sqlite3* db_of(Store& s) { return static_cast<sqlite3*>(s.handle); }
Statements& statements_of(Store& s) { return *static_cast<Statements*>(s.cache); }

// The appraiser's words for what went wrong with the file.
std::string message_of(Store& s, int code) {
  const char* detail = s.handle ? sqlite3_errmsg(db_of(s)) : sqlite3_errstr(code);
  switch (code & 0xFF) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      return s.name + " is damaged: it is not a comparables store this program can read";
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return s.name + " is in use by another program (locked); try again in a moment";
    case SQLITE_FULL: return "the disk of " + s.name + " is full";
    case SQLITE_READONLY: return s.name + " cannot be written (it is read-only)";
    case SQLITE_CANTOPEN: return "cannot open " + s.name;
    case SQLITE_IOERR: return "cannot read or write " + s.name + " (" + detail + ")";
    default: return s.name + ": " + detail;
  }
}

bool sqlite_open(Store& s, const std::string& path) {
  // Nothing here reads SQLite's memory figures: without them its every
  // allocation takes no lock. (Refused, harmlessly, once SQLite has started.)
  static const bool configured = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
  (void)configured;
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(
      path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  s.handle = db;
  s.cache = new Statements();
  if (rc != SQLITE_OK) {
    s.error = message_of(s, rc);
    return false;
  }
  sqlite3_extended_result_codes(db, 1);
  // Another appraiser's import holds the file for a moment; a longer hold
  // is reported as a lock.
  sqlite3_busy_timeout(db, 1500);
  // A large import touches every index all over: a page cache of 16 MB
  // keeps the pages of the indexes at hand instead of spilling them again
  // and again; it is a bound, whatever the export's size. (A large import
  // makes its full-text index at the end, so that its rows need no
  // statement journal; temporary files stay files and memory stays flat.)
  sqlite3_exec(db, "PRAGMA cache_size = -16384", nullptr, nullptr, nullptr);
  // Reading the schema tells a damaged file before anything is written.
  rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    s.error = message_of(s, rc);
    return false;
  }
  return true;
}

void sqlite_close(Store& s) {
  if (s.cache != nullptr) {
    for (auto& kv : statements_of(s).prepared) sqlite3_finalize(kv.second);
    delete static_cast<Statements*>(s.cache);
  }
  s.cache = nullptr;
  if (s.handle != nullptr) sqlite3_close_v2(db_of(s));
  s.handle = nullptr;
}

// A number's text: whole numbers as integers, others as reals.
void bind_number(sqlite3_stmt* st, int at, const std::string& text) {
  long long whole = 0;
  const char* end = text.data() + text.size();
  auto r = std::from_chars(text.data(), end, whole);
  if (r.ec == std::errc() && r.ptr == end) sqlite3_bind_int64(st, at, whole);
  else sqlite3_bind_double(st, at, std::strtod(text.c_str(), nullptr));
}

bool sqlite_exec(Store& s, const std::string& sql, const std::vector<Param>& params,
                 std::vector<Row>* rows) {
  sqlite3* db = db_of(s);
  if (db == nullptr) {
    s.error = "the comparables store is not open";
    return false;
  }
  Statements& statements = statements_of(s);
  auto& cache = statements.prepared;
  sqlite3_stmt* st = nullptr;
  auto found = cache.find(sql);
  if (found != cache.end()) {
    st = found->second;
  } else {
    int rc = sqlite3_prepare_v2(db, sql.c_str(), int(sql.size()), &st, nullptr);
    if (rc != SQLITE_OK) {
      s.error = message_of(s, rc);
      return false;
    }
    cache.emplace(sql, st);
  }
  // The statement was reset and its bindings cleared when it last ran.
  const int n = sqlite3_bind_parameter_count(st);
  std::vector<std::string>& utf8 = statements.utf8;
  if (utf8.size() < params.size()) utf8.resize(params.size());
  for (int i = 0; i < n && i < int(params.size()); ++i) {
    const Param& p = params[i];
    if (p.null) sqlite3_bind_null(st, i + 1);
    else if (p.number) bind_number(st, i + 1, p.text);
    else if (printable_ascii(p.text))
      sqlite3_bind_text(st, i + 1, p.text.data(), int(p.text.size()), SQLITE_STATIC);
    else {
      utf8[i] = cp437_to_utf8(p.text);
      sqlite3_bind_text(st, i + 1, utf8[i].data(), int(utf8[i].size()), SQLITE_STATIC);
    }
  }
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    if (rows == nullptr) continue;
    const int cols = sqlite3_column_count(st);
    Row row(cols);
    for (int c = 0; c < cols; ++c) {
      const unsigned char* t = sqlite3_column_text(st, c);
      if (t)
        row[c] = utf8_to_cp437(
            std::string_view(reinterpret_cast<const char*>(t), sqlite3_column_bytes(st, c)));
    }
    rows->push_back(std::move(row));
  }
  sqlite3_reset(st);
  sqlite3_clear_bindings(st);
  if (rc != SQLITE_DONE) {
    s.error = message_of(s, rc);
    return false;
  }
  return true;
}

}  // namespace

const StoreOps kSqliteOps = {"sqlite", sqlite_open, sqlite_close, sqlite_exec};

}  // namespace dsv
