// What the report selector shows of a report beside its name: the subject's
// address, the borrower (or the client), the file number. Read from the
// report file's header and its first values only, and kept per file until
// the file changes.
#pragma once
#include <ctime>
#include <string>
#include <string_view>

namespace xshell {

struct ReportSummary {
  std::string address;      // the subject's two address lines, joined
  std::string borrower;     // the invoice's borrower, else the letter's client
  std::string file_number;  // the reconciliation's file number
  bool damaged = false;     // not a report this suite can read
};

// The summary of the leading bytes of a report file (the header, the
// separator and at least the values shown; more is ignored). A file cut
// before the values shown, or with a header no version of the suite wrote,
// is damaged.
ReportSummary summary_of_bytes(std::string_view bytes);

// The bytes summary_of_bytes needs at most: a file read this far holds every
// value it shows.
constexpr size_t kSummaryBytes = 16 * 1024;

// The summary of a report file, read again only when its size or time
// changed since the last call for that path.
ReportSummary summary_of_file(const std::string& dos_path, long long size, time_t mtime);

}  // namespace xshell
