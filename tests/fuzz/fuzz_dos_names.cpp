// Arbitrary DOS paths, patterns and report names: resolution stays below the
// drive roots, the matcher and the name checks never misbehave.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/report_name.h"
#include "platform/dosfs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = plat::drives_init("C=/nonexistent/x1007c;D=/nonexistent/x1007d", "/");
  (void)ready;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  plat::Resolved r = plat::resolve_path(text);
  if (r.kind == plat::PathKind::file) {
    std::string_view h = r.host;
    bool inside = h == "/nonexistent/x1007c" || h.substr(0, 20) == "/nonexistent/x1007c/" ||
                  h == "/nonexistent/x1007d" || h.substr(0, 20) == "/nonexistent/x1007d/";
    if (!inside || h.find("/../") != std::string_view::npos) std::abort();
  }
  size_t cut = text.find('|');
  if (cut != std::string_view::npos)
    plat::dos_wildcard_match(text.substr(0, cut), text.substr(cut + 1));
  std::string msg = x1007::check_report_name(text, "RNT");
  if (msg.empty()) {
    // An accepted name is a plain file name: no separators, no drive, no blanks.
    if (text.find_first_of("\\/: \t\r\n;$") != std::string_view::npos) std::abort();
  }
  x1007::check_queue_name(text);
  return 0;
}
