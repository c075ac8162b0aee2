// Searching the store and putting a rental into the report's columns.
#include <gtest/gtest.h>

#include "common/comp_columns.h"
#include "common/form_tables.h"
#include "common/text.h"
#include "dsv/import/import.h"
#include "dsv/report/comp_column.h"
#include "dsv/search/geo.h"
#include "dsv/search/search.h"
#include "tests/support/test_support.h"

namespace {

const std::string kFixture = std::string(X1007_FIXTURES) + "/dsv/rentals-200.csv";

struct Searching : ::testing::Test {
  dsv::Store store;
  // The drive is set first, because the store is opened on it. Each test begins with the 197 good
  // rentals of the export.
  void SetUp() override {
    testsupport::temp_drive_c("dsv-search");
    ASSERT_TRUE(dsv::open_store(store, dsv::default_target())) << store.error;
    ASSERT_TRUE(dsv::import_file(store, kFixture, "rentals-200.csv", {}).ok);
  }
};

TEST_F(Searching, WordsRangesAndDistanceOrder) {
  dsv::Query q;
  // Words may match in different fields and by their beginnings: "maple" is found in the address,
  // "spring" in the city Springfield.
  q.words = "maple spring";
  q.rent_min = 1200;
  q.rent_max = 2000;
  q.near = true;
  q.latitude = 39.78;
  q.longitude = -89.65;
  std::vector<dsv::Found> found;
  ASSERT_TRUE(dsv::search(store, q, found)) << store.error;
  // An empty result would let the loop below pass without checking anything.
  ASSERT_FALSE(found.empty());
  for (size_t i = 0; i < found.size(); ++i) {
    const dsv::Rental& r = found[i].rental;
    EXPECT_NE(r[dsv::c_address].find("Maple"), std::string::npos);
    EXPECT_EQ(r[dsv::c_city], "Springfield");
    double rent = 0;
    ASSERT_TRUE(dsv::parse_amount(r[dsv::c_rent], rent));
    EXPECT_TRUE(rent >= 1200 && rent <= 2000) << rent;
    ASSERT_TRUE(found[i].has_distance);
    if (i > 0) {
      // Neighbours may be out of order by up to 0.05 miles, so the order by distance is checked
      // with that tolerance.
      EXPECT_GE(found[i].miles + 0.05, found[i - 1].miles);
    }
  }

  // Lease dates around the report's date, newest first without a place.
  dsv::Query dated;
  dated.around = "2026-06-15";
  dated.months = 2;
  ASSERT_TRUE(dsv::search(store, dated, found));
  ASSERT_FALSE(found.empty());
  for (size_t i = 0; i < found.size(); ++i) {
    const std::string& d = found[i].rental[dsv::c_lease_begin];
    // Dates are stored as year, month, day, so comparing them as text compares them in time. Two
    // months either side of 2026-06-15 give 2026-04-15 to 2026-08-15.
    EXPECT_TRUE(d >= "2026-04-15" && d <= "2026-08-15") << d;
    if (i > 0) {
      EXPECT_LE(d, found[i - 1].rental[dsv::c_lease_begin]);
    }
  }
}

TEST(Geo, ProximityReadsDistanceAndDirection) {
  // 0.004 degrees north is about 0.28 miles and 0.006 degrees west about 0.32 at this latitude,
  // together 0.42, hence 0.4 NW. The third pair is about 0.03 miles apart and keeps two decimals,
  // where one would read 0.0.
  EXPECT_EQ(dsv::proximity_text(39.78, -89.65, 39.784, -89.656), "0.4 miles NW");
  EXPECT_EQ(dsv::proximity_text(39.78, -89.65, 39.70, -89.65), "5.5 miles S");
  EXPECT_EQ(dsv::proximity_text(39.78, -89.65, 39.7801, -89.6495), "0.03 miles E");
}

// Returns a copy, so the text does not change when the field is written again.
std::string text_at(int table, int field) { return x1007::field_text(table, field); }

TEST(PutIntoColumn, TheRentalFillsComparableTwoAndItsTotals) {
  x1007::clear_values();
  // Index 1 of kCompColumns is the subject and 2 the first comparable, so comparable two is 3, the
  // number given to put_into_comparable below. Table 0 holds the rent fields used here and table 1
  // the grid.
  const x1007::CompColumn& c2 = x1007::kCompColumns[3];
  // Values of an earlier comparable go; the other columns stay.
  x1007::copy_text(x1007::field_text(1, c2.grid_first + 5), 9, "  -50");
  x1007::copy_text(x1007::field_text(0, x1007::kCompColumns[2].rent_first), 22, "9 Kept Rd");
  dsv::Rental r;
  r[dsv::c_address] = "3741 Oak Street";
  r[dsv::c_city] = "Springfield";
  r[dsv::c_postal_code] = "62701";
  r[dsv::c_lease_begin] = "2026-12-28";
  r[dsv::c_rent] = "1450";
  r[dsv::c_gla] = "1507";
  r[dsv::c_rooms] = "7";
  r[dsv::c_bedrooms] = "3";
  r[dsv::c_baths] = "2";
  r[dsv::c_design] = "Ranch";
  r[dsv::c_data_source] = "MLS #ML100";
  r[dsv::c_latitude] = "39.784";
  r[dsv::c_longitude] = "-89.656";
  // The place is the subject's. Its first member says that the coordinates are known; from them
  // and the rental's own comes the proximity of 0.4 miles NW.
  dsv::put_into_comparable(r, 3, dsv::Place{true, 39.78, -89.65});

  EXPECT_EQ(text_at(0, c2.rent_first), "3741 Oak Street");
  // City and postal code share one field; the rental has no state set, so none stands between
  // them.
  EXPECT_EQ(text_at(0, c2.rent_first + 1), "Springfield 62701");
  EXPECT_EQ(text_at(0, c2.rent_first + 2), "0.4 miles NW");
  EXPECT_EQ(text_at(0, c2.rent_first + 4), "12/28/2026");
  EXPECT_NE(text_at(0, c2.rent_monthly).find("1450"), std::string::npos)
      << text_at(0, c2.rent_monthly);
  EXPECT_NE(text_at(0, c2.rent_monthly + 2).find("1450"), std::string::npos);
  EXPECT_EQ(std::string(x1007::trim(text_at(1, c2.gla))), "1507");
  EXPECT_EQ(text_at(1, c2.grid_first + 8), "Ranch");
  EXPECT_EQ(text_at(1, c2.grid_first + 5), "");  // the old adjustment went
  // With the old adjustment gone and no GLA factor there is nothing to add, so the total is the
  // rent itself.
  EXPECT_NE(text_at(1, c2.totals + 3).find("1450"), std::string::npos) << text_at(1, c2.totals + 3);
  EXPECT_EQ(text_at(0, x1007::kCompColumns[2].rent_first), "9 Kept Rd");

  // With a GLA factor in the grid options the GLA line is worked out as the
  // form works it out, and the totals count it.
  const int options = x1007::page(x1007::find_page_of_letter('J')).table;
  x1007::copy_text(x1007::field_text(options, 3), 9, "2");
  x1007::copy_text(x1007::field_text(1, x1007::kCompColumns[1].gla), 9, "1600");
  dsv::put_into_comparable(r, 3, dsv::Place{true, 39.78, -89.65});
  // The subject has 1600 and the comparable 1507: 93 times the factor 2 gives 186, positive
  // because the comparable is the smaller one. The rent then totals 1450 + 186 = 1636.
  EXPECT_EQ(std::string(x1007::trim(text_at(1, c2.gla + 1))), "186");
  EXPECT_EQ(std::string(x1007::trim(text_at(1, c2.totals))), "186");
  EXPECT_NE(text_at(1, c2.totals + 3).find("1636"), std::string::npos) << text_at(1, c2.totals + 3);
  // The form's fields are shared by the tests of this program, so the factor is taken out again.
  x1007::copy_text(x1007::field_text(options, 3), 9, "");

  // Read back, the column is the same rental (for keeping what was typed).
  dsv::Rental back = dsv::rental_of_column(3);
  EXPECT_EQ(back[dsv::c_address_key], "3741 OAK ST");
  EXPECT_EQ(back[dsv::c_city], "Springfield");
  EXPECT_EQ(back[dsv::c_postal_code], "62701");
  EXPECT_EQ(back[dsv::c_lease_begin], "2026-12-28");
  EXPECT_EQ(back[dsv::c_rent], "1450");
  EXPECT_EQ(back[dsv::c_gla], "1507");
}

}  // namespace

