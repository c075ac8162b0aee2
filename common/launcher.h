// The launcher block: layout, the check at start, the two command lines, the
// class byte, launcher settings and path pairs, and building paths from them.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace x1007 {

// Block offsets.
constexpr int kNextCommand = 0;      // 126 bytes
constexpr int kReturnCommand = 126;  // 126 bytes
constexpr int kCommandSize = 126;
constexpr int kSignature = 252;  // always 0xAA
constexpr int kClassByte = 253;  // 0xAB for both programs of this suite
constexpr int kSettingsBase = 254;
constexpr uint8_t kSignatureValue = 0xAA;
constexpr uint8_t kProgramClass = 0xAB;

// Launcher settings: offsets from the settings base. A path pair is a 3-byte
// drive text ("C:") directly followed by a 64-byte directory text that ends in
// a backslash when not empty.
namespace setting {
constexpr int MASPATH = 1;
constexpr int DATPATH = 68;
constexpr int DEFPATH = 135;
constexpr int DOCPATH = 202;
constexpr int PIMPATH = 269;
constexpr int ADDPATH = 336;
constexpr int TEXTPATH = 403;
constexpr int PAKPATH = 470;
constexpr int COMPATH = 537;
constexpr int COPYPATH = 604;
constexpr int ARCPATH = 671;
constexpr int ALTSELECT = 818;
constexpr int RPTEXT = 819;  // 4 bytes: three characters and NUL
constexpr int UTILPATH = 823;
constexpr int PROGPATH = 924;
constexpr int SELFNAME = 991;  // 34 bytes
constexpr int PRINTPATH = 1025;
constexpr int PRINTNAME = 1092;  // 34 bytes
constexpr int COLORS = 1227;     // 16 bytes
constexpr int ABBREVS = 1243;    // 11 x 15 bytes
constexpr int BACKUP = 1423;
constexpr int GROSSLIMIT = 1426;
constexpr int NETLIMIT = 1427;
constexpr int LINELIMIT = 1428;
constexpr int PRINTOFFSETS = 1430;
constexpr int ZEROTEXT = 1431;   // + 16k, 8 bytes each, k = 0..3
constexpr int PRINTZERO = 1439;  // + 16k, 8 bytes each
constexpr int INSERTMODE = 1495;
constexpr int AUTOSAVE = 1496;
constexpr int UPCASE = 1499;
constexpr int SIGNADJ = 1500;
constexpr int AUTOSPILL = 1510;
constexpr int AUTOIMPORT = 1511;
constexpr int COMPSCHILD = 1513;
constexpr int kPathDriveSize = 3;
constexpr int kPathDirSize = 64;
}  // namespace setting

// Checks the launcher block: "MUST RUN WITH XSHELL" (exit 1) without a block,
// "Improper Logon" (exit 1) when its class byte differs from program_class.
void check_launcher(uint8_t program_class);

// True when a launcher block is mapped.
bool have_block();
// The whole block (2048 bytes); a private zeroed block when none is mapped,
// so that reads are always safe.
uint8_t* block_bytes();
// Settings base + offset.
uint8_t* settings();
uint8_t setting_byte(int offset);
void set_setting_byte(int offset, uint8_t value);
// A NUL-terminated text of at most max bytes at a settings offset, as a
// string (stops at max even without a NUL).
std::string setting_text(int offset, int max);
uint8_t colour_attr(int colour_class);  // COLORS[class & 15]

// Command lines: text, its NUL, one more NUL; cut to fit 126 bytes.
void set_next_command(std::string_view text);
void set_return_command(std::string_view text);
std::string get_return_command();
std::string get_next_command();
void set_class_byte(uint8_t value);

// Report extension: RPTEXT (three characters).
std::string report_extension();
// RPTEXT with its last character replaced ('K' backup, 'A' addendum, ...).
std::string derived_extension(char last);

// The drive text of a path pair (offset of the pair) and its directory text.
std::string pair_drive(int pair_offset);
std::string pair_dir(int pair_offset);

// Build path: drive and directory of a path pair ("0:" stands for MASPATH,
// empty for the current drive or that drive's current directory) and a file
// name; at most 79 characters.
std::string build_path(int pair_offset, std::string_view file_name);
// The same from explicit drive and directory texts.
std::string build_path_from(std::string_view drive, std::string_view dir,
                            std::string_view file_name);

// The pair that holds a report: DEFPATH when its name begins with "DEFAULTS"
// (any case), else DATPATH.
int report_pair(std::string_view report_name);
bool is_defaults_name(std::string_view report_name);

}  // namespace x1007
