// Any bytes as the other report of an extraction: positioning at any field
// and reading to the end must neither crash nor keep a value longer than
// the reader's limit, and a refused file is left closed.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/form_tables.h"
#include "form/extract/extract.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// The file the bytes are written to, on drive C:.
const std::string& host_file() {
  static const std::string path = fuzz::drive_c() + "/OTHER.RNT";
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // The first two bytes choose the field to start at, the rest is the file.
  const int index = (data[0] | (data[1] << 8)) % (x1007::kFieldCount + 8);
  FILE* f = std::fopen(host_file().c_str(), "wb");
  if (f == nullptr) return 0;
  std::fwrite(data + 2, 1, size - 2, f);
  std::fclose(f);
  form::SourceReport src;
  if (!form::open_source_report(src, "C:\\OTHER.RNT", index)) {
    if (src.open) std::abort();
    return 0;
  }
  std::string value;
  for (int n = 0; n < x1007::kFieldCount * 2 && form::next_source_field(src, value); ++n)
    if (value.size() > static_cast<size_t>(form::kSourceValueMax)) std::abort();
  form::close_source_report(src);
  return 0;
}
