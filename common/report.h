// The report file: a 128-byte header beginning "CRS:", a Ctrl-Z and the 394
// NUL-terminated values in data-table order.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace x1007 {

constexpr int kReportVersion = 5;
constexpr int kHeaderSize = 128;

struct ReportState {
  uint8_t header[kHeaderSize] = {};  // header of the opened report
  uint16_t client = 0, appraiser = 0, review_appraiser = 0;
  uint8_t checksum = 0;              // accumulator of the last read
  bool loaded_from_file = false;
  bool damaged_file = false;         // a file existed but could not be read
};
extern ReportState g_report;

// Resume position kept in the header.
struct ResumePosition {
  int letter = -1;  // page letter, -1 none
  int screen = 0;
  int field = -1;
};

// 0 when the whole file was read, 1 otherwise.
int read_report(std::string_view dos_path);
// 1 when an existing report was loaded, 0 when a new one was set up; ends the
// program for an old version that cannot be converted. Restores the resume
// position into resume (and sets resumed) when the checksum matches.
int open_report(std::string_view dos_path, ResumePosition& resume, bool& resumed);
// 0 when saved (or the user gave up at the disk-full prompt), 1 on failure.
// state_line goes to header offset 33 (empty for the form program).
int save_report(std::string_view dos_path, const ResumePosition& at, std::string_view state_line);
void init_new_report();
// Saves to dos_path until it succeeds or the user answers A at
// "Error writing %s:  A=Abort/R=Retry "; true when saved.
bool save_with_retry(std::string_view dos_path, const ResumePosition& at,
                     std::string_view state_line);
long required_space();

}  // namespace x1007
