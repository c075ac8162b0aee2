// The installation's settings file and the launcher block built from it.
#include "tools/xshell/settings.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/launcher.h"
#include "common/setting_lines.h"
#include "common/text.h"

namespace xshell {

namespace st = x1007::setting;

// Turns the installation's settings between three forms: text lines of NAME = value, a Settings
// object, and the 2048-byte launcher block. One static table drives the work: its rows give the
// defaults, the rule a value is checked by, and the place and width of the value in the block.
// parse_settings starts from the defaults and lets lines that pass their check replace them;
// fill_block checks again and writes the block, and read_block goes the other way. A second table
// holds the environment settings, which are parsed and written as text but never enter the block.
// The offsets count from kSettingsBase, not from the start of the block.
const std::vector<SettingDef>& setting_defs() {
  // clang-format off
  static const std::vector<SettingDef> defs = {
      // name          kind                    offset          size  default
      {"MASPATH",    SettingKind::path_pair, st::MASPATH,    64, "C:\\"},
      {"DATPATH",    SettingKind::path_pair, st::DATPATH,    64, "C:\\DATA\\"},
      {"DEFPATH",    SettingKind::path_pair, st::DEFPATH,    64, "C:\\DEFAULT\\"},
      {"DOCPATH",    SettingKind::path_pair, st::DOCPATH,    64, "C:\\DOCS\\"},
      {"PIMPATH",    SettingKind::path_pair, st::PIMPATH,    64, "C:\\PICTURES\\"},
      {"ADDPATH",    SettingKind::path_pair, st::ADDPATH,    64, "C:\\DATA\\"},
      {"TEXTPATH",   SettingKind::path_pair, st::TEXTPATH,   64, "C:\\TEXT\\"},
      {"PAKPATH",    SettingKind::path_pair, st::PAKPATH,    64, "C:\\PAK\\"},
      {"COMPATH",    SettingKind::path_pair, st::COMPATH,    64, "C:\\COMPS\\"},
      {"COPYPATH",   SettingKind::path_pair, st::COPYPATH,   64, "C:\\COPY\\"},
      {"ARCPATH",    SettingKind::path_pair, st::ARCPATH,    64, "C:\\ARCHIVE\\"},
      {"UTILPATH",   SettingKind::path_pair, st::UTILPATH,   64, "C:\\UTIL\\"},
      {"PROGPATH",   SettingKind::path_pair, st::PROGPATH,   64, "C:\\PROG\\"},
      {"PRINTPATH",  SettingKind::path_pair, st::PRINTPATH,  64, "C:\\PROG\\"},
      {"RPTEXT",     SettingKind::text,      st::RPTEXT,      4, "RNT"},
      {"SELFNAME",   SettingKind::text,      st::SELFNAME,   34, "FORM1007.EXE"},
      {"PRINTNAME",  SettingKind::text,      st::PRINTNAME,  34, "K1007.EXE"},
      {"ALTSELECT",  SettingKind::byte,      st::ALTSELECT,   1, "0"},
      {"COLORS",     SettingKind::colours,   st::COLORS,     16,
       "0F 0B 08 03 07 0E 03 0F 0A 0E 1F 07 0F 0F 07 0F"},
      {"BACKUP",     SettingKind::byte,      st::BACKUP,      1, "1"},
      {"GROSSLIMIT", SettingKind::byte,      st::GROSSLIMIT,  1, "25"},
      {"NETLIMIT",   SettingKind::byte,      st::NETLIMIT,    1, "15"},
      {"LINELIMIT",  SettingKind::byte,      st::LINELIMIT,   1, "10"},
      {"PRINTOFFSETS", SettingKind::hex_byte, st::PRINTOFFSETS, 1, "00"},
      {"ZEROTEXT0",  SettingKind::text,      st::ZEROTEXT,      8, "0"},
      {"ZEROTEXT1",  SettingKind::text,      st::ZEROTEXT + 16, 8, "0"},
      {"ZEROTEXT2",  SettingKind::text,      st::ZEROTEXT + 32, 8, "0"},
      {"ZEROTEXT3",  SettingKind::text,      st::ZEROTEXT + 48, 8, "0"},
      {"PRINTZERO0", SettingKind::text,      st::PRINTZERO,      8, "0"},
      {"PRINTZERO1", SettingKind::text,      st::PRINTZERO + 16, 8, "0"},
      {"PRINTZERO2", SettingKind::text,      st::PRINTZERO + 32, 8, "0"},
      {"PRINTZERO3", SettingKind::text,      st::PRINTZERO + 48, 8, "0"},
      {"INSERTMODE", SettingKind::byte,      st::INSERTMODE,  1, "1"},
      {"AUTOSAVE",   SettingKind::byte,      st::AUTOSAVE,    1, "5"},
      {"UPCASE",     SettingKind::byte,      st::UPCASE,      1, "0"},
      {"SIGNADJ",    SettingKind::byte,      st::SIGNADJ,     1, "1"},
      {"AUTOSPILL",  SettingKind::byte,      st::AUTOSPILL,   1, "1"},
      {"AUTOIMPORT", SettingKind::byte,      st::AUTOIMPORT,  1, "0"},
      {"COMPSCHILD", SettingKind::byte,      st::COMPSCHILD,  1, "0"},
      {"ABBREV1",    SettingKind::text,      st::ABBREVS + 0 * 15,  15, "SSimilar"},
      {"ABBREV2",    SettingKind::text,      st::ABBREVS + 1 * 15,  15, "ESuperior"},
      {"ABBREV3",    SettingKind::text,      st::ABBREVS + 2 * 15,  15, "IInferior"},
      {"ABBREV4",    SettingKind::text,      st::ABBREVS + 3 * 15,  15, "GGood"},
      {"ABBREV5",    SettingKind::text,      st::ABBREVS + 4 * 15,  15, "AAverage"},
      {"ABBREV6",    SettingKind::text,      st::ABBREVS + 5 * 15,  15, "FFair"},
      {"ABBREV7",    SettingKind::text,      st::ABBREVS + 6 * 15,  15, "NNone"},
      {"ABBREV8",    SettingKind::text,      st::ABBREVS + 7 * 15,  15, "LLease"},
      {"ABBREV9",    SettingKind::text,      st::ABBREVS + 8 * 15,  15, "MMonthly"},
      {"ABBREV10",   SettingKind::text,      st::ABBREVS + 9 * 15,  15, "OOwner"},
      {"ABBREV11",   SettingKind::text,      st::ABBREVS + 10 * 15, 15, "PProperty Mgr."},
  };
  // clang-format on
  return defs;
}

// These settings have no offset because fill_block and read_block pass them by. They have no
// default either: Settings.environment holds a name only after a line has set it. The size counts
// one more than the longest value, so NEWFROMDEFAULTS with 2 takes a single character. A fourth
// column lists the accepted words, separated by '|'.
const std::vector<EnvSettingDef>& env_setting_defs() {
  static const std::vector<EnvSettingDef> defs = {
      // name        variable     size
      {"PLOTTOKEN", "PLOTTOKEN", 64},  // the key the plot program expects as its last argument
      {"NEWFROMDEFAULTS", "NEWFROMDEFAULTS", 2},  // 0: a new report starts empty, not from DEFAULTS
      {"PAPER", "X1007_PAPER", 8, "LETTER|A4"},   // the sheet every print route lays out for
      {"COMPSDB", "COMPSDB", 200},                // the data service's store on an office server
      // yes or no: the terminal clears in the current background colour
      // (unset: known from the terminal's name and terminfo entry)
      {"ERASEINCOLOUR", "X1007_ERASE_IN_COLOUR", 4, "YES|NO"},
      // Pictures of the appraiser's and the reviewer's signatures for the
      // rent schedule's signature lines in the PDF (a path, one word).
      {"SIGNATURE", "X1007_SIGNATURE", 200},
      {"REVIEWSIGNATURE", "X1007_REVIEWSIGNATURE", 200},
  };
  return defs;
}

// Every name of the table gets an entry here, in table order. parse_settings depends on that,
// since it only overwrites entries of values and never adds one.
Settings default_settings() {
  Settings s;
  for (const auto& d : setting_defs()) s.values.emplace_back(d.name, d.default_value);
  return s;
}

// The name must match in case, unlike in find_def, so callers pass the spelling of the tables. An
// unknown name and a setting that is empty give the same empty string.
std::string setting_value(const Settings& s, const std::string& name) {
  for (const auto& kv : s.values)
    if (kv.first == name) return kv.second;
  for (const auto& kv : s.environment)
    if (kv.first == name) return kv.second;
  return {};
}

// Case is ignored so that a settings file may write "datpath". Callers then go on with the name of
// the row found, which keeps the stored names in the one spelling setting_value compares with. The
// pointer is into the static table and stays valid.
static const SettingDef* find_def(const std::string& name) {
  for (const auto& d : setting_defs())
    if (x1007::equals_nocase(d.name, name)) return &d;
  return nullptr;
}

static const EnvSettingDef* find_env_def(const std::string& name) {
  for (const auto& d : env_setting_defs())
    if (x1007::equals_nocase(d.name, name)) return &d;
  return nullptr;
}

// An environment setting is one word: it is handed on as one argument of a
// command line that is split at blanks.
std::string check_env_value(const EnvSettingDef& d, const std::string& v) {
  // The size leaves room for a closing zero: PAPER with 8 takes at most 7 characters.
  if (static_cast<int>(v.size()) >= d.size) return "text too long";
  for (char c : v)
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F)
      return "one word without blanks is needed";
  // An empty value passes even where a list of words is given, so a line can leave the setting
  // blank.
  if (d.choices != nullptr && !v.empty()) {
    std::string_view all = d.choices;
    for (size_t at = 0;;) {
      size_t bar = all.find('|', at);
      // For the last word bar is npos, and the huge count npos - at is cut by substr to what
      // remains. With "LETTER|A4" the first turn compares characters 0 to 5, "LETTER"; the second
      // starts at 7 and compares "A4".
      if (x1007::equals_nocase(std::string(all.substr(at, bar - at)), v)) return {};
      if (bar == std::string_view::npos) break;
      at = bar + 1;
    }
    // The message shows the words with blanks for the bars, as in "one of LETTER A4 is needed".
    std::string list(all);
    for (char& c : list)
      if (c == '|') c = ' ';
    return "one of " + list + " is needed";
  }
  return {};
}

