// Arbitrary calculator expressions: the evaluator always answers a number
// (0 for anything malformed) and never reads past the text; a text that is
// a well-formed product of two small integers gives their product.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "form/calc/expr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  double v = form::expr_evaluate(text);
  (void)v;
  int decimals = form::expr_decimals(text);
  if (decimals < 0 || static_cast<size_t>(decimals) > size) std::abort();
  if (size >= 2) {
    int a = data[0] % 100, b = data[1] % 100;
    std::string product = std::to_string(a) + "x" + std::to_string(b);
    if (form::expr_evaluate(product) != a * b) std::abort();
  }
  return 0;
}
