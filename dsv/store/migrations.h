// The numbered schema changes of the store, kept in the code: each one runs
// once, in order, inside a transaction that also records its number.
#pragma once

namespace dsv {

struct Migration {
  int number;
  const char* sqlite_sql;    // statements separated by ";\n"
  const char* postgres_sql;  // the same change for PostgreSQL
};

const Migration* migrations();
int migration_count();
// The triggers that keep SQLite's full-text index in step ("CREATE TRIGGER
// ..." statements separated by ";\n"), as the migrations made them.
const char* sqlite_full_text_triggers();

}  // namespace dsv