// The name of a setting line ("NAME = value"); empty for comments, blank
// lines and lines without '='.
static std::string line_name(std::string_view line) {
  std::string_view body = x1007::trim(line), name, value;
  if (body.empty() || body[0] == '#' || !x1007::split_setting(body, name, value)) return {};
  return std::string(name);
}

// A newline ends a line rather than starting another, so "A\nB\n" gives two lines and an empty
// text none. Blank lines in between are kept as empty strings; add_missing_settings needs them to
// tell which comments belong to a setting.
static std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t nl = text.find('\n', pos);
    lines.push_back(text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos));
    pos = nl == std::string::npos ? text.size() : nl + 1;
  }
  return lines;
}

// True when the ".." of a directory text reach above the drive root, as in
// "\..\..\outside\"; the programs would stop at the root, the launcher must
// never create or write anything there.
static bool climbs_above_root(const std::string& dir) {
  // The depth is tested at each "..", not at the end, so a later directory cannot make up for a
  // climb. "\A\..\B\" goes 1, 0, 1 and is accepted; "\..\B\" reaches -1 at its first part and is
  // refused.
  int depth = 0;
  std::string part;
  // The loop runs one step past the end so that a last part without a closing separator is counted
  // too.
  for (size_t i = 0; i <= dir.size(); ++i) {
    if (i < dir.size() && dir[i] != '\\' && dir[i] != '/') {
      part += dir[i];
      continue;
    }
    if (part == "..") {
      if (--depth < 0) return true;
    } else if (!part.empty() && part != ".") {
      ++depth;
    }
    part.clear();
  }
  return false;
}

