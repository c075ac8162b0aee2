// The filled-in report of the screen tests.
#include "tests/e2e/filled_report.h"

#include <cstdint>
#include <string_view>

#include "common/form_tables.h"
#include "common/report.h"
#include "tests/support/test_support.h"

namespace e2e {

const char* const kCustomisation =
    "\"Lender\",40\n\"Loan number\",12\n\"Monthly taxes\",8,NUMBER,2\n"
    "\"Flood zone\",1,HOT_BOX\n\"Census tract\",10,RIGHTTEXT\n";

namespace {

// A value that fills a field the way an appraiser's entries do: words in
// text fields, numbers in number fields, signed amounts in adjustments,
// marks in check boxes; cut to the field's width.
std::string fill_value(int report_field) {
  static const std::string kWords =
      "Well kept ranch home on a quiet street near schools, parks and shopping; "
      "similar in age, size and condition to the comparables. ";
  int t = 0, f = 0;
  if (!x1007::locate_report_field(report_field, t, f)) return "";
  const x1007::Field& def = x1007::field_def(t, f);
  const size_t width = size_t(x1007::field_width(t, f));
  std::string v;
  switch (x1007::field_kind(def)) {
    case x1007::kind::check:
    case x1007::kind::choice: v = "X"; break;
    case x1007::kind::continuation:
    case x1007::kind::hidden: break;
    case x1007::kind::number:
    case x1007::kind::computed: v = std::to_string(100 + (report_field * 7919) % 9900); break;
    case x1007::kind::adjust:
      v = (report_field % 2 ? "+" : "-") + std::to_string(25 * (1 + report_field % 20));
      break;
    default:
      for (size_t i = 0; i < width; ++i)
        v += kWords[(size_t(report_field) * 13 + i) % kWords.size()];
      break;
  }
  return v.substr(0, width);
}

// The Custom page's records as the program shapes them from kCustomisation.
void apply_customisation() {
  x1007::reset_customisation();
  std::string_view text = kCustomisation;
  for (int f = 0; !text.empty(); ++f) {
    size_t nl = text.find('\n');
    x1007::apply_customisation_line(f, text.substr(0, nl));
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
  }
}

}  // namespace

std::string filled_report() {
  apply_customisation();
  std::string bytes(x1007::kHeaderSize, '\0');
  bytes.replace(0, 4, "CRS:");
  bytes[6] = char(x1007::kReportVersion);
  bytes += '\x1A';
  uint8_t acc = 0;
  for (int n = 0; n < x1007::kFieldCount; ++n) {
    std::string v = fill_value(n);
    acc = x1007::checksum_add(acc, v.c_str(), v.size() + 1);
    bytes += v;
    bytes += '\0';
  }
  bytes[127] = char(x1007::checksum_stored(acc));
  x1007::reset_customisation();
  return bytes;
}

Install make_filled_install(const std::string& tag, bool filled, BlockSettings settings) {
  Install inst = make_install(tag, settings);
  testsupport::write_file(inst.root + "/1007.FRM", kCustomisation);
  if (filled) testsupport::write_file(host_path(inst, "DATA\\SMITH.RNT"), filled_report());
  return inst;
}

}  // namespace e2e
