// Variable replacement: the first stage (paths, report and print settings) and
// the second (photo variables), with their size rule and warnings.
#include "print/pak/replace.h"

#include <cstdlib>

#include "common/launcher.h"
#include "common/text.h"
#include "platform/dosfs.h"
#include "print/messages/messages.h"
#include "print/output/output.h"
#include "print/pak/photo_vars.h"
#include "print/printers/config.h"
#include "print/start/state.h"

namespace print {

// Turns the text of a PAK command into what is run, replacing names between ampersands in two
// stages. current_values() gathers the program state into one ReplaceValues, replace_with()
// substitutes the first-stage names and copies unknown ones through, and hard_replace_with() then
// resolves what is left through a lookup, where an unknown name is a failure. Those two work only
// on their arguments; replace(), hard_replace() and replace_command() feed them the shared state
// and turn a failure into a warning and an empty result. The first stage has to run first, because
// the second rejects its names.
ReportNumbers g_numbers;
std::string g_report_name;

namespace {

// First-stage names in the order they are tried; each is matched as a prefix
// together with its closing ampersand.
// clang-format off
enum Var {
  // The order must match kVarNames entry by entry, since the index found there is passed to
  // value_of() as a Var. The static_assert compares only the counts, so two swapped names would
  // compile and give wrong values.
  OUTDEV, FILE_, APPR, RAPPR, CLIENT, MASPATH, DATPATH, DEFPATH, DOCPATH, PIMPATH,
  ADDPATH, TEXTPATH, PAKPATH, COMPATH, COPYPATH, ARCPATH, ORDER, TEMP, LTYPE, INA,
  PRTLINE, PIC, APIC, PP3, PROGPATH, kVarCount
};
// clang-format on
// clang-format off
constexpr const char* kVarNames[] = {
    "OUTDEV&",  "FILE&",    "APPR&",    "RAPPR&",  "CLIENT&",  "MASPATH&",
    "DATPATH&", "DEFPATH&", "DOCPATH&", "PIMPATH&", "ADDPATH&", "TEXTPATH&",
    "PAKPATH&", "COMPATH&", "COPYPATH&", "ARCPATH&", "ORDER&",  "TEMP&",
    "LTYPE&",   "INA&",     "PRTLINE&", "PIC&",     "APIC&",    "PP3&",
    "PROGPATH&",
};
// clang-format on
static_assert(sizeof(kVarNames) / sizeof(kVarNames[0]) == kVarCount);

// Zero means that no number matched, so the variable becomes empty text rather than "0".
std::string number_or_empty(long n) { return n == 0 ? std::string() : std::to_string(n); }

// before_file is true when &FILE& follows directly, as in "&DATPATH&&FILE&". Only then can the
// DEFAULTS report switch a path to defpath; the same variable standing alone keeps its normal
// path. The picture and addendum paths switch only if the matching DEFAULTS file was found as
// well.
std::string value_of(const ReplaceValues& v, int var, bool before_file) {
  switch (var) {
    case OUTDEV: return v.outdev;
    case FILE_: return v.file;
    case APPR: return number_or_empty(v.appr);
    case RAPPR: return number_or_empty(v.rappr);
    case CLIENT: return number_or_empty(v.client);
    case MASPATH: return v.maspath;
    case DATPATH: return (before_file && v.defaults_report) ? v.defpath : v.datpath;
    case DEFPATH: return v.defpath;
    case DOCPATH: return v.docpath;
    case PIMPATH:
      return (before_file && v.defaults_report && v.defaults_picture) ? v.defpath : v.pimpath;
    case ADDPATH:
      return (before_file && v.defaults_report && v.defaults_addendum) ? v.defpath : v.addpath;
    case TEXTPATH: return v.textpath;
    case PAKPATH: return v.pakpath;
    case COMPATH: return v.compath;
    case COPYPATH: return v.copypath;
    case ARCPATH: return v.arcpath;
    case ORDER: return std::string(1, x1007::to_upper(v.order));
    case TEMP: return v.temp;
    case LTYPE: return v.ltype;
    case INA: return v.ina;
    case PRTLINE: return std::to_string(v.prtline);
    // These three have fixed texts that do not depend on the report or the settings.
    case PIC:
    case APIC: return "N";
    case PP3: return "FALSE";
    case PROGPATH: return v.progpath;
  }
  return {};
}

std::string pair_path(int pair) { return x1007::build_path(pair, ""); }

}  // namespace

// A quote inside the value closes the quoted word, adds an escaped quote and opens the word again.
// An empty value becomes '' and so still counts as one argument.
std::string shell_quoted(std::string_view value) {
  std::string out = "'";
  for (char c : value) {
    if (c == '\'') out += "'\\''";
    else out += c;
  }
  return out + "'";
}

ReplaceResult replace_with(const ReplaceValues& v, std::string_view source, std::string& dest,
                           int size, bool keep_double) {
  dest.clear();
  if (size > kReplaceSizeMax) return ReplaceResult::bad_size;
  // Two characters of the size stay unused: 127 allows 125 characters of text. Sizes below 2 give
  // 0 instead of wrapping around in the unsigned type.
  const size_t limit = size >= 2 ? size_t(size - 2) : 0;
  bool any = false;
  size_t i = 0;
  // Checks the length before adding, so a piece is added whole or not at all. Plain characters
  // count too, so a text that is too long fails even without a variable.
  auto append = [&](std::string_view text) {
    if (dest.size() + text.size() > limit) return false;
    dest += text;
    return true;
  };
  while (i < source.size()) {
    char c = source[i];
    if (c != '&') {
      if (!append(std::string_view(&c, 1))) return dest.clear(), ReplaceResult::failed;
      ++i;
      continue;
    }
    // Set by any ampersand, including a double one or an unknown name, so "unchanged" means that
    // the source had none.
    any = true;
    std::string_view rest = source.substr(i + 1);
    if (!rest.empty() && rest[0] == '&') {
      if (!append(keep_double ? "&&" : "&")) return dest.clear(), ReplaceResult::failed;
      i += 2;
      continue;
    }
    int found = -1;
    for (int k = 0; k < kVarCount; ++k) {
      // The closing ampersand is part of the compared name, so no name can match as the beginning
      // of a longer one.
      if (rest.substr(0, std::string_view(kVarNames[k]).size()) == kVarNames[k]) {
        found = k;
        break;
      }
    }
    if (found >= 0) {
      size_t len = std::string_view(kVarNames[found]).size();
      // rest starts after the opening ampersand. For "&DATPATH&&FILE&" len is 8, and the six
      // characters from there are "&FILE&".
      bool before_file = rest.substr(len, 6) == "&FILE&";
      std::string value = value_of(v, found, before_file);
      if (v.shell_quote) value = shell_quoted(value);
      if (!append(value)) return dest.clear(), ReplaceResult::failed;
      i += 1 + len;
      continue;
    }
    // An unknown name is copied with both ampersands for the second stage. For "&PHOTO1&" close is
    // 6 within rest, so 8 characters are copied and skipped.
    size_t close = rest.find('&');
    if (close == std::string_view::npos) return dest.clear(), ReplaceResult::failed;
    if (!append(source.substr(i, close + 2))) return dest.clear(), ReplaceResult::failed;
    i += close + 2;
  }
  if (!any) {
    dest.clear();
    return ReplaceResult::unchanged;
  }
  return ReplaceResult::replaced;
}

ReplaceResult hard_replace_with(PhotoLookup lookup, std::string_view text, std::string& dest,
                                int size) {
  dest.clear();
  if (size > kReplaceSizeMax) return ReplaceResult::bad_size;
  const size_t limit = size >= 2 ? size_t(size - 2) : 0;
  // At most 131 characters are taken over; anything beyond that is dropped before the scan.
  std::string work(text.substr(0, kHardWorkSize - 1));
  bool any = false;
  std::string out;
  size_t i = 0;
  while (i < work.size()) {
    char c = work[i];
    if (c != '&') {
      out.push_back(c);
      ++i;
    } else if (i + 1 < work.size() && work[i + 1] == '&') {
      out.push_back('&');
      i += 2;
    } else {
      size_t close = work.find('&', i + 1);
      std::string value;
      // A missing closing ampersand, a missing lookup and an unknown name all fail here. dest was
      // emptied at the start and is filled only at the end, so no partial text gets out. With
      // photo_variable as the lookup, a photo data file may already have been written when a later
      // part fails.
      if (close == std::string::npos || lookup == nullptr ||
          !lookup(std::string_view(work).substr(i + 1, close - i - 1), value))
        return ReplaceResult::failed;
      out += value;
      any = true;
      i = close + 1;
    }
    if (out.size() > limit) return ReplaceResult::failed;
  }
  dest = std::move(out);
  return any ? ReplaceResult::replaced : ReplaceResult::unchanged;
}

ReplaceValues current_values() {
  // The launcher offsets, not the variable numbers of the same names.
  namespace set = x1007::setting;
  ReplaceValues v;
  v.outdev = output_device();
  v.file = std::string(x1007::cut_at_dot(g_report_name));
  v.appr = g_numbers.appr;
  v.rappr = g_numbers.rappr;
  v.client = g_numbers.client;
  v.maspath = pair_path(set::MASPATH);
  v.datpath = pair_path(set::DATPATH);
  v.defpath = pair_path(set::DEFPATH);
  v.docpath = pair_path(set::DOCPATH);
  v.pimpath = pair_path(set::PIMPATH);
  v.addpath = pair_path(set::ADDPATH);
  v.textpath = pair_path(set::TEXTPATH);
  v.pakpath = pair_path(set::PAKPATH);
  v.compath = pair_path(set::COMPATH);
  v.copypath = pair_path(set::COPYPATH);
  v.arcpath = pair_path(set::ARCPATH);
  v.progpath = pair_path(set::PROGPATH);
  v.order = order_letter(g_print_state.order);
  const char* temp = std::getenv("TEMP");
  v.temp = temp != nullptr ? temp : "";
  const std::string& ltype = g_pcd.loaded.commands[7];
  // The first character of the stored command is dropped, so a text of one character or none gives
  // an empty value. The next value takes only the second character.
  v.ltype = ltype.size() > 1 ? ltype.substr(1) : std::string();
  const std::string& ina = g_pcd.loaded.commands[8];
  v.ina = ina.size() > 1 ? ina.substr(1, 1) : std::string();
  v.prtline = g_print_state.prtline;
  v.defaults_report = x1007::equals_nocase(v.file, "DEFAULTS");
  // The disk is asked only for the DEFAULTS report; for others both flags stay false, and
  // value_of() does not need them.
  if (v.defaults_report) {
    v.defaults_picture = plat::file_exists(
        x1007::build_path(set::DEFPATH, "DEFAULTS." + x1007::derived_extension('P')));
    v.defaults_addendum = plat::file_exists(
        x1007::build_path(set::DEFPATH, "DEFAULTS." + x1007::derived_extension('A')));
  }
  return v;
}

bool replace(std::string_view source, std::string& dest, int size) {
  if (size > kReplaceSizeMax) error("replace() hstr[] to small");
  ReplaceResult r = replace_with(current_values(), source, dest, size);
  if (r == ReplaceResult::unchanged) return false;
  if (r == ReplaceResult::failed) {
    // The copy supplies the terminating zero that %s needs and a string_view does not guarantee.
    std::string s(source.substr(0, 35));
    warning("replace() block %d, com %d <%.35s>", g_print_state.block, g_print_state.command,
            s.c_str());
    dest.clear();
  }
  // Also true after a failure, with dest empty, so that the caller uses the empty text and not the
  // unreplaced source.
  return true;
}

bool hard_replace(std::string_view text, std::string& dest, int size) {
  ReplaceResult r = hard_replace_with(photo_variable, text, dest, size);
  if (r == ReplaceResult::unchanged) {
    dest.clear();
    return false;
  }
  if (r == ReplaceResult::failed) {
    std::string s(text.substr(0, 35));
    warning("hard_replace() block %d, com %d <%.35s>", g_print_state.block, g_print_state.command,
            s.c_str());
    dest.clear();
  }
  return true;
}

bool replace_command(std::string_view source, std::string& dest) {
  ReplaceValues values = current_values();
  // The type character decides before any replacement: only the values put into an S command are
  // quoted.
  values.shell_quote = !source.empty() && source[0] == 'S';
  // Double ampersands are kept here; reduced already, a single one would look like the start of a
  // variable to the second stage.
  ReplaceResult first = replace_with(values, source, dest, kReplaceSize, true);
  if (first == ReplaceResult::failed) {
    std::string s(source.substr(0, 35));
    warning("replace() block %d, com %d <%.35s>", g_print_state.block, g_print_state.command,
            s.c_str());
    dest.clear();
    return true;
  }
  bool have = first == ReplaceResult::replaced;
  std::string work = have ? dest : std::string(source);
  std::string second;
  ReplaceResult r = hard_replace_with(photo_variable, work, second, kReplaceSize);
  if (r == ReplaceResult::failed) {
    std::string s(work.substr(0, 35));
    warning("hard_replace() block %d, com %d <%.35s>", g_print_state.block, g_print_state.command,
            s.c_str());
    dest.clear();
    return true;
  }
  // The second stage also reduces the "&&" the first one kept.
  if (r == ReplaceResult::replaced || have) {
    dest = std::move(second);
    return true;
  }
  return false;
}

}  // namespace print
