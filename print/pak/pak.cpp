// Loading PAK files into the block table, their header, and the block orders.
#include "print/pak/pak.h"

#include <algorithm>
#include <utility>

#include "common/text.h"
#include "print/messages/errmsg.h"
#include "print/messages/messages.h"
#include "print/printers/config.h"
#include "print/start/state.h"

namespace print {

// Turns the text of a PAK into the block table held by g_pak and arranges the blocks in it. A load
// clears the table, checks the version line, takes the first T line as the PAK's title and reads
// blocks until the file ends; the order is applied last. Errors stay in the reader and come back
// as false, and loadpak then empties the table before showing them. The header read for the menus
// uses the same line reader, stops at the first block's N line and leaves the table alone.
std::unique_ptr<Pak> g_pak;

Pak& loaded_pak() {
  if (!g_pak) g_pak = std::make_unique<Pak>();
  return *g_pak;
}

// Resets filled slots, not block_count: ALT order lowers block_count, and a block that failed
// while loading was never counted in it.
void clear_pak(Pak& pak) {
  pak.name.clear();
  pak.title.clear();
  for (int i = 0; i < pak.filled; ++i) pak.blocks[size_t(i)] = PakBlock{};
  pak.block_count = 0;
  pak.filled = 0;
}

namespace {

bool command_type(int t) {
  return t == ':' || (t >= 'A' && t <= 'E') || t == 'G' || (t >= 'I' && t <= 'L') || t == 'O' ||
         t == 'P' || t == 'R' || t == 'S' || t == 'W' || t == 'X' || t == 'Z' || t == '{';
}

// The title line of a block (already seen by skip_to_type), its N line and
// its commands up to the '*'.
bool load_block(PakBlock& b, PakReader& r) {
  PakLine line;
  if (!read_line(r, line, false)) return false;
  b.title = line.payload;
  b.hidden = line.type == 'H';
  if (!read_line(r, line, false)) return false;
  if (line.type == kTypeEof) return reader_fail(r, pakerr::premature_eof);
  if (line.type != 'N') return reader_fail(r, pakerr::wrong_type);
  if (line.count != 5) return reader_fail(r, pakerr::number_count);
  // The cast keeps the low 16 bits, so a repeat of 40000 becomes -25536 and is refused by the test
  // on rep below.
  b.ord = int16_t(r.numbers[0]);
  b.rep = int16_t(r.numbers[1]);
  b.pagetype = int16_t(r.numbers[2]);
  b.draft_ptype = int16_t(r.numbers[3]);
  b.final_ptype = int16_t(r.numbers[4]);
  if (b.rep < 1) return reader_fail(r, pakerr::copies_range);
  for (;;) {
    if (!read_line(r, line, true)) return false;
    if (line.type == kTypeEof) return reader_fail(r, pakerr::premature_eof);
    if (line.type == '*') return true;
    // Tested after the '*', so a block with exactly 34 commands still closes properly.
    if (b.command_count == kCommandsMax) return reader_fail(r, pakerr::too_many_commands);
    if (!command_type(line.type)) return reader_fail(r, pakerr::wrong_type);
    // The payload includes the type letter, so eight bytes are needed. Zero bytes were already
    // dropped by the decoder and do not count.
    if (line.type == 'A' && line.payload.size() < size_t(1 + kALineMin))
      return reader_fail(r, pakerr::a_line_args);
    PakCommand& c = b.commands[b.command_count++];
    c.text = std::move(line.payload);
    c.kind_mask = r.had_modifier ? r.kind_mask : 0;
    c.feed_mask = r.had_modifier ? r.feed_mask : 0;
  }
}

}  // namespace

bool load_pak_from(Pak& pak, PakReader& r, char order_f) {
  clear_pak(pak);
  pak.name = r.name;
  if (!read_version(r)) return false;
  // Looking ahead leaves the line unread, so load_block can read the title line itself. An earlier
  // error also gives 0, hence the error test comes first.
  int t = skip_to_type(r);
  if (r.error != 0) return false;
  if (t == 0) return reader_fail(r, pakerr::premature_eof);
  PakLine line;
  if (t != 'T') {
    read_line(r, line, false);  // for the line number of the message
    return reader_fail(r, pakerr::wrong_type);
  }
  if (!read_line(r, line, false)) return false;
  pak.title = line.payload;
  for (;;) {
    t = skip_to_type(r);
    if (r.error != 0) return false;
    if (t == 0) break;
    if (t != 'T' && t != 'H') {
      read_line(r, line, false);  // for the line number of the message
      return reader_fail(r, pakerr::wrong_type);
    }
    if (pak.block_count == kBlocksMax) {
      read_line(r, line, false);
      return reader_fail(r, pakerr::too_many_blocks);
    }
    // Raised before the block is read, so that clear_pak also empties a block that failed halfway.
    pak.filled = std::max(pak.filled, pak.block_count + 1);
    if (!load_block(pak.blocks[pak.block_count], r)) return false;
    ++pak.block_count;
  }
  if (!set_pakorder(pak, order_f)) return reader_fail(r, pakerr::wrong_type);
  return true;
}

void loadpak(std::string_view dos_path) {
  Pak& pak = loaded_pak();
  clear_pak(pak);
  PakReader r;
  // Modifier masks are checked against these counts, so they must be set before reading;
  // reader_open_file carries them over its reset.
  r.kind_count = g_pcd.kind_names;
  r.feed_count = g_pcd.feed_names;
  std::string path(dos_path);
  if (!reader_open_file(r, path, path)) error("loadpak() PAK file [%s] not found", path.c_str());
  // The loader takes the order by its letter, as a PAK names it.
  const char order = order_letter({g_print_state.order.value, false});
  if (!load_pak_from(pak, r, order)) {
    clear_pak(pak);
    errmsg(r);
  }
}

// Works on the present order: 'I' twice gives the first order back, while 'N' changes nothing and
// does not undo an earlier reordering.
bool set_pakorder(Pak& pak, char order_f) {
  int n = 0;
  while (n < pak.block_count && pak.blocks[n].rep != 0) ++n;
  switch (x1007::to_upper(order_f)) {
    case 'N': return true;
    case 'I':
      for (int front = 0, back = n - 1; front < back; ++front, --back)
        std::swap(pak.blocks[front], pak.blocks[back]);
      return true;
    case 'A': {
      // Place i receives the block whose ord is i + 1. Ords 3,1,0,2 become 1,3,0,2, then 1,2,0,3,
      // then 1,2,3,0, and the last block is dropped.
      for (int i = 0; i + 1 < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
          if (pak.blocks[j].ord == i + 1) {
            std::swap(pak.blocks[i], pak.blocks[j]);
            break;
          }
        }
      }
      // Blocks outside the ALT order are freed; the list ends at the first.
      int end = n;
      for (int i = 0; i < n; ++i) {
        if (pak.blocks[i].ord == 0) {
          if (end == n) end = i;
          pak.blocks[i] = PakBlock{};
        }
      }
      for (int i = end; i < n; ++i) pak.blocks[i] = PakBlock{};
      pak.block_count = end;
      return true;
    }
    default: return false;
  }
}

