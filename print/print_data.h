// The print data file of a report (its extension ending in 'S'), written for
// the formatting of every print run and deleted when the report is done.
#pragma once

namespace print {

// Writes the print data file of the loaded report; false when it cannot.
bool write_print_data();
// Deletes it (nothing when it does not exist).
void delete_print_data();

}  // namespace print
