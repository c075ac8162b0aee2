// Which column of an export is which field: the RESO Data Dictionary's
// standard names, and the installation's mapping file COLUMNS.MAP for any
// other header; and one record of an export turned into a rental, or the
// reason it cannot be one.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "dsv/import/csv_reader.h"
#include "dsv/store/rental.h"

namespace dsv {

// What an export column feeds: a store column (0..kColCount-1) or one of
// the parts below that several columns make up together.
enum Part : int {
  p_none = -1,
  p_unparsed_address = kColCount,
  p_street_number,
  p_street_dir_prefix,
  p_street_name,
  p_street_suffix,
  p_street_dir_suffix,
  p_unit_number,
  p_close_price,
  p_list_price,
  p_close_date,
  p_lease_term,
  p_garage_spaces,
  p_state,
  kPartEnd
};

// The part of a standard name ("ClosePrice"), or of a store column's name
// ("rent"); p_none for a name that is neither. Case is not looked at.
int part_of_name(std::string_view name);

// One "header = field" line of COLUMNS.MAP.
struct MapEntry {
  std::string header;
  int part = p_none;
};
// Reads the mapping text: '#' starts a comment, blank lines are skipped.
// A line that is not "header = field", or names no field, is told in
// problems ("COLUMNS.MAP line 3: ...") and skipped.
std::vector<MapEntry> parse_column_map(std::string_view text, std::vector<std::string>& problems);

struct Layout {
  std::vector<int> part;  // per export column
  int columns = 0;
  std::vector<std::string> unknown;  // headers nothing reads
};
// The layout of the first record; empty error when the export has what a
// rental needs (an address and a rent), else why it cannot be imported.
Layout recognise_header(const CsvRecord& header, const std::vector<MapEntry>& map,
                        std::string& error);

// Where a rental comes from, for every row of one import.
struct RowOrigin {
  std::string source_file;
  std::string imported_at;  // YYYY-MM-DD HH:MM:SS
  int this_year = 0;        // for the age of the building
};
// The rental of a record, or false with the reason it is left out.
bool rental_of_record(const Layout& layout, const CsvRecord& record, const RowOrigin& origin,
                      Rental& out, std::string& reason);

}  // namespace dsv
