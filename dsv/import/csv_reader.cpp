// The CSV reader: lines gathered here, fields and records cut by libcsv.
//
// Lines are handed to libcsv one at a time, so that every callback knows
// the line it happens on and an overlong line is refused before it is
// parsed at all.
#include "dsv/import/csv_reader.h"

#include <cstdlib>
#include <cstring>

#include "common/text.h"

namespace dsv {

namespace {

// libcsv grows its field buffer through this: past the record limit the
// growth fails and libcsv reports the field as too big.
void* bounded_realloc(void* ptr, size_t size) {
  if (size > kMaxCsvRecord + 4096) return nullptr;
  return std::realloc(ptr, size);
}

void parser_init(CsvParser& p) {
  csv_init(&p.parser, CSV_STRICT | CSV_STRICT_FINI);
  csv_set_realloc_func(&p.parser, bounded_realloc);
  csv_set_free_func(&p.parser, std::free);
  csv_set_blk_size(&p.parser, 4096);
}

void problem(CsvParser& p, long line, const std::string& reason) {
  if (p.handler.problem) p.handler.problem(p.handler.context, line, reason);
}

// Drops the open record and starts the parser afresh at the next line.
void restart(CsvParser& p) {
  csv_free(&p.parser);
  parser_init(p);
  p.rec.count = 0;
  p.rec.too_many_fields = false;
  p.open_record = false;
  p.record_bytes = 0;
}

void on_field(void* data, size_t len, void* context) {
  CsvParser& p = *static_cast<CsvParser*>(context);
  CsvRecord& r = p.rec;
  if (r.count >= kMaxCsvFields) {
    r.too_many_fields = true;
    return;
  }
  if (int(r.fields.size()) <= r.count) r.fields.emplace_back();
  r.fields[r.count].assign(data ? static_cast<const char*>(data) : "", data ? len : 0);
  ++r.count;
}

void on_record(int, void* context) {
  CsvParser& p = *static_cast<CsvParser*>(context);
  CsvRecord& r = p.rec;
  r.line = p.record_line;
  // A line of blanks alone is no record.
  const bool blank = r.count == 1 && x1007::trim(r.fields[0]).empty();
  if (!blank && p.handler.record) p.handler.record(p.handler.context, r);
  r.count = 0;
  r.too_many_fields = false;
  p.open_record = false;
  p.record_bytes = 0;
  // A second record on the same line (a lone CR ended the first) begins here.
  p.record_line = p.line_number;
}

bool blank_line(const std::string& line) {
  for (char ch : line)
    if (ch != '\r' && ch != '\n') return false;
  return true;
}

void parse_line(CsvParser& p) {
  std::string& line = p.line;
  if (p.first_line) {
    p.first_line = false;
    if (line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
  }
  if (p.overlong) {
    problem(p, p.line_number,
            x1007::format("the line is longer than %zu bytes; it is left out", kMaxCsvLine));
    restart(p);
    p.overlong = false;
    return;
  }
  if (std::memchr(line.data(), '\0', line.size()) != nullptr) {
    problem(p, p.open_record ? p.record_line : p.line_number,
            "binary data (a NUL byte): not a line of text");
    restart(p);
    return;
  }
  if (!p.open_record) {
    if (blank_line(line)) return;
    p.record_line = p.line_number;
    p.open_record = true;
  }
  p.record_bytes += line.size();
  if (p.record_bytes > kMaxCsvRecord) {
    problem(p, p.record_line,
            x1007::format("the record runs past %zu bytes (a quote never closed?); it is left out",
                          kMaxCsvRecord));
    restart(p);
    return;
  }
  size_t done = csv_parse(&p.parser, line.data(), line.size(), on_field, on_record, &p);
  if (done != line.size()) {
    const int err = csv_error(&p.parser);
    problem(p, p.record_line,
            err == CSV_EPARSE ? "a quote out of place; the record is left out"
                              : "a field too long; the record is left out");
    restart(p);
  }
}

}  // namespace

CsvParser::~CsvParser() { csv_free(&parser); }

void csv_start(CsvParser& p, const CsvHandler& handler) {
  p.handler = handler;
  parser_init(p);
  p.rec.count = 0;
  p.line.reserve(4096);
}

void csv_feed(CsvParser& p, const char* data, size_t n) {
  p.bytes += static_cast<long long>(n);
  while (n > 0) {
    const char* nl = static_cast<const char*>(std::memchr(data, '\n', n));
    const size_t take = nl ? size_t(nl - data) + 1 : n;
    if (!p.overlong) {
      if (p.line.size() + take > kMaxCsvLine) {
        p.overlong = true;
        p.line.clear();
        p.line.shrink_to_fit();
      } else {
        p.line.append(data, take);
      }
    }
    data += take;
    n -= take;
    if (nl) {
      ++p.line_number;
      parse_line(p);
      p.line.clear();
    }
  }
}

void csv_finish(CsvParser& p) {
  if (!p.line.empty() || p.overlong) {
    ++p.line_number;
    parse_line(p);
    p.line.clear();
  }
  if (csv_fini(&p.parser, on_field, on_record, &p) != 0) {
    problem(p, p.record_line, "the file ends inside a quoted field; the record is left out");
    restart(p);
  }
}

}  // namespace dsv
