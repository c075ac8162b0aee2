// A rental in a column of the report's rent schedule and back, through the
// one column table (common/comp_columns.h): the values of the report in
// memory (common/form_tables) are read and written here.
#pragma once
#include <string>

#include "dsv/store/rental.h"

namespace dsv {

// Where the subject is, when known.
struct Place {
  bool known = false;
  double latitude = 0, longitude = 0;
};
Place place_of(const Rental& r);

// Puts the rental into Comparable No. 1..3 (grid column 2..4): the column
// is emptied on both screens first (its adjustments were made for another
// rental), every field the rental has is written, "Proximity to Subject"
// reads the distance and direction from the subject when both places are
// known, and the adjusted monthly rent and the column's totals are worked
// out as the form program works them out.
void put_into_comparable(const Rental& r, int grid_column, const Place& subject);
// Fills the subject's fields that the store knows (the subject has no
// proximity, concessions or adjustments).
void put_into_subject(const Rental& r);

// The rental a column holds (grid column 1 Subject, 2..4 comparables), for
// keeping what was typed; empty address when the column holds none.
Rental rental_of_column(int grid_column);

// The report's date: the "AS OF" date of the reconciliation when it reads
// as a date, else empty (YYYY-MM-DD).
std::string report_as_of_date();

// The text of a field of the rent schedule (screen 0 rent, 1 grid) of a
// column's row.
std::string column_text(int grid_column, int screen, int row);

}  // namespace dsv
