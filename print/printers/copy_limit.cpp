// The limit of infinite copies on files and print queues.
#include "print/printers/copy_limit.h"

#include "common/text.h"
#include "print/output/job_report.h"
#include "print/output/output.h"

namespace print {

namespace {
int g_done = 0;
}  // namespace

void begin_copies() { g_done = 0; }

bool infinite_copies_may_go_on() {
  ++g_done;
  if (g_done < kInfiniteCopiesLimit || !output_fills_storage()) return true;
  note_job_output(x1007::format("infinite copies stopped after %d", kInfiniteCopiesLimit));
  return false;
}

std::string copy_limit_text() {
  return x1007::format("Infinite copies stop after %d on a file or a print queue.",
                       kInfiniteCopiesLimit);
}

}  // namespace print
