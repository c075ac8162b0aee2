// Fuzzes the terminal key decoder (input split into reads, with deadlines
// between some of them) and the key script parser.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/keys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // first byte: how the rest is cut into reads; bit 7: a deadline after each
  size_t step = (data[0] & 0x0F) + 1;
  bool deadlines = (data[0] & 0x80) != 0;
  plat::KeyDecoder d;
  std::vector<int> out;
  for (size_t i = 1; i < size; i += step) {
    size_t n = size - i < step ? size - i : step;
    plat::decoder_feed(d, data + i, n, out);
    if (deadlines) plat::decoder_expire(d, out);
  }
  plat::decoder_expire(d, out);
  if (plat::decoder_has_pending(d)) __builtin_trap();
  for (int code : out) {
    if (code <= 0 || code > 0xFFFF) __builtin_trap();
  }

  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  plat::ScriptParse parse = plat::parse_key_script(text, data[0] % (text.size() + 1));
  if (parse.ok == !parse.error.empty()) __builtin_trap();
  for (const plat::ScriptKey& k : parse.keys) {
    if (k.code <= 0 || k.code > 0xFFFF || k.end_offset > text.size()) __builtin_trap();
  }
  return 0;
}
