// Reading an export record by record into the store.
#include "dsv/import/import.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "common/launcher.h"
#include "common/text.h"
#include "platform/clock.h"
#include "platform/dosfs.h"

namespace dsv {

std::vector<MapEntry> load_column_map(std::vector<std::string>& problems) {
  std::string folder = x1007::have_block() ? x1007::build_path(x1007::setting::COMPATH, "") : "";
  if (folder.empty() || folder == "\\") folder = "C:\\COMPS\\";
  std::string text;
  const std::string path = folder + "COLUMNS.MAP";
  if (!plat::file_exists(path)) return {};
  if (!plat::read_whole_file(path, text, 1u << 16)) {
    problems.push_back("cannot read " + path);
    return {};
  }
  return parse_column_map(text, problems);
}

namespace {

struct Run {
  Store* store = nullptr;
  const std::vector<MapEntry>* map = nullptr;
  RowOrigin origin;
  Layout layout;
  bool have_header = false;
  bool failed = false;  // the store failed, or the header is refused
  ImportResult result;
  long long rows = 0;
};

void add_bad(Run& run, long line, const std::string& reason) {
  ++run.result.bad_count;
  if (run.result.bad.size() < kBadRowsKept) run.result.bad.push_back({line, reason});
}

void on_problem(void* context, long line, const std::string& reason) {
  Run& run = *static_cast<Run*>(context);
  if (run.failed) return;
  if (!run.have_header) {
    run.failed = true;
    run.result.error = x1007::format("line %ld: %s", line, reason.c_str());
    return;
  }
  add_bad(run, line, reason);
}

void on_record(void* context, const CsvRecord& rec) {
  Run& run = *static_cast<Run*>(context);
  if (run.failed) return;
  if (!run.have_header) {
    run.have_header = true;
    std::string error;
    run.layout = recognise_header(rec, *run.map, error);
    if (!error.empty()) {
      run.failed = true;
      run.result.error = error;
    }
    return;
  }
  ++run.rows;
  Rental r;
  std::string reason;
  if (!rental_of_record(run.layout, rec, run.origin, r, reason)) {
    add_bad(run, rec.line, reason);
    return;
  }
  switch (put_rental(*run.store, r)) {
    case PutResult::added: ++run.result.added; break;
    case PutResult::updated: ++run.result.updated; break;
    case PutResult::failed:
      run.failed = true;
      run.result.error = run.store->error;
      break;
  }
}

RowOrigin origin_now(const std::string& shown_name) {
  RowOrigin o;
  o.source_file = shown_name;
  const plat::Date d = plat::today();
  o.this_year = d.year;
  std::time_t now = std::time(nullptr);
  const std::tm* tm_now = std::localtime(&now);
  std::tm tm = tm_now ? *tm_now : std::tm{};
  o.imported_at = x1007::format("%04d-%02d-%02d %02d:%02d:%02d", d.year, d.month, d.day, tm.tm_hour,
                                tm.tm_min, tm.tm_sec);
  return o;
}

// Reads the bytes through the parser inside one transaction. next fills a
// buffer and returns its length, 0 at the end, -1 on a read error.
template <typename Next>
ImportResult run_import(Store& store, const std::string& shown_name,
                        const std::vector<MapEntry>& map, long long total,
                        const ImportProgress* progress, long long bulk_bytes, Next next) {
  Run run;
  run.store = &store;
  run.map = &map;
  run.origin = origin_now(shown_name);
  if (!begin(store)) {
    run.result.error = store.error;
    return run.result;
  }
  // A large export has its full-text index made once, at the end.
  const bool bulk = total > bulk_bytes;
  if (bulk && !begin_bulk(store)) {
    run.result.error = store.error;
    rollback(store);
    return run.result;
  }
  CsvParser parser;
  csv_start(parser, CsvHandler{&run, on_record, on_problem});
  std::string buffer(1 << 16, '\0');
  char* buf = buffer.data();
  long long last_tick = 0;
  bool read_error = false;
  for (;;) {
    long n = next(buf, buffer.size());
    if (n < 0) read_error = true;
    if (n <= 0) break;
    csv_feed(parser, buf, size_t(n));
    if (run.failed) break;
    if (progress && progress->tick && parser.bytes - last_tick >= (1 << 20)) {
      last_tick = parser.bytes;
      if (!progress->tick(progress->context, parser.bytes, total, run.rows)) {
        run.result.cancelled = true;
        break;
      }
    }
  }
  if (!run.failed && !run.result.cancelled && !read_error) csv_finish(parser);
  if (read_error && !run.failed) {
    run.failed = true;
    run.result.error = "cannot read " + shown_name;
  }
  if (!run.failed && !run.result.cancelled && parser.bytes == 0) {
    run.failed = true;
    run.result.error = shown_name + " is empty";
  }
  if (!run.failed && !run.result.cancelled && !run.have_header) {
    run.failed = true;
    run.result.error = shown_name + " holds no line of text";
  }
  if (!run.failed && !run.result.cancelled && bulk && !end_bulk(store)) {
    run.failed = true;
    run.result.error = store.error;
  }
  if (run.failed || run.result.cancelled) {
    rollback(store);
    run.result.added = run.result.updated = 0;
    return run.result;
  }
  if (!commit(store)) {
    run.result.error = store.error;
    run.result.added = run.result.updated = 0;
    return run.result;
  }
  // After many new rows the planner's figures are taken again, so that the
  // searches keep choosing the index that narrows them most.
  if (run.result.added > 1000) store.ops->exec(store, "ANALYZE", {}, nullptr);
  for (const std::string& u : run.layout.unknown)
    if (run.result.notes.size() < 40)
      run.result.notes.push_back("column \"" + u + "\" is not read");
  if (progress && progress->tick) progress->tick(progress->context, parser.bytes, total, run.rows);
  run.result.ok = true;
  return run.result;
}

}  // namespace

ImportResult import_file(Store& store, const std::string& host_path, const std::string& shown_name,
                         const std::vector<MapEntry>& map, const ImportProgress* progress,
                         long long bulk_bytes) {
  std::FILE* f = std::fopen(host_path.c_str(), "rb");
  if (f == nullptr) {
    ImportResult r;
    r.error = errno == ENOENT ? shown_name + " not found"
                              : "cannot open " + shown_name + ": " + std::strerror(errno);
    return r;
  }
  long long total = 0;
  if (std::fseek(f, 0, SEEK_END) == 0) total = std::ftell(f);
  std::fseek(f, 0, SEEK_SET);
  ImportResult r =
      run_import(store, shown_name, map, total, progress, bulk_bytes, [&](char* buf, size_t n) {
        size_t got = std::fread(buf, 1, n, f);
        if (got == 0 && std::ferror(f)) return -1L;
        return long(got);
      });
  std::fclose(f);
  return r;
}

ImportResult import_text(Store& store, const std::string& text, const std::string& shown_name,
                         const std::vector<MapEntry>& map) {
  size_t at = 0;
  return run_import(store, shown_name, map, (long long)text.size(), nullptr, kBulkBytes,
                    [&](char* buf, size_t n) {
                      size_t take = std::min(n, text.size() - at);
                      std::memcpy(buf, text.data() + at, take);
                      at += take;
                      return long(take);
                    });
}

}  // namespace dsv