// Checks a value against its kind; empty when acceptable.
static std::string check_value(const SettingDef& d, const std::string& v) {
  switch (d.kind) {
    case SettingKind::path_pair: {
      if (v.empty()) return {};  // current drive and directory
      if (v == "0:") return {};  // the master path
      if (v.size() < 2 || v[1] != ':' || !x1007::is_letter(v[0]))
        return "a path must begin with a drive letter and ':'";
      std::string dir = v.substr(2);
      if (!dir.empty() && dir.back() != '\\') return "a directory must end in a backslash";
      // Only the directory counts against the size, as the drive has its own three bytes in the
      // block. With 64 it may have 63 characters and a closing zero.
      if (static_cast<int>(dir.size()) >= d.size) return "directory too long";
      if (climbs_above_root(dir)) return "the path climbs above the drive root";
      return {};
    }
    case SettingKind::text:
      if (static_cast<int>(v.size()) >= d.size) return "text too long";
      return {};
    case SettingKind::byte: {
      if (v.empty()) return "a number is needed";
      char* end = nullptr;
      long n = std::strtol(v.c_str(), &end, 10);
      // The rest of the text must be empty, so "5x" is refused. Negative numbers are taken for the
      // bytes that are signed in use: -1 is stored as 255. A number too large for long comes back
      // as the largest long and fails the range test.
      if (*end != 0 || n < -128 || n > 255) return "a number from -128 to 255 is needed";
      return {};
    }
    case SettingKind::hex_byte: {
      char* end = nullptr;
      long n = std::strtol(v.c_str(), &end, 16);
      if (v.empty() || *end != 0 || n < 0 || n > 255) return "a hexadecimal byte is needed";
      return {};
    }
    case SettingKind::colours: {
      int count = 0;
      const char* p = v.c_str();
      while (*p) {
        while (*p == ' ') ++p;
        if (!*p) break;
        char* end = nullptr;
        long n = std::strtol(p, &end, 16);
        // Without the test for end == p a character that is no hexadecimal digit would keep p in
        // place and the loop would never end. Two bytes written together, as "0F0B", read as one
        // number above 255 and are refused.
        if (end == p || n < 0 || n > 255) return "16 hexadecimal bytes are needed";
        ++count;
        p = end;
      }
      // fill_block reads exactly 16 numbers without checking for the end of the text, so fewer
      // must not pass here.
      if (count != 16) return "16 hexadecimal bytes are needed";
      return {};
    }
  }
  return {};
}

