// The placement tables of the plain-paper pages after the rent schedule:
// page 2 the invoice (page G of the form), page 3 the letter of
// transmittal (page H). Their backgrounds (1007-P2.BKG, 1007-P3.BKG) carry
// the labels and the letter's own text.
#include "print/page/placement_pages.h"

#include <string>

#include "common/form_tables.h"
#include "common/numfmt.h"
#include "common/text.h"
#include "print/page/photo_pages.h"

namespace print {

namespace {

// Invoice: data table 6. Each value one line below and one column right of
// where the form's screen shows it, as the background's labels are.
// clang-format off
constexpr Placement kInvoicePage[] = {
    // row scol ecol fmt page field
    {  9,  26,  43,  0,  6,   0},  // invoice date
    {  9,  58,  69,  0,  6,   1},  // invoice number
    { 10,  26,  43,  0,  6,   2},  // order date
    { 11,  45,  69,  0,  6,   3},  // client reference or case number
    { 12,  45,  69,  0,  6,   4},  // client purchase order number
    { 13,  26,  69,  0,  6,   5},  // report description
    { 16,  12,  56,  0,  6,   6},  // detail items and their amounts
    { 16,  60,  69,  6,  6,   7},
    { 17,  12,  56,  0,  6,   8},
    { 17,  60,  69,  6,  6,   9},
    { 18,  12,  56,  0,  6,  10},
    { 18,  60,  69,  6,  6,  11},
    { 19,  12,  56,  0,  6,  12},
    { 19,  60,  69,  6,  6,  13},
    { 20,  12,  56,  0,  6,  14},
    { 20,  60,  69,  6,  6,  15},
    { 22,  60,  69,  6,  6,  16},  // invoice total
    { 23,  46,  50,  0,  6,  17},  // tax rate
    { 23,  60,  69,  6,  6,  18},  // tax
    { 24,  60,  69,  7,  6,  19},  // less amount paid
    { 25,  60,  69,  6,  6,  20},  // amount due
    { 28,  15,  34,  0,  6,  21},  // federal id
    { 29,  15,  78,  0,  6,  22},  // terms
    { 30,  15,  78,  0,  6,  23},  // remarks
    { 31,  15,  78,  0,  6,  24},
    { 33,  15,  78,  0,  6,  25},  // borrower
    {  5,  15,  76,  0,  7,   2},  // billed to: the client of the letter
    {  6,  15,  76,  0,  7,   3},
    {  7,  15,  76,  0,  7,   5},
    {  0,   0,   0,  3,  0,   0},  // end of the table
};
// clang-format on

// Letter of transmittal: data table 7, with the subject's address from
// table 1 and the file number from table 5.
// clang-format off
constexpr Placement kLetterPage[] = {
    // row scol ecol fmt page field
    {  2,  10,  71, 10,  7,  11},  // firm name, centred
    {  3,  10,  71, 10,  7,  12},  // firm type
    {  4,  10,  71, 10,  7,  13},  // firm address
    {  5,  10,  71, 10,  7,  14},
    {  6,  10,  71, 10,  7,  15},  // firm city, state, zip
    {  7,  10,  71, 10,  7,  16},  // firm phone
    { 10,  60,  77,  0,  7,   0},  // date
    { 12,   5,  66,  0,  7,   2},  // client name
    { 13,   5,  66,  0,  7,   3},  // client address
    { 14,   5,  66,  0,  7,   4},
    { 15,   5,  66,  0,  7,   5},  // client city, state, zip
    { 17,  16,  77,  0,  7,   1},  // attention
    { 18,  16,  30,  0,  5,   0},  // file number
    { 20,   5,  66,  0,  7,   6},  // salutation
    { 24,  10,  55,  0,  7,  10},  // property description
    { 25,  10,  39,  4,  1,   0},  // subject address: street, city
    { 25,  41,  70,  0,  1,   1},
    { 31,   5,  66,  0,  7,   7},  // closing
    { 35,   5,  66,  0,  7,   8},  // signature
    { 38,   5,  66,  0,  7,   9},  // initials
    {  0,   0,   0,  3,  0,   0},  // end of the table
};
// clang-format on

// The invoice's letterhead, drawn from the letter's firm lines.
// clang-format off
constexpr Placement kInvoiceDrawn[] = {
    // row scol ecol fmt page field
    {  0,   0,  61,  0,  7,  11},  // firm name
    {  0,   0,  61,  0,  7,  12},  // firm type
    {  0,   0,  61,  0,  7,  13},  // firm address
    {  0,   0,  61,  0,  7,  14},
    {  0,   0,  61,  0,  7,  15},  // firm city, state, zip
    {  0,   0,  61,  0,  7,  16},  // firm phone
    {  0,   0,   0,  3,  0,   0},  // end of the table
};
// clang-format on

}  // namespace

bool part_holds_something(int page) {
  auto filled = [](int table, int field) {
    return !x1007::trim(x1007::field_text(table - 1, field)).empty();
  };
  if (page == kInvoicePrintPage) {
    for (int f : {7, 9, 11, 13, 15, 16, 18, 19, 20}) {
      std::string t(x1007::trim(x1007::field_text(5, f)));
      std::string digits;
      for (char c : t)
        if (c != ',') digits += c;
      if (!t.empty() && x1007::parse_number(digits, static_cast<int>(digits.size())).value != 0)
        return true;
    }
    return false;
  }
  if (page == kLetterPrintPage) return filled(7, 1) || filled(7, 2) || filled(7, 3);
  if (is_photo_print_page(page)) return photo_page_holds_something(page - kFirstPhotoPrintPage + 1);
  return true;
}

const Placement* drawn_only_table(int page) {
  return page == kInvoicePrintPage ? kInvoiceDrawn : nullptr;
}

const Placement* extra_placement_table(int page) {
  switch (page) {
    case kInvoicePrintPage: return kInvoicePage;
    case kLetterPrintPage: return kLetterPage;
    default: return photo_placement_table(page);
  }
}

}  // namespace print
