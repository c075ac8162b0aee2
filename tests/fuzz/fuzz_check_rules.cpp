// Fuzz target: the report check's rules over arbitrary field values (the
// input split at NUL bytes, one value per report field), the addendum
// reader and the readers of dates, distances and review files.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "check/review/report_reading.h"
#include "check/rules/measures.h"
#include "check/rules/rules.h"
#include "common/form_tables.h"
#include "common/review_file.h"
#include "common/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  x1007::clear_values();
  std::string_view rest = text;
  for (int n = 0; n < x1007::kFieldCount && !rest.empty(); ++n) {
    size_t nul = rest.find('\0');
    int t = 0, f = 0;
    x1007::locate_report_field(n, t, f);
    x1007::copy_text(x1007::field_text(t, f), size_t(x1007::field_width(t, f)) + 1,
                     rest.substr(0, nul));
    rest = nul == std::string_view::npos ? std::string_view() : rest.substr(nul + 1);
  }
  check::ReportFacts facts;
  check::take_addendum(text, facts);
  facts.have_date = size % 2 == 0;
  facts.date = {2027, 1, 4};
  check::Thresholds limits;
  limits.gross_percent = int(int8_t(size & 0xFF));
  (void)check::check_report({limits, facts});

  check::Day d;
  (void)check::parse_date(text.substr(0, 64), d);
  double miles = 0;
  (void)check::read_miles(text.substr(0, 64), miles);
  (void)check::names_comparable(text, int(size % 4));
  (void)x1007::review::parse_text(text);
  return 0;
}
