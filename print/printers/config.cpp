// Reading the printer configuration into the print state, loading the current
// printer's definition and matching printers to the paper a block wants.
#include "print/printers/config.h"

#include "common/launcher.h"
#include "common/text.h"
#include "print/messages/errmsg.h"
#include "print/messages/messages.h"
#include "print/output/output.h"
#include "print/pak/pak.h"
#include "print/start/state.h"

namespace print {

// Keeps the configuration in g_pcd and the current printer's number in the print state, with
// g_pcd.loaded following that number. read_configuration comes first, since the other functions
// read what it left there. config_ok moves to another printer when a block wants different paper,
// ending an open output under the old definition and starting it again under the new one.
PrinterConfig g_pcd;
void (*g_printer_shown)() = nullptr;

namespace {

std::string config_path() { return x1007::build_path(x1007::setting::PAKPATH, kConfigFile); }

[[noreturn]] void config_error(const ConfigStatus& s) {
  if (!s.message.empty()) error("%s", s.message.c_str());
  errmsg(s.reader);
}

const std::string kNoCommand;

}  // namespace

void read_configuration() {
  PrinterConfig c;
  ConfigStatus s = read_printer_config(config_path(), c);
  if (!s.ok) config_error(s);
  // The file is read into a local, so g_pcd is replaced only after the whole parse succeeded.
  g_pcd = std::move(c);
  const ConfigOptions& o = g_pcd.options;
  g_print_state.stage = o.stage;
  g_print_state.copies_default = o.copies_default;
  g_print_state.copies_locked = o.copies_locked;
  g_print_state.queuing = o.queuing;
  g_print_state.order = o.order;
  g_print_state.spawn = o.spawn;
  g_print_state.printer = 1;
  if (g_pcd.count >= 1) load_printer_definition(g_pcd.printers[1].definition);
}

void load_printer_definition(int definition) {
  g_pcd.loaded = PrinterDefinition{};
  ConfigStatus s = load_definition(config_path(), definition, g_pcd.loaded);
  if (!s.ok) config_error(s);
}

bool config_ok(int block) {
  if (!g_print_state.printer_matching) return false;
  const Pak& pak = loaded_pak();
  if (block < 0 || block >= pak.block_count) return false;
  const PakBlock& b = pak.blocks[static_cast<size_t>(block)];
  const int wanted = g_print_state.stage.value == Stage::draft ? b.draft_ptype : b.final_ptype;
  bool current_valid = g_print_state.printer >= 1 && g_print_state.printer <= g_pcd.count;
  // The paper is already right: leaves before the search and without calling g_printer_shown.
  if (current_valid && g_pcd.printers[g_print_state.printer].paper == wanted) return false;
  int p = printer_with_paper(g_pcd, wanted);
  bool changed = false;
  // With p = 0 no configured printer has the paper; the current one stays, g_printer_shown still
  // runs and the result is false.
  if (p != 0 && p != g_print_state.printer) {
    bool was_open = output_is_open();
    if (was_open) {
      end_output();
      prtclose();
    }
    g_print_state.printer = p;
    load_printer_definition(g_pcd.printers[p].definition);
    if (was_open) {
      prtopen();
      start_output();
    }
    changed = true;
  }
  if (g_printer_shown != nullptr) g_printer_shown();
  return changed;
}

bool forced_order(BlockOrder& out) {
  if (g_print_state.resume || !page_printer()) return false;
  const std::string& c9 = printer_command_text(pcmd::mark_end);
  ConfigOption<BlockOrder> o;
  // Character 0 is the type letter, so "CA" gives 'A'; a shorter text forces no order.
  if (c9.size() < 2 || !order_from_letter(c9[1], o)) return false;
  out = o.value;
  return true;
}

std::string printer_list_line(int n) { return printer_list_text(g_pcd, n); }

const std::string& printer_command_text(int n) {
  // The function returns a reference, so a number out of range needs an empty string that outlives
  // the call.
  if (n < 1 || n > kPrinterCommands) return kNoCommand;
  return g_pcd.loaded.commands[n - 1];
}

// Only the low byte counts: 321 gives 65, 'A'.
char check_character() { return static_cast<char>(g_pcd.loaded.numbers[0] & 0xFF); }

int printer_left_margin() { return g_pcd.loaded.numbers[1]; }

bool page_printer() { return is_page_printer(g_pcd.loaded); }

}  // namespace print
