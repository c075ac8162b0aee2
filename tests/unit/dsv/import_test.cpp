// The CSV reader, the column recognition and the import into the store.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "dsv/import/csv_reader.h"
#include "dsv/import/import.h"
#include "dsv/store/cp437_text.h"
#include "tests/support/test_support.h"

namespace {

// The two lists are filled by separate callbacks, so the order between a record and a problem is
// not kept; the line numbers inside the strings tell how they lie.
struct Seen {
  std::vector<std::string> records;   // "line: a|b|c"
  std::vector<std::string> problems;  // "line: reason"
};

// Cuts the text into pieces of chunk bytes and feeds them one after another, as a file read in
// buffers would be. chunk must not be 0, or the loop would never move on. An empty text feeds
// nothing and goes straight to the finish.
Seen read_csv(const std::string& text, size_t chunk) {
  Seen seen;
  dsv::CsvParser p;
  // The handler takes a context pointer and two lambdas that capture nothing; they reach seen
  // through that pointer, so seen has to live until csv_finish has returned.
  dsv::csv_start(p, dsv::CsvHandler{&seen,
                                    [](void* c, const dsv::CsvRecord& r) {
                                      std::string s = std::to_string(r.line) + ":";
                                      for (int i = 0; i < r.count; ++i)
                                        s += (i ? "|" : " ") + r.fields[i];
                                      static_cast<Seen*>(c)->records.push_back(s);
                                    },
                                    [](void* c, long line, const std::string& why) {
                                      static_cast<Seen*>(c)->problems.push_back(
                                          std::to_string(line) + ": " + why);
                                    }});
  // The last piece is shortened to what is left: 13 bytes in chunks of 3 are fed as 3, 3, 3, 3 and
  // 1.
  for (size_t at = 0; at < text.size(); at += chunk)
    dsv::csv_feed(p, text.data() + at, std::min(chunk, text.size() - at));
  // A last line without a line end, and a quote still open at the end of the text, are settled
  // here and not in csv_feed, so the finish has to come before seen is returned.
  dsv::csv_finish(p);
  return seen;
}

TEST(CsvReader, RecordsCarryTheLineTheyBeginOn) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> records;
    // The beginnings of the expected problems, in order. The tables give just the line number,
    // such as "2: ", so the wording of a reason can change without touching them.
    std::vector<std::string> problem_starts;
  };
  // The text with the NUL byte is built with its length, 13, because a std::string made from a
  // plain literal would end at the zero. Its first line has 4 bytes, the second 5 with the NUL,
  // the third 4.
  const std::vector<Case> cases = {
      {"quotes, doubled quotes, BOM, CRLF",
       "\xEF\xBB\xBF"
       "a,b\r\n\"x, y\",\"say \"\"hi\"\"\"\r\n",
       {"1: a|b", "2: x, y|say \"hi\""},
       {}},
      {"a line break inside quotes",
       "a,b\n\"one\ntwo\",3\nc,d\n",
       {"1: a|b", "2: one\ntwo|3", "4: c|d"},
       {}},
      {"blank lines and no last line end", "a,b\n\n\nc,d", {"1: a|b", "4: c|d"}, {}},
      {"a stray quote spoils its line only", "a,b\nx\"y,1\nc,d\n", {"1: a|b", "3: c|d"}, {"2: "}},
      {"a NUL byte", std::string("a,b\nx,\0y\nc,d\n", 13), {"1: a|b", "3: c|d"}, {"2: "}},
      {"an unclosed quote at the end", "a,b\n\"open,1\n", {"1: a|b"}, {"2: "}},
  };
  for (const Case& c : cases) {
    // Chunks of 1 byte put a boundary inside the BOM, between CR and LF and between two doubled
    // quotes, so the parser has to carry its state from call to call. With 3 the BOM fills one
    // chunk exactly; 4096 takes each of these texts in one piece.
    for (size_t chunk : {size_t(1), size_t(3), size_t(4096)}) {
      Seen s = read_csv(c.text, chunk);
      EXPECT_EQ(s.records, c.records) << c.name << " in chunks of " << chunk;
      // An ASSERT, because the loop below uses the same index in both lists and would read past
      // the end of the shorter one.
      ASSERT_EQ(s.problems.size(), c.problem_starts.size()) << c.name;
      for (size_t i = 0; i < s.problems.size(); ++i)
        EXPECT_TRUE(s.problems[i].starts_with(c.problem_starts[i]))
            << c.name << ": " << s.problems[i];
    }
  }
}

