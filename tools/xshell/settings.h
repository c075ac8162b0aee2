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

// Settings that reach the programs through their environment, not the
// block. They have no compiled-in default: an installation gets their lines
// from the installation defaults (data/settings.cfg), added to its settings
// file at start when it lacks them (add_missing_settings).
struct EnvSettingDef {
  const char* name;               // in the settings file
  const char* variable;           // the environment variable the programs read
  int size;                       // longest value + 1
  const char* choices = nullptr;  // "LETTER|A4": one of these words (any case), else any word
};
const std::vector<EnvSettingDef>& env_setting_defs();
// Why a value cannot be an environment setting (empty when it can): one
// word, no blanks or control characters, shorter than the size.
std::string check_env_value(const EnvSettingDef& d, const std::string& v);

// Settings by name, as texts; starts with the defaults.
struct Settings {
  std::vector<std::pair<std::string, std::string>> values;       // in setting_defs order
  std::vector<std::pair<std::string, std::string>> environment;  // the env settings the file gives
};
Settings default_settings();

// Reads "NAME = value" lines over the defaults. A malformed line (unknown
// name, bad value, no '=') is reported in errors ("line 7: ...") and leaves
// the default in force.
Settings parse_settings(const std::string& text, std::vector<std::string>& errors);
std::string format_settings(const Settings& s);

// The settings text with every setting line of `shipped` whose name it lacks
// appended, each with the comment lines just above it in `shipped`; the text
// is returned unchanged when it lacks none. Names are compared ignoring case;
// a line naming a setting counts even when its value is empty or malformed.
std::string add_missing_settings(const std::string& text, const std::string& shipped);

// Writes the settings into a 2048-byte block (signature and class byte set,
// command lines empty). False and a message when a value does not fit.
bool fill_block(const Settings& s, uint8_t* block, std::string& error);
// The settings as the block holds them (for the round trip).
Settings read_block(const uint8_t* block);

// The value of a block or environment setting; empty when it has none.
std::string setting_value(const Settings& s, const std::string& name);

}  // namespace xshell
