// The report file: a 128-byte header beginning "CRS:", a Ctrl-Z and the 394
// NUL-terminated values in data-table order.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace x1007 {

constexpr int kReportVersion = 5;
constexpr int kHeaderSize = 128;

struct ReportState {
  uint8_t header[kHeaderSize] = {};  // header of the opened report
  uint16_t client = 0, appraiser = 0, review_appraiser = 0;
  uint8_t checksum = 0;  // accumulator of the last read
  bool loaded_from_file = false;
  bool damaged_file = false;  // a file existed but could not be read
};
extern ReportState g_report;

// Resume position kept in the header.
struct ResumePosition {
  int letter = -1;  // page letter, -1 none
  int screen = 0;
  int field = -1;
};

// What reading a report found: the whole file read, no file at all, or a
// file that could not be read whole (host_errno() tells a host failure).
enum class ReadResult { whole, missing, unreadable };
ReadResult read_report(std::string_view dos_path);

// What a save did. A failed save says why: reason is the text the prompt
// shows, disk_full that the write itself ran out of room (bytes, inodes or
// quota).
struct SaveResult {
  bool ok = false;              // the new file is in place
  bool folder_warning = false;  // ... but its folder could not be flushed
  bool disk_full = false;
  std::string reason;
};

// 1 when an existing report was loaded, 0 when a new one was set up; ends the
// program for an old version that cannot be converted. Restores the resume
// position into resume (and sets resumed) when the checksum matches.
int open_report(std::string_view dos_path, ResumePosition& resume, bool& resumed);
// Saves the values in memory. state_line goes to header offset 33 (empty
// for the form program). The new report is written whole beside the old one
// and flushed; then, with with_backup, the old one is linked (or copied) to
// its backup name; only then is the new one renamed over it, so at every
// moment the report is whole, old or new. A report that could not be read at
// open is kept under a name of its own the same way before the first save
// replaces it.
SaveResult save_report(std::string_view dos_path, const ResumePosition& at,
                       std::string_view state_line, bool with_backup = false);
void init_new_report();
// The print program's save: the report's current bytes with only the state
// line of the header replaced (the values on the disk are never written from
// memory), through the safe writer.
SaveResult save_state_line(std::string_view dos_path, std::string_view state_line);
// The saves the appraiser watches, with their prompt, are in
// common/save_prompt.h.
// Claims the report for this program (an advisory lock on the file that the
// kernel drops when the program ends in any way); later saves carry the
// claim onto the new file. 1 when claimed (a report not yet on the disk is
// claimed at its first save), 0 when another program holds it, -1 when it
// cannot be opened.
int claim_report(std::string_view dos_path);
void release_report();
long required_space();

// ---- Pieces of the file format, for the programs and their tests ----

// What one value byte adds to the checksum accumulator: the byte as a signed
// 8-bit number, remainder of division by 8 (truncated toward zero).
constexpr int checksum_term(uint8_t byte) { return int(int8_t(byte)) % 8; }
// The accumulator after adding n bytes to acc (modulo 256).
uint8_t checksum_add(uint8_t acc, const void* bytes, size_t n);
// The stored form of an accumulator: modulo 255.
constexpr uint8_t checksum_stored(uint8_t acc) { return uint8_t(acc % 255); }

// Fields a file of an older version does not hold: from position on (counted
// in fields of the current version), count fields.
struct ConversionEntry {
  int position = 0;
  int count = 0;
};
constexpr int kMaxConversions = 8;
struct ConversionList {
  ConversionEntry entry[kMaxConversions];
  int size = 0;
};
// Built from the table of inserted fields; empty for version 5 and for any
// version that cannot be converted.
ConversionList conversion_list(int version);

// The report path cut at the first '.' of its file name, then "." and
// RPTEXT with its last character replaced by 'K'.
std::string backup_name(std::string_view dos_path);
// The name a report that could not be read is given before the first save
// over it: its backup name when free (and backups are off: with backups on
// that name belongs to the next final save, which would delete what it
// holds), else the first free NAME.001..NAME.999; empty when none is free.
std::string damaged_keep_name(std::string_view dos_path);
// Temporary files a save killed midway left beside the report: removed, or
// the only copy kept under the name a damaged report gets.
void settle_interrupted_save(std::string_view dos_path);

}  // namespace x1007
