// Reading the selector's line of a report: the header and the first values.
#include "tools/xshell/report_summary.h"

#include <algorithm>
#include <map>

#include "common/text.h"
#include "platform/dosfs.h"

namespace xshell {

namespace {

constexpr size_t kHeaderBytes = 128;
constexpr size_t kValuesAt = kHeaderBytes + 1;  // after the Ctrl-Z separator
constexpr unsigned char kSeparator = 0x1A;

// The report fields shown, in a file of version 4 or 5 (the versions that
// have them all at these positions).
constexpr int kAddress1 = 0;
constexpr int kAddress2 = 1;
constexpr int kFileNumber = 160;
constexpr int kBorrower = 193;
constexpr int kClientName = 205;
constexpr int kLastShown = kClientName;

// A version 3 file holds fields 0..159 at their places and none of the
// later ones shown.
constexpr int kLastShownVersion3 = kAddress2;

std::string shown(std::string_view v) { return std::string(x1007::trim(v)); }

// How many values the leading bytes hold whole.
int whole_values(std::string_view bytes) {
  if (bytes.size() <= kValuesAt) return 0;
  return static_cast<int>(std::count(bytes.begin() + kValuesAt, bytes.end(), '\0'));
}

}  // namespace

ReportSummary summary_of_bytes(std::string_view bytes) {
  ReportSummary s;
  const int version = bytes.size() > 6 ? static_cast<unsigned char>(bytes[6]) : 0;
  if (bytes.size() < kValuesAt || static_cast<unsigned char>(bytes[kHeaderBytes]) != kSeparator ||
      version < 3 || version > 5) {
    s.damaged = true;
    return s;
  }
  const int last = version == 3 ? kLastShownVersion3 : kLastShown;
  std::string_view values[kLastShown + 1];
  size_t at = kValuesAt;
  for (int i = 0; i <= last; ++i) {
    size_t end = bytes.find('\0', at);
    if (end == std::string_view::npos) {
      s.damaged = true;  // cut before the values shown
      return s;
    }
    values[i] = bytes.substr(at, end - at);
    at = end + 1;
  }
  s.address = shown(values[kAddress1]);
  std::string second = shown(values[kAddress2]);
  if (!second.empty()) s.address += s.address.empty() ? second : ", " + second;
  s.file_number = shown(values[kFileNumber]);
  s.borrower = shown(values[kBorrower]);
  if (s.borrower.empty()) s.borrower = shown(values[kClientName]);
  return s;
}

ReportSummary summary_of_file(const std::string& dos_path, long long size, time_t mtime) {
  struct Cached {
    long long size = -1;
    time_t mtime = 0;
    ReportSummary summary;
  };
  static std::map<std::string, Cached> cache;
  Cached& c = cache[dos_path];
  if (c.size == size && c.mtime == mtime) return c.summary;
  // Read on only until the last value shown is whole: most of a report
  // (the grid of the comparables, the photos) is never read for its line.
  std::string bytes;
  plat::File f = plat::file_open(dos_path, plat::OpenMode::read);
  char buf[4096];
  while (f && bytes.size() < kSummaryBytes && whole_values(bytes) <= kLastShown) {
    long n = plat::file_read(f, buf, sizeof buf);
    if (n <= 0) break;
    bytes.append(buf, static_cast<size_t>(n));
  }
  c = Cached{size, mtime, f ? summary_of_bytes(bytes) : ReportSummary{}};
  if (!f) c.summary.damaged = true;
  return c.summary;
}

}  // namespace xshell
