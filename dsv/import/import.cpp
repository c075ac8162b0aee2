// Reading an export record by record into the store.
#include "dsv/import/import.h"

#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>
#include <mutex>
#include <thread>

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

// The file is read, cut into records and turned into rentals on a thread
// of its own while the store takes the rentals of the records before:
// the reading side hands over what it made, in the file's order, in
// batches through a short queue, so that memory stays bounded.
struct Event {
  enum Kind { rental, bad_record, problem, fatal, progress, end };
  Kind kind = rental;
  long line = 0;
  std::string reason;  // of a bad record or problem, or the fatal error
  Rental r;
  std::vector<Param> params;  // of a rental, made on the reading side
  long long bytes = 0;        // progress and end: bytes read so far
  bool read_error = false;    // end
  bool have_header = false;   // end
};
using Batch = std::vector<Event>;

constexpr size_t kBatchEvents = 256;
constexpr size_t kBatchesQueued = 8;

struct Handover {
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<Batch> queued;
  bool stop = false;  // the store side takes no more
};

// Blocks while the queue is full; false once the store side has stopped.
bool hand_over(Handover& h, Batch& batch) {
  std::unique_lock lock(h.mutex);
  h.changed.wait(lock, [&] { return h.stop || h.queued.size() < kBatchesQueued; });
  if (h.stop) return false;
  h.queued.push_back(std::move(batch));
  batch = Batch();
  batch.reserve(kBatchEvents);
  h.changed.notify_all();
  return true;
}

Batch take_over(Handover& h) {
  std::unique_lock lock(h.mutex);
  h.changed.wait(lock, [&] { return !h.queued.empty(); });
  Batch b = std::move(h.queued.front());
  h.queued.pop_front();
  h.changed.notify_all();
  return b;
}

void stop_taking(Handover& h) {
  std::lock_guard lock(h.mutex);
  h.stop = true;
  h.changed.notify_all();
}

// The reading side's state.
struct Reader {
  Handover* handover = nullptr;
  const std::vector<MapEntry>* map = nullptr;
  RowOrigin origin;
  Layout* layout = nullptr;  // read by the store side once the end is handed over
  bool have_header = false;
  bool fatal = false;
  bool stopped = false;
  Batch batch;
};

void emit(Reader& rd, Event&& e) {
  rd.batch.push_back(std::move(e));
  if (rd.batch.size() >= kBatchEvents && !hand_over(*rd.handover, rd.batch)) rd.stopped = true;
}

void on_problem(void* context, long line, const std::string& reason) {
  Reader& rd = *static_cast<Reader*>(context);
  if (rd.fatal || rd.stopped) return;
  Event e;
  if (!rd.have_header) {
    rd.fatal = true;
    e.kind = Event::fatal;
    e.reason = x1007::format("line %ld: %s", line, reason.c_str());
  } else {
    e.kind = Event::problem;
    e.line = line;
    e.reason = reason;
  }
  emit(rd, std::move(e));
}

void on_record(void* context, const CsvRecord& rec) {
  Reader& rd = *static_cast<Reader*>(context);
  if (rd.fatal || rd.stopped) return;
  Event e;
  if (!rd.have_header) {
    rd.have_header = true;
    std::string error;
    *rd.layout = recognise_header(rec, *rd.map, error);
    if (error.empty()) return;
    rd.fatal = true;
    e.kind = Event::fatal;
    e.reason = error;
    emit(rd, std::move(e));
    return;
  }
  if (!rental_of_record(*rd.layout, rec, rd.origin, e.r, e.reason)) {
    e.kind = Event::bad_record;
    e.line = rec.line;
    e.r = Rental{};
  } else {
    e.params = params_of(e.r);
  }
  emit(rd, std::move(e));
}

