// The placement table of page 1 and the composition of a page image.
#include "print/page/placement.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "common/form_tables.h"
#include "common/numfmt.h"
#include "common/text.h"
#include "print/page/placement_pages.h"
#include "print/page/print_format.h"

namespace print {

namespace {

// Page 1 of the 1007 form: the rent schedule with the adjustment grid, the
// comments, the reconciliation and the certification lines. Tables are the
// report's data tables 1..12, fields their index in that table.
// clang-format off
constexpr Placement kPage1[] = {
    // row scol ecol fmt table field
    {  6,  82,  96, 17,  5,   0},  // file number
    {  8,  15,  26,  0,  1,   0},  // subject address
    {  9,  15,  26,  0,  1,   1},  // subject address
    { 12,  15,  26,  0,  1,   2},  // subject lease begins
    { 13,  15,  26,  0,  1,   3},  // subject lease expires
    { 15,  20,  26,  0,  1,   4},  // subject monthly rental
    { 17,  15,  26,  0,  1,   5},  // subject less utilities
    { 19,  15,  26,  0,  1,   6},  // subject adjusted rent
    { 20,  15,  26,  0,  1,   7},  // subject data source
    { 21,  15,  26,  0,  1,   8},  // subject data source
    {  8,  29,  49,  0,  1,   9},  // comp 1 address
    {  9,  29,  49,  0,  1,  10},  // comp 1 address
    { 10,  29,  49,  0,  1,  11},  // comp 1 proximity
    { 11,  29,  49,  0,  1,  12},  // comp 1 proximity
    { 12,  29,  49,  0,  1,  13},  // comp 1 lease begins
    { 13,  29,  49,  0,  1,  14},  // comp 1 lease expires
    { 15,  29,  49,  0,  1,  15},  // comp 1 monthly rental
    { 17,  29,  49,  0,  1,  16},  // comp 1 less utilities
    { 19,  29,  49,  0,  1,  17},  // comp 1 adjusted rent
    { 20,  29,  49,  0,  1,  18},  // comp 1 data source
    { 21,  29,  49,  0,  1,  19},  // comp 1 data source
    {  8,  52,  72,  0,  1,  20},  // comp 2 address
    {  9,  52,  72,  0,  1,  21},  // comp 2 address
    { 10,  52,  72,  0,  1,  22},  // comp 2 proximity
    { 11,  52,  72,  0,  1,  23},  // comp 2 proximity
    { 12,  52,  72,  0,  1,  24},  // comp 2 lease begins
    { 13,  52,  72,  0,  1,  25},  // comp 2 lease expires
    { 15,  52,  72,  0,  1,  26},  // comp 2 monthly rental
    { 17,  52,  72,  0,  1,  27},  // comp 2 less utilities
    { 19,  52,  72,  0,  1,  28},  // comp 2 adjusted rent
    { 20,  52,  72,  0,  1,  29},  // comp 2 data source
    { 21,  52,  72,  0,  1,  30},  // comp 2 data source
    {  8,  75,  95,  0,  1,  31},  // comp 3 address
    {  9,  75,  95,  0,  1,  32},  // comp 3 address
    { 10,  75,  95,  0,  1,  33},  // comp 3 proximity
    { 11,  75,  95,  0,  1,  34},  // comp 3 proximity
    { 12,  75,  95,  0,  1,  35},  // comp 3 lease begins
    { 13,  75,  95,  0,  1,  36},  // comp 3 lease expires
    { 15,  75,  95,  0,  1,  37},  // comp 3 monthly rental
    { 17,  75,  95,  0,  1,  38},  // comp 3 less utilities
    { 19,  75,  95,  0,  1,  39},  // comp 3 adjusted rent
    { 20,  75,  95,  0,  1,  40},  // comp 3 data source
    { 21,  75,  95,  0,  1,  41},  // comp 3 data source
    { 25,  15,  26,  0,  2,   0},  // subject location/view
    { 26,  15,  26,  0,  2,   1},  // subject location/view
    { 27,  15,  26,  0,  2,   2},  // subject design
    { 28,  15,  26,  0,  2,   3},  // subject design
    { 29,  15,  26,  0,  2,   4},  // subject age/condition
    { 30,  15,  26,  0,  2,   5},  // subject age/condition
    { 32,  15,  17,  0,  2,   6},  // subject rooms
    { 32,  19,  21,  0,  2,   7},  // subject bedrooms
    { 32,  23,  26, 17,  2,   8},  // subject baths
    { 33,  15,  22,  0,  2,   9},  // subject GLA
    { 34,  15,  26,  0,  2,  10},  // subject other
    { 35,  15,  26,  0,  2,  11},  // subject other
    { 36,  15,  26,  0,  2,  12},  // subject other
    { 37,  15,  26,  0,  2,  13},  // subject other
    { 23,  28,  39,  0,  2,  14},  // comp 1 concessions
    { 23,  41,  49,  0,  2,  15},  // comp 1 concessions adj.
    { 24,  28,  39,  0,  2,  16},  // comp 1 concessions
    { 24,  41,  49,  0,  2,  17},  // comp 1 concessions adj.
    { 25,  28,  39,  0,  2,  18},  // comp 1 location/view
    { 25,  41,  49,  0,  2,  19},  // comp 1 location/view adj.
    { 26,  28,  39,  0,  2,  20},  // comp 1 location/view
    { 26,  41,  49,  0,  2,  21},  // comp 1 location/view adj.
    { 27,  28,  39,  0,  2,  22},  // comp 1 design
    { 27,  41,  49,  0,  2,  23},  // comp 1 design adj.
    { 28,  28,  39,  0,  2,  24},  // comp 1 design
    { 28,  41,  49,  0,  2,  25},  // comp 1 design adj.
    { 29,  28,  39,  0,  2,  26},  // comp 1 age/condition
    { 29,  41,  49,  0,  2,  27},  // comp 1 age/condition adj.
    { 30,  28,  39,  0,  2,  28},  // comp 1 age/condition
    { 30,  41,  49,  0,  2,  29},  // comp 1 age/condition adj.
    { 32,  28,  30,  0,  2,  30},  // comp 1 rooms
    { 32,  32,  34,  0,  2,  31},  // comp 1 bedrooms
    { 32,  36,  39, 17,  2,  32},  // comp 1 baths
    { 32,  41,  49,  0,  2,  33},  // comp 1 room adj.
    { 33,  28,  35,  0,  2,  34},  // comp 1 GLA
    { 33,  41,  49,  0,  2,  35},  // comp 1 GLA adj.
    { 34,  28,  39,  0,  2,  36},  // comp 1 other
    { 34,  41,  49,  0,  2,  37},  // comp 1 other adj.
    { 35,  28,  39,  0,  2,  38},  // comp 1 other
    { 35,  41,  49,  0,  2,  39},  // comp 1 other adj.
    { 36,  28,  39,  0,  2,  40},  // comp 1 other
    { 36,  41,  49,  0,  2,  41},  // comp 1 other adj.
    { 37,  28,  39,  0,  2,  42},  // comp 1 other
    { 37,  41,  49,  0,  2,  43},  // comp 1 other adj.
    { 23,  51,  62,  0,  2,  44},  // comp 2 concessions
    { 23,  64,  72,  0,  2,  45},  // comp 2 concessions adj.
    { 24,  51,  62,  0,  2,  46},  // comp 2 concessions
    { 24,  64,  72,  0,  2,  47},  // comp 2 concessions adj.
    { 25,  51,  62,  0,  2,  48},  // comp 2 location/view
    { 25,  64,  72,  0,  2,  49},  // comp 2 location/view adj.
    { 26,  51,  62,  0,  2,  50},  // comp 2 location/view
    { 26,  64,  72,  0,  2,  51},  // comp 2 location/view adj.
    { 27,  51,  62,  0,  2,  52},  // comp 2 design
    { 27,  64,  72,  0,  2,  53},  // comp 2 design adj.
    { 28,  51,  62,  0,  2,  54},  // comp 2 design
    { 28,  64,  72,  0,  2,  55},  // comp 2 design adj.
    { 29,  51,  62,  0,  2,  56},  // comp 2 age/condition
    { 29,  64,  72,  0,  2,  57},  // comp 2 age/condition adj.
    { 30,  51,  62,  0,  2,  58},  // comp 2 age/condition
    { 30,  64,  72,  0,  2,  59},  // comp 2 age/condition adj.
    { 32,  51,  53,  0,  2,  60},  // comp 2 rooms
    { 32,  55,  57,  0,  2,  61},  // comp 2 bedrooms
    { 32,  59,  62, 17,  2,  62},  // comp 2 baths
    { 32,  64,  72,  0,  2,  63},  // comp 2 room adj.
    { 33,  51,  58,  0,  2,  64},  // comp 2 GLA
    { 33,  64,  72,  0,  2,  65},  // comp 2 GLA adj.
    { 34,  51,  62,  0,  2,  66},  // comp 2 other
    { 34,  64,  72,  0,  2,  67},  // comp 2 other adj.
    { 35,  51,  62,  0,  2,  68},  // comp 2 other
    { 35,  64,  72,  0,  2,  69},  // comp 2 other adj.
    { 36,  51,  62,  0,  2,  70},  // comp 2 other
    { 36,  64,  72,  0,  2,  71},  // comp 2 other adj.
    { 37,  51,  62,  0,  2,  72},  // comp 2 other
    { 37,  64,  72,  0,  2,  73},  // comp 2 other adj.
    { 23,  74,  85,  0,  2,  74},  // comp 3 concessions
    { 23,  87,  95,  0,  2,  75},  // comp 3 concessions adj.
    { 24,  74,  85,  0,  2,  76},  // comp 3 concessions
    { 24,  87,  95,  0,  2,  77},  // comp 3 concessions adj.
    { 25,  74,  85,  0,  2,  78},  // comp 3 location/view
    { 25,  87,  95,  0,  2,  79},  // comp 3 location/view adj.
    { 26,  74,  85,  0,  2,  80},  // comp 3 location/view
    { 26,  87,  95,  0,  2,  81},  // comp 3 location/view adj.
    { 27,  74,  85,  0,  2,  82},  // comp 3 design
    { 27,  87,  95,  0,  2,  83},  // comp 3 design adj.
    { 28,  74,  85,  0,  2,  84},  // comp 3 design
    { 28,  87,  95,  0,  2,  85},  // comp 3 design adj.
    { 29,  74,  85,  0,  2,  86},  // comp 3 age/condition
    { 29,  87,  95,  0,  2,  87},  // comp 3 age/condition adj.
    { 30,  74,  85,  0,  2,  88},  // comp 3 age/condition
    { 30,  87,  95,  0,  2,  89},  // comp 3 age/condition adj.
    { 32,  74,  76,  0,  2,  90},  // comp 3 rooms
    { 32,  77,  80,  0,  2,  91},  // comp 3 bedrooms
    { 32,  82,  85, 17,  2,  92},  // comp 3 baths
    { 32,  87,  95,  0,  2,  93},  // comp 3 room adj.
    { 33,  74,  82,  0,  2,  94},  // comp 3 GLA
    { 33,  87,  95,  0,  2,  95},  // comp 3 GLA adj.
    { 34,  74,  85,  0,  2,  96},  // comp 3 other
    { 34,  87,  95,  0,  2,  97},  // comp 3 other adj.
    { 35,  74,  85,  0,  2,  98},  // comp 3 other
    { 35,  87,  95,  0,  2,  99},  // comp 3 other adj.
    { 36,  74,  85,  0,  2, 100},  // comp 3 other
    { 36,  87,  95,  0,  2, 101},  // comp 3 other adj.
    { 37,  74,  85,  0,  2, 102},  // comp 3 other
    { 37,  87,  95,  0,  2, 103},  // comp 3 other adj.
    {  0,   0,   0,  1,  0,   0},  // (not mapped)
    { 38,  41,  49,  0,  2, 104},  // comp 1 net adjustment
    { 39,  28,  38, 59,  2, 105},  // comp 1 gross %
    { 40,  28,  38, 60,  2, 106},  // comp 1 net %
    { 40,  41,  49,  0,  2, 107},  // comp 1 adjusted rent
    { 38,  64,  72,  0,  2, 108},  // comp 2 net adjustment
    { 39,  51,  61, 59,  2, 109},  // comp 2 gross %
    { 40,  51,  61, 60,  2, 110},  // comp 2 net %
    { 40,  64,  72,  0,  2, 111},  // comp 2 adjusted rent
    { 38,  87,  95,  0,  2, 112},  // comp 3 net adjustment
    { 39,  74,  84, 59,  2, 113},  // comp 3 gross %
    { 40,  74,  84, 60,  2, 114},  // comp 3 net %
    { 40,  87,  95,  0,  2, 115},  // comp 3 adjusted rent
    { 38,  41,  49, 51,  2, 104},  // comp 1 sign box
    { 38,  64,  72, 52,  2, 108},  // comp 2 sign box
    { 38,  87,  95, 53,  2, 112},  // comp 3 sign box
    { 44,   1,  96,  0,  3,   0},  // comments on rental data
    { 45,   1,  96,  2,  0,   0},  //   continued
    { 46,   1,  96,  2,  0,   0},  //   continued
    { 47,   1,  96,  2,  0,   0},  //   continued
    { 48,   1,  96,  2,  0,   0},  //   continued
    { 49,   1,  96,  2,  0,   0},  //   continued
    { 50,   1,  96,  2,  0,   0},  //   continued
    { 51,   1,  96,  2,  0,   0},  //   continued
    { 52,   1,  96,  2,  0,   0},  //   continued
    { 56,   1,  96,  0,  4,   0},  // final reconciliation
    { 57,   1,  96,  2,  0,   0},  //   continued
    { 58,   1,  96,  2,  0,   0},  //   continued
    { 59,   1,  96,  2,  0,   0},  //   continued
    { 60,   1,  96,  2,  0,   0},  //   continued
    { 61,   1,  96,  2,  0,   0},  //   continued
    { 62,   1,  96,  2,  0,   0},  //   continued
    { 63,   1,  96,  2,  0,   0},  //   continued
    { 64,   1,  96,  2,  0,   0},  //   continued
    { 66,  43,  70,  4,  5,   1},  // as of
    { 66,  73,  76,  0,  5,   2},  // year
    { 66,  82,  94,  0,  5,   3},  // to be
    { 71,  13,  46,  0,  5,   4},  // appraiser(s)
    { 71,  63,  95,  0,  5,   6},  // review appraiser
    {  0,   0,   0,  3,  0,   0},  // end of the table
};
// clang-format on

// Page 1 on plain paper: the lines a lender needs below the signatures.
// clang-format off
constexpr Placement kPage1Plain[] = {
    // row scol ecol fmt table field
    { 72,  13,  46,  0,  5,   5},  // appraiser's certification or licence
    { 73,  13,  46,  2,  0,   0},  //   continued
    { 74,  13,  46,  2,  0,   0},  //   continued
    { 72,  63,  95,  0,  5,   7},  // review appraiser's certification or licence
    { 73,  63,  95,  2,  0,   0},  //   continued
    { 74,  63,  95,  2,  0,   0},  //   continued
    { 75,  13,  40,  5,  5,   1},  // date of signature: the report's date
    { 75,  41,  46,  0,  5,   2},  //   and year
    { 75,  63,  90,  8,  5,   1},  // the review appraiser's, when one is named
    { 75,  91,  95,  0,  5,   2},
    {  0,   0,   0,  3,  0,   0},  // end of the table
};
// clang-format on
static_assert(sizeof kPage1 / sizeof kPage1[0] == 187, "page 1 holds 186 entries and the end");

bool number_kind(int k) {
  return k == x1007::kind::number || k == x1007::kind::computed || k == x1007::kind::adjust ||
         k == x1007::kind::rtext;
}

FieldFormat format_of(const x1007::Field& f) { return FieldFormat{f.kind_byte, f.style, f.width}; }

std::string value_of(int page, int field) { return x1007::field_text(page - 1, field); }

bool is_date_entry(uint8_t format) {
  return format == kJoinNext || format == kSignatureDate || format == kReviewDate;
}

bool reviewer_named() { return !x1007::trim(value_of(5, 6)).empty(); }

// The number a sign box looks at: the separators that code 12 inserted do
// not stop the reader.
double box_number(const std::string& text) {
  std::string digits;
  for (char c : text)
    if (c != ',') digits += c;
  return x1007::parse_number(digits, static_cast<int>(digits.size())).value;
}

// Sign boxes of the net adjustments (codes 51..53).
void sign_box(PageImage& image, int comparable, double v, char check) {
  static constexpr int kPlus[] = {29, 52, 75}, kMinus[] = {36, 59, 82}, kFrom[] = {42, 65, 88};
  char* line = image.text[38];
  if (v > 0) {
    line[kPlus[comparable]] = check;
  } else {
    line[kMinus[comparable]] = check;
    for (int c = kFrom[comparable]; c <= kFrom[comparable] + 8; ++c)
      if (line[c] == '-') line[c] = ' ';
  }
}

// The adjusted monthly rent of the comparable whose net percentage a field
// holds (grid fields 106, 110, 114): the percentage is taken of it.
double comparable_rent(int percent_field) {
  static constexpr int kRent[] = {17, 28, 39};
  int k = (percent_field - 106) / 4;
  if (k < 0 || k > 2 || percent_field != 106 + 4 * k) return 0;
  std::string t = x1007::field_text(0, kRent[k]);
  return box_number(t);
}

// The net percentage with one decimal: the field's own width of four cuts
// it to "-11" or "-24." where it is negative or ten and more, so then it is
// taken again from the net adjustment and the rent it was computed from.
std::string percent_value(int format, int field, const std::string& stored) {
  if (format != pfmt::net_percent) return stored;
  std::string kept(x1007::trim(stored));
  size_t dot = kept.find('.');
  if (kept.empty() || (dot != std::string::npos && dot + 1 < kept.size())) return stored;
  double rent = comparable_rent(field);
  if (rent == 0) return stored;
  std::string net = x1007::field_text(1, field - 2);
  if (std::string(x1007::trim(net)).empty()) return stored;
  double pct = box_number(net) / rent * 100;
  // Only the value the field shows, with its decimal back.
  if (std::fabs(pct - box_number(kept)) >= 1) return stored;
  std::string out = x1007::format("%.1f", pct);
  return out == "-0.0" ? "0.0" : out;
}

std::string mapstring_error(int row, int col, int width) {
  return x1007::format("mapstring(row=%d col=%d flen=%d)", row, col, width);
}

}  // namespace

namespace {

PlacedValue placed_value(const Placement& e, char check_char) {
  PlacedValue v;
  v.table = e.table;
  v.field = e.field;
  v.format = e.format;
  const x1007::Field& f = x1007::field_def(e.table - 1, e.field);
  int width = e.ecol - e.scol + 1;
  std::string stored = value_of(e.table, e.field);
  std::string text = stored;
  v.number = number_kind(x1007::field_kind(f));
  if (v.number) {
    text = apply_format(text, pfmt::print_zero, width, format_of(f), check_char);
    text = apply_format(text, pfmt::number, width, format_of(f), check_char);
  }
  if (e.format >= pfmt::sign_box_first && e.format <= pfmt::sign_box_last) {
    double n = box_number(text);
    v.sign = n > 0 ? 1 : n < 0 ? -1 : 0;
    text.clear();
  } else if (e.format == pfmt::gross_percent || e.format == pfmt::net_percent) {
    std::string option = x1007::field_text(10, 5);  // print adjustment percentages (y/n)
    if (option.empty() || x1007::to_upper(option[0]) != 'Y') {
      v.format = -1;  // not printed
      return v;
    }
    std::string pct(x1007::trim(percent_value(e.format, e.field, stored)));
    text = (e.format == pfmt::gross_percent ? "Gross: " : "Net: ") + pct + "%";
  } else if (e.format >= 10) {
    text = apply_format(text, e.format, width, format_of(f), check_char);
  }
  v.text = std::string(x1007::trim(text));
  if (e.format == kMoneyZero && v.text.empty()) v.text = x1007::format("%.*f", f.style >> 4, 0.0);
  if ((e.format == kMoney || e.format == kMoneyZero) && !v.text.empty()) v.text = "$" + v.text;
  return v;
}

}  // namespace

std::string percent_text(int format, const std::string& value, int width) {
  if (format == pfmt::gross_percent) return "Gross:" + value + "%";
  // "Net:  -2.5%", closer where the cell is narrow, whole numbers last.
  std::string v(x1007::trim(value));
  for (const std::string& t : {"Net:  " + value + "%", "Net: " + v + "%", "Net:" + v + "%"})
    if (static_cast<int>(t.size()) <= width) return t;
  if (v.find('.') != std::string::npos) {
    std::string whole = x1007::format("%.0f", std::atof(v.c_str()));
    return "Net:" + (whole == "-0" ? std::string("0") : whole) + "%";
  }
  return "Net:" + v + "%";
}

std::vector<PlacedValue> placed_values(int page, char check_char) {
  std::vector<PlacedValue> out;
  if (page < 1 || page > kMaxPages || !placement_table(page)) return out;
  for (const Placement* t :
       {placement_table(page), plain_paper_table(page), drawn_only_table(page)})
    for (int i = 0; t != nullptr && t[i].format != kEnd; ++i) {
      const Placement& e = t[i];
      if (e.format == kIgnored || e.format == kContinuation) continue;
      bool seen = false, join = is_date_entry(e.format);
      for (const PlacedValue& v : out)
        seen = seen || (v.table == e.table && v.field == e.field && v.format == e.format);
      if (seen) {
        i += join ? 1 : 0;  // and the entry it is joined with
        continue;
      }
      PlacedValue v = placed_value(e, check_char);
      if (join) {
        PlacedValue next = placed_value(t[i + 1], check_char);
        if (!v.text.empty() && !next.text.empty()) v.text += ", ";
        v.text += next.text;
        ++i;
      }
      if (e.format == kReviewDate && !reviewer_named()) v.text.clear();
      if (v.format >= 0) out.push_back(std::move(v));
    }
  // A net adjustment whose minus box is ticked shows its amount alone.
  for (const PlacedValue& b : out) {
    if (b.sign >= 0 || b.format < pfmt::sign_box_first || b.format > pfmt::sign_box_last) continue;
    for (PlacedValue& v : out) {
      if (&v == &b || v.table != b.table || v.field != b.field) continue;
      std::string kept;
      for (char c : v.text)
        if (c != '-') kept += c;
      v.text = kept;
    }
  }
  return out;
}

const Placement* placement_table(int page) {
  return page == 1 ? kPage1 : extra_placement_table(page);
}

const Placement* plain_paper_table(int page) { return page == 1 ? kPage1Plain : nullptr; }

int placement_count(int page) {
  const Placement* t = placement_table(page);
  if (!t) return 0;
  int n = 0;
  while (t[n].format != kEnd) ++n;
  return n;
}

void clear_image(PageImage& image) {
  for (auto& line : image.text) {
    std::memset(line, ' ', kImageCols - 1);
    line[kImageCols - 1] = 0;
  }
}

void mark_line_ends(PageImage& image) {
  for (int n = 1; n < kImageLines; ++n) {
    int last = 0;
    for (int c = 1; c <= 103; ++c)
      if (image.text[n][c] != ' ') last = c;
    image.text[n][last + 1] = '\n';
  }
}

std::string image_line(const PageImage& image, int n) {
  std::string out;
  for (int c = 1; c < kImageCols && image.text[n][c] != '\n'; ++c) out += image.text[n][c];
  return out;
}

bool mapstring(PageImage& image, int row, int col, const std::string& text, int width) {
  if (row < 0 || row > 84 || col < 0 || col > 102 || col + width - 1 > 102) return false;
  int n = static_cast<int>(text.size()) < width ? static_cast<int>(text.size()) : width;
  for (int i = 0; i < n; ++i) image.text[row][col + i] = text[static_cast<size_t>(i)];
  return true;
}

namespace {

// Maps the entries of one table; false with the error in r.
bool map_table(PageImage& image, const Placement* t, char check_char, bool plain_paper,
               MapResult& r) {
  for (int i = 0; t[i].format != kEnd; ++i) {
    const Placement& e = t[i];
    if (e.format == kIgnored || e.format == kContinuation) continue;
    const x1007::Field& f = x1007::field_def(e.table - 1, e.field);
    int width = e.ecol - e.scol + 1;
    if (is_date_entry(e.format)) {
      if (e.format != kJoinNext && !plain_paper) continue;
      if (e.format == kReviewDate && !reviewer_named()) {
        ++i;  // and its year
        continue;
      }
      if (plain_paper) {
        // "January 4, 2027": the date and the year with nothing between.
        PlacedValue v = placed_value(e, check_char), next = placed_value(t[i + 1], check_char);
        std::string text = v.text;
        if (!text.empty() && !next.text.empty()) text += ", ";
        text += next.text;
        int both = t[i + 1].ecol - e.scol + 1;
        if (!mapstring(image, e.row, e.scol, text, both)) {
          r.error = mapstring_error(e.row, e.scol, both);
          return false;
        }
        ++i;
        continue;
      }
    }
    std::string stored = value_of(e.table, e.field);
    std::string text = stored;
    if (number_kind(x1007::field_kind(f))) {
      text = apply_format(text, pfmt::print_zero, width, format_of(f), check_char);
      text = apply_format(text, pfmt::number, width, format_of(f), check_char);
    }
    if (e.format >= pfmt::sign_box_first && e.format <= pfmt::sign_box_last) {
      double v = box_number(text);
      if (v != 0) {
        sign_box(image, e.format - pfmt::sign_box_first, v, check_char);
        continue;  // the entry itself prints nothing
      }
    } else if (e.format == pfmt::gross_percent || e.format == pfmt::net_percent) {
      std::string option = x1007::field_text(10, 5);  // print adjustment percentages (y/n)
      if (option.empty() || x1007::to_upper(option[0]) != 'Y') continue;
      text = percent_text(e.format, percent_value(e.format, e.field, stored), width);
    } else if (e.format >= 10) {
      text = apply_format(text, e.format, width, format_of(f), check_char);
    } else if (plain_paper && (e.format == kMoney || e.format == kMoneyZero)) {
      // The dollar sign stands before an amount only.
      if (e.format == kMoneyZero && x1007::trim(text).empty()) {
        std::string zero = x1007::format("%.*f", f.style >> 4, 0.0);
        text = std::string(static_cast<size_t>(std::max(0, width - static_cast<int>(zero.size()))),
                           ' ') +
               zero;
      }
      if (!x1007::trim(text).empty() && !mapstring(image, e.row, e.scol - 1, "$", 1)) {
        r.error = mapstring_error(e.row, e.scol - 1, 1);
        return false;
      }
    }
    if (t[i + 1].format == kContinuation) {
      // Word wrap over the continuation lines.
      int cur = i;
      while (static_cast<int>(text.size()) > t[cur].ecol - t[cur].scol + 1 &&
             t[cur + 1].format == kContinuation) {
        int w = t[cur].ecol - t[cur].scol + 1;
        int bp = w;
        if (text[static_cast<size_t>(bp)] != ' ') {
          int found = -1;
          for (int k = bp - 1; k > 0; --k) {
            if (text[static_cast<size_t>(k)] == ' ') {
              found = k;
              break;
            }
            if (text[static_cast<size_t>(k)] == '-') {
              found = k + 1;
              break;
            }
          }
          if (found > 0) bp = found;
        }
        if (!mapstring(image, t[cur].row, t[cur].scol, text.substr(0, static_cast<size_t>(bp)),
                       w)) {
          r.error = mapstring_error(t[cur].row, t[cur].scol, w);
          return false;
        }
        text.erase(0, static_cast<size_t>(bp));
        if (!text.empty() && text[0] == ' ') text.erase(0, 1);
        ++cur;
      }
      int w = t[cur].ecol - t[cur].scol + 1;
      if (!mapstring(image, t[cur].row, t[cur].scol, text, w)) {
        r.error = mapstring_error(t[cur].row, t[cur].scol, w);
        return false;
      }
      continue;
    }
    if (!mapstring(image, e.row, e.scol, text, width)) {
      r.error = mapstring_error(e.row, e.scol, width);
      return false;
    }
  }
  return true;
}

}  // namespace

MapResult mappage(PageImage& image, int page, char check_char, bool plain_paper) {
  MapResult r;
  image.page = page;
  clear_image(image);
  const Placement* t = placement_table(page);
  if (page < 1 || page > kMaxPages || !t) {
    r.warning = x1007::format("mappage() page[%d] not defined", page);
    mark_line_ends(image);
    return r;
  }
  if (!map_table(image, t, check_char, plain_paper, r)) return r;
  const Placement* more = plain_paper ? plain_paper_table(page) : nullptr;
  if (more != nullptr && !map_table(image, more, check_char, plain_paper, r)) return r;
  mark_line_ends(image);
  return r;
}

}  // namespace print
