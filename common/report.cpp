// The report file: reading (with the conversion of older versions and the
// checksum), opening at start, initialising a new report, and saving it so
// that the previous report stays whole until the new one is complete.
#include "common/report.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/exit.h"
#include "common/form_tables.h"
#include "common/launcher.h"
#include "common/numfmt.h"
#include "common/text.h"
#include "platform/dosfs.h"
#include "platform/safe_write.h"

namespace x1007 {

ReportState g_report;

namespace {

// ---- File format ----

constexpr char kFormCode[6] = {'C', 'R', 'S', ':', '\0', '\0'};
constexpr uint8_t kSeparator = 0x1A;
constexpr int kVersionAt = 6;
constexpr int kClientAt = 12, kAppraiserAt = 14, kReviewAt = 16;
constexpr int kResumeLetterAt = 18, kResumeScreenAt = 19, kResumeFieldAt = 20;
constexpr int kStateLineAt = 33, kStateLineSize = 75;
constexpr int kReservedTextAt = 108, kReservedTextSize = 17;
constexpr int kReservedWordAt = 125;
constexpr int kChecksumAt = 127;
constexpr int kCommandBuffer = 1000;  // longest value text read, NUL included

// Fields that later versions inserted: (version, position, count), ended by
// a row of version 0. Positions count in fields of the row's own version.
struct Insertion {
  int version, position, count;
};
// clang-format off
constexpr Insertion kInsertions[] = {
    // version position count
    {3, 160, 1},
    {3, 164, 1},
    {3, 165, 207},
    {4, 374, 20},
    {0, 0, 0},
};
// clang-format on

uint16_t get16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
void put16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v & 0xFF);
  p[1] = uint8_t(v >> 8);
}

bool has_form_code(const uint8_t* header) {
  return std::memcmp(header, kFormCode, 5) == 0;  // "CRS:" and its NUL
}

// Buffered byte reader over an open report file.
struct ByteReader {
  plat::File& file;
  uint8_t buf[4096] = {};
  long len = 0;
  long pos = 0;
  bool failed = false;
  int next() {
    if (pos == len) {
      len = plat::file_read(file, buf, sizeof buf);
      pos = 0;
      if (len <= 0) {
        if (len < 0) failed = true;
        len = 0;
        return -1;
      }
    }
    return buf[pos++];
  }
};

// Screens per page letter of the form's sections, for checking a stored
// resume position.
bool resume_position_valid(int letter, int screen, int field) {
  if (letter < 'A' || letter > 'F') return false;
  int first = find_page_of_letter(char(letter));
  int index = first + screen;
  if (first < 0 || screen < 0 || index >= kPageCount || page(index).letter != letter) return false;
  return field >= 0 && field < table(page(index).table).count;
}

// ---- Names beside the report ----

size_t name_start(std::string_view path) {
  size_t cut = path.find_last_of("\\/:");
  return cut == std::string_view::npos ? 0 : cut + 1;
}
// The path up to the first '.' of its file name.
std::string_view path_stem(std::string_view path) {
  size_t dot = path.find('.', name_start(path));
  return dot == std::string_view::npos ? path : path.substr(0, dot);
}


}  // namespace

std::string damaged_keep_name(std::string_view path) {
  std::string backup = backup_name(path);
  if (setting_byte(setting::BACKUP) == 0 && !plat::file_exists(backup)) return backup;
  std::string stem(path_stem(path));
  for (int n = 1; n <= 999; ++n) {
    char ext[8];
    std::snprintf(ext, sizeof ext, ".%03d", n);
    std::string candidate = stem + ext;
    if (!plat::file_exists(candidate)) return candidate;
  }
  return {};
}