// A bad line adds a message to errors and is skipped; the rest is still read, and the setting
// keeps what it had, from an earlier line or the defaults. When a name comes twice, the last
// acceptable line counts. The result is therefore usable even when errors is not empty.
Settings parse_settings(const std::string& text, std::vector<std::string>& errors) {
  Settings s = default_settings();
  x1007::SettingLines lines{text};
  std::string_view body, name_text, value_text;
  while (x1007::next_setting_line(lines, body)) {
    const int line_no = lines.number;
    if (!x1007::split_setting(body, name_text, value_text)) {
      errors.push_back(
          x1007::format("line %d: no '=' in \"%.40s\"", line_no, std::string(body).c_str()));
      continue;
    }
    std::string name(name_text);
    std::string value(value_text);
    if (const EnvSettingDef* e = find_env_def(name)) {
      std::string problem = check_env_value(*e, value);
      if (!problem.empty()) {
        errors.push_back(x1007::format("line %d: %s: %s", line_no, e->name, problem.c_str()));
        continue;
      }
      // A repeated name replaces its entry, so environment holds one entry for a name and
      // format_settings writes it once.
      auto at = std::find_if(s.environment.begin(), s.environment.end(),
                             [&](const auto& kv) { return kv.first == e->name; });
      if (at == s.environment.end()) {
        s.environment.emplace_back(e->name, value);
      } else {
        at->second = value;
      }
      continue;
    }
    const SettingDef* d = find_def(name);
    if (!d) {
      errors.push_back(x1007::format("line %d: unknown setting %s", line_no, name.c_str()));
      continue;
    }
    std::string problem = check_value(*d, value);
    if (!problem.empty()) {
      errors.push_back(x1007::format("line %d: %s: %s", line_no, d->name, problem.c_str()));
      continue;
    }
    for (auto& kv : s.values)
      if (kv.first == d->name) kv.second = value;
  }
  return s;
}

// The text is built anew from names and values alone. Comments and unknown lines of the file the
// settings came from are not in Settings and so are lost; add_missing_settings is the way to
// extend a file and keep its own text.
std::string format_settings(const Settings& s) {
  std::string out =
      "# Launcher settings of this installation: NAME = value.\n"
      "# Paths are a drive and a directory ending in '\\'; 0: stands for MASPATH.\n";
  for (const auto& kv : s.values) out += kv.first + " = " + kv.second + "\n";
  for (const auto& kv : s.environment) out += kv.first + " = " + kv.second + "\n";
  return out;
}

// Works on the lines, not on parsed values, so the user's text stays as it is, with new settings
// only appended. A name counts as present even if its value is not acceptable. A setting that is
// commented out counts as missing, since line_name gives nothing for it, and is added again.
std::string add_missing_settings(const std::string& text, const std::string& shipped) {
  std::vector<std::string> have;
  for (const std::string& line : lines_of(text)) {
    std::string name = line_name(line);
    if (!name.empty()) have.push_back(x1007::upper(name));
  }
  std::string added;
  std::string comments;  // the comment lines above the next setting line
  for (const std::string& line : lines_of(shipped)) {
    std::string_view body = x1007::trim(line);
    if (!body.empty() && body[0] == '#') {
      comments += std::string(body) + "\n";
      continue;
    }
    std::string name = x1007::upper(line_name(line));
    if (!name.empty() && std::find(have.begin(), have.end(), name) == have.end()) {
      added += comments + std::string(body) + "\n";
      // Remembering the name adds a setting only once even if the shipped text lists it twice.
      have.push_back(name);
    }
    // Any line that is no comment ends the group, a blank one included. Comments thus go along
    // only with the setting directly below them, and those of a setting already present are
    // dropped.
    comments.clear();
  }
  if (added.empty()) return text;
  std::string out = text;
  // Without this the first added line would be joined to a last line that has no newline.
  if (!out.empty() && out.back() != '\n') out += '\n';
  if (!out.empty()) out += '\n';  // the added lines stand apart
  return out + added;
}

