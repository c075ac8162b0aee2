// "Saving..." and the Abort/Retry prompt around the report saves.
#include "common/save_prompt.h"

#include "common/keyboard.h"
#include "common/screen.h"
#include "common/text.h"

namespace x1007 {

namespace {

void blank_row(int row, int col, int n) {
  put_text(row, col, std::string(size_t(n), ' '), cls::blank);
}

// Runs a save until it succeeds or the user answers A at its prompt.
template <class Save>
bool retry_save(std::string_view dos_path, Save save) {
  SaveResult r;
  while (!(r = save()).ok) {
    const std::string prompt = save_failure_prompt(dos_path, r);
    const int row = r.disk_full ? 24 : 23;
    put_text(row, r.disk_full ? 0 : 4, prompt, cls::message);
    if (r.disk_full) {
      // The cursor lands on the prompt's closing blank, just after "Retry", which ends in column
      // 26.
      set_cursor(24, 27);
      beep();
    }
    int key = get_choice_key("AR\r", true);
    blank_row(row, r.disk_full ? 0 : 2, 76);
    // Only A gives up; another key returned here, such as R or Enter, runs the save again.
    if (key == 'A') return false;
  }
  // The report is already saved here, so the warning leaves the result true.
  if (r.folder_warning) {
    std::string note = "Saved " + std::string(file_name_of(dos_path)) +
                       "; warning: its folder could not be flushed";
    // From column 4, 76 characters end at column 79; a longer note would run on into row 24.
    put_text(23, 4, note.substr(0, 76), cls::message);
  }
  return true;
}

}  // namespace

void show_saving() {
  blank_row(24, 0, 22);
  put_text(24, 1, "Saving...", cls::highlight);
}

std::string save_failure_prompt(std::string_view dos_path, const SaveResult& failed) {
  if (failed.disk_full) return "Disk Full!: A=Abort/R=Retry ";
  std::string prompt = "Error writing " + std::string(dos_path) + ": " + failed.reason;
  const std::string choice = "  A=Abort/R=Retry ";
  // The message gives way, never the choice: the choice takes 18 characters, so at most 58 of the
  // message stay.
  if (prompt.size() + choice.size() > 76) prompt.resize(76 - choice.size());
  return prompt + choice;
}

bool save_with_retry(std::string_view dos_path, const ResumePosition& at,
                     std::string_view state_line, bool with_backup) {
  return retry_save(dos_path, [&] {
    // Called inside the save so that each retry shows it again after a disk-full prompt was
    // blanked from row 24.
    show_saving();
    return save_report(dos_path, at, state_line, with_backup);
  });
}

bool save_state_line_with_retry(std::string_view dos_path, std::string_view state_line) {
  return retry_save(dos_path, [&] { return save_state_line(dos_path, state_line); });
}

}  // namespace x1007
