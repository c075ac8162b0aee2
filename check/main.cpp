// check1007: the report check. Reads a report and its addendum, applies the
// rules a lender's reviewer applies, and writes what it found to the review
// file beside the report and to standard output, one finding a line.
//
//   check1007 [/Q] REPORT
//
// Exit codes: 0 no errors (warnings may stand), 1 errors found, 2 the
// report cannot be read, 3 the review file cannot be written. /Q leaves
// standard output alone (the print program reads the review file).
#include <cstdio>
#include <string>
#include <vector>

#include "check/review/report_reading.h"
#include "check/review/review_writer.h"
#include "check/rules/rules.h"
#include "check/rules/thresholds.h"
#include "common/review_file.h"
#include "common/text.h"
#include "platform/dosfs.h"
#include "platform/session.h"

namespace {

constexpr int kClean = 0, kErrors = 1, kUnreadable = 2, kUnwritten = 3;

int usage() {
  std::fprintf(stderr, "usage: check1007 [/Q] REPORT\n");
  return kUnreadable;
}

}  // namespace

int main(int argc, char** argv) {
  plat::session_start_batch(argc, argv);
  bool quiet = false;
  std::string argument;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (x1007::equals_nocase(a, "/Q") || a == "-q") quiet = true;
    else if (argument.empty()) argument = a;
    else return usage();
  }
  if (argument.empty()) return usage();

  std::string why;
  std::string path = check::report_path_of(argument, why);
  if (path.empty()) {
    std::fprintf(stderr, "check1007: %s\n", why.c_str());
    return kUnreadable;
  }
  if (!check::load_report(path, why)) {
    // Findings of an earlier check would stand for a report nobody checked.
    plat::file_delete(x1007::review::review_path(path));
    std::fprintf(stderr, "check1007: %s\n", why.c_str());
    return kUnreadable;
  }

  std::vector<std::string> problems;
  check::Thresholds limits = check::load_thresholds(problems);
  for (const std::string& p : problems) std::fprintf(stderr, "check1007: %s\n", p.c_str());
  check::ReportFacts facts = check::report_facts(path);
  std::vector<x1007::review::Finding> findings = check::check_report({limits, facts});
  std::string text = check::review_text(findings);

  if (!quiet) std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
  if (!check::write_review(path, text)) {
    std::fprintf(stderr, "check1007: cannot write the review file %s: %s\n",
                 x1007::review::review_path(path).c_str(), plat::error_text().c_str());
    return kUnwritten;
  }
  return x1007::review::error_count(findings) > 0 ? kErrors : kClean;
}
