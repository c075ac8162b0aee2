// The store of rentals: one database, SQLite in the installation's COMPS
// folder or an office's PostgreSQL server, behind one small table of
// functions. Everything above this header speaks only of rentals.
#pragma once
#include <string>
#include <vector>

#include "dsv/store/rental.h"

namespace dsv {

// A statement parameter: a text, or SQL NULL.
struct Param {
  std::string text;
  bool null = false;
  bool number = false;  // the text is a plain number (bound as one)
};
// A result row: every column as text ("" for NULL).
using Row = std::vector<std::string>;

struct Store;

// What a database kind does. exec runs one statement with $1..$n
// parameters (each numbered in order of first appearance) and, when rows is
// given, appends the rows it returns. false on failure, with store.error
// set to a message for the appraiser.
struct StoreOps {
  const char* kind;  // "sqlite", "postgres"
  bool (*open)(Store& store, const std::string& target);
  void (*close)(Store& store);
  bool (*exec)(Store& store, const std::string& sql, const std::vector<Param>& params,
               std::vector<Row>* rows);
};
extern const StoreOps kSqliteOps;
extern const StoreOps kPostgresOps;

struct Store {
  const StoreOps* ops = nullptr;
  void* handle = nullptr;  // the kind's connection
  void* cache = nullptr;   // the kind's prepared statements
  std::string name;        // what messages call it (the DOS path or the server)
  std::string error;       // the last failure, for the appraiser
  bool in_transaction = false;
  std::vector<std::string> set_aside;  // indexes a bulk import makes again at its end
  Store() = default;
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;
  ~Store();
};

// Where the store is: the COMPSDB setting (environment) when it names a
// PostgreSQL server ("postgresql://host/dbname"), else COMPS.DB in the
// launcher's COMPATH folder (C:\COMPS\ by default), created on first use.
struct StoreTarget {
  const StoreOps* ops = nullptr;
  std::string target;  // host path of the SQLite file, or the server URL
  std::string name;    // for messages
};
StoreTarget default_target();

// Opens and brings the schema up to date; false with store.error set (a
// damaged file, a file locked by another program, a server that does not
// answer, a schema newer than this program knows).
bool open_store(Store& store, const StoreTarget& where);
void close_store(Store& store);

// The migrations, numbered from 1; the store keeps the number it is at.
int schema_version(Store& store);
int latest_schema_version();

bool begin(Store& store);
bool commit(Store& store);
void rollback(Store& store);

// A large import, inside its transaction: on SQLite the full-text index and
// the search indexes are made once at the end (end_bulk) instead of row by
// row; a rollback puts everything back as it was. Nothing to do on
// PostgreSQL.
bool begin_bulk(Store& store);
bool end_bulk(Store& store);

// The row that stands for the same rental: the same listing id, else the
// same address and lease dates; 0 when none (or on failure: store.error).
long long find_same(Store& store, const Rental& r);
enum class PutResult { added, updated, failed };
// Adds the rental or updates the row that stands for it.
PutResult put_rental(Store& store, const Rental& r);
// The same with its columns' parameters made beforehand (params_of; an
// import makes them while it reads). params may be changed.
PutResult put_rental(Store& store, const Rental& r, std::vector<Param>& params);
long long count_rentals(Store& store);
// The newest rental at the address (by address key), false when none. A
// field of the report may hold only the start of a longer address (the
// subject's is 12 characters wide): with field_width, a stored address
// whose first field_width characters give the same key is the same.
bool find_by_address(Store& store, const std::string& address, Rental& out, int field_width = 0);
bool load_rental(Store& store, long long id, Rental& out);

// Text of the SELECT list of all columns, and a row turned into a rental.
std::string select_columns();
Rental rental_of_row(const Row& row);
// The parameter for a column's value (NULL for an empty number).
Param param_of(const Rental& r, Col c);
// The parameters of all its columns, in the order of kColumns.
std::vector<Param> params_of(const Rental& r);

}  // namespace dsv