namespace {

// The claim form1007 and k1007 hold on the report they have open.
plat::SharedClaim g_claim;
bool g_claiming = false;
// A failed save; reason empty: the host call that failed tells why.
SaveResult save_failed(std::string reason = {}) {
  SaveResult r;
  if (reason.empty()) {
    r.disk_full = plat::dos_error() == plat::kErrDiskFull;
    reason =
        plat::dos_error() == plat::kErrSharing ? "in use by another program" : plat::error_text();
  }
  r.reason = std::move(reason);
  return r;
}

// The whole file as it is written: header, separator, the values.
std::string build_image(const ResumePosition& at, std::string_view state_line) {
  uint8_t header[kHeaderSize] = {};
  std::memcpy(header, kFormCode, sizeof kFormCode);
  header[kVersionAt] = kReportVersion;
  put16(header + kClientAt, g_report.client);
  put16(header + kAppraiserAt, g_report.appraiser);
  put16(header + kReviewAt, g_report.review_appraiser);
  header[kResumeLetterAt] = uint8_t(at.letter > 0 && at.letter < 256 ? at.letter : 0);
  header[kResumeScreenAt] = uint8_t(at.screen > 0 && at.screen < 256 ? at.screen : 0);
  header[kResumeFieldAt] = uint8_t(at.field > 0 && at.field < 256 ? at.field : 0);
  size_t state_len = std::min(state_line.size(), size_t(kStateLineSize - 1));
  state_len = std::min(state_len, state_line.find('\0'));
  std::memcpy(header + kStateLineAt, state_line.data(), state_len);
  std::memcpy(header + kReservedTextAt, g_report.header + kReservedTextAt, kReservedTextSize);
  std::memcpy(header + kReservedWordAt, g_report.header + kReservedWordAt, 2);

  std::string image(reinterpret_cast<const char*>(header), kHeaderSize);
  image.push_back(char(kSeparator));
  uint8_t acc = 0;
  for (int n = 0; n < kFieldCount; ++n) {
    const char* value = report_value(n);
    size_t len = std::strlen(value) + 1;  // with its NUL
    acc = checksum_add(acc, value, len);
    image.append(value, len);
  }
  image[kChecksumAt] = char(checksum_stored(acc));
  return image;
}

}  // namespace

uint8_t checksum_add(uint8_t acc, const void* bytes, size_t n) {
  const uint8_t* p = static_cast<const uint8_t*>(bytes);
  for (size_t i = 0; i < n; ++i) acc = uint8_t(acc + checksum_term(p[i]));
  return acc;
}

ConversionList conversion_list(int version) {
  ConversionList list;
  int first = 0;
  while (kInsertions[first].version != 0 && kInsertions[first].version < version) ++first;
  if (kInsertions[first].version != version) return list;
  for (int r = first; kInsertions[r].version != 0 && kInsertions[r].version < kReportVersion; ++r) {
    const Insertion& row = kInsertions[r];
    int group = r;
    while (group > 0 && kInsertions[group - 1].version == row.version) --group;
    int p = row.position;
    int total = 0;
    for (int w = group; kInsertions[w].version != 0 && kInsertions[w].version < kReportVersion;
         ++w) {
      if (kInsertions[w].position < p) total += kInsertions[w].count;
      if (kInsertions[w + 1].version != kInsertions[w].version) {
        p += total;
        total = 0;
      }
    }
    p += total;
    if (list.size == kMaxConversions) break;
    int at = 0;
    while (at < list.size && list.entry[at].position < p) ++at;
    for (int i = list.size; i > at; --i) list.entry[i] = list.entry[i - 1];
    list.entry[at] = ConversionEntry{p, row.count};
    ++list.size;
  }
  return list;
}