TEST(CsvReader, AnOverlongLineIsLeftOutAndReadingGoesOn) {
  std::string text = "a,b\n" + std::string(10u << 20, 'x') + ",1\nc,d\n";
  Seen s = read_csv(text, 1 << 16);
  EXPECT_EQ(s.records, (std::vector<std::string>{"1: a|b", "3: c|d"}));
  ASSERT_EQ(s.problems.size(), 1u);
  EXPECT_TRUE(s.problems[0].starts_with("2: the line is longer than")) << s.problems[0];
}

TEST(Cp437Text, ClosestLetterNeverAWrongByte) {
  // Literals are broken after some escapes because a hex escape takes in every hex digit that
  // follows: in "\xB1asco" the letter a would be read as part of the number.
  struct Case {
    std::string utf8, cp437;
  } cases[] = {
      {"Pe\xC3\xB1"
       "asco",
       "Pe\xA4"
       "asco"},  // ñ is in the code page
      {"Ch\xC3\xA2"
       "teau",
       "Ch\x83"
       "teau"},  // â too
      {"\xC5\x81\xC3\xB3"
       "d\xC5\xBA",
       "L\xA2"
       "dz"},  // Ł and ź are not: L and z
      {"\xE2\x80\x9CGreat\xE2\x80\x9D \xE2\x80\x93 2\xC2\xBD ba",
       "\"Great\" - 2\xAB"
       " ba"},
      {"caf\xE9", "caf\x82"},  // Windows-1252 é
      {"\xF0\x9F\x8F\xA0 home\ttab", "? home tab"},
  };
  // The lone byte E9 is not valid UTF-8 and is taken as Windows-1252, while the four bytes of the
  // house sign become a single question mark, not four. A tab comes out as a blank.
  for (const Case& c : cases) EXPECT_EQ(dsv::utf8_to_cp437(c.utf8), c.cp437) << c.utf8;
}

struct StoreFixture : ::testing::Test {
  std::string root;
  dsv::Store store;
  // The temporary drive has to be set up before the store is opened, since default_target leads to
  // COMPS/COMPS.DB below that root. A failed ASSERT in SetUp keeps the test body from running on a
  // store that did not open.
  void SetUp() override {
    root = testsupport::temp_drive_c("dsv-import");
    ASSERT_TRUE(dsv::open_store(store, dsv::default_target())) << store.error;
  }
};

const std::string kFixture = std::string(X1007_FIXTURES) + "/dsv/rentals-200.csv";

// The store's indexes and triggers, by name and definition.
std::vector<dsv::Row> schema_of(dsv::Store& store) {
  // Indexes that SQLite makes by itself for a UNIQUE or PRIMARY KEY have no sql text and are left
  // out. The order by name makes two lists comparable even when the indexes were dropped and
  // created again in another order.
  std::vector<dsv::Row> rows;
  store.ops->exec(store,
                  "SELECT name, sql FROM sqlite_master WHERE type IN ('index', 'trigger') AND "
                  "sql IS NOT NULL ORDER BY name",
                  {}, &rows);
  return rows;
}

