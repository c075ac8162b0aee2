// doc_prnt: prints a document library or a block file on PRN. Each string of
// each document goes out as lines ending in CR LF, with a blank line between
// documents. Run by form1007 with the file's DOS path as its one argument.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "common/launcher.h"
#include "form/addendum/block_file.h"
#include "platform/dosfs.h"
#include "platform/host_paths.h"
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

// The library browser names a library without its folder: a bare name that
// is not in the current folder is the one in the documents folder of the
// launcher block.
std::string file_to_print(const std::string& name) {
  const bool bare = name.find_first_of("\\/:") == std::string::npos;
  if (!bare || plat::file_exists(name) || !x1007::have_block()) return name;
  return x1007::build_path(x1007::setting::DOCPATH, name);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return fail("usage:", "doc_prnt FILE");
  std::string cwd = plat::host_working_directory();
  if (cwd.empty()) cwd = "/";
  plat::drives_init(std::getenv("XSHELL_DRIVES"), cwd.c_str());
  const std::string path = file_to_print(argv[1]);
  std::string bytes;
  if (!plat::file_exists(path) || !plat::read_whole_file(path, bytes, 16u << 20))
    return fail("cannot read", path);
  std::vector<std::vector<std::string>> docs;
  if (!form::decode_library(bytes, docs)) return fail("not a document file:", path);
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
  // A print command's own words say more than the broken pipe it left.
  std::string detail = plat::device_error_detail();
  if (!ok) return fail("printer error:", detail.empty() ? plat::device_error_text() : detail);
  return 0;
}
