// Reading "morv.pcd" and one printer definition out of it.
#include "print/printers/printer_config.h"

#include "common/text.h"
#include "platform/dosfs.h"
#include "print/start/script_memo.h"

namespace print {

namespace {

// Reads a line that must be of the given type; EOF and other types are the
// errors given.
bool expect(PakReader& r, PakLine& line, int type, int eof_code, int other_code,
            bool keep = false) {
  if (!read_line(r, line, keep)) return false;
  // The end of the file is tested first: kTypeEof also differs from the wanted type, and eof_code
  // would otherwise never be reported.
  if (line.type == kTypeEof) return reader_fail(r, eof_code);
  if (line.type != type) return reader_fail(r, other_code);
  return true;
}

// One option line: "F", or "L F" when locked. Returns the value letter
// upper-cased and sets locked.
bool option_value(PakReader& r, const std::string& text, char& value, bool& locked) {
  std::string_view t = x1007::skip_white(text);
  if (t.empty()) return reader_fail(r, pakerr::premature_eol);
  locked = false;
  char c = x1007::to_upper(t[0]);
  // 'L' is taken as the lock mark, so it cannot be a value itself. "L F" gives 'F' locked; "LF"
  // has no blank after the mark and ends as premature_eol.
  if (c == 'L') {
    size_t blank = t.find_first_of(" \t");
    std::string_view rest =
        blank == std::string_view::npos ? "" : x1007::skip_white(t.substr(blank));
    if (rest.empty()) return reader_fail(r, pakerr::premature_eol);
    locked = true;
    c = x1007::to_upper(rest[0]);
  }
  value = c;
  return true;
}

bool read_options(PakReader& r, ConfigOptions& o) {
  PakLine line;
  // The lines carry no names: their place alone says which option they set, so all five must be
  // there in this order.
  for (int i = 0; i < 5; ++i) {
    if (!expect(r, line, 'T', pakerr::premature_eof, pakerr::wrong_type)) return false;
    char v = 0;
    bool locked = false;
    if (!option_value(r, line.payload, v, locked)) return false;
    switch (i) {
      case 0:  // stage
        if (!stage_from_letter(v, o.stage)) return reader_fail(r, pakerr::syntax);
        o.stage.locked = locked;
        break;
      case 1:  // copies
        if (v < '1' || v > '9') return reader_fail(r, pakerr::number_range);
        // Kept as the character '1'..'9', not as a number.
        o.copies_default = v;
        o.copies_locked = locked;
        break;
      case 2:  // queuing: 'N' off, 'Q' on
        if (v != 'N' && v != 'Q') return reader_fail(r, pakerr::syntax);
        o.queuing = {v == 'Q', locked};
        break;
      case 3:  // order
        if (!order_from_letter(v, o.order)) return reader_fail(r, pakerr::syntax);
        o.order.locked = locked;
        break;
      case 4:  // spawning: 'N' through the launcher, 'S' started directly
        if (v != 'N' && v != 'S') return reader_fail(r, pakerr::syntax);
        o.spawn = {v == 'S', locked};
        break;
    }
  }
  // A sixth option line is an error: the section must close with '*' right here.
  if (!read_line(r, line, false)) return false;
  if (line.type != '*') return reader_fail(r, pakerr::expected_end);
  return true;
}

// A list of T lines ended by '*'.
bool read_names(PakReader& r, std::vector<std::string>& out, size_t max) {
  PakLine line;
  for (;;) {
    if (!read_line(r, line, false)) return false;
    if (line.type == '*') return true;
    if (line.type == kTypeEof) return reader_fail(r, pakerr::expected_end);
    if (line.type != 'T') return reader_fail(r, pakerr::wrong_type);
    // Tested after '*', so a list of exactly max names can still end; with max 15 the sixteenth
    // name fails.
    if (out.size() >= max) return reader_fail(r, pakerr::expected_end);
    out.push_back(line.payload);
  }
}

// The text of the configuration file; false, with the "not found" status,
// when it cannot be read.
bool read_config_text(std::string_view dos_path, std::string& text, ConfigStatus& missing) {
  if (read_script_file(dos_path, text, size_t(16) << 20)) return true;
  missing.ok = false;
  // A string_view need not end in a zero byte, hence the length passed with "%.*s".
  missing.message = x1007::format("loadpaper() Paper file [%.*s] not found",
                                  static_cast<int>(dos_path.size()), dos_path.data());
  return false;
}

// Takes off one colon at most: "LPT1:" becomes "LPT1", and a name without a colon stays as it is.
std::string cut_colon(std::string s) {
  if (!s.empty() && s.back() == ':') s.pop_back();
  return s;
}

}  // namespace

// One forward pass over the sections in file order: version, five printer lines, '*', five
// options, '*', the definitions up to a lone '*', then four name lists. Nothing is looked up by
// name, so a section added or moved here has to be counted in parse_definition too, which finds
// its place by the '*' lines.
ConfigStatus parse_printer_config(const std::string& text, std::string_view name,
                                  PrinterConfig& out) {
  ConfigStatus st;
  PakReader& r = st.reader;
  reader_start(r, text, name);
  // Modifiers in definitions are checked against the full range while the
  // lists that limit them are not read yet.
  r.kind_count = kMaxNames;
  r.feed_count = kMaxNames;
  out = PrinterConfig{};
  PakLine line;
  // Each exit goes through here, so ok is true only when the step succeeded and the reader holds
  // no error. The status is returned as a copy, reader included, for the error box.
  auto done = [&](bool ok) {
    st.ok = ok && r.error == 0;
    return st;
  };
  if (!read_version(r)) return done(false);
  // All five lines are required, used or not; an unused entry has definition 0.
  for (int i = 1; i <= kConfiguredPrinters; ++i) {
    if (!expect(r, line, 'N', pakerr::premature_eof, pakerr::wrong_type)) return done(false);
    if (line.count != 4) return done(reader_fail(r, pakerr::number_count));
    ConfiguredPrinter& p = out.printers[i];
    p.definition = r.numbers[0];
    p.feed = r.numbers[1];
    p.paper = r.numbers[2];
    p.kind = r.numbers[3];
  }
  if (!read_line(r, line, false)) return done(false);
  if (line.type != '*') return done(reader_fail(r, pakerr::expected_end));
  if (!read_options(r, out.options)) return done(false);
  // Definitions: name, device, any lines up to '*'; a '*' where a name is
  // expected ends the list.
  std::string names[kMaxDefinitions + 1], devices[kMaxDefinitions + 1];
  for (;;) {
    if (!read_line(r, line, false)) return done(false);
    if (line.type == '*') break;
    if (line.type == kTypeEof) return done(reader_fail(r, pakerr::premature_eof));
    if (line.type != 'T') return done(reader_fail(r, pakerr::wrong_type));
    // Checked before the increment, so d stays within 1..10 and inside both arrays.
    if (out.definitions >= kMaxDefinitions) return done(reader_fail(r, pakerr::too_many_printers));
    int d = ++out.definitions;
    names[d] = line.payload;
    if (!expect(r, line, 'T', pakerr::premature_eof, pakerr::wrong_type)) return done(false);
    devices[d] = cut_colon(line.payload);
    // The commands are only skipped here; parse_definition reads them for the one definition that
    // is asked for.
    for (;;) {
      if (!read_line(r, line, true)) return done(false);
      if (line.type == kTypeEof) return done(reader_fail(r, pakerr::premature_eof));
      if (line.type == '*') break;
    }
  }
  for (int i = 1; i <= kConfiguredPrinters; ++i) {
    ConfiguredPrinter& p = out.printers[i];
    // Has to wait until now, because the printer lines come before the definitions they point to.
    // A number outside the list leaves name and device empty.
    if (p.definition >= 1 && p.definition <= out.definitions) {
      p.name = names[p.definition];
      p.device = devices[p.definition];
    }
  }
  out.count = 0;
  // Counting stops at the first unused entry: definitions 2, 1, 0, 3, 0 give count 2, and printer
  // 4 is then not found by printer_with_paper. The bound is tested first, which keeps the index at
  // 5 or below.
  while (out.count < kConfiguredPrinters && out.printers[out.count + 1].definition != 0)
    ++out.count;
  // The || chain reads the lists in file order and stops at the first that fails.
  if (!read_names(r, out.kinds, kMaxNames) || !read_names(r, out.second_list, kMaxNames) ||
      !read_names(r, out.feeds, kMaxNames) || !read_names(r, out.papers, kMaxPapers))
    return done(false);
  out.kind_names = static_cast<int>(out.kinds.size());
  out.feed_names = static_cast<int>(out.feeds.size());
  return done(true);
}

namespace {

// The last text parsed and what came of it: a print queue reads the same
// configuration for every report (its definitions twice), and parsing it is
// the larger part of the cost.
struct LastConfig {
  // Tells "nothing parsed yet" from a parsed text that was empty.
  bool have = false;
  std::string text;
  ConfigStatus status;
  PrinterConfig config;
};
struct LastDefinition {
  bool have = false;
  std::string text;
  int definition = 0;
  ConfigStatus status;
  PrinterDefinition loaded;
};
LastConfig g_last_config;
LastDefinition g_last_definition;

}  // namespace

// The file is read on each call and only the parsing is saved: the whole text is compared, so an
// edited file is parsed again. A failed parse is remembered like a good one, and out then holds
// what was filled before the error; callers must look at ok first.
ConfigStatus read_printer_config(std::string_view dos_path, PrinterConfig& out) {
  std::string text;
  ConfigStatus missing;
  if (!read_config_text(dos_path, text, missing)) return missing;
  LastConfig& last = g_last_config;
  if (!last.have || last.text != text) {
    last.status = parse_printer_config(text, kConfigFile, last.config);
    // Moved only after the parse, which still reads it.
    last.text = std::move(text);
    last.have = true;
  }
  out = last.config;
  return last.status;
}

ConfigStatus parse_definition(const std::string& text, std::string_view name, int definition,
                              PrinterDefinition& out) {
  ConfigStatus st;
  out = PrinterDefinition{};
  // Refused before the reader starts, so this status carries a message and no reader error.
  if (definition < 1 || definition > kMaxDefinitions) {
    st.ok = false;
    st.message = x1007::format("loadpt() Bad config table value? location=%d", definition);
    return st;
  }
  PakReader& r = st.reader;
  reader_start(r, text, name);
  r.kind_count = kMaxNames;
  r.feed_count = kMaxNames;
  PakLine line;
  auto done = [&](bool ok) {
    st.ok = ok && r.error == 0;
    out.loaded = st.ok;
    return st;
  };
  if (!read_version(r)) return done(false);
  // Skips one '*' after the printer lines, one after the options and one for each earlier
  // definition. Definition 1 starts after 2 stars, definition 3 after 4. With only two definitions
  // in the file, asking for 3 meets the '*' that ends the list and fails as wrong_type.
  for (int stars = 0; stars < definition + 1;) {
    if (!read_line(r, line, false)) return done(false);
    if (line.type == kTypeEof) return done(reader_fail(r, pakerr::premature_eof));
    if (line.type == '*') ++stars;
  }
  if (!expect(r, line, 'T', pakerr::premature_eof, pakerr::wrong_type)) return done(false);
  out.name = line.payload;
  if (!expect(r, line, 'T', pakerr::premature_eof, pakerr::wrong_type)) return done(false);
  out.device = cut_colon(line.payload);
  // All eleven lines must be present; a command that is not used still needs its line, or the
  // later ones would take the wrong numbers.
  for (int i = 0; i < kPrinterCommands; ++i) {
    if (!read_line(r, line, true)) return done(false);
    if (line.type == kTypeEof) return done(reader_fail(r, pakerr::premature_eof));
    if (line.type != 'B' && line.type != 'C' && line.type != 'S' && line.type != 'W' &&
        line.type != 'Z')
      return done(reader_fail(r, pakerr::wrong_type));
    out.commands[i] = line.payload;
  }
  if (!expect(r, line, 'N', pakerr::premature_eof, pakerr::wrong_type)) return done(false);
  if (line.count != 4) return done(reader_fail(r, pakerr::number_count));
  for (int i = 0; i < kPrinterNumbers; ++i) out.numbers[i] = r.numbers[i];
  if (!read_line(r, line, false)) return done(false);
  if (line.type != '*') return done(reader_fail(r, pakerr::expected_end));
  return done(true);
}

ConfigStatus load_definition(std::string_view dos_path, int definition, PrinterDefinition& out) {
  std::string text;
  ConfigStatus missing;
  if (!read_config_text(dos_path, text, missing)) return missing;
  LastDefinition& last = g_last_definition;
  // The definition number is part of the key, since all definitions share one text. Only the last
  // one is kept, so going back and forth between two printers parses each time.
  if (!last.have || last.definition != definition || last.text != text) {
    last.status = parse_definition(text, kConfigFile, definition, last.loaded);
    last.text = std::move(text);
    last.definition = definition;
    last.have = true;
  }
  out = last.loaded;
  return last.status;
}

bool has_alignment_commands(const PrinterDefinition& d) {
  for (int i = 8; i <= 11; ++i)
    if (d.commands[i - 1].size() > 1) return true;  // more than the type letter
  return false;
}

// Number 3 alone decides; alignment commands play no part in this test.
bool is_page_printer(const PrinterDefinition& d) { return d.numbers[2] == 3; }

// The lowest number wins: with papers 1, 4, 4 a block wanting 4 gets printer 2. Entries start at
// 1, which leaves 0 free for "none".
int printer_with_paper(const PrinterConfig& c, int paper) {
  for (int i = 1; i <= c.count; ++i)
    if (c.printers[i].paper == paper) return i;
  return 0;
}

// The indexes come from the file and are not checked when it is parsed; one outside the list gives
// an empty name. Counting starts at 0.
static std::string name_at(const std::vector<std::string>& list, int i) {
  return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)] : "";
}

std::string printer_list_text(const PrinterConfig& c, int n) {
  // Entries beyond count are still answered, with an empty name when their definition is 0.
  if (n < 1 || n > kConfiguredPrinters) return {};
  const ConfiguredPrinter& p = c.printers[n];
  return x1007::format("%d %s / %s / %s", n, p.name.c_str(), name_at(c.feeds, p.feed).c_str(),
                       name_at(c.papers, p.paper).c_str());
}

}  // namespace print
