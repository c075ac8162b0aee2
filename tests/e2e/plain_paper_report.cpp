// The filled-in report of the plain-paper printouts.
#include "tests/e2e/plain_paper_report.h"

#include <utility>
#include <vector>

#include "common/form_tables.h"
#include "platform/cp437.h"

namespace e2e {

namespace {

// One slot per field of the report file; report_e2e_test.cpp counts the same 394 in a saved
// report. The file holds no field numbers, so a value is known only by its place, and a wrong
// count would make the file too short or too long.
constexpr int kValues = 394;

// One value to fill in, stored as the exact text. Nothing here computes totals, so entries that
// depend on each other must be changed together: for Comparable No. 2, -110 + 40 - 100 - 50 - 25 -
// 85 gives the -330 in field 108, and 1325 - 330 gives the 995 in field 111.
struct Value {
  int table;  // data table 1..12
  int field;
  const char* text;
};

// clang-format off
constexpr Value kValuesOfTheReport[] = {
    // Rent schedule: subject
    {1, 0, "412 Elm St"}, {1, 1, "Springfield"}, {1, 2, "06/01/2025"}, {1, 3, "05/31/2026"},
    {1, 4, "1250"}, {1, 5, "75"}, {1, 6, "1175"}, {1, 7, "Lease"}, {1, 8, "Owner"},
    // Comparables No. 1..3
    {1, 9, "388 Elm St"}, {1, 10, "Springfield"}, {1, 11, "0.1 mi. west"}, {1, 13, "03/01/2026"},
    {1, 14, "02/28/2027"}, {1, 15, "1300"}, {1, 16, "100"}, {1, 17, "1200"}, {1, 18, "MLS 55812"},
    {1, 20, "27 Oak Ave"}, {1, 21, "Springfield"}, {1, 22, "0.4 mi. north"}, {1, 24, "11/01/2025"},
    {1, 25, "10/31/2026"}, {1, 26, "1325"}, {1, 27, "0"}, {1, 28, "1325"}, {1, 29, "Property manager"},
    {1, 31, "1502 Maple Dr"}, {1, 32, "Springfield"}, {1, 33, "0.6 mi. east"}, {1, 35, "01/15/2026"},
    {1, 36, "01/14/2027"}, {1, 37, "1290"}, {1, 38, "25"}, {1, 39, "1265"}, {1, 40, "Lessee"},
    // Adjustment grid: subject
    {2, 0, "Residential"}, {2, 1, "Average"}, {2, 2, "Ranch"}, {2, 3, "Average"}, {2, 4, "22 yrs"},
    {2, 5, "Good"}, {2, 6, "6"}, {2, 7, "3"}, {2, 8, "2"}, {2, 9, "1450"}, {2, 10, "Full bsmt"},
    {2, 12, "2 car gar."},
    // Comparable No. 1 (fields 14..43)
    {2, 14, "None"}, {2, 18, "Residential"}, {2, 22, "Ranch"}, {2, 26, "18 yrs"}, {2, 27, "-50"},
    {2, 30, "6"}, {2, 31, "3"}, {2, 32, "2"}, {2, 34, "1380"}, {2, 35, "+75"}, {2, 36, "Full bsmt"},
    {2, 40, "1 car gar."}, {2, 41, "+50"},
    // Comparable No. 2 (fields 44..73)
    {2, 44, "1 mo. free"}, {2, 45, "-110"}, {2, 48, "Busy street"}, {2, 49, "+40"}, {2, 52, "2-story"},
    {2, 53, "-100"}, {2, 56, "15 yrs"}, {2, 57, "-50"}, {2, 60, "7"}, {2, 61, "4"}, {2, 62, "2.5"},
    {2, 63, "-25"}, {2, 64, "1620"}, {2, 65, "-85"}, {2, 66, "Full bsmt"}, {2, 70, "2 car gar."},
    // Comparable No. 3 (fields 74..103)
    {2, 74, "None"}, {2, 78, "Residential"}, {2, 82, "Ranch"}, {2, 86, "25 yrs"}, {2, 90, "6"},
    {2, 91, "3"}, {2, 92, "2"}, {2, 94, "1440"}, {2, 96, "Full bsmt"}, {2, 100, "2 car gar."},
    // Net adjustments, percentages, indicated rents
    {2, 104, "75"}, {2, 105, "14.4"}, {2, 106, "5.8"}, {2, 107, "1375"},
    {2, 108, "-330"}, {2, 109, "31.3"}, {2, 110, "-24.9"}, {2, 111, "995"},
    {2, 112, "0"}, {2, 113, "0.0"}, {2, 114, "0.0"}, {2, 115, "1290"},
    {11, 5, "Y"},
    // Comments and reconciliation
    {3, 0, "All three comparables are single family rentals within one mile of the subject, leased "
           "within the last year and verified with the lessor or the managing agent. Comparable No. 2 "
           "was leased with one month free; its rent is adjusted for the concession."},
    {4, 0, "Comparables No. 1 and No. 3 are the most similar to the subject in design, size and "
           "location and are given the most weight. The indicated market rent is $1,300 per month."},
    {5, 0, "F-2026-117"}, {5, 1, "December 22"}, {5, 2, "2026"}, {5, 3, "1300"},
    {5, 4, "Pat Appraiser"}, {5, 5, "Certified Residential Appraiser, IL License 553.001234"},
    {5, 6, "Robin Reviewer"}, {5, 7, "Certified General Appraiser, IL License 553.000987"},
    // Invoice (page G) and letter of transmittal (page H)
    {6, 0, "12/22/2026"}, {6, 1, "INV-0117"}, {6, 2, "12/15/2026"}, {6, 3, "Loan 55-1020"},
    {6, 5, "Single family comparable rent schedule"}, {6, 6, "Rent schedule, 412 Elm St"}, {6, 7, "150.00"},
    {6, 8, "Inspection and photographs"}, {6, 9, "50.00"}, {6, 16, "200.00"}, {6, 20, "200.00"},
    {6, 22, "Due on receipt"}, {6, 25, "J. and M. Borrower"},
    {7, 0, "December 22, 2026"}, {7, 1, "Loan Department"}, {7, 2, "First Springfield Bank"},
    {7, 3, "100 Main Street"}, {7, 5, "Springfield, IL 62701"}, {7, 6, "Dear Sir or Madam:"},
    {7, 7, "Sincerely,"}, {7, 8, "Pat Appraiser, Certified Residential Appraiser"}, {7, 9, "PA/rr"},
    {7, 10, "Single family residence"}, {7, 11, "APPRAISAL ASSOCIATES"}, {7, 13, "20 Court Square"},
    {7, 15, "Springfield, IL 62701"}, {7, 16, "(217) 555-0100"},
};
// clang-format on

void put_record(std::string& out, const std::string& text, int prev, int next, int flags) {
  // The length byte leaves itself out: two links of 2 bytes, the closing zero, the flags and a
  // last zero make 7. The 21-character ruler therefore gives 28. Text must stay within 248
  // characters for the sum to fit one byte.
  out += static_cast<char>(7 + text.size());
  // Links are stored low byte first; -1, for no neighbour, becomes FF FF.
  out += static_cast<char>(prev & 0xFF);
  out += static_cast<char>((prev >> 8) & 0xFF);
  out += static_cast<char>(next & 0xFF);
  out += static_cast<char>((next >> 8) & 0xFF);
  out += text;
  out += '\0';
  out += static_cast<char>(flags);
  out += '\0';
}

}  // namespace

std::string plain_paper_report() { return plain_paper_report({}); }

std::string plain_paper_report(const std::vector<ReportValue>& more) {
  // Bytes not set below stay zero, including the checksum place at byte 127.
  std::string header(128, '\0');
  header.replace(0, 4, "CRS:");
  header[6] = 5;
  std::vector<std::string> v(kValues);
  // Tables count from 1 here but from 0 in report_field, so {11, 5} is looked up as (10, 5).
  // Fields not listed stay empty.
  for (const Value& x : kValuesOfTheReport)
    v[static_cast<size_t>(x1007::report_field(x.table - 1, x.field))] = x.text;
  // Applied last, so the caller's text replaces the standard one, and an empty text clears it.
  // Table and field must exist, as the index is not checked.
  for (const ReportValue& x : more)
    v[static_cast<size_t>(x1007::report_field(x.table - 1, x.field))] = x.text;
  std::string out = header + "\x1A";
  // Empty fields still write their zero byte, which keeps later fields in place. A zero byte
  // inside a text would shift all that follow.
  for (const std::string& s : v) out += s + std::string(1, '\0');
  return out;
}

// Four sections follow each other without a separator. Record numbers start again at 0 in each,
// and the last record of a section has -1 as its next link.
std::string plain_paper_addendum() {
  std::string out(1, '\x02');
  put_record(out, "", -1, -1, 0);  // beginning addenda: empty
  // Record 0 of the comments section, linked forward to record 1, which points back to 0. The
  // amount agrees with the grid: 1325 / 12 is about 110, entered there as -110.
  put_record(out, "COMPARABLE No. 2, RENT CONCESSIONS: the lessee had the first month free,", -1, 1,
             0);
  put_record(out, "which is $1,325 over twelve months, or $110 a month.", 0, -1, 1);
  put_record(out, "", -1, -1, 0);                         // the reconciliation: empty
  put_record(out, "L----T----T----T----R", -1, 1, 0x10);  // a ruler: never printed
  put_record(out, "SCOPE OF WORK: the comparables were viewed from the street.", 0, -1, 1);
  return out;
}

std::string cp437_to_utf8(const std::string& bytes) {
  std::string out;
  for (char c : bytes) {
    // Where char is signed, bytes from 0x80 up are negative and would pass the test below as
    // ASCII.
    unsigned char b = static_cast<unsigned char>(c);
    // ASCII, control characters included, is the same in UTF-8. Higher bytes grow: the
    // line-drawing byte C4 becomes E2 94 80, so the result's length is not a column count.
    if (b < 0x80) out += c;
    else out += std::string(plat::cp437_utf8(b));
  }
  return out;
}

}  // namespace e2e
