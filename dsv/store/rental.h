// One rental of the store: the fields of a comparable of the rent schedule,
// where it lies, and where it came from. Every value is kept as the text
// the report shows (numbers as plain digits, dates as YYYY-MM-DD); an empty
// text is an unknown value.
#pragma once
#include <array>
#include <string>
#include <string_view>

namespace dsv {

// The store's columns, in table order (the migrations create them so).
enum Col : int {
  c_listing_id,
  c_address,  // street line, as the report's first address line
  c_city,     // city (the second address line with the postal code)
  c_postal_code,
  c_lease_begin,  // YYYY-MM-DD
  c_lease_end,
  c_rent,       // monthly rent, dollars
  c_utilities,  // less: utilities and furniture, dollars
  c_data_source,
  c_concessions,
  c_location,
  c_view,
  c_design,
  c_appeal,
  c_age,
  c_condition,
  c_rooms,
  c_bedrooms,
  c_baths,
  c_gla,
  c_basement,
  c_other,
  c_garage,
  c_remarks,
  c_latitude,
  c_longitude,
  c_year_built,
  c_source_file,  // the export or the report it came from
  c_source_line,  // line of the export (0 for a report)
  c_imported_at,  // YYYY-MM-DD HH:MM:SS
  c_address_key,  // the address reduced for matching (address_key())
  kColCount
};

enum class ColType { text, integer, real };

// Where a column goes in a comparable of the report: its row on the rent
// screen (screen 0) or the adjustment grid (screen 1); screen -1 for none.
struct ColumnDef {
  const char* name;  // column name in the store, and in COLUMNS.MAP
  ColType type;
  int screen;
  int row;
  int width;          // longest text that fits its report field (0: unlimited)
  const char* label;  // for screens and messages
};

// clang-format off
constexpr ColumnDef kColumns[kColCount] = {
    // name            type              scr row width label
    {"listing_id",    ColType::text,    -1,  0, 40, "Listing id"},
    {"address",       ColType::text,     0,  0, 21, "Address"},
    {"city",          ColType::text,     0,  1, 21, "City"},
    {"postal_code",   ColType::text,    -1,  0, 10, "Postal code"},
    {"lease_begin",   ColType::text,     0,  4, 10, "Date lease begins"},
    {"lease_end",     ColType::text,     0,  5, 10, "Date lease expires"},
    {"rent",          ColType::real,     0,  6,  9, "Monthly rent"},
    {"utilities",     ColType::real,     0,  7,  9, "Less: utilities"},
    {"data_source",   ColType::text,     0,  9, 21, "Data source"},
    {"concessions",   ColType::text,     1,  0, 12, "Rent concessions"},
    {"location",      ColType::text,     1,  4, 12, "Location"},
    {"view",          ColType::text,     1,  6, 12, "View"},
    {"design",        ColType::text,     1,  8, 12, "Design"},
    {"appeal",        ColType::text,     1, 10, 12, "Appeal"},
    {"age",           ColType::text,     1, 12, 12, "Age"},
    {"condition",     ColType::text,     1, 14, 12, "Condition"},
    {"rooms",         ColType::integer,  1, 16,  3, "Rooms"},
    {"bedrooms",      ColType::integer,  1, 17,  3, "Bedrooms"},
    {"baths",         ColType::text,     1, 18,  4, "Baths"},
    {"gla",           ColType::integer,  1, 20,  8, "Gross living area"},
    {"basement",      ColType::text,     1, 22, 12, "Basement"},
    {"other",         ColType::text,     1, 24, 12, "Other"},
    {"garage",        ColType::text,     1, 26, 12, "Garage"},
    {"remarks",       ColType::text,    -1,  0, 4000, "Remarks"},
    {"latitude",      ColType::real,    -1,  0, 12, "Latitude"},
    {"longitude",     ColType::real,    -1,  0, 12, "Longitude"},
    {"year_built",    ColType::integer, -1,  0,  4, "Year built"},
    {"source_file",   ColType::text,    -1,  0, 0, "Source"},
    {"source_line",   ColType::integer, -1,  0, 0, "Line"},
    {"imported_at",   ColType::text,    -1,  0, 0, "Imported"},
    {"address_key",   ColType::text,    -1,  0, 0, "Address key"},
};
// clang-format on

struct Rental {
  long long id = 0;  // row id in the store, 0 for one not stored yet
  std::array<std::string, kColCount> v;
  std::string& operator[](Col c) { return v[c]; }
  const std::string& operator[](Col c) const { return v[c]; }
};

// The column of a name (case-insensitive), -1 for none.
int column_of_name(std::string_view name);

// The address reduced for matching: upper case, letters and digits only,
// words single-spaced, the usual street suffixes and directions in their
// short form ("12 Oak Street" and "12 OAK ST." give "12 OAK ST").
std::string address_key(std::string_view address);

// A number of the store's texts ("1,250", "$1250.00"), false when the text
// holds no number or anything besides it.
bool parse_amount(std::string_view text, double& out);
// A number written plainly: no exponent, no trailing zeros ("1250", "2.5").
std::string plain_number(double value);

// "YYYY-MM-DD" of a date typed as "YYYY-MM-DD[Thh:mm...]", "MM/DD/YYYY" or
// "MM/DD/YY"; empty when it is no date.
std::string iso_date(std::string_view text);
// The date months later (the day kept within the shorter month).
std::string add_months(std::string_view iso, int months);
// "MM/DD/YYYY" of an ISO date, for the report.
std::string report_date(std::string_view iso);

}  // namespace dsv
