// Infinite copies end on their own where nobody watches paper come out: on
// a file or a print queue a job of infinite copies stops at a limit, so that
// the disk is never filled unattended.
#pragma once
#include <string>

namespace print {

constexpr int kInfiniteCopiesLimit = 99;

// A job starts: no copy counted yet.
void begin_copies();
// Counts one finished copy of infinite copies; false when the job has
// reached the limit on an output that only fills storage (the job's report
// line then says so).
bool infinite_copies_may_go_on();

// "Infinite copies stop after 99 on a file or a print queue.": the
// configuration menu's line.
std::string copy_limit_text();

}  // namespace print
