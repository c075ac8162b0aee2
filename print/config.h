// The printer configuration "morv.pcd": the configured printers, the loaded
// printer definition and the name lists. Read by the printer-configuration
// reader; until it runs, no printer is configured.
#pragma once
#include <string>

namespace print {

constexpr int kPrintersMax = 5;
constexpr int kPrinterCommands = 11;
constexpr int kPrinterNumbers = 4;
constexpr int kNoPrinterMatch = -902;  // no configured printer has the paper type

struct ConfiguredPrinter {
  int definition = 0;  // printer definition 1..10 in the file; 0 entry unused
  int feed = 0;        // index into the feed names
  int paper = 0;       // paper type the PAK blocks ask for
  int kind = 0;        // 0 other, 1 file media, 2 printer, 3 laser printer
  std::string name;    // the definition's first T line
  std::string device;  // its second T line
};

struct LoadedPrinter {
  std::string name, device;
  std::string commands[kPrinterCommands];  // each with its type letter
  int numbers[kPrinterNumbers] = {};
};

struct PrinterConfig {
  ConfiguredPrinter printers[kPrintersMax + 1];  // entries 1..5
  int count = 0;        // leading entries in use
  int kind_names = 0;   // printer kinds named: limit of the first modifier group
  int feed_names = 0;   // feeds named: limit of the second modifier group
  LoadedPrinter loaded;
};

extern PrinterConfig g_pcd;

// Reads "morv.pcd" from the PAK path (at menu set-up).
void read_configuration();
// Loads printer definition 1..10 into g_pcd.loaded.
void loadpt(int definition);
// Matches the current printer to a block of the loaded PAK.
bool config_ok(int block);

}  // namespace print
