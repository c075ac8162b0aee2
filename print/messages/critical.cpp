// The critical-error screen for device errors of the print output.
#include "print/messages/critical.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "common/keyboard.h"
#include "common/screen.h"
#include "common/text.h"
#include "platform/dosfs.h"
#include "platform/keys.h"
#include "platform/printer_device.h"
#include "platform/session.h"
#include "platform/video.h"
#include "print/output/output.h"

namespace print {

namespace {

// Shows an error box when a write to the print output fails and returns the user's answer.
// install_critical_error hooks on_device_error into the output channel; from there
// critical_error_of turns the host's error number into DOS-style values, and critical_error_screen
// shows them and waits for a key. The screen beneath is saved before the box is drawn and put back
// before each way out. R and F go back to the output channel as characters, while Q ends the
// session from here.
constexpr int kTop = 3, kBottom = 21, kLeft = 18, kWidth = 41;
// The labels start in column 20 and are 24 characters long, so the values begin right behind their
// dots.
constexpr int kValueCol = 44;
constexpr int kColour = 9, kValueColour = 8;

// clang-format off
constexpr const char* kNames[] = {
    "WRITE-PROTECTED", "UNKNOWN UNIT", "DEVICE NOT READY", "UNKNOWN COMMAND",
    "(CRC) ERROR IN DATA", "BAD REQUEST STRUCTURE LENGTH", "SEEK ERROR", "UNKNOWN MEDIA TYPE",
    "SECTOR NOT FOUND", "PRINTER OUT OF PAPER", "WRITE FAULT", "READ FAULT", "GENERAL FAILURE",
    "INVALID DISK CHANGE",
};
// clang-format on

// The lines inside the box, from row 4; each starts one blank after the
// border, the last eight blanks after it.
constexpr const char* kLines[] = {
    "The following error has occurred:",
    "",
    "",
    "Device name.............",
    "DOS critical error......",
    "Device attribute word...",
    "Extended error..........",
    "Error class.............",
    "Action..................",
    "Locus...................",
    "",
    "Please correct problem and press [R],",
    "or press [F] if problem cannot be",
    "fixed, or press [Q] to abort program.",
    "NOTE: Pressing [Q] may leave any work",
    "in an unknown state.",
    "       (R)etry (F)ail (Q)uit?",
};

// The cells together with the cursor's position and shape, since the box changes all of them.
struct SavedScreen {
  plat::Cell cells[plat::kScreenRows * plat::kScreenCols];
  int row = 0, col = 0, start = 0, end = 0;
};

void save(SavedScreen& s) {
  plat::Video& v = plat::video();
  for (int i = 0; i < plat::kScreenRows * plat::kScreenCols; ++i) s.cells[i] = v.cells[i];
  s.row = v.cursor_row;
  s.col = v.cursor_col;
  s.start = v.shape_start;
  s.end = v.shape_end;
}

void restore(const SavedScreen& s) {
  plat::Video& v = plat::video();
  // The cells are copied straight back, but the cursor goes through the video functions that set
  // it.
  for (int i = 0; i < plat::kScreenRows * plat::kScreenCols; ++i) v.cells[i] = s.cells[i];
  plat::video_set_cursor(s.row, s.col);
  plat::video_set_cursor_shape(s.start, s.end);
}

void draw(const CriticalError& e) {
  using namespace x1007;
  int right = kLeft + kWidth - 1;
  put_char_at(kTop, kLeft, box::top_left, kColour);
  put_char_at(kTop, right, box::top_right, kColour);
  put_char_at(kBottom, kLeft, box::bottom_left, kColour);
  put_char_at(kBottom, right, box::bottom_right, kColour);
  for (int c = kLeft + 1; c < right; ++c) {
    put_char_at(kTop, c, box::horizontal, kColour);
    put_char_at(kBottom, c, box::horizontal, kColour);
  }
  // The box has 21 - 3 - 1 = 17 inner rows, 4 to 20, and kLines must hold exactly that many
  // entries.
  for (int i = 0; i < kBottom - kTop - 1; ++i) {
    int row = kTop + 1 + i;
    put_char_at(row, kLeft, box::vertical, kColour);
    put_char_at(row, right, box::vertical, kColour);
    std::string text = " " + std::string(kLines[i]);
    // Padding to the inner width of 39 overwrites whatever the screen showed there; a longer line
    // would be cut before the border.
    text.resize(size_t(kWidth - 2), ' ');
    put_text(row, kLeft + 1, text, kColour);
  }
  put_text(5, 23, critical_error_name(e.code), kValueColour);
  // What the printer's command said, on the free lines of the box (under
  // the error's name and above the advice), broken between words.
  constexpr int kDetailRows[] = {6, 14};
  // 41 less the two borders and one blank on each side leaves 37 columns.
  const int width = kWidth - 4;
  std::vector<std::string> lines =
      detail_lines(e.detail, size_t(width), sizeof kDetailRows / sizeof kDetailRows[0]);
  for (size_t i = 0; i < lines.size(); ++i)
    put_text_cut(kDetailRows[i], kLeft + 2, lines[i], kValueColour, width);
  // A disk error shows the drive letter, a device error the first 8 characters of its name.
  std::string device = e.disk ? format("Drive %c:", e.drive) : e.device_name.substr(0, 8);
  put_text(7, kValueCol, device, kValueColour);
  put_text(8, kValueCol, format("%u", unsigned(e.code)), kValueColour);
  put_text(9, kValueCol, format("0x%x", e.attribute), kValueColour);
  put_text(10, kValueCol, format("%u", unsigned(e.extended)), kValueColour);
  put_text(11, kValueCol, format("%u", unsigned(e.error_class)), kValueColour);
  put_text(12, kValueCol, format("%u", unsigned(e.action)), kValueColour);
  put_text(13, kValueCol, format("%u", unsigned(e.locus)), kValueColour);
}

// The output channel asks here when a write fails.
char on_device_error(int host_errno, bool device, std::string_view target) {
  return critical_error_screen(critical_error_of(host_errno, device, target));
}

}  // namespace

// Breaks the text into at most the given number of lines; text left over after the last line is
// dropped. Empty text or a width of 0 gives no lines.
std::vector<std::string> detail_lines(std::string_view detail, size_t width, size_t rows) {
  std::vector<std::string> lines;
  std::string_view rest = x1007::trim(detail);
  while (!rest.empty() && lines.size() < rows && width > 0) {
    size_t n = rest.size();
    // The search includes the position just behind the line, so a word that exactly fills it stays
    // whole: "ab cde fg" at width 6 gives "ab cde" and "fg".
    if (n > width) {
      // The last blank that leaves the line's words whole; none: the word
      // is cut at the line's end.
      size_t cut = rest.rfind(' ', width);
      n = cut == std::string_view::npos || cut == 0 ? width : cut;
    }
    lines.emplace_back(x1007::trim(rest.substr(0, n)));
    rest = x1007::trim(rest.substr(n));
  }
  return lines;
}

const char* critical_error_name(int code) {
  // The table covers codes 0 to 13; any other code gets the general text.
  if (code >= 0 && code < int(sizeof kNames / sizeof kNames[0])) return kNames[code];
  return "DOS ERROR";
}

CriticalError critical_error_of(int host_errno, bool device, std::string_view target) {
  CriticalError e;
  e.disk = !device;
  if (device) {
    e.device_name = std::string(target);
    e.attribute = 0x8000;  // a character device
    e.detail = plat::device_error_detail();
  } else {
    // A target such as "b:\x" gives drive B; one without a drive letter belongs to the current
    // drive.
    char d =
        target.size() >= 2 && target[1] == ':' ? x1007::to_upper(target[0]) : plat::current_drive();
    e.drive = d;
  }
  // Compared through the standard error names, so the mapping does not depend on the host's own
  // numbers. Errors not named below count as a general failure.
  std::errc err = static_cast<std::errc>(host_errno);
  if (err == std::errc::read_only_file_system) e.code = crit::write_protected;
  else if (err == std::errc::broken_pipe || err == std::errc::no_such_device ||
           err == std::errc::no_such_device_or_address)
    e.code = crit::not_ready;
  else if (err == std::errc::no_space_on_device || err == std::errc::io_error)
    e.code = crit::write_fault;
  else e.code = crit::general_failure;
  // The host's number is kept unmapped, so the box still tells apart errors that share one DOS
  // code.
  e.extended = host_errno;
  return e;
}

char critical_error_screen(const CriticalError& e) {
  // There is a single saved screen, so this function must not be entered again while a box is
  // open.
  static SavedScreen saved;
  save(saved);
  draw(e);
  x1007::beep();
  // Row 20 holds the question, which ends in column 48; the cursor stands one blank behind it.
  plat::video_set_cursor(20, 50);
  plat::video_set_cursor_shape(6, 7);
  for (;;) {
    // The keyboard itself: keys the program pushed for its menus stay.
    int k = plat::key_wait();
    // Codes outside 1..255 become 0, which matches no answer, so they only beep and the wait goes
    // on.
    char c = k > 0 && k < 256 ? x1007::to_upper(char(k)) : 0;
    if (c == 'R' || c == 'F') {
      restore(saved);
      return c;
    }
    if (c == 'Q') {
      restore(saved);
      // Aborted: the launcher block and the print files stay as they are.
      plat::session_exit(1, "");
    }
    x1007::beep();
  }
}

void install_critical_error() { g_device_error = on_device_error; }

}  // namespace print
