// The printable pages beyond the rent schedule: the invoice and the letter
// of transmittal as placement tables of their own, and the addendum, whose
// pages are composed from the addendum file.
#pragma once
#include "print/page/placement.h"

namespace print {

constexpr int kInvoicePrintPage = 2;
constexpr int kLetterPrintPage = 3;
constexpr int kAddendumPrintPage = 4;  // no table: composed (addendum_pages.h)

// False for an invoice without an amount, a letter without an addressee
// and a photo page without a title, a caption or a picture: a report that
// leaves them out prints no blank form of them.
bool part_holds_something(int page);

// The table of page 2, 3 or a photo page (5..7), nullptr for any other.
const Placement* extra_placement_table(int page);

}  // namespace print
