// Damaged reports and odd number texts: the reader must neither crash nor
// write past a value buffer, whatever the bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include "common/form_tables.h"
#include "common/numfmt.h"
#include "common/report.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// The file the bytes are written to, on drive C:.
const std::string& host_file() {
  static const std::string path = fuzz::drive_c() + "/FUZZ.RNT";
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first byte chooses: a report file, or a number text.
  if (size > 0 && data[0] < 32) {
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    int width = data[0] + 1;
    const x1007::Number n = x1007::parse_number(text, width);
    char out[40];
    x1007::format_number(n.value, out, width, uint8_t(size > 1 ? data[1] : 0), 0, n.flags);
    if (std::strlen(out) > size_t(width)) std::abort();
    return 0;
  }
  FILE* f = std::fopen(host_file().c_str(), "wb");
  if (f == nullptr) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  x1007::read_report("C:\\FUZZ.RNT");
  for (int n = 0; n < x1007::kFieldCount; ++n) {
    int t, fi;
    x1007::locate_report_field(n, t, fi);
    if (std::strlen(x1007::report_value(n)) > size_t(x1007::field_width(t, fi))) std::abort();
  }
  return 0;
}