TEST_F(StoreFixture, TheCommittedExportGoesInWithItsBadRowsNamed) {
  dsv::ImportResult r = dsv::import_file(store, kFixture, "rentals-200.csv", {});
  ASSERT_TRUE(r.ok) << r.error;
  // 197 added and 3 bad rows make up the 200 rentals of the export; a bad row is left out by
  // itself and does not fail the import.
  EXPECT_EQ(r.added, 197);
  EXPECT_EQ(r.bad_count, 3);
  // The count and the list are separate members, so both are checked; this one stops the test
  // before bad[0] to bad[2] are read from a shorter list.
  ASSERT_EQ(r.bad.size(), 3u);
  EXPECT_EQ(r.bad[0].line, 50);
  EXPECT_EQ(r.bad[0].reason, "17 columns where the first line has 20");
  EXPECT_EQ(r.bad[1].line, 121);
  EXPECT_EQ(r.bad[1].reason, "ClosePrice \"Call agent\" is not a number");
  EXPECT_EQ(r.bad[2].line, 183);
  EXPECT_TRUE(r.bad[2].reason.starts_with("Address \"990 North Old Saint Johns"))
      << r.bad[2].reason;

  // Once more: the same rentals are recognised, nothing is doubled.
  dsv::ImportResult again = dsv::import_file(store, kFixture, "rentals-200.csv", {});
  ASSERT_TRUE(again.ok) << again.error;
  // The same file again finds a stored rental for each of the 197 good rows, so they count as
  // updated and the total stays at 197.
  EXPECT_EQ(again.added, 0);
  EXPECT_EQ(again.updated, 197);
  EXPECT_EQ(dsv::count_rentals(store), 197);

  dsv::Rental first;
  ASSERT_TRUE(dsv::load_rental(store, 1, first));
  EXPECT_EQ(first[dsv::c_address], "363 Hickory Blvd");
  EXPECT_EQ(first[dsv::c_city], "Springfield");
  EXPECT_EQ(first[dsv::c_rent], "1440");
  // Stored text is in code page 437, where â is the byte 83.
  EXPECT_EQ(first[dsv::c_design],
            "Ch\x83"
            "teau");
  EXPECT_EQ(first[dsv::c_source_line], "2");
  // A closing price left empty: the list price stands.
  dsv::Rental eleventh;
  ASSERT_TRUE(dsv::load_rental(store, 11, eleventh));
  EXPECT_FALSE(eleventh[dsv::c_rent].empty());
}

// The store is shared by the cases and counted once at the end, so a row left by any of the
// refused texts would show there. Each error is looked for as a part of the message, not as the
// whole of it.
TEST_F(StoreFixture, ExportsThatCannotBeImportedSayWhyAndChangeNothing) {
  struct Case {
    const char* name;
    std::string text;
    const char* error;
  } cases[] = {
      {"empty", "", "is empty"},
      {"no known column", "foo,bar\n1,2\n", "no column of the first line has a known name"},
      {"no rent", "UnparsedAddress,City\n\"1 Oak St\",X\n", "no rent column"},
      {"a picture", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
       "no column of the first line"},
      {"binary", std::string("\0\0\x01\x02,x\n", 7), "binary data"},
  };
  // The texts with zero bytes are given with their lengths, 16 and 7. The picture's first line
  // ends before its first zero, so it fails for want of a known column; the binary text has zeros
  // on its first line.
  for (const Case& c : cases) {
    dsv::ImportResult r = dsv::import_text(store, c.text, "x.csv", {});
    EXPECT_FALSE(r.ok) << c.name;
    EXPECT_NE(r.error.find(c.error), std::string::npos) << c.name << ": " << r.error;
  }
  EXPECT_EQ(dsv::count_rentals(store), 0);
}

TEST_F(StoreFixture, AStoppedImportLeavesTheStoreAsItWas) {
  ASSERT_TRUE(dsv::import_file(store, kFixture, "rentals-200.csv", {}).ok);
  std::string big = "ListingId,UnparsedAddress,ClosePrice\n";
  // 60,000 rows, about 1.8 million bytes, each with a listing and an address of its own, so that
  // rows of the stopped import would raise the count of 197.
  for (int i = 0; i < 60000; ++i)
    big += "N" + std::to_string(i) + ",\"" + std::to_string(i) + " Long Lane\",1000\n";
  const std::string path = root + "/big.csv";
  testsupport::write_file(path, big);
  // The callback returns false to stop. ticks goes from 0 to 1 at the first call and 1 < 1 is
  // false, so the import is stopped the first time it reports progress.
  int ticks = 0;
  dsv::ImportProgress stop{
      &ticks, [](void* c, long long, long long, long long) { return ++*static_cast<int*>(c) < 1; }};
  // Stopped in the middle, in either way of importing: the rows and the
  // indexes a large import sets aside are all as they were.
  const std::vector<dsv::Row> schema = schema_of(store);
  // schema_of does not report a failed query. Without this lower bound two empty lists would
  // compare equal below and prove nothing.
  ASSERT_GE(schema.size(), 8u);
  // The last argument of import_file selects the way of importing: with 0 even this file goes in
  // as a bulk import.
  for (long long bulk : {dsv::kBulkBytes, 0ll}) {
    ticks = 0;
    dsv::ImportResult r = dsv::import_file(store, path, "big.csv", {}, &stop, bulk);
    // A stop by the callback is told apart from an error by cancelled, but ok is false for both,
    // so a caller that looks at ok alone does not take it for success.
    EXPECT_TRUE(r.cancelled);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(dsv::count_rentals(store), 197);
    EXPECT_EQ(schema_of(store), schema) << "bulk " << bulk;
  }
  // The full-text index came back whole with its triggers: a row added
  // after it is found by its words.
  ASSERT_TRUE(
      dsv::import_text(store, "UnparsedAddress,ClosePrice\n\"8 Zephyr Row\",700\n", "z.csv", {})
          .ok);
  std::vector<dsv::Row> rows;
  // The added rental reaches rentals_fts through the store's triggers, so a trigger missing after
  // the stopped imports would give a count of 0.
  ASSERT_TRUE(store.ops->exec(
      store, "SELECT count(*) FROM rentals_fts WHERE rentals_fts MATCH 'zephyr'", {}, &rows));
  EXPECT_EQ(rows[0][0], "1");
}

