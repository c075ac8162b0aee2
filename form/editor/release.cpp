// The release version file, the names checked before anything else runs,
// and the print-screen key.
#include <string>

#include "common/keyboard.h"
#include "common/launcher.h"
#include "common/report_name.h"
#include "common/text.h"
#include "form/editor/frame.h"
#include "platform/dosfs.h"

namespace form {

namespace {

constexpr int kCtrlZ = 0x1A;
constexpr int kVersionLines = 8;
constexpr size_t kVersionMax = 15;

// Line lengths as the file's writer laid them out: 254 characters each, the
// fifth line 244.
int line_limit(int line) { return line == 5 ? 244 : 254; }

x1007::PrintScreenHandler g_previous_print_screen = nullptr;

// A terminal has no screen printer to hand the request to.
void print_screen_request() {}

}  // namespace

std::string read_release_version(std::string_view rptext, std::string_view current) {
  std::string name = std::string(rptext.substr(0, rptext.find('\0'))) + "_MAP.FMI";
  plat::LineReader reader;
  if (!plat::reader_open(reader, name)) return std::string(current);
  // The text before the Ctrl-Z is for people; the version lines follow it.
  for (int c = plat::reader_getc(reader); c != kCtrlZ; c = plat::reader_getc(reader))
    if (c < 0) return std::string(current);
  if (plat::reader_getc(reader) != '1') return std::string(current);
  char line[256] = {};
  for (int i = 1; i <= kVersionLines; ++i) {
    // A file that ends early leaves the version as it was.
    if (!plat::reader_gets(reader, line, line_limit(i) + 1)) return std::string(current);
  }
  std::string_view version = x1007::trim_right(line);
  if (version.empty()) return std::string(current);
  return std::string(version.substr(0, kVersionMax));
}

std::string check_start_names(int argc, char** argv) {
  std::string rptext = x1007::report_extension();
  std::string message = x1007::check_rptext(rptext);
  if (!message.empty() || argc < 2) return message;
  return x1007::check_report_name(argv[1], rptext);
}

void install_print_screen() {
  g_previous_print_screen = x1007::set_print_screen_handler(print_screen_request);
}

void restore_print_screen() { x1007::set_print_screen_handler(g_previous_print_screen); }

}  // namespace form