ReadResult read_report(std::string_view dos_path) {
  constexpr ReadResult bad = ReadResult::unreadable;
  g_report.checksum = 0;
  std::memset(g_report.header, 0, sizeof g_report.header);
  plat::File f = plat::file_open(dos_path, plat::OpenMode::read);
  if (!f) return plat::host_errno() == ENOENT ? ReadResult::missing : bad;
  ByteReader in{f};
  for (int i = 0; i < kHeaderSize; ++i) {
    int c = in.next();
    if (c < 0) return bad;
    g_report.header[i] = uint8_t(c);
  }
  if (!has_form_code(g_report.header)) return bad;
  ConversionList list = conversion_list(g_report.header[kVersionAt]);
  if (g_report.header[kVersionAt] != kReportVersion && list.size == 0) return bad;
  if (in.next() != kSeparator) return bad;

  char command[kCommandBuffer];
  int counter = 0;
  int next_entry = 0;
  uint8_t acc = 0;
  for (int t = 0; t < kTableCount; ++t) {
    for (int fi = 0; fi < table(t).count; ++fi, ++counter) {
      char* value = field_text(t, fi);
      if (next_entry < list.size && list.entry[next_entry].position <= counter) {
        value[0] = '\0';
        if (--list.entry[next_entry].count == 0) ++next_entry;
        continue;
      }
      // A damaged file may hold a value of any length: it is summed whole
      // but only its first kCommandBuffer - 1 bytes are kept.
      int len = 0;
      for (;;) {
        int c = in.next();
        if (c < 0 || c == 0xFF) {
          g_report.checksum = acc;
          return bad;
        }
        uint8_t byte = uint8_t(c);
        acc = checksum_add(acc, &byte, 1);
        if (c == 0) break;
        if (len < kCommandBuffer - 1) command[len++] = char(c);
      }
      int width = field_width(t, fi);
      if (len > width) len = width;
      std::memcpy(value, command, size_t(len));
      value[len] = '\0';
    }
  }
  g_report.checksum = acc;
  return ReadResult::whole;
}

int open_report(std::string_view dos_path, ResumePosition& resume, bool& resumed) {
  g_report.client = g_report.appraiser = g_report.review_appraiser = 0;
  g_report.loaded_from_file = false;
  g_report.damaged_file = false;
  resumed = false;
  const ReadResult read = read_report(dos_path);
  if (read == ReadResult::whole) {
    const uint8_t* h = g_report.header;
    if (checksum_stored(g_report.checksum) == h[kChecksumAt]) {
      g_report.client = get16(h + kClientAt);
      g_report.appraiser = get16(h + kAppraiserAt);
      g_report.review_appraiser = get16(h + kReviewAt);
      int letter = h[kResumeLetterAt], screen = h[kResumeScreenAt], field = h[kResumeFieldAt];
      if (resume_position_valid(letter, screen, field)) {
        resume.letter = letter;
        resume.screen = screen;
        resume.field = field;
        resumed = true;
      }
    }
    g_report.loaded_from_file = true;
    return 1;
  }
  // An older report whose header was read whole but that cannot be read here.
  if (has_form_code(g_report.header) && g_report.header[kVersionAt] != kReportVersion &&
      plat::file_size(dos_path) >= kHeaderSize + 1) {
    std::string message = "First Run Maint to Convert Old " + report_extension() + " File.";
    fatal_exit(kExitFormat, message);
  }
  // A file that is there but could not be read is damaged; no file (a new
  // report) needs no second look.
  g_report.damaged_file = read != ReadResult::missing && plat::file_exists(dos_path);
  std::memset(g_report.header, 0, sizeof g_report.header);
  init_new_report();
  return 0;
}

void init_new_report() {
  std::memcpy(g_report.header, kFormCode, sizeof kFormCode);
  g_report.header[kVersionAt] = kReportVersion;
  clear_values(false);
  for (int t = 0; t < kTableCount; ++t) {
    for (int fi = 0; fi < table(t).count; ++fi) {
      const Field& f = field_def(t, fi);
      if (field_kind(f) != kind::computed) continue;
      format_number(0.0, field_text(t, fi), f.width, f.style, f.kind_byte);
    }
  }
}

long required_space() {
  long n = kHeaderSize + 1;
  for (int i = 0; i < kFieldCount; ++i) n += long(std::strlen(report_value(i))) + 1;
  return n;
}

std::string backup_name(std::string_view dos_path) {
  return std::string(path_stem(dos_path)) + "." + derived_extension('K');
}

void settle_interrupted_save(std::string_view dos_path) {
  // The name a lone temporary would be kept under is sought only for one.
  if (plat::count_stray_temporaries(dos_path) > 0)
    plat::settle_stray_temporaries(dos_path, damaged_keep_name(dos_path));
  plat::remove_stray_temporaries(backup_name(dos_path));
}

