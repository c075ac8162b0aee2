// The editor's state: one instance, shared by the frame, the main loop, page
// drawing, the page editor and the calculation hooks.
#pragma once
#include <string>

#include "common/report.h"

namespace form {

struct EditorState {
  // Report.
  std::string report_name;  // argument 1: file name with extension
  std::string report_path;  // DOS path built from the launcher pair
  // Position.
  int page_index = 0;      // 0..17
  char page_letter = 'A';  // letter of that page
  int screen = 0;          // screen of the letter, 0-based
  int current_field = -1;  // field of the page's table, -1 none
  int start_field = -1;    // start-field override, -1 none
  int resume_field = -1;   // field to start at when returning, -1 none
  int field_bound = 0;     // highest field a hook may return
  int column_first = -1;   // first field of the grid column
  // Resume position (page letter -1: none) and the flag that the next
  // dispatch starts there.
  x1007::ResumePosition resume;
  bool resume_flag = false;
  bool menu_start = false;
  // Exit.
  bool save_on_exit = true;
  int autosave_countdown = 0;
  std::string release_version = "1.63.??";
  // Page drawing and the page editor.
  int last_field = 0;          // one past the page's last visitable field
  int last_key = 0;            // the key that ended the last field
  char entry_copy[101] = {};   // the field's value when the cursor entered it
  char entry_choice[16] = {};  // choice fields: the positions' values then
  bool page_editor_active = false;
  bool menu_mode = false;      // the page was opened from the index screen
  int start_offset = 0;        // where the line editor starts in the value
  bool row24_message = false;  // a message waits on row 24
  // Alt-R: what the appraiser chose at the review prompt.
  int review_choice = 0;  // 0 none, 1 view the existing review, 2 a new analysis
};

constexpr int kReviewView = 1;
constexpr int kReviewNewAnalysis = 2;

extern EditorState g_ed;

// The resume position the next save writes: the current page letter, screen
// and field.
x1007::ResumePosition current_position();

}  // namespace form
