// What the user is told after a print job: where its output went ("Printed
// to C:\DATA\PRINTOUT.TXT", "Sent to lp", "Queued in C:\DATA\PRINT.Q").
#pragma once
#include <cstddef>
#include <string>

namespace print {

// A job starts: nothing noted yet; what it prints ("A Comparable rent
// schedule on plain paper"), for the PDF's and the print queue's job title.
void begin_job_report(const std::string& what);
// "SMITH - A Comparable rent schedule on plain paper".
std::string job_title();
// The output channel opened a destination, or the queue took the job.
void note_job_output(const std::string& text);
size_t job_outputs_noted();
// At the end of a job: the line the menu shows until the next key (the
// destinations in the order they were used, each once).
void end_job_report();
// The line of the last job that ended, taken once: empty afterwards.
std::string take_job_report();
// Jobs of this run that sent their output somewhere.
int jobs_with_output();

}  // namespace print
