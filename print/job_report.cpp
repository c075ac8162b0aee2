// The line that tells where a print job went.
#include "print/job_report.h"

#include <vector>

#include "print/copy_limit.h"

namespace print {

namespace {

// Gathers the distinct output notes of a print job in order of arrival, joins them with "; " into
// one line when the job ends, and hands that line out once.
std::vector<std::string> g_noted;
std::string g_report;

}  // namespace

void begin_job_report() {
  g_noted.clear();
  begin_copies();
}

void note_job_output(const std::string& text) {
  for (const std::string& n : g_noted)
    if (n == text) return;
  g_noted.push_back(text);
}

size_t job_outputs_noted() { return g_noted.size(); }

void end_job_report() {
  g_report.clear();
  for (const std::string& n : g_noted) {
    if (!g_report.empty()) g_report += "; ";
    g_report += n;
  }
  g_noted.clear();
}

std::string take_job_report() {
  std::string r;
  // The swap empties g_report, so a second call returns an empty string.
  r.swap(g_report);
  return r;
}

}  // namespace print
