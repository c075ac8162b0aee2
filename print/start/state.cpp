// The print state record, its state line text, the check of a state line and
// the restore from it.
#include "print/start/state.h"

#include <cstdlib>

#include "common/text.h"
#include "print/messages/messages.h"

namespace print {

PrintState g_print_state;

namespace {

constexpr char kSep = '~';
constexpr int kGroups = 9;

bool put_hex(std::string& out, int value) {
  if (value < 0 || value > 255) return false;
  static constexpr char digits[] = "0123456789ABCDEF";
  out.push_back(digits[value >> 4]);
  out.push_back(digits[value & 15]);
  return true;
}

char tf(bool flag) { return flag ? 'T' : 'F'; }

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

char upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }
char lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }
char locked_case(char c, bool locked) { return locked ? lower(c) : c; }

}  // namespace

char stage_letter(ConfigOption<Stage> o) {
  return locked_case(o.value == Stage::draft ? 'D' : 'F', o.locked);
}
char order_letter(ConfigOption<BlockOrder> o) {
  const char c = o.value == BlockOrder::inverse     ? 'I'
                 : o.value == BlockOrder::alternate ? 'A'
                                                    : 'N';
  return locked_case(c, o.locked);
}
char switch_letter(ConfigOption<bool> o) { return locked_case(o.value ? 'N' : 'F', o.locked); }
char copies_letter(bool locked) { return locked ? 'L' : 'N'; }

bool stage_from_letter(char c, ConfigOption<Stage>& out) {
  const char u = upper(c);
  if (u != 'F' && u != 'D') return false;
  out = {u == 'D' ? Stage::draft : Stage::final, c != u};
  return true;
}
bool order_from_letter(char c, ConfigOption<BlockOrder>& out) {
  const char u = upper(c);
  if (u != 'N' && u != 'I' && u != 'A') return false;
  out = {u == 'I'   ? BlockOrder::inverse
         : u == 'A' ? BlockOrder::alternate
                    : BlockOrder::normal,
         c != u};
  return true;
}

std::string make_stateline(PrintState& s, char function, std::string& out) {
  if (s.menu == kMainMenu) {
    s.page_copy = '1';
    s.page_index = 0;
  } else if (s.menu == kSinglePageMenu) {
    s.main_copy = '1';
  } else {
    return "build_stateline() st.menu bad";
  }
  if (s.page_set < 0 || s.page_set > 1) return "build_stateline() st.page_set bad";
  out.clear();
  out.push_back(function);
  out.push_back(kSep);
  out.push_back(s.item);
  if (s.menu != kMainMenu) out.push_back('^');
  out.push_back(s.job_copies);
  out.push_back(kSep);
  bool ok = put_hex(out, s.reserved_a) && put_hex(out, s.prtline);
  out.push_back(order_letter(s.order));
  out.push_back(s.infinite ? 'N' : 'F');
  out.push_back(s.copies_default);
  out.push_back(stage_letter(s.stage));
  ok = ok && put_hex(out, s.printer);
  out.push_back(tf(s.first_page));
  out.push_back(s.printer_matching ? 'N' : 'F');
  ok = ok && put_hex(out, s.block) && put_hex(out, s.command) && put_hex(out, s.dev_block) &&
       put_hex(out, s.dev_command);
  out.push_back(kSep);
  out.push_back(s.main_copy);
  out.push_back(kSep);
  out.push_back(s.page_copy);
  ok = ok && put_hex(out, s.page_index);
  out.push_back(kSep);
  out.push_back(tf(s.loop_done));
  ok = ok && put_hex(out, s.loop_count) && put_hex(out, s.block_repeat) &&
       put_hex(out, s.loop_block);
  out.push_back(kSep);
  out.push_back(tf(s.diagnostics));
  out.push_back(tf(s.trace));
  out.push_back(kSep);
  int screen = s.menu_screen[s.page_set];
  if (screen < 0 || screen > 9) ok = false;
  out.push_back(char('0' + s.page_set));
  out.push_back(char('0' + (screen < 0 || screen > 9 ? 0 : screen)));
  for (int k = 0; k < kSelectionSize; ++k) out.push_back(s.selection[k]);
  out.push_back(kSep);
  out.push_back(kStateLineVersion);
  if (!ok) {
    out.clear();
    return "to_hex()";
  }
  return check_stateline(out);
}

std::string check_stateline(std::string_view line) {
  if (line.size() > size_t(kStateLineMax)) return "ck_stateline() oversized";
  bool bad = line.empty();
  for (char c : line) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 33 || u >= 127) bad = true;
  }
  std::string text(line);
  if (bad) return x1007::format("ck_stateline() bad char/s <%s>", text.c_str());
  if (line[0] == 'K' || line[0] == 'k') return {};
  size_t at = std::string_view::npos;
  size_t from = 0;
  for (int n = 0; n < kGroups - 1; ++n) {
    at = line.find(kSep, from);
    if (at == std::string_view::npos)
      return x1007::format("ck_stateline # of %c <%s>", kSep, text.c_str());
    from = at + 1;
  }
  if (line.substr(at + 1) != std::string_view(&kStateLineVersion, 1))
    return x1007::format("ck_stateline() bad ver <%s>", text.c_str());
  return {};
}

