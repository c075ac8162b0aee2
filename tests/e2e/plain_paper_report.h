// A filled-in report for the plain-paper printouts: the subject and three
// comparables of a real rent schedule, the adjustment grid with a positive,
// a negative and no net adjustment, comments, reconciliation and names.
#pragma once
#include <string>
#include <vector>

namespace e2e {

// The report file's bytes (version 5).
std::string plain_paper_report();

// The same with more values (data table 1..12, field, text) set over it.
struct ReportValue {
  int table;
  int field;
  std::string text;
};
std::string plain_paper_report(const std::vector<ReportValue>& more);

// The report's addendum file: text in the comments section (after the
// comment field's own text) and in the ending addenda, with a ruler line
// that is never printed; the other two sections empty.
std::string plain_paper_addendum();

// Lines of printed text as UTF-8 (the printout is code page 437).
std::string cp437_to_utf8(const std::string& bytes);

}  // namespace e2e
