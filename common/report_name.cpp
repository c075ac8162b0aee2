// The report-name, queue-name and report-extension checks: a name reaches
// file names, derived names and command lines only after passing them.
#include "common/report_name.h"

#include "common/text.h"

#include <cctype>

namespace x1007 {
namespace {

constexpr size_t kBaseMax = 8;
constexpr std::string_view kDerivedLetters = "KAD$SP!";  // backup, addendum, documents, ...

bool name_char(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  return std::isalnum(u) || c == '_' || c == '-';
}

// The name as it may be shown: printable ASCII only, and not endless.
std::string shown(std::string_view name) {
  std::string out;
  for (char c : name) {
    if (out.size() >= 40) {
      out += "...";
      break;
    }
    unsigned char u = static_cast<unsigned char>(c);
    out += (u >= 0x20 && u < 0x7F) ? c : '?';
  }
  return out;
}

// Length of the leading run of name characters.
size_t base_length(std::string_view name) {
  size_t n = 0;
  while (n < name.size() && name_char(name[n])) ++n;
  return n;
}

// The base names DOS keeps for its devices; a report of that name could never
// be written (every save would go to the device).
bool device_base(std::string_view base) {
  static constexpr std::string_view kDevices[] = {"CON", "NUL", "PRN", "AUX", "CLOCK$"};
  for (std::string_view d : kDevices)
    if (equals_nocase(base, d)) return true;
  if (base.size() == 4 &&
      (equals_nocase(base.substr(0, 3), "COM") || equals_nocase(base.substr(0, 3), "LPT")))
    return base[3] >= '1' && base[3] <= '9';
  return false;
}

// The message for a name that has the form of a name but cannot be one, or
// empty.
std::string refused_base(std::string_view name) {
  std::string why = refused_name_reason(name);
  return why.empty() ? why : "Invalid report name \"" + shown(name) + "\": " + why;
}

}  // namespace

std::string refused_name_reason(std::string_view name) {
  std::string_view base = name.substr(0, name.find('.'));
  if (device_base(base)) return upper(base) + " is a device name";
  if (!name.empty() && name[0] == '-') return "a name cannot start with '-'";
  return {};
}

std::string check_rptext(std::string_view rptext) {
  std::string what = "Report extension \"" + shown(rptext) + "\" in the launcher settings";
  if (rptext.size() != 3) return what + " must be three characters";
  for (char c : rptext) {
    if (!name_char(c)) return what + " may hold only letters, digits, '_' or '-'";
  }
  char last = static_cast<char>(std::toupper(static_cast<unsigned char>(rptext.back())));
  if (kDerivedLetters.find(last) != std::string_view::npos)
    return what + " cannot end in K, A, D, $, S, P or !: derived files would overwrite reports";
  // The print program takes a path ending in Q for a queue file.
  if (last == 'Q') return what + " cannot end in Q: reports would be taken for print queues";
  return {};
}

std::string check_report_name(std::string_view name, std::string_view rptext) {
  std::string bad = check_rptext(rptext);
  if (!bad.empty()) return bad;
  bad = refused_base(name);
  if (!bad.empty()) return bad;
  size_t n = base_length(name);
  bool ok = n >= 1 && n <= kBaseMax &&
            (n == name.size() || (name[n] == '.' && equals_nocase(name.substr(n + 1), rptext)));
  if (ok) return {};
  return "Invalid report name \"" + shown(name) + "\": use " + report_name_rule(rptext);
}

std::string report_name_rule(std::string_view rptext) {
  return "1 to 8 letters, digits, '_' or '-', with or without ." + std::string(rptext);
}

std::string check_queue_name(std::string_view name) {
  std::string bad = refused_base(name);
  if (!bad.empty()) return bad;
  size_t n = base_length(name);
  bool ok = n >= 1 && n <= kBaseMax && n < name.size() && name[n] == '.';
  if (ok) {
    std::string_view ext = name.substr(n + 1);
    ok = !ext.empty() && ext.size() <= 3 && base_length(ext) == ext.size() &&
         std::toupper(static_cast<unsigned char>(ext.back())) == 'Q';
  }
  if (ok) return {};
  return "Invalid queue file name \"" + shown(name) +
         "\": use up to 8 letters, digits, '_' or '-', a '.', and up to 3 more ending in Q";
}

}  // namespace x1007