// Clearing the whole field first leaves no rest of an earlier, longer text and puts a zero after
// the new one. A value of size characters or more is cut to size - 1.
static void put_text(uint8_t* at, int size, const std::string& v) {
  std::memset(at, 0, static_cast<size_t>(size));
  std::memcpy(at, v.data(), std::min(v.size(), static_cast<size_t>(size - 1)));
}

// The block must have room for 2048 bytes. On false, error names the setting, and the block is
// only partly filled: the rows before the failing one are already written. Use it only after true.
bool fill_block(const Settings& s, uint8_t* block, std::string& error) {
  std::memset(block, 0, 2048);
  block[x1007::kSignature] = x1007::kSignatureValue;
  block[x1007::kClassByte] = x1007::kProgramClass;
  uint8_t* base = block + x1007::kSettingsBase;
  for (const auto& d : setting_defs()) {
    std::string v = setting_value(s, d.name);
    // The settings need not come from parse_settings, so each value is checked before the
    // unchecked conversions below. A name missing from s reads as empty, which passes for paths
    // and texts but is refused for numbers and colours.
    std::string problem = check_value(d, v);
    if (!problem.empty()) {
      error = std::string(d.name) + ": " + problem;
      return false;
    }
    switch (d.kind) {
      case SettingKind::path_pair:
        // "0:" goes into both halves, the drive and the directory, and read_block knows the master
        // path by that pair.
        if (v == "0:") {
          put_text(base + d.offset, 3, "0:");
          put_text(base + d.offset + 3, 64, "0:");
        } else if (v.empty()) {
          put_text(base + d.offset, 3, "");
          put_text(base + d.offset + 3, 64, "");
        } else {
          // A path is split after its colon: "c:\DATA\" is stored as "C:" in the first 3 bytes and
          // "\DATA\" in the 64 after them. Only the drive is put in capitals. The widths 3 and 64
          // must stay the same here, in read_block and in the table's path rows.
          put_text(base + d.offset, 3, x1007::upper(v.substr(0, 2)));
          put_text(base + d.offset + 3, 64, v.substr(2));
        }
        break;
      case SettingKind::text: put_text(base + d.offset, d.size, v); break;
      case SettingKind::byte:
        base[d.offset] = static_cast<uint8_t>(std::strtol(v.c_str(), nullptr, 10));
        break;
      case SettingKind::hex_byte:
        base[d.offset] = static_cast<uint8_t>(std::strtol(v.c_str(), nullptr, 16));
        break;
      case SettingKind::colours: {
        const char* p = v.c_str();
        for (int i = 0; i < 16; ++i) {
          char* end = nullptr;
          // strtol skips the blanks before a number, and end becomes the start of the next one.
          base[d.offset + i] = static_cast<uint8_t>(std::strtol(p, &end, 16));
          p = end;
        }
        break;
      }
    }
  }
  return true;
}

// Stops at the first zero or after size bytes, so a field filled to its last byte does not run on
// into the next.
static std::string text_at(const uint8_t* at, int size) {
  std::string v;
  for (int i = 0; i < size && at[i]; ++i) v += static_cast<char>(at[i]);
  return v;
}

// Gives the values in table order and leaves environment empty, as the block holds none of it. A
// value may come back in another spelling for the same byte: a setting of -1 reads as "255", and
// filling a block from that gives the same byte again.
Settings read_block(const uint8_t* block) {
  Settings s;
  const uint8_t* base = block + x1007::kSettingsBase;
  for (const auto& d : setting_defs()) {
    std::string v;
    switch (d.kind) {
      case SettingKind::path_pair: {
        std::string drive = text_at(base + d.offset, 3);
        std::string dir = text_at(base + d.offset + 3, 64);
        // Joining the halves of the master path would give "0:0:", which check_value refuses.
        // Other paths are simply put together again, and two empty halves give the empty path.
        v = (drive == "0:" && dir == "0:") ? "0:" : drive + dir;
        break;
      }
      case SettingKind::text: v = text_at(base + d.offset, d.size); break;
      case SettingKind::byte: v = std::to_string(base[d.offset]); break;
      case SettingKind::hex_byte: v = x1007::format("%02X", base[d.offset]); break;
      case SettingKind::colours:
        // Only the numbers after the first get a blank before them, so the text has the form of
        // the table's default and passes check_value again.
        for (int i = 0; i < 16; ++i) v += x1007::format(i ? " %02X" : "%02X", base[d.offset + i]);
        break;
    }
    s.values.emplace_back(d.name, v);
  }
  return s;
}

}  // namespace xshell
