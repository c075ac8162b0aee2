// Writing the review file through the safe writer.
#include "check/review/review_writer.h"

#include "platform/safe_write.h"

namespace check {

std::string review_text(const std::vector<x1007::review::Finding>& findings) {
  std::string out;
  for (const x1007::review::Finding& f : findings) {
    out += x1007::review::format_line(f);
    out += '\n';
  }
  return out;
}

bool write_review(std::string_view report_path, std::string_view text) {
  // Written whole and renamed into place, so that a reader never sees half
  // of it; not flushed: every check writes it anew from the report.
  plat::SafeWriteOptions options;
  options.scratch = true;
  return plat::write_file_safely(x1007::review::review_path(report_path), text, options).ok;
}

}  // namespace check
