// Reading an export as CSV records, streamed: quoted fields, doubled quotes,
// line breaks inside quotes and a UTF-8 byte-order mark, through libcsv.
// Every record carries the line it begins on; a line or a record that
// outgrows the limits, a quote out of place or binary data is a problem of
// that line, and reading goes on with the next line. Memory stays within a
// few times the limits whatever the size of the file.
#pragma once
#include <csv.h>

#include <cstddef>
#include <string>
#include <vector>

namespace dsv {

constexpr size_t kMaxCsvLine = 1u << 20;    // bytes of one line
constexpr size_t kMaxCsvRecord = 1u << 20;  // bytes of one record (its lines)
constexpr int kMaxCsvFields = 1000;

struct CsvRecord {
  long line = 0;                    // where it begins, from 1
  std::vector<std::string> fields;  // the first count are this record's
  int count = 0;
  bool too_many_fields = false;
};

struct CsvHandler {
  void* context = nullptr;
  void (*record)(void* context, const CsvRecord& record) = nullptr;
  void (*problem)(void* context, long line, const std::string& reason) = nullptr;
};

struct CsvParser {
  csv_parser parser{};
  CsvHandler handler;
  CsvRecord rec;
  std::string line;          // the line being gathered
  long line_number = 0;      // lines seen so far
  long record_line = 0;      // where the open record began
  bool open_record = false;  // a record began and has not ended
  size_t record_bytes = 0;
  bool overlong = false;  // the current line outgrew kMaxCsvLine
  bool first_line = true;
  long long bytes = 0;  // bytes fed so far
  CsvParser() = default;
  CsvParser(const CsvParser&) = delete;
  CsvParser& operator=(const CsvParser&) = delete;
  ~CsvParser();
};

void csv_start(CsvParser& p, const CsvHandler& handler);
void csv_feed(CsvParser& p, const char* data, size_t n);
// The last line (without a line end) and the end of the file.
void csv_finish(CsvParser& p);

}  // namespace dsv