SaveResult save_report(std::string_view dos_path, const ResumePosition& at,
                       std::string_view state_line, bool with_backup) {
  // A report the user made read-only stays as it is (-1).
  const int writable = plat::file_writable(dos_path);
  const bool exists = writable != 0;
  // A report that was new when this program opened it and is on the disk
  // now was saved by another program meanwhile: its work is not replaced.
  if (exists && g_claiming && !g_claim.file)
    return save_failed("saved by another program since this one started it");
  if (writable < 0) return save_failed();
  // The new report is written whole beside the old one and flushed; the old
  // one then gets its backup name by a link (or a copy), and only then is the
  // new one renamed over it: at every moment SMITH.RNT is a whole report. A
  // report that could not be read is kept under a name of its own the same
  // way, in place of the backup.
  std::string keep;
  if (exists && g_report.damaged_file) {
    keep = damaged_keep_name(dos_path);
    if (keep.empty()) return save_failed("no free name to keep the unreadable file");
  } else if (exists && with_backup) {
    keep = backup_name(dos_path);
  }
  const std::string image = build_image(at, state_line);
  plat::SafeWriteOptions options;
  options.backup = keep;
  options.claim = g_claiming ? &g_claim : nullptr;
  plat::SafeWriteResult r = plat::write_file_safely(dos_path, image, options);
  if (!r.ok) return save_failed();
  g_report.damaged_file = false;
  return SaveResult{true, r.folder_warning, false, {}};
}

SaveResult save_state_line(std::string_view dos_path, std::string_view state_line) {
  std::string bytes;
  if (!plat::read_whole_file(dos_path, bytes, size_t(64) << 20)) return save_failed();
  if (bytes.size() < size_t(kHeaderSize + 1) ||
      !has_form_code(reinterpret_cast<const uint8_t*>(bytes.data())))
    return save_failed("the file is no report");
  size_t len = std::min(state_line.size(), size_t(kStateLineSize - 1));
  len = std::min(len, state_line.find('\0'));
  std::memset(&bytes[kStateLineAt], 0, kStateLineSize);
  std::memcpy(&bytes[kStateLineAt], state_line.data(), len);
  // Written by the holder of the claim only: a form program that has the
  // report open keeps it.
  const bool held = g_claiming;
  plat::SharedClaim brief;
  plat::SafeWriteOptions options;
  options.claim = held ? &g_claim : &brief;
  plat::SafeWriteResult r = plat::write_file_safely(dos_path, bytes, options);
  if (!held) plat::release_shared_file(brief);
  if (!r.ok) return save_failed();
  std::memcpy(g_report.header + kStateLineAt, bytes.data() + kStateLineAt, kStateLineSize);
  return SaveResult{true, r.folder_warning, false, {}};
}

int claim_report(std::string_view dos_path) {
  release_report();
  {
    plat::File probe = plat::file_open(dos_path, plat::OpenMode::read);
    const int err = plat::host_errno();
    if (!probe && (err == plat::kNotAFile || err == plat::kRefusedName)) return -1;
    // Not there yet (a new report): its name is claimed, and the first save
    // moves the claim onto the file. A name that cannot be claimed here (a
    // read-only folder) is left to the save, which tells why it fails.
    if (!probe && (err == ENOENT || !plat::file_exists(dos_path))) {
      g_claiming = true;
      if (plat::claim_file_or_name(dos_path, g_claim) == 1) return 1;
      if (plat::dos_error() != plat::kErrSharing) return 1;
      g_claiming = false;
      return 0;
    }
  }
  g_claiming = true;
  if (plat::claim_shared_file(dos_path, g_claim) == 1) return 1;
  g_claiming = false;
  return plat::dos_error() == plat::kErrSharing ? 0 : -1;
}

void release_report() {
  plat::release_shared_file(g_claim);
  g_claiming = false;
}

}  // namespace x1007
