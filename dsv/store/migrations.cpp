// The schema of the store: the rentals table, its indexes and the full-text
// index over address, city and remarks.
#include "dsv/store/migrations.h"

namespace dsv {

namespace {

// Both databases get the same columns; ID and REAL must be string literals, because they are
// joined to the text around them. Text columns are never NULL, so joining address, city and
// remarks for the word search cannot turn the whole text into NULL. Numbers may be NULL, which
// keeps an unknown rent apart from a rent of 0. A semicolon with a line break separates
// statements, so none may occur inside one.
#define RENTAL_COLUMNS(ID, REAL)                                                        \
  "CREATE TABLE rentals (\n"                                                            \
  "  id " ID                                                                            \
  ",\n"                                                                                 \
  "  listing_id TEXT NOT NULL DEFAULT '', address TEXT NOT NULL DEFAULT '',\n"          \
  "  city TEXT NOT NULL DEFAULT '', postal_code TEXT NOT NULL DEFAULT '',\n"            \
  "  lease_begin TEXT NOT NULL DEFAULT '', lease_end TEXT NOT NULL DEFAULT '',\n"       \
  "  rent " REAL ", utilities " REAL                                                    \
  ", data_source TEXT NOT NULL DEFAULT '',\n"                                           \
  "  concessions TEXT NOT NULL DEFAULT '', location TEXT NOT NULL DEFAULT '',\n"        \
  "  view TEXT NOT NULL DEFAULT '', design TEXT NOT NULL DEFAULT '',\n"                 \
  "  appeal TEXT NOT NULL DEFAULT '', age TEXT NOT NULL DEFAULT '',\n"                  \
  "  condition TEXT NOT NULL DEFAULT '', rooms INTEGER, bedrooms INTEGER,\n"            \
  "  baths TEXT NOT NULL DEFAULT '', gla INTEGER, basement TEXT NOT NULL DEFAULT '',\n" \
  "  other TEXT NOT NULL DEFAULT '', garage TEXT NOT NULL DEFAULT '',\n"                \
  "  remarks TEXT NOT NULL DEFAULT '', latitude " REAL ", longitude " REAL              \
  ",\n"                                                                                 \
  "  year_built INTEGER, source_file TEXT NOT NULL DEFAULT '', source_line INTEGER,\n"  \
  "  imported_at TEXT NOT NULL DEFAULT '', address_key TEXT NOT NULL DEFAULT '');\n"    \
  "CREATE INDEX rentals_listing ON rentals (listing_id);\n"                             \
  "CREATE INDEX rentals_address ON rentals (address_key, lease_begin, lease_end);\n"    \
  "CREATE INDEX rentals_lease ON rentals (lease_begin);\n"                              \
  "CREATE INDEX rentals_rent ON rentals (rent);\n"                                      \
  "CREATE INDEX rentals_gla ON rentals (gla);\n"                                        \
  "CREATE INDEX rentals_place ON rentals (latitude, longitude)"

// The full-text index holds no copy of the texts: it reads them from the
// rentals table and triggers keep it in step with every change.
#define FULL_TEXT_TRIGGERS                                                                       \
  "CREATE TRIGGER rentals_fts_add AFTER INSERT ON rentals BEGIN INSERT INTO rentals_fts(rowid, " \
  "address, city, remarks) VALUES (new.id, new.address, new.city, new.remarks); END;\n"          \
  "CREATE TRIGGER rentals_fts_drop AFTER DELETE ON rentals BEGIN INSERT INTO "                   \
  "rentals_fts(rentals_fts, rowid, address, city, remarks) VALUES ('delete', old.id, "           \
  "old.address, old.city, old.remarks); END;\n"                                                  \
  "CREATE TRIGGER rentals_fts_change AFTER UPDATE OF address, city, remarks ON rentals BEGIN "   \
  "INSERT INTO rentals_fts(rentals_fts, rowid, address, city, remarks) VALUES ('delete', "       \
  "old.id, old.address, old.city, old.remarks); INSERT INTO rentals_fts(rowid, address, city, "  \
  "remarks) VALUES (new.id, new.address, new.city, new.remarks); END"

// FTS5 takes the rows of rentals by id, so the table from the first migration must exist. Because
// the index keeps no texts, its 'delete' command needs the exact old values; the change trigger
// therefore removes the old words before it adds the new ones. Semicolons inside the trigger
// bodies are followed by a blank, not a line break, so that each trigger stays one statement.
constexpr const char* kSqliteFullText =
    "CREATE VIRTUAL TABLE rentals_fts USING fts5(address, city, remarks, content='rentals', "
    "content_rowid='id');\n" FULL_TEXT_TRIGGERS;

// PostgreSQL searches the words with a word-start pattern over the same
// three texts; an expression index keeps the text at hand.
constexpr const char* kPostgresFullText =
    "CREATE INDEX rentals_words ON rentals ((upper(address || ' ' || city || ' ' || remarks)))";

// New changes go at the end with the next number. An entry that has already run on a store is not
// run again there, so editing it, or RENTAL_COLUMNS behind it, would alter new stores only. The
// later entries build on the rentals table of the first.
constexpr Migration kMigrations[] = {
    {1, RENTAL_COLUMNS("INTEGER PRIMARY KEY", "REAL"),
     RENTAL_COLUMNS("BIGSERIAL PRIMARY KEY", "DOUBLE PRECISION")},
    {2, kSqliteFullText, kPostgresFullText},
    // The appraiser's usual search: this many bedrooms, leased lately.
    {3, "CREATE INDEX rentals_bedrooms ON rentals (bedrooms, lease_begin)",
     "CREATE INDEX rentals_bedrooms ON rentals (bedrooms, lease_begin)"},
};

#undef RENTAL_COLUMNS

// Evaluated while compiling: entry i must carry number i + 1, so a gap, a duplicate or a swap
// stops the build. A fourth entry numbered 5 would fail, since index 3 requires 4.
constexpr bool numbered_in_order() {
  for (int i = 0; i < int(sizeof kMigrations / sizeof kMigrations[0]); ++i)
    if (kMigrations[i].number != i + 1) return false;
  return true;
}
static_assert(numbered_in_order(), "migrations are numbered 1, 2, 3... in order");

}  // namespace

// The array has no end marker; callers must stop after migration_count() entries.
const Migration* migrations() { return kMigrations; }
// Shares its text with the second migration, so triggers made again from it match the first ones.
// The rentals_fts table itself is not included.
const char* sqlite_full_text_triggers() { return FULL_TEXT_TRIGGERS; }
int migration_count() { return int(sizeof kMigrations / sizeof kMigrations[0]); }

}  // namespace dsv