// The reading side, to the end of the file or until the store side stops.
// next fills a buffer and returns its length, 0 at the end, -1 on a read
// error.
template <typename Next>
void read_all(Reader& rd, Next& next) {
  rd.batch.reserve(kBatchEvents);
  CsvParser parser;
  csv_start(parser, CsvHandler{&rd, on_record, on_problem});
  std::string buffer(1 << 16, '\0');
  char* buf = buffer.data();
  long long last_tick = 0;
  bool read_error = false;
  for (;;) {
    long n = next(buf, buffer.size());
    if (n < 0) read_error = true;
    if (n <= 0) break;
    csv_feed(parser, buf, size_t(n));
    if (rd.fatal || rd.stopped) break;
    if (parser.bytes - last_tick >= (1 << 20)) {
      last_tick = parser.bytes;
      Event e;
      e.kind = Event::progress;
      e.bytes = parser.bytes;
      emit(rd, std::move(e));
    }
  }
  if (!rd.fatal && !rd.stopped && !read_error) csv_finish(parser);
  if (rd.stopped) return;
  Event e;
  e.kind = Event::end;
  e.bytes = parser.bytes;
  e.read_error = read_error;
  e.have_header = rd.have_header;
  rd.batch.push_back(std::move(e));
  hand_over(*rd.handover, rd.batch);
}

void add_bad(ImportResult& result, long line, const std::string& reason) {
  ++result.bad_count;
  if (result.bad.size() < kBadRowsKept) result.bad.push_back({line, reason});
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

// Reads the bytes through the parser inside one transaction.
template <typename Next>
ImportResult run_import(Store& store, const std::string& shown_name,
                        const std::vector<MapEntry>& map, long long total,
                        const ImportProgress* progress, long long bulk_bytes, Next next) {
  ImportResult result;
  if (!begin(store)) {
    result.error = store.error;
    return result;
  }
  // A large export has its search and full-text indexes made once, at the
  // end.
  const bool bulk = total > bulk_bytes;
  if (bulk && !begin_bulk(store)) {
    result.error = store.error;
    rollback(store);
    return result;
  }
  Handover handover;
  Layout layout;
  Reader reader;
  reader.handover = &handover;
  reader.map = &map;
  reader.origin = origin_now(shown_name);
  reader.layout = &layout;
  std::thread reading([&] { read_all(reader, next); });

  bool failed = false, ended = false;
  long long rows = 0, bytes = 0;
  while (!failed && !ended && !result.cancelled) {
    Batch batch = take_over(handover);
    for (Event& e : batch) {
      switch (e.kind) {
        case Event::rental:
          ++rows;
          switch (put_rental(store, e.r, e.params)) {
            case PutResult::added: ++result.added; break;
            case PutResult::updated: ++result.updated; break;
            case PutResult::failed:
              failed = true;
              result.error = store.error;
              break;
          }
          break;
        case Event::bad_record:
          ++rows;
          add_bad(result, e.line, e.reason);
          break;
        case Event::problem: add_bad(result, e.line, e.reason); break;
        case Event::fatal:
          failed = true;
          result.error = e.reason;
          break;
        case Event::progress:
          bytes = e.bytes;
          if (progress && progress->tick && !progress->tick(progress->context, bytes, total, rows))
            result.cancelled = true;
          break;
        case Event::end:
          ended = true;
          bytes = e.bytes;
          if (e.read_error) {
            failed = true;
            result.error = "cannot read " + shown_name;
          } else if (e.bytes == 0) {
            failed = true;
            result.error = shown_name + " is empty";
          } else if (!e.have_header) {
            failed = true;
            result.error = shown_name + " holds no line of text";
          }
          break;
      }
      if (failed || result.cancelled) break;
    }
  }
  stop_taking(handover);
  reading.join();

  if (!failed && !result.cancelled && bulk && !end_bulk(store)) {
    failed = true;
    result.error = store.error;
  }
  if (failed || result.cancelled) {
    rollback(store);
    result.added = result.updated = 0;
    return result;
  }
  if (!commit(store)) {
    result.error = store.error;
    result.added = result.updated = 0;
    return result;
  }
  // After many new rows the planner's figures are taken again, so that the
  // searches keep choosing the index that narrows them most.
  if (result.added > 1000) store.ops->exec(store, "ANALYZE", {}, nullptr);
  for (const std::string& u : layout.unknown)
    if (result.notes.size() < 40) result.notes.push_back("column \"" + u + "\" is not read");
  if (progress && progress->tick) progress->tick(progress->context, bytes, total, rows);
  result.ok = true;
  return result;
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
