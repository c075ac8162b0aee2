// The printer configuration "morv.pcd": the five configured printers, the
// default print options, up to ten printer definitions with their commands,
// and the name lists shown in the menus.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "print/pak/pak_reader.h"
#include "print/start/state.h"

namespace print {

constexpr const char* kConfigFile = "morv.pcd";
constexpr int kConfiguredPrinters = 5;
constexpr int kMaxDefinitions = 10;
constexpr int kPrinterCommands = 11;
constexpr int kPrinterNumbers = 4;
constexpr int kMaxNames = 15;
constexpr int kMaxPapers = 100;

// Printer kinds.
constexpr int kKindOther = 0, kKindFile = 1, kKindPrinter = 2, kKindLaser = 3;

struct ConfiguredPrinter {
  int definition = 0;  // 1..10; 0 = entry not used
  int feed = 0;        // index into the feed names
  int paper = 0;       // paper type: index into the paper names
  int kind = 0;        // printer kind
  std::string name;    // the definition's first T line
  std::string device;  // the definition's second T line
};

// Default options as the print state keeps them: stage, copies '1'..'9'
// (the number may be locked), queuing, block order, spawning (on: W and Z
// start their program directly, off: through the launcher); each may be
// locked.
struct ConfigOptions {
  ConfigOption<Stage> stage{Stage::final};
  char copies_default = '1';
  bool copies_locked = false;
  ConfigOption<bool> queuing;
  ConfigOption<BlockOrder> order;
  ConfigOption<bool> spawn;
};

// One printer definition as load_printer_definition reads it. Command n (1..11) is
// commands[n - 1], number n (1..4) numbers[n - 1].
struct PrinterDefinition {
  std::string name;
  std::string device;
  std::string commands[kPrinterCommands];  // each with its type letter
  int numbers[kPrinterNumbers] = {};       // check character, left margin, paper mode, kept
  bool loaded = false;
};

struct PrinterConfig {
  ConfiguredPrinter printers[kConfiguredPrinters + 1];  // entries 1..5
  int count = 0;                                        // leading entries with a definition
  ConfigOptions options;
  int definitions = 0;
  std::vector<std::string> kinds, second_list, feeds, papers;
  int kind_names = 0;        // kinds.size(): limit of a PAK line's first modifier group
  int feed_names = 0;        // feeds.size(): limit of the second group
  PrinterDefinition loaded;  // the current printer's definition (load_printer_definition)
};

// Where reading stopped: a reader error (reader.error, reader.error_line),
// or a message of its own ("loadpaper() Paper file [%s] not found").
struct ConfigStatus {
  bool ok = true;
  PakReader reader;
  std::string message;
};

// Reads the whole configuration from its text (name for messages).
ConfigStatus parse_printer_config(const std::string& text, std::string_view name,
                                  PrinterConfig& out);
// Reads it from the PAK path (dos_path is the full DOS path of the file).
ConfigStatus read_printer_config(std::string_view dos_path, PrinterConfig& out);

// load_printer_definition: definition 1..10 of the configuration text; a definition outside
// that range gives "loadpt() Bad config table value? location=%d".
ConfigStatus parse_definition(const std::string& text, std::string_view name, int definition,
                              PrinterDefinition& out);
ConfigStatus load_definition(std::string_view dos_path, int definition, PrinterDefinition& out);

// A page printer has alignment commands (8..11) or paper mode 3.
bool has_alignment_commands(const PrinterDefinition& d);
bool is_page_printer(const PrinterDefinition& d);

// The first configured printer with that paper type, 0 when none has it.
int printer_with_paper(const PrinterConfig& c, int paper);

// "1 Text file / Continuous / Plain paper" for the menus.
std::string printer_list_text(const PrinterConfig& c, int n);

}  // namespace print
