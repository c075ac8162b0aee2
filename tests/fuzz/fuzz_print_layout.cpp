// Fuzz target: the printer configuration reader, one definition out of it,
// and the print formats and page composition over arbitrary field values.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "common/form_tables.h"
#include "print/page/placement.h"
#include "print/page/print_format.h"
#include "print/printers/printer_config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  static print::PrinterConfig config;
  print::ConfigStatus s = print::parse_printer_config(text, "morv.pcd", config);
  if (s.ok) {
    for (int n = 1; n <= print::kConfiguredPrinters; ++n) (void)print::printer_list_text(config, n);
  }
  print::PrinterDefinition d;
  (void)print::parse_definition(text, "morv.pcd", int(size % 12), d);

  // The same bytes as values of the fields page 1 prints, and through every code.
  print::FieldFormat f{uint8_t(size & 0xF0), uint8_t((size * 7) & 0x70), int(size % 30)};
  for (int code = 10; code <= 19; ++code)
    (void)print::apply_format(text, code, int(size % 110), f, 'X');
  (void)print::comma_clean(text);
  int at = 0;
  for (int t : {1, 2, 3, 4, 5, 11}) {
    for (int field = 0; field < x1007::table(t - 1).count; ++field) {
      char* v = x1007::field_text(t - 1, field);
      int w = x1007::field_width(t - 1, field);
      int n = 0;
      while (n < w && at < int(size) && data[at] != 0) v[n++] = char(data[at++]);
      v[n] = '\0';
      if (at < int(size)) ++at;
    }
  }
  static print::PageImage image;
  (void)print::mappage(image, 1, 'X');
  return 0;
}
