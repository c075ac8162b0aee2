// The launcher settings of an installation: a plain-text file in the root
// ("XSHELL.CFG", lines "NAME = value") turned into the launcher block.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace xshell {

constexpr const char* kSettingsFile = "XSHELL.CFG";

// Every setting the programs read, with its kind and default.
enum class SettingKind { path_pair, text, byte, colours, hex_byte };
struct SettingDef {
  const char* name;
  SettingKind kind;
  int offset;  // settings offset (from block offset 254)
  int size;    // text and path sizes (directory part for pairs)
  const char* default_value;
};
const std::vector<SettingDef>& setting_defs();

// Settings by name, as texts; starts with the defaults.
struct Settings {
  std::vector<std::pair<std::string, std::string>> values;  // in setting_defs order
};
Settings default_settings();

// Reads "NAME = value" lines over the defaults. A malformed line (unknown
// name, bad value, no '=') is reported in errors ("line 7: ...") and leaves
// the default in force.
Settings parse_settings(const std::string& text, std::vector<std::string>& errors);
std::string format_settings(const Settings& s);

// Writes the settings into a 2048-byte block (signature and class byte set,
// command lines empty). False and a message when a value does not fit.
bool fill_block(const Settings& s, uint8_t* block, std::string& error);
// The settings as the block holds them (for the round trip).
Settings read_block(const uint8_t* block);

std::string setting_value(const Settings& s, const std::string& name);

}  // namespace xshell