std::string restore_stateline(PrintState& s, std::string_view line) {
  std::string bad = check_stateline(line);
  if (!bad.empty()) return bad;
  size_t first = line.find(kSep);
  size_t second = first == std::string_view::npos ? first : line.find(kSep, first + 1);
  if (second == std::string_view::npos)
    return x1007::format("get_stateline_data() bad <%s>", std::string(line).c_str());
  std::string_view g = line.substr(second);  // position 0 is the second '~'
  auto rest_from = [&](size_t p) {
    return x1007::format("get_stateline_data() bad <%s>",
                         p < g.size() ? std::string(g.substr(p)).c_str() : "");
  };
  for (size_t p : {21, 23, 27, 35, 38, 67})
    if (p >= g.size() || g[p] != kSep) return rest_from(p);
  // Every field is checked before any is stored, so a bad line changes nothing.
  auto hex = [&](size_t p, int& v) {
    int hi = hex_digit(g[p]), lo = hex_digit(g[p + 1]);
    if (hi < 0 || lo < 0) return false;
    v = hi * 16 + lo;
    return true;
  };
  int reserved_a, prtline, printer, block, command, dev_block, dev_command;
  int page_index, loop_count, block_repeat, loop_block;
  bool ok = hex(1, reserved_a) && hex(3, prtline) && hex(9, printer) && hex(13, block) &&
            hex(15, command) && hex(17, dev_block) && hex(19, dev_command) && hex(25, page_index) &&
            hex(29, loop_count) && hex(31, block_repeat) && hex(33, loop_block);
  if (!ok) return rest_from(1);
  // The printer indexes the five configured printers, the page set one of the
  // two single-page records: out-of-range values would reach past them.
  if (printer < 1 || printer > 5) return rest_from(9);
  int page_set = g[39] - '0', screen = g[40] - '0';
  if (page_set < 0 || page_set > 1 || screen < 0 || screen > 9) return rest_from(39);
  // The option letters: only those the state line is written with.
  ConfigOption<BlockOrder> order;
  ConfigOption<Stage> stage;
  if (!order_from_letter(g[5], order)) return rest_from(5);
  if (g[6] != 'N' && g[6] != 'F') return rest_from(6);
  if (!stage_from_letter(g[8], stage)) return rest_from(8);
  if (g[12] != 'N' && g[12] != 'F') return rest_from(12);
  s.reserved_a = reserved_a;
  s.prtline = prtline;
  s.order = order;
  s.infinite = g[6] == 'N';
  s.copies_default = g[7];
  s.stage = stage;
  s.printer = printer;
  s.first_page = g[11] == 'T';
  s.printer_matching = g[12] == 'N';
  s.block = block;
  s.command = command;
  s.dev_block = dev_block;
  s.dev_command = dev_command;
  s.main_copy = g[22];
  s.page_copy = g[24];
  s.page_index = page_index;
  s.loop_done = g[28] == 'T';
  s.loop_count = loop_count;
  s.block_repeat = block_repeat;
  s.loop_block = loop_block;
  s.diagnostics = g[36] == 'T';
  s.trace = g[37] == 'T';
  s.page_set = page_set;
  s.menu_screen[page_set] = screen;
  for (int k = 0; k < kSelectionSize; ++k) s.selection[k] = g[41 + k];
  s.selection[kSelectionSize] = 0;
  return {};
}

void build_stateline(char function) {
  std::string line;
  std::string bad = make_stateline(g_print_state, function, line);
  if (!bad.empty()) error("%s", bad.c_str());
  if (g_print_state.trace) warning("--SL %s", line.c_str());
  g_print_state.stateline = line;
}

void ck_stateline(std::string_view line) {
  std::string text(line);
  if (g_print_state.trace) warning("--SL %s", text.c_str());
  std::string bad = check_stateline(line);
  if (!bad.empty()) error("%s", bad.c_str());
}

void get_stateline_data(std::string_view line) {
  ck_stateline(line);
  std::string bad = restore_stateline(g_print_state, line);
  if (!bad.empty()) error("%s", bad.c_str());
  const char* qzx = std::getenv("PRINT_QZX");
  if (qzx != nullptr) {
    g_print_state.trace = true;
    g_print_state.diagnostics = true;
    g_print_state.copies_locked = false;
    g_print_state.stage.locked = false;
    g_print_state.queuing.locked = false;
    g_print_state.order.locked = false;
    g_print_state.spawn.locked = false;
  }
}

}  // namespace print
