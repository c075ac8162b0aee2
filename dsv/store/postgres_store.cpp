// The store on an office's PostgreSQL server (COMPSDB = postgresql://...).
// The password, when the server asks for one, comes from the user's own
// libpq password file (~/.pgpass) or PGPASSWORD, never from the settings.
#include <libpq-fe.h>

#include "common/text.h"
#include "dsv/store/cp437_text.h"
#include "dsv/store/store.h"

namespace dsv {

namespace {

PGconn* conn_of(Store& s) { return static_cast<PGconn*>(s.handle); }

std::string server_message(Store& s) {
  std::string m = s.handle ? PQerrorMessage(conn_of(s)) : "no connection";
  while (!m.empty() && (m.back() == '\n' || m.back() == ' ')) m.pop_back();
  size_t nl = m.find('\n');
  if (nl != std::string::npos) m = m.substr(0, nl);
  return m;
}

void ignore_notices(void*, const char*) {}

bool pg_open(Store& s, const std::string& url) {
  PGconn* c = PQconnectdb(url.c_str());
  s.handle = c;
  if (c == nullptr || PQstatus(c) != CONNECTION_OK) {
    s.error = "cannot reach the office store " + s.name + ": " + server_message(s);
    return false;
  }
  // The store's texts are UTF-8 whatever the server's own language.
  PQsetClientEncoding(c, "UTF8");
  // "relation already exists, skipping" and the like are not for the screen.
  PQsetNoticeProcessor(c, ignore_notices, nullptr);
  return true;
}

void pg_close(Store& s) {
  if (s.handle != nullptr) PQfinish(conn_of(s));
  s.handle = nullptr;
}

bool pg_exec(Store& s, const std::string& sql, const std::vector<Param>& params,
             std::vector<Row>* rows) {
  PGconn* c = conn_of(s);
  if (c == nullptr) {
    s.error = "the office store is not connected";
    return false;
  }
  std::vector<std::string> utf8(params.size());
  std::vector<const char*> values(params.size());
  for (size_t i = 0; i < params.size(); ++i) {
    utf8[i] = cp437_to_utf8(params[i].text);
    values[i] = params[i].null ? nullptr : utf8[i].c_str();
  }
  PGresult* res = PQexecParams(c, sql.c_str(), int(params.size()), nullptr,
                               values.empty() ? nullptr : values.data(), nullptr, nullptr, 0);
  const ExecStatusType st = res ? PQresultStatus(res) : PGRES_FATAL_ERROR;
  if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
    s.error = s.name + ": " + server_message(s);
    if (PQstatus(c) != CONNECTION_OK) s.error = "lost the office store " + s.name;
    PQclear(res);
    return false;
  }
  if (rows != nullptr && st == PGRES_TUPLES_OK) {
    const int n = PQntuples(res), cols = PQnfields(res);
    for (int r = 0; r < n; ++r) {
      Row row(cols);
      for (int k = 0; k < cols; ++k)
        if (!PQgetisnull(res, r, k))
          row[k] = utf8_to_cp437(std::string_view(PQgetvalue(res, r, k), PQgetlength(res, r, k)));
      rows->push_back(std::move(row));
    }
  }
  PQclear(res);
  return true;
}

}  // namespace

const StoreOps kPostgresOps = {"postgres", pg_open, pg_close, pg_exec};

}  // namespace dsv