int read_pak_header_from(PakReader& r, std::string& title, int& printer) {
  title.clear();
  printer = kNoPrinterMatch;
  if (!read_version(r)) return -1;
  PakLine line;
  if (!read_line(r, line, false)) return -1;
  // The comma drops the false of reader_fail, which has recorded the code, and returns -1.
  if (line.type == kTypeEof) return reader_fail(r, pakerr::premature_eof), -1;
  if (line.type != 'T') return reader_fail(r, pakerr::wrong_type), -1;
  title = line.payload;
  int t = skip_to_type(r);
  if (r.error != 0) return -1;
  if (t != 'T' && t != 'H') {
    read_line(r, line, false);
    return reader_fail(r, pakerr::wrong_type), -1;
  }
  // The first read takes the block's title line, the second its N line.
  if (!read_line(r, line, false) || !read_line(r, line, false)) return -1;
  if (line.type == kTypeEof) return reader_fail(r, pakerr::premature_eof), -1;
  if (line.type != 'N') return reader_fail(r, pakerr::wrong_type), -1;
  if (line.count < 5) return reader_fail(r, pakerr::number_count), -1;
  for (int p = 1; p <= g_pcd.count && p <= kPrintersMax; ++p) {
    if (g_pcd.printers[p].paper == r.numbers[4]) {
      printer = p;
      break;
    }
  }
  return 0;
}

bool read_pak_header(std::string_view dos_path, std::string& title, int& printer) {
  PakReader r;
  r.kind_count = g_pcd.kind_names;
  r.feed_count = g_pcd.feed_names;
  std::string path(dos_path);
  title.clear();
  printer = kNoPrinterMatch;
  if (!reader_open_file(r, path, path)) return false;
  // A format error still returns true; false is kept for a file that did not open.
  if (read_pak_header_from(r, title, printer) != 0) errmsg(r);
  return true;
}

}  // namespace print
