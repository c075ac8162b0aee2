// Message boxes, the stop question, plain-screen writing, the information
// screen and the diagnostic keys of the print program.
#include "print/messages/messages.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/exit.h"
#include "common/keyboard.h"
#include "common/launcher.h"
#include "common/screen.h"
#include "common/text.h"
#include "common/window.h"
#include "platform/dosfs.h"
#include "platform/keys.h"
#include "platform/memory_info.h"
#include "platform/process.h"
#include "platform/session.h"
#include "print/pak/pak_reader.h"
#include "print/printers/config.h"
#include "print/start/program.h"
#include "print/start/report_paths.h"
#include "print/start/state.h"

namespace print {

MessageHook g_message_hook = nullptr;

namespace {

using namespace x1007;

struct BoxStyle {
  const char* title;
  const char* prefix;
  int colour;
  const char* routine;  // named in the overflow message
};
// style_of indexes this table with the enum's value, so the rows must stand in the order of
// MessageKind.
constexpr BoxStyle kStyles[] = {
    {" Warning Message ", "WARNING: ", cls::message, "warning"},
    {" Error Message ", "ERROR: ", cls::dialog, "error"},
    {" Informational Message ", "INFORMATIONAL: ", cls::value, "info"},
};

const BoxStyle& style_of(MessageKind k) { return kStyles[int(k)]; }

// The borders stand in columns 5 and 74, which leaves columns 6 to 73 for text: the 68 characters
// of kBoxLineWidth. Changing one means changing the other.
constexpr int kBoxLeft = 5, kBoxRight = 74, kBoxTop = 10;

// Keys typed ahead at the keyboard are dropped; keys the program pushed for
// itself (a replayed state line) stay.
void discard_waiting_keys() {
  while (plat::key_ready()) plat::key_wait();
}

// Wraps the text, saves the screen under the box, draws the box, waits for an accepted key and
// puts the saved part back. The height follows the number of lines.
void show_box(MessageKind kind, const std::string& text) {
  const BoxStyle& s = style_of(kind);
  std::vector<std::string> lines = wrap_text(text, kBoxLineWidth, kBoxLinesMax);
  // The box must stay on the screen: a message of more lines than fit shows
  // its first ones.
  int max_lines = 24 - 11;
  // The limit is 13 lines: the bottom border is then in row 10 + 1 + 13 = 24, the last row of the
  // screen.
  if (int(lines.size()) > max_lines) lines.resize(size_t(max_lines));
  int n = int(lines.size());
  int bottom = kBoxTop + 1 + n;
  // The save must come before the clearing, and restore_window below must be given the same four
  // bounds.
  save_window(kBoxTop, kBoxLeft, bottom, kBoxRight);
  clear_rect(s.colour, kBoxTop, kBoxLeft, bottom, kBoxRight);
  for (int c = kBoxLeft + 1; c < kBoxRight; ++c) {
    put_char_at(kBoxTop, c, box::horizontal, s.colour);
    put_char_at(bottom, c, box::horizontal, s.colour);
  }
  for (int r = kBoxTop + 1; r < bottom; ++r) {
    put_char_at(r, kBoxLeft, box::vertical, s.colour);
    put_char_at(r, kBoxRight, box::vertical, s.colour);
  }
  put_char_at(kBoxTop, kBoxLeft, box::top_left, s.colour);
  put_char_at(kBoxTop, kBoxRight, box::top_right, s.colour);
  put_char_at(bottom, kBoxLeft, box::bottom_left, s.colour);
  put_char_at(bottom, kBoxRight, box::bottom_right, s.colour);
  int width = kBoxRight - kBoxLeft + 1;
  int tlen = int(std::strlen(s.title));
  // The titles go over the finished border. " Error Message " has 15 characters and the box is 70
  // wide, so it starts in column 5 + 55 / 2 = 32.
  put_text(kBoxTop, kBoxLeft + (width - tlen) / 2, s.title, s.colour);
  constexpr const char* kPress = " Press RETURN to continue ";
  int plen = int(std::strlen(kPress));
  put_text(bottom, kBoxLeft + (width - plen) / 2, kPress, cls::computed);
  for (int i = 0; i < n; ++i) put_text(kBoxTop + 1 + i, kBoxLeft + 1, lines[size_t(i)], s.colour);
  // RETURN closes each kind of box, Ctrl-V only warnings and errors. Other keys are swallowed
  // without a sound.
  for (;;) {
    int key = answer_key();
    if (key == key::Enter) break;
    if (key == key::ctrl('V') && kind != MessageKind::info) break;
  }
  restore_window(kBoxTop, kBoxLeft, bottom, kBoxRight);
}

// Shows the message; returns its text.
std::string deliver(MessageKind kind, const char* format, va_list args) {
  bool overflow = false;
  std::string text = compose_message(kind, format, args, overflow);
  if (overflow) {
    std::string note = format_overflow(kind);
    if (g_message_hook != nullptr) g_message_hook(kind, note);
    // The exit routine shows the note on row 23 and waits for RETURN; the
    // leading line feed and bell are the plain screen's.
    beep();
    // The 2 skips the line feed and the bell that format_overflow puts first; it must change if
    // that opening does.
    fatal_exit(kExitFormat, std::string_view(note).substr(2));
  }
  // With a hook set no box is drawn and no key is read, so a caught message never waits.
  if (g_message_hook != nullptr) {
    g_message_hook(kind, text);
    return text;
  }
  show_box(kind, text);
  return text;
}

// The plain screen's own cursor.
int g_tty_row = 0, g_tty_col = 0;

void tty_newline() {
  g_tty_col = 0;
  // Past row 24 the screen moves up one row and the cursor stays on the last one, so the row is
  // always valid for put_char_at.
  if (++g_tty_row >= 25) {
    scroll_rect(0, 0, 24, 79, 1, colour_attr(cls::blank));
    g_tty_row = 24;
  }
}

// Entry 0 is toggled by Alt-5 and entry 1 by Alt-6; expando_test_flag reads entry 1.
bool g_test_flags[2] = {false, false};

// "Dec 22 2026" as "122226".
std::string compile_date() {
  static constexpr const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // __DATE__ has fixed columns: the month at 0, the day at 4 and the year at 7. A day below 10 is
  // padded with a blank, which atoi skips; offset 9 gives the last two digits of the year.
  const char* d = __DATE__;
  int month = 1;
  for (int m = 0; m < 12; ++m)
    if (std::strncmp(d, months[m], 3) == 0) month = m + 1;
  int day = std::atoi(d + 4);
  int year = std::atoi(d + 9) % 100;
  // The marker ":MORV:" is six characters long and is cut off again, leaving only the digits.
  return format(":MORV:%02d%02d%02d", month, day, year).substr(6);
}

}  // namespace

// Boxes, prompts and "* Hit RETURN *" are answered at the keyboard: the keys a
// replayed state line pushed are meant for the menus and must survive a trace
// message or the argument list shown on the way.
int answer_key() { return plat::key_wait(); }

std::string format_overflow(MessageKind kind) {
  return format("\n\a%s() err_msgx overflow! Hit RETURN.", style_of(kind).routine);
}

// Formats in two passes, the first only to learn the length. An overflowing text is still returned
// whole; the flag leaves the decision to deliver, which ends the program. A null format counts as
// empty and gives just the prefix and the full stop.
std::string compose_message(MessageKind kind, const char* format_text, va_list args,
                            bool& overflow) {
  std::string fmt(format_text != nullptr ? format_text : "");
  if (fmt.size() > size_t(kFormatMax)) fmt.resize(size_t(kFormatMax));
  // A '%' cut off at the end would start a conversion without its letter.
  size_t trailing = 0;
  for (size_t i = fmt.size(); i > 0 && fmt[i - 1] == '%'; --i) ++trailing;
  // Only an odd run of percent signs has an unpaired one: "50%%" is kept, while "50%" loses its
  // last character. Otherwise the full stop added next would be read as part of a conversion.
  if (trailing % 2 == 1) fmt.pop_back();
  fmt += ".";
  va_list copy;
  // The measuring pass uses up its argument list, so it works on a copy and leaves args for the
  // second pass.
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, fmt.c_str(), copy);
  va_end(copy);
  std::string body;
  if (n > 0) {
    // vsnprintf needs room for its closing zero byte, which the second resize takes off again.
    // When formatting fails, n is negative and the body stays empty.
    body.resize(size_t(n) + 1);
    std::vsnprintf(body.data(), body.size(), fmt.c_str(), args);
    body.resize(size_t(n));
  }
  std::string text = std::string(style_of(kind).prefix) + body;
  // The prefix counts too: after "WARNING: " 291 characters remain for the message. Exactly 300
  // still passes.
  overflow = text.size() > size_t(kMessageMax);
  return text;
}

