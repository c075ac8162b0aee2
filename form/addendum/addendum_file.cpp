// Reading and writing the addendum file and the DEFAULTS template.
#include "form/addendum/addendum_file.h"

#include <cstring>

#include "common/addendum_format.h"
#include "common/keyboard.h"
#include "common/launcher.h"
#include "common/screen.h"
#include "common/text.h"
#include "common/window.h"
#include "form/addendum/addendum_pool.h"
#include "form/editor/state.h"
#include "platform/dosfs.h"
#include "platform/safe_write.h"

namespace form {

namespace {

namespace setting = x1007::setting;

namespace fmt = x1007::addendum;
static_assert(kSectionCount == fmt::kSectionCount &&
              kLineKeep == static_cast<int>(fmt::kLineKeep) && lineflag::RULER == fmt::kRulerFlag &&
              kAddendumVersion == fmt::kVersion);

std::string file_name_for(std::string_view report_name) {
  return std::string(x1007::cut_at_dot(report_name)) + "." + x1007::derived_extension('A');
}

// Where a DEFAULTS addendum is read from: DEFPATH, else ADDPATH.
std::string defaults_read_path() {
  std::string name = file_name_for("DEFAULTS");
  std::string p = x1007::build_path(setting::DEFPATH, name);
  if (plat::file_exists(p)) return p;
  return x1007::build_path(setting::ADDPATH, name);
}

bool read_file(const std::string& path, std::string& out) {
  if (path.empty() || !plat::file_exists(path)) return false;
  return plat::read_whole_file(path, out, fmt::kMaxFileBytes);
}

void put_record(std::string& out, const AddendumLine& l) {
  fmt::append_record(out, l.prev, l.next, std::string_view(l.text, strnlen(l.text, kLineKeep)),
                     l.flags, l.reserved);
}

struct ReadOutcome;
ReadOutcome* g_outcome = nullptr;  // set while the report's addendum is read

void load_template_section(int section, int into) {
  ReadOutcome* outer = g_outcome;  // the template's own reading is not judged
  g_outcome = nullptr;
  read_addendum(kReadExplicit, section, nullptr, into);
  g_outcome = outer;
}

// The open report's addendum when it could not be read whole: what was
// loaded from it, and the name it is kept under at the first save over it.
struct AddendumDamage {
  bool active = false;
  std::string kept_as;              // DOS path
  bool loaded[kSectionCount] = {};  // sections read to their end
};
AddendumDamage g_damage;

// What one whole read of the report's addendum saw.
struct ReadOutcome {
  bool damaged = false;
  bool loaded[kSectionCount] = {};
};

constexpr const char* kSectionShortNames[kSectionCount] = {"Beginning", "Rental Data",
                                                           "Reconciliation", "Ending"};

// The first free name to keep a damaged addendum under ("SMITH.RNA.DAMAGED",
// then "SMITH.RNA.DAMAGED-2" ...); empty when none is free.
std::string damaged_name_for(const std::string& path) {
  for (int n = 1; n <= 99; ++n) {
    std::string name = path + ".DAMAGED" + (n == 1 ? std::string() : "-" + std::to_string(n));
    if (!plat::file_exists(name) && plat::resolve_path(name).kind == plat::PathKind::file)
      return name;
  }
  return {};
}

// The report's addendum file, at most kMaxFileBytes of it; cut tells that
// there was more (a file that large is damaged: no save makes one).
bool read_report_addendum(const std::string& path, std::string& out, bool& cut) {
  out.clear();
  cut = false;
  plat::File f = plat::file_open(path, plat::OpenMode::read);
  if (!f) return false;
  char buf[8192];
  for (;;) {
    long n = plat::file_read(f, buf, sizeof buf);
    if (n < 0) return false;
    if (n == 0) return true;
    size_t room = fmt::kMaxFileBytes - out.size();
    if (static_cast<size_t>(n) > room) {
      out.append(buf, room);
      cut = true;
      return true;
    }
    out.append(buf, static_cast<size_t>(n));
  }
}

}  // namespace

std::string addendum_path_of(std::string_view report_name) {
  int pair = x1007::is_defaults_name(report_name) ? setting::DEFPATH : setting::ADDPATH;
  return x1007::build_path(pair, file_name_for(report_name));
}

void read_addendum_bytes(int mode, bool template_mode, int section, std::string_view b,
                         bool have_file, int into) {
  if (section < 0) into = -1;
  // A report without a readable addendum starts from the whole template.
  if (mode == kReadReport && (!have_file || b.empty())) {
    std::string t;
    std::string tp = defaults_read_path();
    bool have = read_file(tp, t);
    read_addendum_bytes(kReadExplicit, true, -1, t, have);
    return;
  }
  int version = have_file ? fmt::file_version(b) : kAddendumVersion;
  // A missing other addendum reads as one empty record per section.
  bool no_records = !have_file || b.empty();
  fmt::RecordReader reader = fmt::record_reader(b);
  bool broken = no_records;
  // A whole read gives every old line back first.
  if (section < 0)
    for (int s = 0; s < kSectionCount; ++s) free_chain(s);
  for (int s = 0; s < kSectionCount; ++s) {
    const bool want = section < 0 || section == s;
    const int dest = want && into >= 0 ? into : s;  // the head the lines go to
    uint8_t mask = template_mode ? (lineflag::TEMPLATE | lineflag::MARK_M) : 0;
    if (want) free_chain(dest);
    if (fmt::section_missing(version, s) || (no_records && !template_mode)) {
      if (want && !template_mode) load_template_section(s, into);
      continue;
    }
    int last_added = -1;
    bool section_read = false;
    while (!broken) {
      fmt::Record rec;
      if (!fmt::read_record(reader, rec)) {
        broken = true;  // a short record: nothing after it can be trusted
        break;
      }
      // No save writes a longer line: the record is damaged.
      if (rec.stored_length > fmt::kLineKeep && g_outcome != nullptr) g_outcome->damaged = true;
      if (fmt::is_empty_section(rec)) {
        if (want && !template_mode) load_template_section(s, into);
        section_read = true;
        break;
      }
      // Lines stay in the pool for the sections still to come, so that
      // every section ends with one.
      int reserve = section < 0 ? kSectionCount - 1 - s : 0;
      if (want && g_pool.free_count > reserve) {
        int n = alloc_line();
        if (n >= 0) {
          AddendumLine& l = line_at(n);
          std::memcpy(l.text, rec.text.data(), rec.text.size());
          l.text[rec.text.size()] = '\0';
          l.flags = rec.flags;
          l.reserved = rec.reserved;
          if (template_mode) {
            l.flags |= mask;
            if ((rec.flags & lineflag::PARA_END) != 0) mask = lineflag::TEMPLATE;
          }
          link_after(dest, last_added >= 0 ? last_added : last_line(dest), n);
          last_added = n;
        }
      } else if (want && g_outcome != nullptr) {
        g_outcome->damaged = true;  // more lines than the pool holds
      }
      if (rec.next == -1) {
        section_read = true;
        break;
      }
    }
    if (g_outcome != nullptr) {
      g_outcome->loaded[s] = section_read;
      if (!section_read) g_outcome->damaged = true;
    }
    if (mode == kReadExplicit && last_added >= 0) line_at(last_added).flags |= lineflag::PARA_END;
    if (want && g_pool.head[dest] < 0) append_empty_line(dest);
  }
  // Bytes after the last section: no save writes them.
  if (g_outcome != nullptr && !no_records && reader.pos < b.size()) g_outcome->damaged = true;
  if (into >= 0) {
    if (g_pool.head[into] < 0) append_empty_line(into);
    return;
  }
  for (int s = 0; s < kSectionCount; ++s)
    if ((section < 0 || section == s) && g_pool.head[s] < 0) append_empty_line(s);
}

void read_addendum(int mode, int section, const char* path, int into) {
  std::string bytes;
  bool template_mode = mode == kReadExplicit && path == nullptr;
  std::string p = mode == kReadReport ? (x1007::is_defaults_name(g_ed.report_name)
                                             ? defaults_read_path()
                                             : addendum_path_of(g_ed.report_name))
                  : template_mode     ? defaults_read_path()
                                      : std::string(path);
  if (mode != kReadReport || section >= 0) {
    bool have = read_file(p, bytes);
    read_addendum_bytes(mode, template_mode, section, bytes, have, into);
    return;
  }
  // The report's own addendum, read whole: one that cannot be read whole is
  // kept aside at the first save over it, and the appraiser is told.
  g_damage = AddendumDamage{};
  const bool there = !p.empty() && plat::file_exists(p);
  bool cut = false;
  const bool have = there && read_report_addendum(p, bytes, cut);
  ReadOutcome outcome;
  outcome.damaged = (there && !have) || cut;
  if (have && !bytes.empty()) {
    const int version = fmt::file_version(bytes);
    if (version != 1 && version != kAddendumVersion) outcome.damaged = true;
  }
  g_outcome = have && !bytes.empty() ? &outcome : nullptr;
  read_addendum_bytes(mode, template_mode, section, bytes, have, into);
  g_outcome = nullptr;
  // The DEFAULTS addendum read from ADDPATH is the template: not its own.
  if (!outcome.damaged || p != addendum_path_of(g_ed.report_name)) return;
  g_damage.active = true;
  g_damage.kept_as = damaged_name_for(p);
  for (int s = 0; s < kSectionCount; ++s) g_damage.loaded[s] = outcome.loaded[s];
}

std::string addendum_damage_notice() {
  if (!g_damage.active) return {};
  const std::string path = addendum_path_of(g_ed.report_name);
  std::string text = std::string(x1007::file_name_of(path)) + " could not be read: ";
  text += g_damage.kept_as.empty()
              ? "no free name to keep it under; it is not saved over"
              : "kept as " + std::string(x1007::file_name_of(g_damage.kept_as));
  text += "; sections loaded from it: ";
  std::string names;
  for (int s = 0; s < kSectionCount; ++s) {
    if (!g_damage.loaded[s]) continue;
    if (!names.empty()) names += ", ";
    names += kSectionShortNames[s];
  }
  return text + (names.empty() ? "none" : names);
}

void show_addendum_damage_notice() {
  const std::string text = addendum_damage_notice();
  if (text.empty()) return;
  // Two rows: the file and where it is kept, then the sections.
  const size_t split = text.find("; sections");
  const std::string first = text.substr(0, split + 1);
  const std::string second = text.substr(split + 2);
  x1007::save_window(23, 0, 24, 79);
  x1007::put_text(23, 0, std::string(80, ' '), x1007::cls::message);
  x1007::put_text(24, 0, std::string(80, ' '), x1007::cls::message);
  x1007::put_text(23, 0, first.substr(0, 80), x1007::cls::message);
  x1007::put_text(24, 0, second.substr(0, 80), x1007::cls::message);
  x1007::beep();
  x1007::read_key();
  x1007::restore_window(23, 0, 24, 79);
}

std::string addendum_bytes(bool& any_text) {
  std::string out;
  out += static_cast<char>(kAddendumVersion);
  any_text = false;
  for (int s = 0; s < kSectionCount; ++s) {
    if (!section_holds_text(s)) {
      put_record(out, AddendumLine{});
      continue;
    }
    any_text = true;
    for (int c = g_pool.head[s]; c >= 0; c = line_at(c).next) put_record(out, line_at(c));
  }
  return out;
}

bool write_addendum() {
  bool any = false;
  std::string bytes = addendum_bytes(any);
  std::string path = addendum_path_of(g_ed.report_name);
  // A damaged addendum is never deleted nor written over unkept: it goes to
  // its keeping name first (by the safe writer's backup step, or renamed
  // when nothing is left to write).
  const bool damaged = g_damage.active && plat::file_exists(path);
  if (damaged && g_damage.kept_as.empty()) return false;  // left as it is
  if (!any) {
    if (damaged) {
      if (!plat::file_rename(path, g_damage.kept_as)) return false;
      g_damage.active = false;
      return true;
    }
    if (plat::file_exists(path)) return plat::file_delete(path);
    return true;
  }
  // Claimed for the write, as every file created by its first write.
  plat::SharedClaim claim;
  plat::SafeWriteOptions options;
  options.claim = &claim;
  if (damaged) options.backup = g_damage.kept_as;
  const bool ok = plat::write_file_safely(path, bytes, options).ok;
  plat::release_shared_file(claim);
  if (ok) g_damage.active = false;
  return ok;
}

void write_addendum_with_retry() {
  while (!write_addendum()) {
    // The reason the drives gave (a full disk, a read-only drive, a link
    // out of the drives), cut so that the choice stays on the row.
    const std::string choice = "  A=Abort/R=Retry ";
    std::string why = plat::dos_error() == plat::kErrSharing ? "in use by another program"
                      : plat::dos_error() == plat::kErrNone  ? "not written"
                                                             : plat::error_text();
    std::string prompt = "Error writing " + addendum_path_of(g_ed.report_name) + ": " + why;
    if (prompt.size() + choice.size() > 76) prompt.resize(76 - choice.size());
    prompt += choice;
    x1007::put_text(23, 4, prompt, x1007::cls::message);
    int key = x1007::get_choice_key("AR\r", true);
    x1007::set_text_cursor(23, 2);
    x1007::put_repeat(76, ' ', x1007::cls::blank);
    if (key == 'A') return;
  }
}

}  // namespace form
