// The critical-error screen: a device error of the print output (printer off
// line, disk full, write-protected disk...) is shown with its name, the
// device and its values, and the user retries, fails the write or quits.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace print {

// Error codes of the screen (the device error word's low byte).
namespace crit {
constexpr int write_protected = 0, not_ready = 2, out_of_paper = 9, write_fault = 10;
constexpr int general_failure = 12;
}  // namespace crit

struct CriticalError {
  bool disk = false;        // a file on a drive; else a character device
  char drive = 'C';         // drive letter of a disk error
  std::string device_name;  // device of a non-disk error ("PRN")
  int code = 0;             // 0..13, any other value shows "DOS ERROR"
  unsigned attribute = 0;   // device attribute word
  int extended = 0, error_class = 0, action = 0, locus = 0;
  std::string detail;  // what a printer command said ("lp failed: ...")
};

// "WRITE-PROTECTED" .. "INVALID DISK CHANGE", "DOS ERROR" for any other code.
const char* critical_error_name(int code);

// The error of a failed write: the host's error number and what was written
// to (a device name, or a DOS file path).
CriticalError critical_error_of(int host_errno, bool device, std::string_view target);

// A printer command's words laid into `rows` lines of `width` columns,
// broken at blanks (only a word longer than a line is cut); the words that
// do not fit the last line are left out.
std::vector<std::string> detail_lines(std::string_view detail, size_t width, size_t rows);

// Shows the screen, waits for R or F and puts the screen back: 'R' retries,
// 'F' fails the write. Q ends the program at once, without the print
// program's clean-up.
char critical_error_screen(const CriticalError& e);

// Installs the screen for the print menus: device errors of the output
// channel reach it from then on.
void install_critical_error();

}  // namespace print