// Each round skips blanks, then takes the longest piece that ends at a blank. With width 10,
// "alpha beta gamma" gives "alpha beta" and "gamma". Text beyond max_lines is dropped silently,
// and an empty or blank text gives no lines. The width must be at least 1, or the loop makes no
// progress.
std::vector<std::string> wrap_text(std::string_view text, int width, int max_lines) {
  std::vector<std::string> lines;
  size_t i = 0;
  while (i < text.size() && int(lines.size()) < max_lines) {
    while (i < text.size() && text[i] == ' ') ++i;
    if (i >= text.size()) break;
    size_t rest = text.size() - i;
    if (rest <= size_t(width)) {
      lines.emplace_back(text.substr(i));
      break;
    }
    // The search starts one position past the last column, so a word that ends exactly at the
    // width stays on the line.
    size_t cut = text.rfind(' ', i + size_t(width));
    // A blank found before i belongs to an earlier line; cutting there would move backwards, so
    // the word is split at the width instead.
    if (cut == std::string_view::npos || cut <= i) cut = i + size_t(width);  // one long word
    std::string_view piece = text.substr(i, cut - i);
    while (!piece.empty() && piece.back() == ' ') piece.remove_suffix(1);
    lines.emplace_back(piece);
    i = cut;
  }
  return lines;
}

