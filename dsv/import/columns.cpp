// Column recognition and the checks every imported row passes.
#include "dsv/import/columns.h"

#include <cmath>
#include <cstdlib>

#include "common/setting_lines.h"
#include "common/text.h"
#include "dsv/store/cp437_text.h"

namespace dsv {

namespace {

// Turns the header of an export into a Layout and then each later record into a Rental, or into
// the reason it is refused. Mapping entries and the name table below give a part number for each
// export column; recognise_header stores these in Layout::part, and rental_of_record uses them to
// route field text. Text of a store column goes straight into the rental, while the other parts
// wait in a local array until address, rent, lease and garage are made from them. The header must
// come first, since every row is read through its layout.
struct StandardName {
  const char* name;
  int part;
};
// clang-format off
constexpr StandardName kStandardNames[] = {
    {"UnparsedAddress",       p_unparsed_address},
    {"StreetNumber",          p_street_number},
    {"StreetDirPrefix",       p_street_dir_prefix},
    {"StreetName",            p_street_name},
    {"StreetSuffix",          p_street_suffix},
    {"StreetDirSuffix",       p_street_dir_suffix},
    {"UnitNumber",            p_unit_number},
    {"City",                  c_city},
    {"PostalCode",            c_postal_code},
    {"StateOrProvince",       p_state},
    {"ClosePrice",            p_close_price},
    {"ListPrice",             p_list_price},
    {"CloseDate",             p_close_date},
    {"LeaseTerm",             p_lease_term},
    {"LivingArea",            c_gla},
    {"BedroomsTotal",         c_bedrooms},
    {"BathroomsTotalInteger", c_baths},
    {"RoomsTotal",            c_rooms},
    {"YearBuilt",             c_year_built},
    {"ArchitecturalStyle",    c_design},
    {"GarageSpaces",          p_garage_spaces},
    {"Basement",              c_basement},
    {"Latitude",              c_latitude},
    {"Longitude",             c_longitude},
    {"ListingId",             c_listing_id},
    {"PublicRemarks",         c_remarks},
    {"View",                  c_view},
    {"PropertyCondition",     c_condition},
    {"Concessions",           c_concessions},
};
// clang-format on

// Store columns an export may not fill directly: they are made here.
bool fillable(int col) {
  // The age is refused here like the bookkeeping columns, but part_of_name lets it through again,
  // so a mapped or named age column is still read.
  return col != c_source_file && col != c_source_line && col != c_imported_at &&
         col != c_address_key && col != c_age;
}

std::string cut(std::string_view s) { return std::string(x1007::trim(s)); }

}  // namespace

// Standard names are tried before store column names. Both the mapping file and the header pass
// through here, so a mapping may use either kind on its right side.
int part_of_name(std::string_view name) {
  name = x1007::trim(name);
  for (const StandardName& s : kStandardNames)
    if (x1007::equals_nocase(s.name, name)) return s.part;
  int col = column_of_name(name);
  if (col >= 0 && (fillable(col) || col == c_age)) return col;
  return p_none;
}

std::vector<MapEntry> parse_column_map(std::string_view text, std::vector<std::string>& problems) {
  std::vector<MapEntry> out;
  x1007::SettingLines lines{text, '#', true};
  std::string_view line;
  while (x1007::next_setting_line(lines, line)) {
    const int number = lines.number;
    // The last '=' splits the line, so a header may itself hold one: "Rent=Net = rent" gives the
    // header "Rent=Net" and the field "rent".
    size_t eq = line.rfind('=');
    if (eq == std::string_view::npos) {
      problems.push_back(x1007::format("COLUMNS.MAP line %d: no '=' (header = field)", number));
      continue;
    }
    MapEntry e{cut(line.substr(0, eq)), part_of_name(line.substr(eq + 1))};
    // An empty header must not get through: in recognise_header it would match a column that has
    // no name.
    if (e.header.empty() || e.part == p_none) {
      problems.push_back(x1007::format("COLUMNS.MAP line %d: \"%s\" is no field", number,
                                       cut(line.substr(eq + 1)).c_str()));
      continue;
    }
    out.push_back(std::move(e));
  }
  return out;
}

// error is written only on failure, so the caller passes it in empty. The layout is returned
// either way and is fit for rows only when error stayed empty.
Layout recognise_header(const CsvRecord& header, const std::vector<MapEntry>& map,
                        std::string& error) {
  Layout l;
  l.columns = header.count;
  l.part.assign(header.count, p_none);
  bool address = false, street = false, rent = false, any = false;
  for (int i = 0; i < header.count; ++i) {
    std::string name = cut(header.fields[i]);
    int part = p_none;
    // The installation's own mapping comes before the standard names.
    for (const MapEntry& e : map)
      if (x1007::equals_nocase(e.header, name)) part = e.part;
    if (part == p_none) part = part_of_name(name);
    // A field named twice is read from its first column.
    for (int k = 0; k < i && part != p_none; ++k)
      if (l.part[k] == part) part = p_none;
    // A repeat has become p_none by now, so it is listed in unknown along with the headers nobody
    // knows. "City" given twice keeps the first and reports the second.
    l.part[i] = part;
    if (part == p_none) {
      if (!name.empty()) l.unknown.push_back(name);
      continue;
    }
    any = true;
    if (part == p_unparsed_address || part == c_address) address = true;
    if (part == p_street_name) street = true;
    if (part == p_close_price || part == p_list_price || part == c_rent) rent = true;
  }
  if (header.too_many_fields)
    error = x1007::format("the first line has more than %d columns", kMaxCsvFields);
  else if (!any)
    error = "no column of the first line has a known name: this is no export of rentals";
  else if (!address && !street)
    error = "no address column (UnparsedAddress, or StreetNumber and StreetName)";
  else if (!rent) error = "no rent column (ClosePrice or ListPrice)";
  return l;
}

namespace {

// The bound of 1e9 keeps the cast inside a long even where that has 32 bits. Negative whole
// numbers pass, and out is left alone on failure.
bool whole_number(const std::string& text, long& out) {
  double n = 0;
  if (!parse_amount(text, n) || n != std::floor(n) || std::fabs(n) > 1e9) return false;
  out = long(n);
  return true;
}

std::string join_words(std::initializer_list<const std::string*> words) {
  std::string s;
  for (const std::string* w : words) {
    if (w->empty()) continue;
    if (!s.empty()) s += ' ';
    s += *w;
  }
  return s;
}

}  // namespace

// On false, out may be partly filled, so the caller must discard it. The steps run from raw text
// to derived fields, then the width check, then the bookkeeping columns.
bool rental_of_record(const Layout& layout, const CsvRecord& record, const RowOrigin& origin,
                      Rental& out, std::string& reason) {
  out = Rental{};
  // Equal counts also keep layout.part[i] in range in the loop below.
  if (record.count != layout.columns || record.too_many_fields) {
    reason = x1007::format("%d columns where the first line has %d",
                           record.too_many_fields ? kMaxCsvFields : record.count, layout.columns);
    return false;
  }
  std::string part[int(kPartEnd) - int(kColCount)];
  for (int i = 0; i < record.count; ++i) {
    const int p = layout.part[i];
    if (p == p_none) continue;
    // Converting to the single-byte code page first makes size() count characters, which the width
    // check near the end relies on.
    std::string text = utf8_to_cp437(record.fields[i]);
    text = cut(text);
    if (p < kColCount) out.v[p] = std::move(text);
    else part[p - kColCount] = std::move(text);
  }
  auto at = [&](Part p) -> std::string& { return part[int(p) - int(kColCount)]; };

  // The street line: the unparsed address up to its first comma, or the
  // parts of the street.
  if (out[c_address].empty()) {
    std::string unparsed = at(p_unparsed_address);
    // "12 Main St, Springfield" becomes "12 Main St". Without a comma, find gives npos and the
    // whole text is kept.
    out[c_address] = cut(unparsed.substr(0, unparsed.find(',')));
  }
  if (out[c_address].empty()) {
    std::string unit = at(p_unit_number).empty() ? "" : "#" + at(p_unit_number);
    // Empty parts leave no double blanks: 12, N, Main, St and unit 4B give "12 N Main St #4B".
    out[c_address] = join_words({&at(p_street_number), &at(p_street_dir_prefix), &at(p_street_name),
                                 &at(p_street_suffix), &at(p_street_dir_suffix), &unit});
  }
  if (out[c_address].empty()) {
    reason = "no address";
    return false;
  }

  // The monthly rent: what it closed at, else what it was offered at.
  std::string rent = out[c_rent];
  const char* rent_name = "the rent";
  // Only an empty value falls through to the next source. A ClosePrice that is present but not a
  // number refuses the row, even when ListPrice is good.
  if (rent.empty() && !at(p_close_price).empty())
    rent = at(p_close_price), rent_name = "ClosePrice";
  if (rent.empty()) rent = at(p_list_price), rent_name = "ListPrice";
  double amount = 0;
  if (rent.empty()) {
    reason = "no rent (ClosePrice and ListPrice are empty)";
    return false;
  }
  if (!parse_amount(rent, amount) || amount < 0) {
    reason = x1007::format("%s \"%s\" is not a number", rent_name, rent.substr(0, 30).c_str());
    return false;
  }
  out[c_rent] = plain_number(amount);

  // The lease: it begins when it closed and runs for its term.
  std::string begins = out[c_lease_begin].empty() ? at(p_close_date) : out[c_lease_begin];
  // begins is a copy because the field is overwritten by iso_date, and the message still has to
  // quote the original text. No date at all is allowed.
  if (!begins.empty()) {
    out[c_lease_begin] = iso_date(begins);
    if (out[c_lease_begin].empty()) {
      reason = x1007::format("the lease date \"%s\" is not a date", begins.substr(0, 30).c_str());
      return false;
    }
  }
  if (!out[c_lease_end].empty()) {
    std::string ends = iso_date(out[c_lease_end]);
    if (ends.empty()) {
      reason = x1007::format("the lease end \"%s\" is not a date",
                             out[c_lease_end].substr(0, 30).c_str());
      return false;
    }
    out[c_lease_end] = ends;
  } else if (!out[c_lease_begin].empty() && !at(p_lease_term).empty()) {
    // "12", "12 Months": a term in months; any other term leaves the end open.
    const int months = std::atoi(at(p_lease_term).c_str());
    // atoi gives 0 for "Month to Month", so the end stays empty. The term counts only when the
    // export gave no lease end and the beginning is known.
    if (months > 0 && months <= 120) out[c_lease_end] = add_months(out[c_lease_begin], months);
  }

  // Numbers stay plain digits.
  for (Col c : {c_rooms, c_bedrooms, c_gla, c_year_built, c_utilities}) {
    if (out[c].empty()) continue;
    double n = 0;
    if (!parse_amount(out[c], n) || n < 0) {
      reason = x1007::format("%s \"%s\" is not a number", kColumns[c].label,
                             out[c].substr(0, 30).c_str());
      return false;
    }
    out[c] = plain_number(n);
  }
  for (Col c : {c_latitude, c_longitude}) {
    double n = 0;
    const double limit = c == c_latitude ? 90 : 180;
    if (out[c].empty()) continue;
    if (!parse_amount(out[c], n) || std::fabs(n) > limit) {
      reason = x1007::format("%s \"%s\" is not a coordinate", kColumns[c].label,
                             out[c].substr(0, 30).c_str());
      return false;
    }
    out[c] = plain_number(n);
  }
  long year = 0;
  // Built in 1985 and imported in 2024 gives 39. With a missing or implausible year, an age the
  // export supplied stays as it was.
  if (!out[c_year_built].empty() && whole_number(out[c_year_built], year) && year > 1600 &&
      year <= origin.this_year)
    out[c_age] = std::to_string(origin.this_year - year);
  long spaces = 0;
  // Text already given for the garage wins; otherwise 0 becomes "None" and 2 becomes "2 Car
  // Garage".
  if (out[c_garage].empty() && whole_number(at(p_garage_spaces), spaces))
    out[c_garage] = spaces == 0 ? "None" : std::to_string(spaces) + " Car Garage";
  if (out[c_data_source].empty()) {
    std::string mls = "MLS #" + out[c_listing_id];
    out[c_data_source] = out[c_listing_id].empty() ? "MLS" : mls;
    // A listing number too long for the field is dropped here, since the width check below would
    // otherwise refuse the whole row.
    if (int(mls.size()) > kColumns[c_data_source].width) out[c_data_source] = "MLS";
  }

  // Whatever goes into a field of the report must fit it.
  for (int c = 0; c < kColCount; ++c) {
    const ColumnDef& d = kColumns[c];
    // Runs after the derived fields are made, so a composed address is measured too. Text that is
    // too long refuses the row and is not cut; a width of 0 means no limit.
    if (d.width > 0 && int(out.v[c].size()) > d.width) {
      reason = x1007::format("%s \"%s\" is longer than its field (%d)", d.label,
                             out.v[c].substr(0, 40).c_str(), d.width);
      return false;
    }
  }
  // Set last, so these columns are not measured against a width, and the key is made from the
  // final address.
  out[c_source_file] = origin.source_file;
  out[c_source_line] = std::to_string(record.line);
  out[c_imported_at] = origin.imported_at;
  out[c_address_key] = address_key(out[c_address]);
  return true;
}

}  // namespace dsv
