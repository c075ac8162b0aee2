// The line that tells where a print job went.
#include "print/output/job_report.h"

#include <vector>

#include "common/text.h"
#include "print/printers/copy_limit.h"
#include "print/start/program.h"
#include "print/start/report_paths.h"

namespace print {

namespace {

std::vector<std::string> g_noted;
std::string g_report;
std::string g_what;
// Counts over the whole run; begin_job_report does not reset it.
int g_jobs_with_output = 0;

}  // namespace

void begin_job_report(const std::string& what) {
  g_what = what;
  g_noted.clear();
  begin_copies();
}

// The first mention fixes the place in the report; a repeated destination is dropped.
void note_job_output(const std::string& text) {
  for (const std::string& n : g_noted)
    if (n == text) return;
  g_noted.push_back(text);
}

std::string job_title() {
  std::string name(x1007::cut_at_dot(x1007::file_name_of(g_report_path)));
  return g_what.empty() ? name : name + " - " + g_what;
}

size_t job_outputs_noted() { return g_noted.size(); }

// A job that noted nothing is not counted and leaves an empty line, replacing an earlier one not
// yet taken. Clearing the notes keeps a second call from counting the job twice.
void end_job_report() {
  if (!g_noted.empty()) ++g_jobs_with_output;
  g_report.clear();
  for (const std::string& n : g_noted) {
    if (!g_report.empty()) g_report += "; ";
    g_report += n;
  }
  g_noted.clear();
}

std::string take_job_report() {
  std::string r;
  r.swap(g_report);
  return r;
}

int jobs_with_output() { return g_jobs_with_output; }

}  // namespace print