void warning(const char* format_text, ...) {
  va_list args;
  va_start(args, format_text);
  deliver(MessageKind::warning, format_text, args);
  va_end(args);
}

void error(const char* format_text, ...) {
  va_list args;
  va_start(args, format_text);
  // The hook or the box comes first, and va_end must run before fatal_exit, as nothing after that
  // call is reached.
  std::string text = deliver(MessageKind::error, format_text, args);
  va_end(args);
  // An error ends the run before its work is done: that is no success. The
  // box has been read; the text follows the program's end on standard
  // error, for the launcher to show, without a second wait.
  plat::session_message_after_end(text);
  fatal_exit(kExitFormat, "");
}

void info(const char* format_text, ...) {
  va_list args;
  va_start(args, format_text);
  deliver(MessageKind::info, format_text, args);
  va_end(args);
}

// Saves the cursor, asks in the bottom row until a valid answer comes, then blanks that row and
// puts the cursor back. What stood in the row before is not restored.
bool ask_stop(bool take_pushed) {
  read_cursor();
  int row = 0, col = 0;
  get_text_cursor(row, col);
  // A RETURN typed ahead would otherwise be taken at once as the default answer, yes.
  discard_waiting_keys();
  put_text(24, 0, "Do you want to stop. Y/N <Y> _", cls::highlight);
  // The prompt is 30 characters long, so column 29 is its underscore.
  set_cursor(24, 29);
  bool yes = false;
  for (;;) {
    // In the menus a replayed state line answers with the keys it pushed.
    int key = take_pushed ? read_key() : answer_key();
    // RETURN takes the default shown in the prompt, and F3 also counts as yes.
    if (key == key::Enter || key == 'Y' || key == 'y' || key == key::F3) {
      yes = true;
      break;
    }
    if (key == 'N' || key == 'n') break;
    beep();
  }
  clear_rect(cls::blank, 24, 0, 24, 79);
  set_cursor(row, col);
  return yes;
}

void hit_return() {
  put_text(24, 65, "* Hit RETURN *", cls::dialog);
  // Without this a RETURN typed earlier would dismiss the prompt before it could be read.
  discard_waiting_keys();
  while (answer_key() != key::Enter) {}
  clear_rect(cls::blank, 24, 0, 24, 79);
}

// Only moves the cursor of the plain screen; callers that want an empty screen clear it
// themselves.
void tty_home() {
  g_tty_row = 0;
  g_tty_col = 0;
}

// The cursor is kept between calls, so one row can be written in pieces. A character in column 79
// moves on to the next row at once, so a line feed right after a full row leaves an empty one.
void tty_print(std::string_view text) {
  for (char c : text) {
    if (c == '\n') {
      tty_newline();
    } else if (c == '\r') {
      g_tty_col = 0;
    } else if (c == '\a') {
      beep();
    } else if (c == '\t') {
      // From column 3 the next stop is 8, from column 8 it is 16. The cells passed over keep their
      // contents, and column 80 becomes a new row.
      g_tty_col = (g_tty_col / 8 + 1) * 8;
      if (g_tty_col >= 80) tty_newline();
    } else {
      // The cast keeps characters above 127 from turning negative where char is signed.
      put_char_at(g_tty_row, g_tty_col, static_cast<uint8_t>(c), cls::blank);
      if (++g_tty_col >= 80) tty_newline();
    }
  }
}

