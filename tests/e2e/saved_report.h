// What a headless form1007 run left behind, read back for the checks: the
// report's saved values, the cells and the tag of a snapshot, the grid's
// adjustment totals, and a dump of the snapshots for writing a new test.
#pragma once
#include <string>

#include "tests/e2e/e2e_support.h"

namespace e2e {

// Every snapshot of the run on stderr, when GRID_DUMP is set.
void dump_if_asked(const RunResult& r);

// The page, screen and field tag in the top left corner ("A-1-1").
std::string page_tag(const Snapshot& s);

// The bytes of a file in DATA\ ("SMITH.RNT"), empty when there is none.
std::string data_file_bytes(const Install& inst, const std::string& name);

// Value i of a report's bytes (version 5 layout), empty past the end.
std::string saved_value(const std::string& bytes, int i);

// The report number of field f of a page of the form (0 rent screen,
// 1 grid, 11 invoice, 16 options).
int report_field(int page_index, int f);

// The cells [col, col + width) of a snapshot row (rows are UTF-8: one cell
// may take several bytes).
std::string row_cells(const std::string& line, int col, int width);

// The adjustment totals of Comparable No. 1-3 in a report's bytes.
struct GridTotals {
  std::string net, gross, net_pct, after;
};
GridTotals grid_totals(const std::string& bytes, int comp);

}  // namespace e2e
