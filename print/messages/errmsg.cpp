// Texts of the loader's error codes and the error box that reports them.
#include "print/messages/errmsg.h"

#include <string>

#include "common/screen.h"
#include "common/text.h"
#include "print/messages/messages.h"

namespace print {

namespace {

// Indexed by code; code 0 is unused. Codes 7, 8 and 13 are kept for the file
// formats' sake although no reader raises them.
constexpr const char* kErrorTexts[] = {
    "",                                    // 0
    "Premature end of file",               // 1
    "Wrong line type",                     // 2
    "Line to long",                        // 3
    "Syntax bad",                          // 4
    "Token type conflict with line type",  // 5
    "Premature end of line",               // 6
    "Replace %%? dest string full",        // 7
    "Replace %%? pair unknown",            // 8
    "Expected end of data block",          // 9
    "PAK copies out of range",             // 10
    "Too many PAK blocks",                 // 11
    "Too many commands in PAK block",      // 12
    "PAK print page number out of range",  // 13
    "PAK Type A line # of agrs wrong",     // 14
    "Number value out of range",           // 15
    "Too many number tokens",              // 16
    "Wrong number of number tokens",       // 17
    "Need version line",                   // 18
    "Wrong file version",                  // 19
    "No find ?0.PAK or ?-A.PAK",           // 20
    "To many printers defined",            // 21
    "Modifier on invalid line type",       // 22
    "Line type modifier out of range",     // 23
};
// The upper bound 23 in error_text is written by hand; this check stops the build when an entry is
// added or dropped, so that the bound and the table are changed together.
static_assert(sizeof(kErrorTexts) / sizeof(kErrorTexts[0]) == 24);

constexpr const char* kRLineText = "R line not allowed in non-paging/expando PAK files";

}  // namespace

// An empty result means the code has no text, which error_message tests for. Code 0 is refused as
// well, although the table has an entry for it. The views point at literals, so they stay valid
// after the return.
std::string_view error_text(int code) {
  if (code == pakerr::r_line) return kRLineText;
  if (code < 1 || code > 23) return {};
  return kErrorTexts[code];
}

std::string error_message(int code, int line, std::string_view name) {
  if (code == pakerr::r_line) return kRLineText;
  std::string_view text = error_text(code);
  if (text.empty()) return "errmsg()";
  // A string_view need not end in a zero byte, so both views are passed with their lengths.
  return x1007::format("%.*s. {L%d [%.*s]}", int(text.size()), text.data(), line, int(name.size()),
                       name.data());
}

std::string reader_error_message(const PakReader& r) {
  return error_message(r.error, r.error_line, r.name);
}

void errmsg(const PakReader& r) {
  // The version list has to be drawn first: the call below does not return, and its box opens over
  // the list from row 10 down.
  if (r.bad_version) show_version_screen();
  errmsg(r.error, r.error_line, r.name);
}

void errmsg(int code, int line, std::string_view name) {
  std::string message = error_message(code, line, name);
  // The text is passed as an argument because a file name may hold a percent sign, and because
  // error() cuts its format, but not its arguments, at 200 characters.
  error("%s", message.c_str());
}

void show_version_screen() {
  x1007::clear_screen(x1007::cls::blank);
  tty_home();
  tty_print(x1007::format("Print version: %s\n\nPAK/PCD files. Version numbers that will work:\n",
                          kPrintVersion));
  for (const char* v : kFileVersions) tty_print(x1007::format("    %s\n", v));
}

}  // namespace print
