// The report saves the appraiser watches: "Saving..." on the bottom row while
// the report is written, and the Abort/Retry prompt of a save that failed.
// The file itself is common/report.h's.
#pragma once
#include <string>
#include <string_view>

#include "common/report.h"

namespace x1007 {

// "Saving..." at the start of row 24 (its first 22 cells blanked first).
void show_saving();
// The prompt that tells a failed save: "Disk Full!: A=Abort/R=Retry " when
// the write ran out of room, else "Error writing PATH: REASON
// A=Abort/R=Retry " (cut to fit the row).
std::string save_failure_prompt(std::string_view dos_path, const SaveResult& failed);
// Saves to dos_path, showing "Saving..." each time, until it succeeds or the
// user answers A at the prompt; true when saved. A save whose folder could
// not be flushed says so on row 23.
bool save_with_retry(std::string_view dos_path, const ResumePosition& at,
                     std::string_view state_line, bool with_backup = false);
// The same for the print program's state line save.
bool save_state_line_with_retry(std::string_view dos_path, std::string_view state_line);

}  // namespace x1007
