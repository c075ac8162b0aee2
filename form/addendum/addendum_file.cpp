// Reading and writing the addendum file and the DEFAULTS template.
#include "form/addendum/addendum_file.h"

#include <cstring>

#include "common/addendum_format.h"
#include "common/keyboard.h"
#include "common/launcher.h"
#include "common/screen.h"
#include "common/text.h"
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

void load_template_section(int section, int into) {
  read_addendum(kReadExplicit, section, nullptr, into);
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
    while (!broken) {
      fmt::Record rec;
      if (!fmt::read_record(reader, rec)) {
        broken = true;  // a short record: nothing after it can be trusted
        break;
      }
      if (fmt::is_empty_section(rec)) {
        if (want && !template_mode) load_template_section(s, into);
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
      }
      if (rec.next == -1) break;
    }
    if (mode == kReadExplicit && last_added >= 0) line_at(last_added).flags |= lineflag::PARA_END;
    if (want && g_pool.head[dest] < 0) append_empty_line(dest);
  }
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
  bool have = read_file(p, bytes);
  read_addendum_bytes(mode, template_mode, section, bytes, have, into);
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
  if (!any) {
    if (plat::file_exists(path)) return plat::file_delete(path);
    return true;
  }
  return plat::write_file_safely(path, bytes).ok;
}

void write_addendum_with_retry() {
  while (!write_addendum()) {
    std::string prompt =
        "Error writing " + addendum_path_of(g_ed.report_name) + ":  A=Abort/R=Retry ";
    x1007::put_text(23, 4, prompt, x1007::cls::message);
    int key = x1007::get_choice_key("AR\r", true);
    x1007::set_text_cursor(23, 2);
    x1007::put_repeat(76, ' ', x1007::cls::blank);
    if (key == 'A') return;
  }
}

}  // namespace form
