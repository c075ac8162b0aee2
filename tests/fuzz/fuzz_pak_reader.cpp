// Fuzz target: the PAK line reader and loader over arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "print/pak/pak.h"
#include "print/pak/pak_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  static std::unique_ptr<print::Pak> pak = std::make_unique<print::Pak>();
  const char orders[] = {'N', 'I', 'A'};
  char order = orders[size % 3];

  print::PakReader r;
  print::reader_start(r, text, "FUZZ.PAK");
  r.kind_count = int(size % 5);
  r.feed_count = int(size % 4);
  if (!print::load_pak_from(*pak, r, order)) (void)print::reader_error_message(r);

  // The bare line reader, through to the end or the first error.
  print::reader_start(r, text, "FUZZ.PCD");
  r.kind_count = 15;
  r.feed_count = 15;
  print::PakLine line;
  for (int n = 0; n < 100000; ++n) {
    if (!print::read_line(r, line, (n & 1) != 0) || line.type == print::kTypeEof) break;
  }

  print::reader_start(r, text, "FUZZ.PAK");
  std::string title;
  int printer = 0;
  print::read_pak_header_from(r, title, printer);
  return 0;
}