namespace {

TEST_F(Searching, WhatWasTypedIsKeptInTheSameRowAndFoundByItsAddress) {
  x1007::clear_values();
  const int first = x1007::kCompColumns[2].rent_first;
  // Typed straight into the first comparable's fields: the address, the date 4 fields on and the
  // rent 6 fields on.
  x1007::copy_text(x1007::field_text(0, first), 22, "77 Typed Lane");
  x1007::copy_text(x1007::field_text(0, first + 4), 22, "03/01/2026");
  x1007::copy_text(x1007::field_text(0, first + 6), 21, "1325");
  dsv::Rental typed = dsv::rental_of_column(2);
  const long long before = dsv::count_rentals(store);
  EXPECT_EQ(dsv::put_rental(store, typed), dsv::PutResult::added);
  // The rent plays no part in recognising a rental, so the changed one updates the same row and
  // the count rises by one for both calls together.
  typed[dsv::c_rent] = "1350";  // typed again, changed
  EXPECT_EQ(dsv::put_rental(store, typed), dsv::PutResult::updated);
  EXPECT_EQ(dsv::count_rentals(store), before + 1);
  dsv::Rental found;
  // Ln finds Lane, because addresses are compared in their normal form.
  ASSERT_TRUE(dsv::find_by_address(store, "77 Typed Ln", found));
  EXPECT_EQ(found[dsv::c_rent], "1350");
  // The subject's address field holds 12 characters of a longer address.
  ASSERT_TRUE(dsv::find_by_address(store, "77 Typed Lan", found, 12));
  EXPECT_EQ(found[dsv::c_address], "77 Typed Lane");
  // "77 Typed Lan" has exactly 12 characters. Given the field's length of 12 it counts as possibly
  // cut off and is matched as a beginning; without the length it has to be a whole address and
  // finds nothing.
  EXPECT_FALSE(dsv::find_by_address(store, "77 Typed Lan", found));
}

}  // namespace
