// The launcher block seen by both programs: settings, colours, the two
// command lines, the class byte, the report extension and path pairs.
#include "common/launcher.h"
#include "common/text.h"

#include <cctype>
#include <cstring>

#include "platform/block.h"
#include "platform/dosfs.h"

namespace x1007 {
namespace {

constexpr size_t kPathMax = 79;  // the 80-byte report path buffer

// Reads always land somewhere: without a launcher block, a private zeroed one.
uint8_t g_private_block[plat::kBlockSize];

bool in_block(long offset, long size) {
  return offset >= 0 && size >= 0 && offset + size <= static_cast<long>(plat::kBlockSize);
}

void write_command(int at, std::string_view text) {
  if (!have_block()) return;
  size_t nul = text.find('\0');
  if (nul != std::string_view::npos) text = text.substr(0, nul);
  // Text, its NUL and one more NUL must fit the 126 bytes.
  if (text.size() > static_cast<size_t>(kCommandSize - 2)) text = text.substr(0, kCommandSize - 2);
  uint8_t* p = block_bytes() + at;
  std::memcpy(p, text.data(), text.size());
  p[text.size()] = 0;
  p[text.size() + 1] = 0;
}

std::string read_command(int at) {
  const char* p = reinterpret_cast<const char*>(block_bytes() + at);
  return std::string(p, strnlen(p, kCommandSize));
}


}  // namespace

bool have_block() { return plat::launcher_block() != nullptr; }

uint8_t* block_bytes() {
  uint8_t* b = plat::launcher_block();
  return b != nullptr ? b : g_private_block;
}

uint8_t* settings() { return block_bytes() + kSettingsBase; }

uint8_t setting_byte(int offset) {
  if (!in_block(static_cast<long>(kSettingsBase) + offset, 1)) return 0;
  return settings()[offset];
}

void set_setting_byte(int offset, uint8_t value) {
  if (!in_block(static_cast<long>(kSettingsBase) + offset, 1)) return;
  settings()[offset] = value;
}

std::string setting_text(int offset, int max) {
  long at = static_cast<long>(kSettingsBase) + offset;
  if (max <= 0 || at < 0 || at >= static_cast<long>(plat::kBlockSize)) return {};
  long room = static_cast<long>(plat::kBlockSize) - at;
  size_t limit = static_cast<size_t>(max < room ? max : room);
  const char* p = reinterpret_cast<const char*>(block_bytes() + at);
  return std::string(p, strnlen(p, limit));
}

uint8_t colour_attr(int colour_class) {
  return setting_byte(setting::COLORS + (colour_class & 15));
}

void set_next_command(std::string_view text) { write_command(kNextCommand, text); }
void set_return_command(std::string_view text) { write_command(kReturnCommand, text); }
std::string get_next_command() { return read_command(kNextCommand); }
std::string get_return_command() { return read_command(kReturnCommand); }

void set_class_byte(uint8_t value) {
  if (have_block()) block_bytes()[kClassByte] = value;
}

std::string report_extension() { return setting_text(setting::RPTEXT, 3); }

std::string derived_extension(char last) {
  std::string ext = report_extension();
  if (ext.empty()) return std::string(1, last);
  ext.back() = last;
  return ext;
}

std::string pair_drive(int pair_offset) {
  return setting_text(pair_offset, setting::kPathDriveSize);
}
std::string pair_dir(int pair_offset) {
  return setting_text(pair_offset + setting::kPathDriveSize, setting::kPathDirSize);
}

std::string build_path_from(std::string_view drive, std::string_view dir,
                            std::string_view file_name) {
  // Drive: "0:" is the master drive; empty is the current drive.
  std::string path(drive);
  if (path == "0:") path = pair_drive(setting::MASPATH);
  if (path.empty()) path = std::string(1, plat::current_drive()) + ":";

  // Directory: "0:" is the master directory; empty is the current directory
  // of the path's drive (the current drive stays as it is).
  std::string d(dir);
  if (d == "0:") d = pair_dir(setting::MASPATH);
  if (d.empty()) {
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])));
    std::string cur = plat::current_directory(letter);
    if (cur.size() > kPathMax - 1) return {};
    d = "\\" + cur;
    if (d.back() != '\\') d += '\\';
  }
  path += d;
  path += file_name;
  // A path cut to fit would name another file: too long names none.
  if (path.size() > kPathMax) return {};
  return path;
}

std::string build_path(int pair_offset, std::string_view file_name) {
  return build_path_from(pair_drive(pair_offset), pair_dir(pair_offset), file_name);
}

bool is_defaults_name(std::string_view report_name) {
  return report_name.size() >= 8 && equals_nocase(report_name.substr(0, 8), "DEFAULTS");
}

int report_pair(std::string_view report_name) {
  return is_defaults_name(report_name) ? setting::DEFPATH : setting::DATPATH;
}

}  // namespace x1007
