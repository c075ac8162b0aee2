// The rule table of the report check and the walk that applies it.
#include "check/rules/rules.h"

#include <algorithm>
#include <cmath>

#include "check/rules/measures.h"
#include "common/comp_columns.h"
#include "common/form_tables.h"
#include "common/numfmt.h"
#include "common/text.h"

namespace check {

namespace {

using namespace x1007;

// ---- Fields the rules point at (data table, field) ----

constexpr int kRent = kRentScreen, kGrid = kGridScreen;
// These numbers must agree with the order of the form tables. report_reading.cpp keeps its own
// copies of kRecon2Table and kAsOf, so a change here is needed there too.
constexpr int kCommentsTable = 2, kReconTable = 3, kRecon2Table = 4;
constexpr int kSubjectAddress = 0;                   // A-1-1
// Rows are counted within one comparable's column; places_of turns them into field numbers with
// column_field.
constexpr int kProximityRow = 2, kLeaseEndsRow = 5;  // rent screen rows of a comparable
constexpr int kMonthlyRentalRow = 6;
constexpr int kAsOf = 1, kMarketRent = 3, kAppraiser = 4;  // page F, screen 2
// Added to the totals field of a comparable in places_of, so these are not field numbers
// themselves.
constexpr int kGrossPercent = 1, kNetPercent = 2;          // offsets from a comparable's totals

// ---- The tests ----

bool empty_field(const Context&, const Place& p, Detail&) {
  // Leaves the detail unset, which is enough because the messages of the rules that use it have no
  // {text}, {figure} or {limit}.
  return is_blank(value_of(p.table, p.field));
}

bool lease_ended_long_ago(const Context& c, const Place& p, Detail& d) {
  std::string_view v = trim(value_of(p.table, p.field));
  Day ended;
  // A date that cannot be read gives no finding: the rule speaks only when both dates are known.
  if (!c.facts.have_date || v.empty() || !parse_date(v, ended)) return false;
  Day limit = add_months(ended, c.limits.lease_months);
  // The last allowed day still passes. With a limit of 6 months, a lease ended 31 August 2024 is
  // allowed up to 28 February 2025, the day add_months cuts to.
  if (day_number(limit) >= day_number(c.facts.date)) return false;
  int months = (c.facts.date.year - ended.year) * 12 + (c.facts.date.month - ended.month);
  // Only whole months count: from 31 January to 15 March the months differ by 2, but the second is
  // not complete, so 1 is shown.
  if (c.facts.date.day < ended.day && months > 0) --months;
  d.text = std::string(v);
  d.figure = std::to_string(months);
  return true;
}

// Shared by the gross, net and line rules. The size of the amount is tested without its sign, but
// the figure keeps the sign, so a net of -300 on a rent of 1000 shows as -30.
bool over_percent(const Place& p, double amount, int limit, Detail& d) {
  double rent = comp_rent(p.column);
  // Without a rent there is nothing to take a percentage of; this also keeps the division below
  // from a zero.
  if (rent <= 0) return false;
  // For the message only. The test compares amounts: at a rent of 1000 and a limit of 25, 250
  // passes and 251 is reported as 25.1.
  double pct = amount / rent * 100;
  // Strict, as the grid marks them: a total right at its limit passes.
  if (!(std::fabs(amount) > limit / 100.0 * rent)) return false;
  d.figure = figure(pct);
  d.limit = std::to_string(limit);
  return true;
}

bool gross_over(const Context& c, const Place& p, Detail& d) {
  return over_percent(p, comp_adjustments(p.column).gross, c.limits.gross_percent, d);
}

bool net_over(const Context& c, const Place& p, Detail& d) {
  return over_percent(p, comp_adjustments(p.column).net, c.limits.net_percent, d);
}

bool line_over(const Context& c, const Place& p, Detail& d) {
  double amount = adjustment_amount(p.field, comp_rent(p.column));
  if (!over_percent(p, amount, c.limits.line_percent, d)) return false;
  d.text = std::string(trim(value_of(p.table, p.field)));
  // Replaces the signed figure over_percent left, since {text} already shows the adjustment as
  // typed, sign included.
  d.figure = figure(std::fabs(amount) / comp_rent(p.column) * 100);
  return true;
}

// A text with no digit in it, other than the zero text: "Inferior", "N/A".
bool worded(const Place& p) {
  std::string_view v = trim(value_of(p.table, p.field));
  // The zero text is let through first because it may be a word without digits and still stand for
  // 0.
  if (v.empty() || is_zero_text(p.table, p.field)) return false;
  return v.find_first_of("0123456789") == std::string_view::npos;
}

// Applied to adjustment fields only. The same words in a number field are reported by
// not_one_number, so no field gets both findings.
bool adjustment_word(const Context&, const Place& p, Detail& d) {
  if (!worded(p)) return false;
  d.text = std::string(trim(value_of(p.table, p.field)));
  return true;
}

bool not_one_number(const Context&, const Place& p, Detail& d) {
  std::string_view v = value_of(p.table, p.field);
  if (is_blank(v) || is_zero_text(p.table, p.field)) return false;
  Number n = parse_number(v, field_width(p.table, p.field));
  // Two cases are reported: the number reader flagged something trailing the number, or the text
  // has no digit at all.
  if (!n.flags.trailing && !worded(p)) return false;
  // The blanks of an overtyped field run together in the message.
  std::string shown;
  // A field holding "1200    950" is shown as "1200 950".
  for (char ch : trim(v))
    if (ch != ' ' || shown.empty() || shown.back() != ' ') shown += ch;
  d.text = shown;
  // dollars gives "$1,600" for 1600; cutting the first character leaves "1,600", the value the
  // totals work with.
  d.figure = dollars(n.value).substr(1);
  return true;
}

// Compares the market rent with the lowest and highest indicated rent, each being a comparable's
// rent plus its net adjustments, widened by the allowed percentage at both ends.
bool rent_outside_range(const Context& c, const Place& p, Detail& d) {
  std::string_view v = value_of(p.table, p.field);
  if (is_blank(v)) return false;
  double market = parse_number(v, field_width(p.table, p.field)).value;
  double lo = 0, hi = 0;
  int comps = 0;
  for (int col = kFirstComp; col <= kLastComp; ++col) {
    double rent = comp_rent(col);
    // A comparable without a rent is left out; counted as 0 it would pull the low end down and
    // hide a market rent that is too low.
    if (rent <= 0) continue;
    double indicated = rent + comp_adjustments(col).net;
    // The first comparable with a rent sets both ends, so the starting zeros never take part in
    // the range.
    lo = comps == 0 ? indicated : std::min(lo, indicated);
    hi = comps == 0 ? indicated : std::max(hi, indicated);
    ++comps;
  }
  // With nothing to compare, or no market rent above 0, the rule stays silent. An empty field is
  // the business of empty-market-rent.
  if (comps == 0 || market <= 0) return false;
  double slack = c.limits.rent_range_percent / 100.0;
  // Both ends are included. With indicated rents from 1500 to 1700 and 10 percent allowed, a
  // market rent from 1350 to 1870 passes.
  if (market >= lo * (1 - slack) && market <= hi * (1 + slack)) return false;
  d.text = dollars(market);
  // One figure when the ends are equal, as with a single comparable, instead of the same amount
  // twice.
  d.figure = lo == hi ? dollars(lo) : dollars(lo) + " to " + dollars(hi);
  return true;
}

bool far_without_comment(const Context& c, const Place& p, Detail& d) {
  double miles = 0;
  // A proximity that cannot be read as a distance gives no finding, and a distance right at the
  // limit passes.
  if (!read_miles(value_of(p.table, p.field), miles) || !(miles > c.limits.max_miles)) return false;
  const int n = p.column - kFirstComp + 1;
  // A mention by number in the comments, the reconciliation or the addendum is enough to silence
  // the rule; what the text says about the comparable is not examined.
  if (names_comparable(value_of(kCommentsTable, 0), n) ||
      names_comparable(value_of(kReconTable, 0), n) || names_comparable(c.facts.addendum_text, n))
    return false;
  d.text = std::string(trim(value_of(p.table, p.field)));
  d.limit = figure(c.limits.max_miles);
  return true;
}

bool refers_to_empty_addendum(const Context& c, const Place& p, Detail&) {
  // An addendum that exists but could not be read has this flag false, so the rule does not call
  // it empty.
  if (!c.facts.addendum_empty) return false;
  std::string low;
  for (char ch : value_of(p.table, p.field)) low += to_lower(ch);
  // The words may be split over the field's rows by runs of blanks.
  std::string squeezed;
  for (char ch : low)
    if (ch != ' ' || squeezed.empty() || squeezed.back() != ' ') squeezed += ch;
  // Works on lower-case text with single blanks, so "ATTACHED     ADDENDUM" is found too.
  return squeezed.find("attached addendum") != std::string::npos;
}

}  // namespace

// clang-format off
constexpr Rule kRuleTable[] = {
    // id                     severity           scope               table          field              message, test
    {"lease-old",             Severity::warning, Scope::comparable,  kRent,         kLeaseEndsRow,
     "{comp}: the lease ended {text}, {figure} months before the report; the lender wants current leases",
     lease_ended_long_ago},
    {"gross-limit",           Severity::warning, Scope::comp_totals, kGrid,         kGrossPercent,
     "{comp}: gross adjustments are {figure}% of the rent, over the {limit}% limit",
     gross_over},
    {"net-limit",             Severity::warning, Scope::comp_totals, kGrid,         kNetPercent,
     "{comp}: net adjustments are {figure}% of the rent, over the {limit}% limit",
     net_over},
    {"line-limit",            Severity::warning, Scope::adjustments, kGrid,         0,
     "{comp}: the {line} adjustment of {text} is {figure}% of the rent, over the {limit}% limit",
     line_over},
    {"adjust-word",           Severity::error,   Scope::adjustments, kGrid,         0,
     "{comp}: the {line} adjustment reads \"{text}\"; it counts as $0 but prints in the amount column",
     adjustment_word},
    {"number-text",           Severity::error,   Scope::numbers,     0,             0,
     "{where}: \"{text}\" is not one number; the totals use {figure} but the form prints all of it",
     not_one_number},
    {"rent-range",            Severity::warning, Scope::field,       kRecon2Table,  kMarketRent,
     "The market rent of {text} is far outside the comparables' indicated rents ({figure})",
     rent_outside_range},
    {"empty-address",         Severity::error,   Scope::field,       kRent,         kSubjectAddress,
     "The subject's address is empty",
     empty_field},
    {"empty-rent",            Severity::error,   Scope::comparable,  kRent,         kMonthlyRentalRow,
     "{comp} has no monthly rent",
     empty_field},
    {"empty-market-rent",     Severity::error,   Scope::field,       kRecon2Table,  kMarketRent,
     "The estimated market rent (TO BE) is empty",
     empty_field},
    {"empty-appraiser",       Severity::error,   Scope::field,       kRecon2Table,  kAppraiser,
     "The appraiser's name is empty",
     empty_field},
    {"empty-date",            Severity::error,   Scope::field,       kRecon2Table,  kAsOf,
     "The date the appraiser signs for (AS OF) is empty",
     empty_field},
    {"far-comparable",        Severity::warning, Scope::comparable,  kRent,         kProximityRow,
     "{comp} is {text} from the subject, beyond the {limit}-mile limit, and no comment says why it was used",
     far_without_comment},
    {"addendum-empty",        Severity::error,   Scope::field,       kCommentsTable, 0,
     "The comments refer to the attached addendum, but the addendum is empty",
     refers_to_empty_addendum},
    {"addendum-empty",        Severity::error,   Scope::field,       kReconTable,   0,
     "The reconciliation refers to the attached addendum, but the addendum is empty",
     refers_to_empty_addendum},
};
// clang-format on

const Rule* const kRules = kRuleTable;
// Taken from the array, so a new row is counted by itself. kRules is only a pointer and its size
// would give a wrong count.
const int kRuleCount = int(sizeof kRuleTable / sizeof kRuleTable[0]);

// Turns a rule's scope into the places it is tested at. How the rule's table and field are used
// depends on the scope, so a new scope needs its own case here.
std::vector<Place> places_of(const Rule& r) {
  std::vector<Place> out;
  switch (r.scope) {
    case Scope::field:
      // Only the tables up to kGrid are laid out in columns; a field of a later table gets column
      // 0.
      out.push_back({r.table, r.field, r.table <= kGrid ? column_of_field(r.table, r.field) : 0});
      break;
    // The rule's field is a row here, found again in each comparable's column.
    case Scope::comparable:
      for (int c = kFirstComp; c <= kLastComp; ++c)
        out.push_back({r.table, column_field(c, r.table, r.field), c});
      break;
    // The rule's field is an offset from the comparable's totals, and the table is taken as the
    // grid whatever the row says.
    case Scope::comp_totals:
      for (int c = kFirstComp; c <= kLastComp; ++c)
        out.push_back({kGrid, comp_column(c).totals + r.field, c});
      break;
    // The row's table and field are not used: the places are the adjustment fields between the
    // first and last grid field of each comparable.
    case Scope::adjustments:
      for (int c = kFirstComp; c <= kLastComp; ++c)
        for (int f = column_first(c, kGrid); f <= column_last(c, kGrid); ++f)
          if (field_kind(kGrid, f) == kind::adjust) out.push_back({kGrid, f, c});
      break;
    // Walks every field of every table, so a number field added to the form is checked without a
    // change to the rule table.
    case Scope::numbers:
      for (int t = 0; t < kTableCount; ++t)
        for (int f = 0; f < table(t).count; ++f)
          if (field_kind(t, f) == kind::number)
            out.push_back({t, f, t <= kGrid ? column_of_field(t, f) : 0});
      break;
  }
  return out;
}

namespace {

// The page letter and screen (from 0) that show a field of a data table:
// on the comparable grid the letter of its column.
void page_of(const Place& p, char& letter, int& screen) {
  // Stands when no page shows the table, so the tag is always well formed.
  letter = 'A';
  screen = 0;
  for (int i = 0; i < kPageCount; ++i) {
    if (page(i).table != p.table) continue;
    letter = page(i).letter;
    screen = page(i).screen;
    // The first page of the table decides the screen; further pages of the same table differ for
    // this purpose only by letter, which the column sets below.
    break;
  }
  if (p.table <= kGrid) {
    // The place's own column is preferred; only without one is it looked up from the field.
    int c = p.column != kNoColumn ? p.column : column_of_field(p.table, p.field);
    // The comparables' totals stand below their columns.
    for (int k = kFirstComp; c == kNoColumn && k <= kLastComp; ++k)
      if (p.field >= comp_column(k).totals && p.field < comp_column(k).totals + 4) c = k;
    // A field that belongs to no column keeps the letter found from the page list.
    if (c != kNoColumn) letter = comp_column(c).page_letter;
  }
}

void replace_all(std::string& s, std::string_view key, std::string_view value) {
  // Goes on after the inserted value, so a value that contains the key itself is not replaced
  // again without end.
  for (size_t at = s.find(key); at != std::string::npos; at = s.find(key, at + value.size()))
    s.replace(at, key.size(), value);
}

}  // namespace

std::string position_tag(const Place& p) {
  char letter = 0;
  int screen = 0;
  page_of(p, letter, screen);
  // Screen and field are counted from 0 inside and from 1 in the tag: field 0 on the first screen
  // of page A is A-1-1.
  return format("%c-%d-%d", letter, screen + 1, p.field + 1);
}

Finding finding_at(const Rule& r, const Place& p, const Detail& d) {
  Finding f;
  f.severity = r.severity;
  f.tag = position_tag(p);
  f.rule = r.id;
  std::string m = r.message;
  std::string comp = comp_name(p.column);
  std::string line = label_of(p.table, p.field);
  std::string owner = p.column == kSubjectColumn ? std::string("Subject") : comp;
  // Gives "Comparable No. 1, Monthly Rental" for a field in a column, and the label alone for a
  // field that has no owner.
  replace_all(m, "{where}", owner.empty() ? line : owner + ", " + line);
  replace_all(m, "{comp}", comp);
  replace_all(m, "{line}", line);
  replace_all(m, "{text}", d.text);
  replace_all(m, "{figure}", d.figure);
  replace_all(m, "{limit}", d.limit);
  f.message = m;
  return f;
}

// Runs each rule at each of its places, then puts the findings in the order of the form rather
// than of the rule table.
std::vector<Finding> check_report(const Context& c) {
  struct Found {
    char letter;
    int screen, field, rule;
    Finding finding;
  };
  std::vector<Found> found;
  for (int i = 0; i < kRuleCount; ++i) {
    const Rule& r = kRules[i];
    for (const Place& p : places_of(r)) {
      // A negative field names no place on the form, so it is passed over before a test can read
      // it.
      if (p.field < 0) continue;
      // A new one for each place, so a message cannot show text or figures left from the place
      // before.
      Detail d;
      if (!r.test(c, p, d)) continue;
      Found f{0, 0, p.field, i, finding_at(r, p, d)};
      // The sort needs the position as numbers: as text, the tag A-1-10 would come before A-1-2.
      page_of(p, f.letter, f.screen);
      found.push_back(std::move(f));
    }
  }
  std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    if (a.letter != b.letter) return a.letter < b.letter;
    if (a.screen != b.screen) return a.screen < b.screen;
    if (a.field != b.field) return a.field < b.field;
    // Findings on the same field follow the rows of the rule table, so moving a row can change the
    // order of the review file.
    return a.rule < b.rule;
  });
  std::vector<Finding> out;
  out.reserve(found.size());
  for (Found& f : found) out.push_back(std::move(f.finding));
  return out;
}

}  // namespace check
