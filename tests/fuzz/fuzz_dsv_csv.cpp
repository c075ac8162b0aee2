// Fuzz target: the data service's CSV reader and column recognition over
// arbitrary bytes, fed in chunks of every size: the first record is taken
// as the header, every later one becomes a rental or a reason; the bytes
// are read as a mapping file too.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "dsv/import/columns.h"
#include "dsv/import/csv_reader.h"

namespace {

struct Run {
  std::vector<dsv::MapEntry> map;
  dsv::Layout layout;
  bool have_header = false;
  bool refused = false;
  dsv::RowOrigin origin{"FUZZ.CSV", "2027-01-04 08:00:00", 2027};
};

void on_record(void* context, const dsv::CsvRecord& rec) {
  Run& run = *static_cast<Run*>(context);
  if (!run.have_header) {
    run.have_header = true;
    std::string error;
    run.layout = dsv::recognise_header(rec, run.map, error);
    run.refused = !error.empty();
    return;
  }
  if (run.refused) return;
  dsv::Rental r;
  std::string reason;
  if (dsv::rental_of_record(run.layout, rec, run.origin, r, reason)) {
    for (int c = 0; c < dsv::kColCount; ++c)
      if (dsv::kColumns[c].width > 0 && int(r.v[c].size()) > dsv::kColumns[c].width)
        __builtin_trap();
  } else if (reason.empty()) {
    __builtin_trap();  // a row left out always says why
  }
}

void on_problem(void*, long line, const std::string& reason) {
  if (line < 0 || reason.empty()) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* bytes = reinterpret_cast<const char*>(data);
  Run run;
  std::vector<std::string> problems;
  run.map = dsv::parse_column_map(std::string_view(bytes, size), problems);
  const size_t chunk = size > 0 ? 1 + data[0] % 17 : 1;
  dsv::CsvParser parser;
  dsv::csv_start(parser, dsv::CsvHandler{&run, on_record, on_problem});
  for (size_t at = 0; at < size; at += chunk)
    dsv::csv_feed(parser, bytes + at, std::min(chunk, size - at));
  dsv::csv_finish(parser);
  return 0;
}