TEST_F(StoreFixture, ALargeExportHasItsWordsIndexedAtTheEnd) {
  ASSERT_TRUE(dsv::import_file(store, kFixture, "rentals-200.csv", {}).ok);
  // Taken after the first import and before the bulk one, so that the comparison covers what the
  // bulk import drops and makes again.
  const std::vector<dsv::Row> schema = schema_of(store);
  // Imported in bulk (as a large export is) over the rentals already there:
  // the search indexes are made again as they were.
  dsv::ImportResult r = dsv::import_file(store, kFixture, "rentals-200.csv", {}, nullptr, 0);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.updated, 197);
  EXPECT_EQ(schema_of(store), schema);
  ASSERT_TRUE(
      dsv::import_text(store, "UnparsedAddress,ClosePrice\n\"8 Zephyr Row\",700\n", "z.csv", {})
          .ok);
  std::vector<dsv::Row> rows;
  // The first statement makes the full-text index compare itself with its content and fails if
  // they differ; it returns no row, so the single row expected below is that of the count.
  for (const char* check :
       {"INSERT INTO rentals_fts(rentals_fts) VALUES ('integrity-check')",
        "SELECT count(*) FROM rentals_fts WHERE rentals_fts MATCH 'maple OR zephyr'"})
    ASSERT_TRUE(store.ops->exec(store, check, {}, &rows)) << store.error;
  ASSERT_EQ(rows.size(), 1u);
  // The Zephyr row can account for one match at most. More than 10 shows that rentals of the bulk
  // import are indexed too.
  EXPECT_GT(std::atoi(rows[0][0].c_str()), 10);
}

TEST_F(StoreFixture, TheSameRentalIsFoundByListingOrByAddressAndDates) {
  // Within one export and against the store, in either way of importing.
  const std::string path = root + "/same.csv";
  testsupport::write_file(path,
                          "ListingId,UnparsedAddress,ClosePrice,CloseDate,LeaseTerm\n"
                          "L1,\"5 Elm St\",900,2026-01-10,12\n"
                          "L1,\"5 Elm St\",910,2026-01-10,12\n"    // listing: row 1
                          ",\"5 elm street\",920,2026-01-10,12\n"  // address and dates: row 1
                          "L2,\"5 Elm St\",930,2026-01-10,12\n"    // the same again: row 1
                          ",\"5 Elm St\",940,2026-03-01,12\n"      // other dates: a new row
                          "L3,\"9 Pine St\",950,2026-01-10,12\n");
  // Six rows give three rentals. The first four end in row 1, the one with the date 2026-03-01
  // makes the second and L3 the third: 3 added and 3 updated, the same for both ways.
  for (long long bulk : {dsv::kBulkBytes, 0ll}) {
    dsv::Store fresh;
    // The database file goes before each round, so that the counts and rental number 1 start
    // afresh and do not come from the round before.
    std::filesystem::remove(root + "/COMPS/COMPS.DB");
    ASSERT_TRUE(dsv::open_store(fresh, dsv::default_target())) << fresh.error;
    dsv::ImportResult r = dsv::import_file(fresh, path, "same.csv", {}, nullptr, bulk);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.added, 3) << "bulk " << bulk;
    EXPECT_EQ(r.updated, 3) << "bulk " << bulk;
    dsv::Rental first;
    ASSERT_TRUE(dsv::load_rental(fresh, 1, first));
    // Each later match writes over the row, so the rent runs 900, 910, 920, 930 and the last one
    // stays.
    EXPECT_EQ(first[dsv::c_rent], "930");
    // The same file against the stored rows: each row, with or without a listing, has to find its
    // rental again, so none is added.
    r = dsv::import_file(fresh, path, "same.csv", {}, nullptr, bulk);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.added, 0);
    EXPECT_EQ(dsv::count_rentals(fresh), 3);
  }
}

