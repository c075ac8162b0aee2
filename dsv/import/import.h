// One import of an export into the store: one transaction, so that the
// store holds either every good row of the file or nothing of it.
#pragma once
#include <string>
#include <vector>

#include "dsv/import/columns.h"
#include "dsv/store/store.h"

namespace dsv {

struct BadRow {
  long line = 0;
  std::string reason;
};

constexpr size_t kBadRowsKept = 1000;  // the first ones are listed, all counted

struct ImportResult {
  bool ok = false;
  bool cancelled = false;
  std::string error;  // why nothing was imported
  long long added = 0, updated = 0, bad_count = 0;
  std::vector<BadRow> bad;         // the first kBadRowsKept
  std::vector<std::string> notes;  // mapping file problems, columns nothing reads
};

// Called now and then while the file is read; false cancels the import.
struct ImportProgress {
  void* context = nullptr;
  bool (*tick)(void* context, long long bytes_done, long long bytes_total,
               long long rows) = nullptr;
};

// COLUMNS.MAP beside the store (in the COMPS folder); empty when missing.
std::vector<MapEntry> load_column_map(std::vector<std::string>& problems);

// Exports larger than this are imported in bulk: the full-text index is
// made once, at the end (begin_bulk in the store).
constexpr long long kBulkBytes = 4ll << 20;

// Imports the host file. shown_name is how messages and the rows' source
// name it.
ImportResult import_file(Store& store, const std::string& host_path, const std::string& shown_name,
                         const std::vector<MapEntry>& map, const ImportProgress* progress = nullptr,
                         long long bulk_bytes = kBulkBytes);

// The same over bytes in memory (tests and the fuzz target).
ImportResult import_text(Store& store, const std::string& text, const std::string& shown_name,
                         const std::vector<MapEntry>& map);

}  // namespace dsv
