// Haversine distance and the eight compass points.
#include "dsv/search/geo.h"

#include <cmath>

#include "common/text.h"

namespace dsv {

namespace {
constexpr double kEarthMiles = 3958.8;
constexpr double kPi = 3.14159265358979323846;
double radians(double degrees) { return degrees * kPi / 180; }
}  // namespace

double distance_miles(double lat1, double lon1, double lat2, double lon2) {
  const double dlat = radians(lat2 - lat1), dlon = radians(lon2 - lon1);
  const double a =
      std::sin(dlat / 2) * std::sin(dlat / 2) +
      std::cos(radians(lat1)) * std::cos(radians(lat2)) * std::sin(dlon / 2) * std::sin(dlon / 2);
  // Rounding can lift a slightly above 1 for places on opposite sides of the earth, and asin would
  // then give NaN.
  return 2 * kEarthMiles * std::asin(std::sqrt(std::fmin(1.0, a)));
}

const char* compass_point(double lat1, double lon1, double lat2, double lon2) {
  static constexpr const char* kPoints[] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
  const double y = std::sin(radians(lon2 - lon1)) * std::cos(radians(lat2));
  const double x =
      std::cos(radians(lat1)) * std::sin(radians(lat2)) -
      std::sin(radians(lat1)) * std::cos(radians(lat2)) * std::cos(radians(lon2 - lon1));
  // y is the eastward and x the northward part of the course at the start. atan2 gives -180 to 180
  // degrees, so a bearing of -10 becomes 350.
  double bearing = std::atan2(y, x) * 180 / kPi;
  if (bearing < 0) bearing += 360;
  // Half a sector is added so that each point is centred on its bearing: 30 gives 52.5 / 45 = 1,
  // NE. 350 gives 8, which the remainder turns back into N.
  return kPoints[int((bearing + 22.5) / 45) % 8];
}

std::string proximity_text(double subject_lat, double subject_lon, double lat, double lon) {
  const double d = distance_miles(subject_lat, subject_lon, lat, lon);
  // Anything shorter would print as 0.00 miles, and coinciding places have no direction.
  if (d < 0.005) return "Same location";
  const char* dir = compass_point(subject_lat, subject_lon, lat, lon);
  if (d < 0.1) return x1007::format("%.2f miles %s", d, dir);
  if (d >= 100) return x1007::format("%.0f miles %s", d, dir);
  return x1007::format("%.1f miles %s", d, dir);
}

}  // namespace dsv
