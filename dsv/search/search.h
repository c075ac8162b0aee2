// Finding rentals: by words of the address, city and remarks, lease dates
// around the report's date, rent, living area and bedrooms; nearest first
// when the subject's place is known, else the newest lease first.
#pragma once
#include <string>
#include <vector>

#include "dsv/store/store.h"

namespace dsv {

struct Query {
  std::string words;                  // every word must begin a word of the texts
  std::string around;                 // YYYY-MM-DD: the report's date
  int months = 0;                     // lease begins within this many months of it; 0 any
  double rent_min = 0, rent_max = 0;  // 0: no bound
  double gla_min = 0, gla_max = 0;
  int bedrooms = 0;   // 0: any
  bool near = false;  // sort by distance from (latitude, longitude)
  double latitude = 0, longitude = 0;
  std::string exclude_key;  // the subject's own address key: never found
  int limit = 200;
};

struct Found {
  Rental rental;
  bool has_distance = false;
  double miles = 0;
};

// The words of a text that a search matches: letters and digits only.
std::vector<std::string> search_words(const std::string& text);
// false with store.error on failure.
bool search(Store& store, const Query& q, std::vector<Found>& out);

}  // namespace dsv
