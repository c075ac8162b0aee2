// doc_prnt: prints a document library or a block file on PRN. Each string of
// each document goes out as lines ending in CR LF, with a blank line between
// documents. Run by form1007 with the file's DOS path as its one argument.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "form/block_file.h"
#include "platform/dosfs.h"
#include "platform/printer_device.h"

namespace {

int fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "doc_prnt: %s %s\n", what, detail.c_str());
  return 1;
}

constexpr size_t kPrintWidth = 77;  // the width of an addendum line

// One line of text as printer lines of at most 77 columns, broken at the
// last blank that fits (a word longer than that is cut).
void wrap_line(std::string_view line, std::string& out) {
  while (line.size() > kPrintWidth) {
    size_t cut = line.rfind(' ', kPrintWidth);
    size_t next = cut + 1;
    if (cut == std::string_view::npos || cut == 0) cut = next = kPrintWidth;
    out.append(line.substr(0, cut));
    out += "\r\n";
    line = line.substr(next);
  }
  out.append(line);
  out += "\r\n";
}

// A string's text as printer lines: CR (with or without LF) and LF inside
// it end lines; a string not ending in one ends its last line.
std::string printer_lines(const std::string& s) {
  std::string out;
  std::string_view rest(s);
  while (!rest.empty()) {
    size_t end = rest.find_first_of("\r\n");
    wrap_line(rest.substr(0, end), out);
    if (end == std::string_view::npos) break;
    size_t skip = rest[end] == '\r' && end + 1 < rest.size() && rest[end + 1] == '\n' ? 2 : 1;
    rest = rest.substr(end + skip);
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return fail("usage:", "doc_prnt FILE");
  char cwd[4096];
  if (::getcwd(cwd, sizeof cwd) == nullptr) std::snprintf(cwd, sizeof cwd, "/");
  plat::drives_init(std::getenv("XSHELL_DRIVES"), cwd);
  std::string bytes;
  if (!plat::file_exists(argv[1]) || !plat::read_whole_file(argv[1], bytes, 16u << 20))
    return fail("cannot read", argv[1]);
  std::vector<std::vector<std::string>> docs;
  if (!form::decode_library(bytes, docs)) return fail("not a document file:", argv[1]);
  std::string out;
  for (size_t d = 0; d < docs.size(); ++d) {
    if (d > 0) out += "\r\n";
    for (const std::string& s : docs[d])
      if (!s.empty()) out += printer_lines(s);
  }
  plat::Device prn = plat::device_open("PRN");
  if (!prn) return fail("cannot open PRN:", plat::device_error_text());
  bool ok = plat::device_write(prn, out.data(), out.size());
  ok = plat::device_close(prn) && ok;
  if (!ok) return fail("printer error:", plat::device_error_text());
  return 0;
}
