// The print program's message boxes, the stop question, "* Hit RETURN *",
// plain-screen writing, the information screen and the diagnostic keys.
#pragma once
#include <cstdarg>
#include <string>
#include <string_view>
#include <vector>

namespace print {

enum class MessageKind { warning, error, info };

constexpr int kMessageMax = 300;   // longest formatted message
constexpr int kFormatMax = 200;    // characters of the format that are used
constexpr int kBoxLineWidth = 68;  // characters per line in a box
constexpr int kBoxLinesMax = 99;

// Tests and the fuzz targets catch messages here instead of showing a box and
// waiting for a key. An error still ends the program afterwards.
using MessageHook = void (*)(MessageKind kind, const std::string& text);
extern MessageHook g_message_hook;

void warning(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void error(const char* format, ...) __attribute__((format(printf, 1, 2)));
void info(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The text a box shows: the prefix and the formatted message, whose format is
// cut to 200 characters and gets a '.'. Sets overflow when it passes 300.
std::string compose_message(MessageKind kind, const char* format, va_list args, bool& overflow);
// "\n\awarning() err_msgx overflow! Hit RETURN." and its error() / info() forms.
std::string format_overflow(MessageKind kind);
// Breaks a text into lines of at most width characters at blanks; a longer
// word is cut. At most max_lines lines.
std::vector<std::string> wrap_text(std::string_view text, int width, int max_lines);

// "Do you want to stop. Y/N <Y> _": true for yes. With take_pushed (the
// menus) the keys a replayed state line pushed answer first.
bool ask_stop(bool take_pushed = false);
// "* Hit RETURN *" at the bottom right; waits for RETURN.
void hit_return();
// The next key typed at the keyboard, passing over the keys a replayed state
// line pushed: those are meant for the menus.
int answer_key();

// Writing on a plain screen like a teletype: from the text cursor, '\n' starts
// a new row, '\t' moves to the next multiple of eight, the screen scrolls
// up at the bottom.
void tty_home();
void tty_print(std::string_view text);

// Alt-T: release, code and file versions, memory and file sizes, the keys.
void show_information();

// Diagnostic keys of the main menu; true when the key was one of them and
// diagnostic mode is on (the caller sounds the bell otherwise). The data dump
// (Ctrl-D) reads the menus and is served by the menu key reader.
bool diagnostic_key(int key);
// The hidden sequence: after the lead-in key (0xFF or 0xFE) three letters
// toggle diagnostic mode; a wrong letter sounds the bell. True when toggled.
bool diagnostic_sequence();

// The colour tables Alt-1..3 (table 0..2) copied into the launcher's colours.
void apply_colour_table(int table);
extern const unsigned char kColourTables[3][16];

// Runs the DOS shell (Alt-S).
void dos_shell();

// The second test flag (Alt-6) shows a marker in the status words.
bool expando_test_flag();

}  // namespace print
