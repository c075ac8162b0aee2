// The reports of the report check's tests.
#include "tests/e2e/check_reports.h"

#include <unistd.h>

#include <cstdint>
#include <stdexcept>

#include "common/form_tables.h"
#include "common/launcher.h"
#include "common/report.h"
#include "tests/support/test_support.h"

namespace e2e {

namespace {

// The report field of a position tag: grid pages B..D share A's tables.
int field_of_tag(const std::string& tag) {
  // A tag is letter, screen and field, the last two counted from 1. An empty tag throws here, and
  // a part that is no number throws in stoi.
  char letter = tag.at(0);
  // The search starts behind the first dash: in "B-2-107" the second one is at index 3, which
  // gives screen 2 and field 107.
  size_t second = tag.find('-', 2);
  int screen = std::stoi(tag.substr(2, second - 2));
  int field = std::stoi(tag.substr(second + 1));
  // B to D need no offset of their own, because the field numbers run on through the columns: on
  // the rent screen 1 to 9 are the subject's and 10 to 20 Comparable No. 1's.
  int p = x1007::find_page_of_letter(letter >= 'B' && letter <= 'D' ? 'A' : letter);
  if (p < 0) throw std::runtime_error("no page " + tag);
  // The screens of a letter are consecutive pages, so screen 2 is the page after the letter's
  // first.
  int table = x1007::page(p + screen - 1).table;
  // Fields count from 0 in the table: B-1-16 becomes field 15 of the rent screen.
  return x1007::report_field(table, field - 1);
}

}  // namespace

// Nothing is computed from these values, so the totals must be kept in step by hand. For
// Comparable No. 1, -50 + 25 = -25 net and 75 gross; on a rent of 1550 that is -1.61 % and 4.84 %,
// and 1550 - 25 = 1525. Fields without an entry stay empty in the report.
const TaggedValues& clean_report_values() {
  static const TaggedValues kValues = {
      // Subject: rent screen
      {"A-1-1", "1234 Maple St"},
      {"A-1-2", "Springfield"},
      {"A-1-3", "01/01/2026"},
      {"A-1-4", "12/31/2026"},
      {"A-1-5", "1500"},
      {"A-1-6", "0"},
      {"A-1-7", "1500"},
      {"A-1-8", "Lease"},
      {"A-1-9", "Owner"},
      // Comparable No. 1
      {"B-1-10", "1500 Oak Ave"},
      {"B-1-11", "Springfield"},
      {"B-1-12", "0.4 miles NE"},
      {"B-1-14", "03/01/2026"},
      {"B-1-15", "02/28/2027"},
      {"B-1-16", "1550"},
      {"B-1-17", "0"},
      {"B-1-18", "1550"},
      {"B-1-19", "MLS 4471"},
      {"B-1-20", "Leasing agent"},
      // Comparable No. 2
      {"C-1-21", "88 Birch Ln"},
      {"C-1-22", "Springfield"},
      {"C-1-23", "0.7 miles S"},
      {"C-1-25", "06/01/2025"},
      {"C-1-26", "05/31/2026"},
      {"C-1-27", "1600"},
      {"C-1-28", "0"},
      {"C-1-29", "1600"},
      {"C-1-30", "MLS 4502"},
      {"C-1-31", "Owner"},
      // Comparable No. 3
      {"D-1-32", "410 Cedar Ct"},
      {"D-1-33", "Springfield"},
      {"D-1-34", "0.9 miles W"},
      {"D-1-36", "09/01/2025"},
      {"D-1-37", "08/31/2026"},
      {"D-1-38", "1450"},
      {"D-1-39", "0"},
      {"D-1-40", "1450"},
      {"D-1-41", "Public record"},
      {"D-1-42", "Tenant"},
      // Adjustment grid: the subject
      {"A-2-1", "Residential"},
      {"A-2-3", "Ranch"},
      {"A-2-5", "12/Good"},
      {"A-2-7", "6"},
      {"A-2-8", "3"},
      {"A-2-9", "2"},
      {"A-2-10", "1275"},
      // Comparable No. 1: newer, a little smaller
      {"B-2-15", "None"},
      {"B-2-19", "Residential"},
      {"B-2-23", "Ranch"},
      {"B-2-27", "8/Good"},
      {"B-2-28", "-50"},
      {"B-2-31", "6"},
      {"B-2-32", "3"},
      {"B-2-33", "2"},
      {"B-2-35", "1250"},
      {"B-2-36", "+25"},
      {"B-2-105", "-25"},
      {"B-2-106", "4.84"},
      {"B-2-107", "-1.61"},
      {"B-2-108", "1525"},
      // Comparable No. 2: a better location
      {"C-2-45", "None"},
      {"C-2-49", "Superior"},
      {"C-2-50", "-75"},
      {"C-2-53", "Ranch"},
      {"C-2-57", "10/Good"},
      {"C-2-61", "6"},
      {"C-2-62", "3"},
      {"C-2-63", "2"},
      {"C-2-65", "1300"},
      {"C-2-109", "-75"},
      {"C-2-110", "4.69"},
      {"C-2-111", "-4.69"},
      {"C-2-112", "1525"},
      // Comparable No. 3: older, a little smaller
      {"D-2-75", "None"},
      {"D-2-79", "Residential"},
      {"D-2-83", "Ranch"},
      {"D-2-87", "20/Avg"},
      {"D-2-88", "+50"},
      {"D-2-91", "6"},
      {"D-2-92", "3"},
      {"D-2-93", "2"},
      {"D-2-95", "1250"},
      {"D-2-96", "+25"},
      {"D-2-113", "+75"},
      {"D-2-114", "5.17"},
      {"D-2-115", "5.17"},
      {"D-2-116", "1525"},
      // Comments and reconciliation
      {"E-1-1",
       "All three comparables are single family rentals in the subject's "
       "neighbourhood, leased within the last year."},
      {"F-1-1", "Most weight is given to Comparable No. 1, the closest in size and location."},
      {"F-2-1", "F-2027-004"},
      {"F-2-2", "January 4,"},
      {"F-2-3", "2027"},
      {"F-2-4", "1525"},
      {"F-2-5", "Jane Q. Appraiser"},
      {"F-2-6", "Certified Residential Appraiser, License CR-10442"},
      // Invoice and letter
      {"G-1-1", "January 4, 2027"},
      {"G-1-2", "1007-004"},
      {"G-1-7", "Comparable rent schedule"},
      {"G-1-8", "150.00"},
      {"G-1-17", "150.00"},
      {"H-1-1", "January 4, 2027"},
      {"H-1-3", "First Community Bank"},
      {"H-1-4", "100 Main St"},
      {"H-1-6", "Springfield, IL 62701"},
  };
  return kValues;
}

// The amounts are chosen to break one rule and stay inside its neighbours. Comparable No. 1's +150
// is 9.7 % of 1550, below the line limit, yet with +100 it passes the net limit. Comparable No.
// 3's lines add up to only +100 net, 6.9 % of 1450, but to 380 gross. The grid's stored totals are
// not changed along: B-2-105 still reads -25.
const TaggedValues& faulty_report_changes() {
  static const TaggedValues kChanges = {
      {"A-1-1", ""},                       // empty-address
      {"B-1-16", "1550            1525"},  // number-text: overtyped
      {"D-1-34", "2.5 miles W"},           // far-comparable
      {"B-2-28", "+150"},                  // net-limit: +150 +100 = 16 % of 1550
      {"B-2-36", "+100"},
      {"C-1-26", "05/31/2025"},  // lease-old: 19 months before the report
      {"C-2-50", "-175"},        // line-limit: 10.9 % of 1600
      {"C-2-54", "Inferior"},    // adjust-word
      {"D-1-38", ""},            // empty-rent (the adjusted rent stays)
      {"D-2-80", "+140"},        // gross-limit: 140 + 140 + 100 = 26 % of 1450
      {"D-2-88", "-140"},
      {"D-2-96", "+100"},
      {"E-1-1", "See the attached addendum for the rental data."},  // addendum-empty
      {"F-2-2", ""},                                                // empty-date (the year stays)
      {"F-2-4", "2200"},  // rent-range: the comparables indicate 1,425 to 1,800
      {"F-2-5", ""},      // empty-appraiser
  };
  return kChanges;
}

// The entry with an empty text is needed: without it the clean report's 1525 would stay in the
// field.
const TaggedValues& no_market_rent_changes() {
  static const TaggedValues kChanges = {{"F-2-4", ""}};
  return kChanges;
}

// Builds the file in memory: header, one separating byte, then every field's text with its
// terminator. An unknown page letter or a field number beyond the report throws, so a mistyped tag
// does not pass unnoticed.
std::string tagged_report(const TaggedValues& values, const TaggedValues& changes) {
  // One text for each field of the report, empty until a tag fills it, since a reader finds a
  // value only by counting terminators.
  std::vector<std::string> v(x1007::kFieldCount);
  // The changes come second and overwrite the values of the same tag; within one list the later
  // entry wins too.
  for (const TaggedValues* list : {&values, &changes})
    for (const auto& [tag, text] : *list) v.at(size_t(field_of_tag(tag))) = text;
  std::string bytes(x1007::kHeaderSize, '\0');
  bytes.replace(0, 4, "CRS:");
  bytes[6] = char(x1007::kReportVersion);
  bytes += '\x1A';
  uint8_t acc = 0;
  for (const std::string& s : v) {
    // The extra 1 takes the terminator into the checksum, so an empty field adds its NUL as well.
    // The header and the separating byte are not summed.
    acc = x1007::checksum_add(acc, s.c_str(), s.size() + 1);
    bytes += s;
    bytes += '\0';
  }
  // Byte 127 lies in the header but can be filled in only now, when the sum over all the values is
  // known.
  bytes[127] = char(x1007::checksum_stored(acc));
  return bytes;
}

// Each limit is a single byte holding the number itself, char(25) and not the digits "25". The
// amounts in faulty_report_changes() are worked out against these three, so a new limit here calls
// for new amounts there.
BlockSettings check_settings() {
  BlockSettings s;
  s.bytes.push_back({x1007::setting::GROSSLIMIT, std::string(1, char(25))});
  s.bytes.push_back({x1007::setting::NETLIMIT, std::string(1, char(15))});
  s.bytes.push_back({x1007::setting::LINELIMIT, std::string(1, char(10))});
  return s;
}

// Needs the directories of an installation that make_install has already set up. The print item is
// copied from the source tree, while the program is only linked, so the tests run the one just
// built.
void install_check(const Install& inst) {
  testsupport::write_file(
      host_path(inst, "PAK\\1007-G.PAK"),
      testsupport::read_file(std::string(X1007_SOURCE_DIR) + "/data/pak/1007-G.PAK"));
  // symlink does not replace an existing name, so a link left from before is removed first. The
  // result of unlink is ignored because usually there is none.
  std::string link = inst.root + "/X1007/check1007";
  ::unlink(link.c_str());
  // Throws at once, as a missing program would otherwise show up only later, as a check that does
  // not start.
  if (::symlink((std::string(X1007_BIN_DIR) + "/check1007").c_str(), link.c_str()) != 0)
    throw std::runtime_error("cannot link check1007 into " + link);
}

}  // namespace e2e
