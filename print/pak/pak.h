// The PAK block table: loading a PAK, its header for the menus, and the
// block orders NORM, INV and ALT.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "print/pak/pak_reader.h"

namespace print {

constexpr int kBlocksMax = 105;
constexpr int kCommandsMax = 34;  // commands a block may hold
constexpr int kCommandSlots = 36;
constexpr int kALineMin = 7;  // bytes an A line needs

struct PakCommand {
  std::string text;       // the type letter and the payload
  uint8_t kind_mask = 0;  // printer kinds it applies to, 0 all
  uint8_t feed_mask = 0;  // feeds it applies to, 0 all
};

struct PakBlock {
  std::string title;    // from its T or H line
  bool hidden = false;  // the title line was H: not offered as a single page
  int16_t ord = 0;      // place in ALT order, 0 none
  int16_t rep = 0;      // runs per copy, at least 1
  int16_t pagetype = 0;
  int16_t draft_ptype = 0;
  int16_t final_ptype = 0;
  std::array<PakCommand, kCommandSlots> commands;
  int command_count = 0;
};

struct Pak {
  std::string name;   // file name for messages
  std::string title;  // menu title of the PAK
  std::array<PakBlock, kBlocksMax> blocks;
  int block_count = 0;  // blocks in use, from 0
  // Blocks from here on are empty (a PAK fills a few of its 105): emptying
  // the table touches only these.
  int filled = 0;
};

// The PAK that is loaded; one at a time.
extern std::unique_ptr<Pak> g_pak;
Pak& loaded_pak();

// Empties a block table.
void clear_pak(Pak& pak);

// Reads a PAK from the reader into pak and orders it by order_f. False on an
// error; the reader holds the code and its line.
bool load_pak_from(Pak& pak, PakReader& r, char order_f);

// The program's loadpak: frees the loaded PAK, reads the file (PAK path or
// as given), applies the block order of the print state; every error ends in the error box.
void loadpak(std::string_view dos_path);

// Reorders the blocks: 'N' NORM, 'I' INV, 'A' ALT (either case). False for any
// other letter.
bool set_pakorder(Pak& pak, char order_f);

// The header reader of the menus: the PAK's title and, in printer, the first
// configured printer whose paper type is the first block's final printer type
// (kNoPrinterMatch when none). 0 when read, 1 when the file cannot be opened,
// -1 on a format error (the reader says which).
int read_pak_header_from(PakReader& r, std::string& title, int& printer);
// The program's form: false when the file cannot be opened; format errors
// end in the error box.
bool read_pak_header(std::string_view dos_path, std::string& title, int& printer);

}  // namespace print