void show_information() {
  clear_screen(cls::blank);
  tty_home();
  tty_print(format("Release version: %s\n", kReleaseVersion));
  tty_print(format("Code version: %s  Pageing: %s  Expando: %s  Hard_replace: %s\n", "1.6U",
                   "NOT ACTIVE", "NOT ACTIVE", "ACTIVE"));
  tty_print(format("Compile version: %s\n", compile_date().c_str()));
  tty_print(
      format("Print version: %s\nPAK/PCD files. Version numbers that will work:\n", kPrintVersion));
  for (const char* v : kFileVersions) tty_print(format("\t%s", v));
  plat::MemoryFigures mem = plat::memory_figures();
  tty_print(format("\nHeap: _memavl()=%llu stackavail()=%llu _memmax()=%llu",
                   static_cast<unsigned long long>(mem.heap_free),
                   static_cast<unsigned long long>(mem.stack_free),
                   static_cast<unsigned long long>(mem.largest_block)));
  std::string util = pair_drive(setting::UTILPATH);
  char drive = util.empty() ? plat::current_drive() : to_upper(util[0]);
  // A UTILPATH drive of '0' is replaced by the drive of MASPATH, or by the current drive when that
  // is empty.
  if (drive == '0')
    drive = to_upper(pair_drive(setting::MASPATH).empty() ? plat::current_drive()
                                                          : pair_drive(setting::MASPATH)[0]);
  long long space = plat::free_space(drive);
  tty_print(format("\nFree system memory: %lld    Free disk space: %lld",
                   static_cast<long long>(mem.system_free), space));
  long long size = plat::file_size(g_report_path);
  long long aw = plat::file_size(report_companion_path('A'));
  tty_print(format("\nreport_filesize: %ld        reportaw_filesize: %ld", long(size), long(aw)));
  // These keys are listed only in diagnostic mode, since diagnostic_key refuses its keys outside
  // it.
  if (g_print_state.diagnostics) {
    tty_print("\n\nSPECIAL KEYS:");
    tty_print("\n   ALT-7  PAK trace toggle, spawn, args, stateline.  ALT-1 color 1.");
    tty_print("\n   CTRL-D Dump data.                                 ALT-2 mono.");
    tty_print("\n   ALT-U  Heap Walk.                                 ALT-3 color 2.");
    tty_print("\n   ALT-S  DOS shell.      ALT-5 random ex test.      ALT-6 expando test.");
  }
  tty_print("\nMISC KEYS:");
  tty_print("\n   P     Stop printing.          F3    Exit print.");
  tty_print("\n   ALT-T Tell print info.");
  tty_print("\n   ALT-0 Infinite copies.");
  tty_print("\n   ALT-A Will advance printer selected.");
  tty_print("\n   ALT-C Configuration checking toggle (on/off).");
  hit_return();
}

// clang-format off
const unsigned char kColourTables[3][16] = {
    {0x0C, 0x0E, 0x60, 0x0C, 0x0B, 0x30, 0x02, 0x0A, 0x70, 0x4E, 0xCE, 0x07, 0x5A, 0x5A, 0x00, 0x5A},
    {0x0F, 0x1C, 0x70, 0x07, 0x03, 0x50, 0x0E, 0x07, 0x1E, 0x1F, 0x9F, 0x07, 0x5A, 0x5A, 0x00, 0x5A},
    {0x1E, 0x17, 0x30, 0x1F, 0x13, 0x3F, 0x1B, 0x1F, 0x0F, 0x71, 0xCF, 0x1F, 0x5A, 0x5A, 0x00, 0x5A},
};
// clang-format on

void apply_colour_table(int table) {
  // A table number out of range is ignored and the colours stay as they are.
  if (table < 0 || table > 2) return;
  for (int k = 0; k < 16; ++k) set_setting_byte(setting::COLORS + k, kColourTables[table][k]);
}

void dos_shell() {
  clear_screen(cls::blank);
  tty_home();
  tty_print("DOS SHELL. Use EXIT to get back to print.\n");
  const char* comspec = std::getenv("COMSPEC");
  // An unset or empty COMSPEC falls back to "sh".
  plat::run_command(comspec != nullptr && *comspec != 0 ? comspec : "sh");
}

bool diagnostic_key(int key) {
  if (!g_print_state.diagnostics) return false;
  switch (key) {
    case 0x7E00:  // Alt-7
      g_print_state.trace = !g_print_state.trace;
      return true;
    case key::AltS: dos_shell(); return true;
    case 0x7800:
    case 0x7900:
    case 0x7A00:  // Alt-1, Alt-2, Alt-3
      // The key's high byte gives the table: 0x7900 is 0x79 - 0x78 = 1. The three codes must stay
      // consecutive.
      apply_colour_table((key >> 8) - 0x78);
      return true;
    case 0x7C00:
    case 0x7D00:  // Alt-5, Alt-6
      g_test_flags[(key >> 8) - 0x7C] = !g_test_flags[(key >> 8) - 0x7C];
      return true;
    default: return false;
  }
}

bool diagnostic_sequence() {
  static constexpr char kLetters[] = {'Q', 'Z', 'X'};
  for (char want : kLetters) {
    int key = read_key();
    // Codes above 255 are refused before the cast, which would drop their high byte: 0x0151 would
    // pass as 'Q'. Either letter case is accepted, and after a wrong key the whole sequence has to
    // start again.
    if (key > 255 || to_upper(char(key)) != want) {
      beep();
      return false;
    }
  }
  g_print_state.diagnostics = !g_print_state.diagnostics;
  return true;
}

bool expando_test_flag() { return g_test_flags[1]; }

}  // namespace print