TEST(StoreParams, NumbersAreBoundInPlainForm) {
  struct Case {
    const char* text;
    const char* bound;  // nullptr: NULL
  };
  // The rent field stands for a numeric one. Zeros in front, needless decimals, the dollar sign
  // and the comma go, "-0" loses its sign, and six decimals are kept. Empty text and text that is
  // no number become NULL and not 0.
  const Case cases[] = {
      {"1250", "1250"}, {"0012", "12"},     {"12.0", "12"},       {"-0", "0"},
      {"1.50", "1.5"},  {"$1,250", "1250"}, {"-89.65", "-89.65"}, {"39.781234", "39.781234"},
      {"", nullptr},    {"abc", nullptr},
  };
  for (const Case& c : cases) {
    dsv::Rental r;
    r[dsv::c_rent] = c.text;
    const dsv::Param p = dsv::param_of(r, dsv::c_rent);
    EXPECT_EQ(p.null, c.bound == nullptr) << c.text;
    // number and text are checked just for bound values; for a NULL the null flag alone counts.
    if (c.bound) {
      EXPECT_TRUE(p.number) << c.text;
      EXPECT_EQ(p.text, c.bound) << c.text;
    }
  }
}

TEST_F(StoreFixture, TheMappingFileNamesOtherHeaders) {
  std::vector<std::string> problems;
  auto map = dsv::parse_column_map(
      "# our office's export\nStreet Address = address\nRent Amount = ClosePrice\nOops\n"
      "Color = nothing\n",
      problems);
  ASSERT_EQ(map.size(), 2u);
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[0], "COLUMNS.MAP line 4: no '=' (header = field)");
  dsv::ImportResult r = dsv::import_text(
      store, "Street Address,Rent Amount\n\"5 Elm St\",\"$1,250.00\"\n", "o.csv", map);
  ASSERT_TRUE(r.ok) << r.error;
  dsv::Rental got;
  // Looked up as Street though the export says St: both are brought to one form before they are
  // compared.
  ASSERT_TRUE(dsv::find_by_address(store, "5 Elm Street", got));
  EXPECT_EQ(got[dsv::c_rent], "1250");
}

TEST(StoreFaults, ADamagedOrLockedFileIsToldClearly) {
  std::string root = testsupport::temp_drive_c("dsv-faults");
  std::filesystem::create_directories(root + "/COMPS");
  // 4096 letters Z lack the header that a SQLite database begins with, so the file exists but
  // cannot be read as one.
  testsupport::write_file(root + "/COMPS/COMPS.DB", std::string(4096, 'Z'));
  dsv::Store damaged;
  EXPECT_FALSE(dsv::open_store(damaged, dsv::default_target()));
  EXPECT_NE(damaged.error.find("COMPS.DB is damaged"), std::string::npos) << damaged.error;

  // SQLite takes a file of zero length for a new, empty database, so the store can be created in
  // it.
  testsupport::write_file(root + "/COMPS/COMPS.DB", "");
  {
    // The inner block ends this store before the second connection asks for its lock.
    dsv::Store s;
    ASSERT_TRUE(dsv::open_store(s, dsv::default_target())) << s.error;
  }
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((root + "/COMPS/COMPS.DB").c_str(), &other), SQLITE_OK);
  // An exclusive transaction shuts other connections out of writing, and of reading too unless the
  // database is in WAL mode. It stays open until the ROLLBACK below.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  dsv::Store locked;
  // The lock may be met while opening or at the first write. Both are accepted, and the message is
  // taken from whichever step failed.
  bool opened = dsv::open_store(locked, dsv::default_target());
  dsv::ImportResult r;
  if (opened)
    r = dsv::import_text(locked, "UnparsedAddress,ClosePrice\n\"1 A St\",900\n", "a.csv", {});
  const std::string error = opened ? r.error : locked.error;
  EXPECT_NE(error.find("in use by another program"), std::string::npos) << error;
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
}

}  // namespace
