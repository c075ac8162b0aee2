// Distances and directions between two places on the earth, as the
// appraiser writes them in "Proximity to Subject".
#pragma once
#include <string>

namespace dsv {

// Great-circle distance in miles.
double distance_miles(double lat1, double lon1, double lat2, double lon2);
// The direction from the first place to the second: N, NE, E ... NW.
const char* compass_point(double lat1, double lon1, double lat2, double lon2);
// "0.4 miles NW" (from the subject to the comparable); "0.05 miles N" under a
// tenth of a mile, "Same location" when they coincide.
std::string proximity_text(double subject_lat, double subject_lon, double lat, double lon);

}  // namespace dsv
