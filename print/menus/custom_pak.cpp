// The custom PAK writer's text: the chosen blocks of a loaded PAK written
// back in the PAK syntax, so that the loader reads the same commands again.
#include "print/menus/custom_pak.h"

#include "common/keyboard.h"
#include "common/screen.h"
#include "common/text.h"
#include "platform/clock.h"
#include "platform/dosfs.h"
#include "platform/safe_write.h"
#include "print/menus/menu_items.h"
#include "print/menus/menu_screen.h"
#include "print/menus/single_page_menu.h"
#include "print/messages/messages.h"
#include "print/start/script_memo.h"
#include "print/start/state.h"

namespace print {

namespace {

using x1007::format;

std::string quoted(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    out.push_back(c);
    if (c == '"') out.push_back('"');
  }
  out.push_back('"');
  return out;
}

// The modifier that keeps a command to its printer kinds and feeds.
std::string modifier_text(const PakCommand& c) {
  if (c.kind_mask == 0 && c.feed_mask == 0) return {};
  std::string m;
  for (int d = 0; d < 7; ++d)
    if (c.kind_mask & (1u << d)) m.push_back(char('0' + d));
  if (c.feed_mask != 0) {
    m.push_back('.');
    for (int d = 0; d < 7; ++d)
      if (c.feed_mask & (1u << d)) m.push_back(char('0' + d));
  }
  return m;
}

// Bytes as a C or X line takes them: runs as strings, the bytes a line
// cannot hold (tab, line ends, NUL, Ctrl-Z) as numbers. Used when one number
// per byte would make the line too long to be read back.
std::string compact_bytes(std::string_view p, bool x_line) {
  std::string out;
  bool in_string = false;
  for (size_t i = 0; i < p.size(); ++i) {
    unsigned b = static_cast<unsigned char>(p[i]);
    bool text = b != 0 && b != 9 && b != 10 && b != 13 && b != 26 && !(x_line && i == 0);
    if (text) {
      if (!in_string) out += "\"";
      in_string = true;
      out.push_back(char(b));
      if (b == '"') out.push_back('"');
      continue;
    }
    if (in_string) out += "\" ";
    in_string = false;
    out += format("%u ", (x_line && i == 0 && b == 255) ? 0u : b);
  }
  if (in_string) out += "\" ";
  if (!out.empty()) out.pop_back();  // every blank counts toward the line's length
  return out;
}

std::string command_line(const PakCommand& c) {
  const std::string& t = c.text;
  char type = t[0];
  std::string_view p = std::string_view(t).substr(1);
  std::string out(1, type);
  out += modifier_text(c);
  out.push_back(' ');
  switch (type) {
    case 'I':
    case 'J': {
      size_t start = 0;
      bool first = true;
      for (;;) {
        size_t at = p.find(kJoin, start);
        if (!first) out.push_back(' ');
        first = false;
        out += quoted(p.substr(start, at == std::string_view::npos ? at : at - start));
        if (at == std::string_view::npos) break;
        start = at + 1;
      }
      break;
    }
    case 'C':
      for (unsigned char b : p) out += format("%u ", unsigned(b));
      break;
    case 'A':  // the eight bytes the alignment uses
      for (size_t i = 0; i < p.size() && i < 8; ++i)
        out += format("%u ", unsigned(static_cast<unsigned char>(p[i])));
      break;
    case 'X':
      for (size_t i = 0; i < p.size(); ++i) {
        unsigned b = static_cast<unsigned char>(p[i]);
        out += format("%u ", (i == 0 && b == 255) ? 0u : b);
      }
      break;
    case 'P':
      out += format("%u %u", p.size() > 0 ? unsigned(static_cast<unsigned char>(p[0])) : 0u,
                    p.size() > 1 ? unsigned(static_cast<unsigned char>(p[1])) : 0u);
      break;
    default: out += p;
  }
  if ((type == 'C' || type == 'X') && out.size() > size_t(kLineMax)) {
    out.resize(out.find(' ') + 1);
    out += compact_bytes(p, type == 'X');
  }
  out.push_back('\n');
  return out;
}

std::string block_text(const PakBlock& b) {
  std::string out = format("%s %s\n", b.hidden ? "H" : "T", b.title.c_str());
  // A value that came in above 32767 is kept as its 16 bits: a negative
  // number would not read back.
  auto u = [](int16_t v) { return unsigned(uint16_t(v)); };
  out += format("N %u %u %u %u %u\n", u(b.ord), u(b.rep), u(b.pagetype), u(b.draft_ptype),
                u(b.final_ptype));
  for (int c = 0; c < b.command_count && c < kCommandSlots; ++c)
    if (!b.commands[size_t(c)].text.empty()) out += command_line(b.commands[size_t(c)]);
  out += "*\n\n";
  return out;
}

}  // namespace

std::string custom_pak_text(const Pak& pak, const SinglePages& sp, std::string_view title,
                            const CustomDate& date, bool inverse) {
  std::string out = "V 071387\n\n  THIS CUSTOM PAK MADE BY BUILD-PAK FROM PRINT.\n\n";
  std::string t(title);
  out += format("T [CUSTOM %d-%d-%d] %s\n\n", date.month, date.day, date.year - 1900, t.c_str());
  // A block without a title ends the list, as it ends a run.
  int n = 0;
  while (n < pak.block_count && !pak.blocks[size_t(n)].title.empty()) ++n;
  for (int k = 0; k < n; ++k) {
    int b = inverse ? n - 1 - k : k;
    const PakBlock& blk = pak.blocks[size_t(b)];
    if (blk.title.empty()) continue;
    if (sp.selected[b] || blk.hidden) out += block_text(blk);
  }
  return out;
}

namespace {

using namespace x1007;

char title_key() {
  for (;;) {
    int k = read_key();
    if (k == key::Enter || k == key::Esc || k == key::Backspace) return char(k);
    if (k > 0 && k < 256 && is_printable(k)) return char(k);
    beep();
  }
}

// Asks Y or N (ESC as N); with ctrl letters A..I choosing the target item.
int yes_no_target(char& target) {
  for (;;) {
    int k = read_key();
    if (k >= key::ctrl('A') && k <= key::ctrl('I')) {
      target = char('A' + k - 1);
      return k;
    }
    if (k < 256) k = to_upper(char(k));
    if (k == 'Y' || k == 'N' || k == key::Esc) return k;
    beep();
  }
}

void show_build_target(char target) {
  int row = menu_message_row();
  clear_menu_row(row);
  clear_menu_row(row + 1);
  std::string path = item_pak_file(target);
  put_text(row, 3, "BUILD CUSTOM PAK: " + path, cls::field_label);
  put_text(row + 1, 3, "  (Y/N) Build custom PAK from selected pages?", cls::underscore);
}

bool wait_yes() {
  for (;;) {
    int k = read_key();
    if (k < 256) k = to_upper(char(k));
    if (k == 'Y') return true;
    if (k == 'N' || k == key::Esc) return false;
    beep();
  }
}

}  // namespace

void build_a_pak() {
  SinglePages& sp = g_spage[g_print_state.page_set];
  const Pak& pak = loaded_pak();
  int msg = menu_message_row();
  if (selected_count(sp, pak) == 0) {
    info("You must have at least one page selected for BUILD A PAK");
    return;
  }
  char target = 'C';
  for (;;) {
    show_build_target(target);
    int k = yes_no_target(target);
    if (k == 'Y') break;
    if (k == 'N' || k == key::Esc) return;
  }
  clear_menu_row(msg);
  clear_menu_row(msg + 1);
  put_text(msg, 3, "Enter PAK title: ", cls::field_label);
  put_text(msg, 20, std::string(kCustomTitleMax, '_'), cls::underscore);
  std::string title;
  for (;;) {
    set_cursor(msg, 20 + int(title.size()));
    char k = title_key();
    if (k == key::Esc) return;
    if (k == key::Enter) break;
    if (k == key::Backspace) {
      if (!title.empty()) {
        title.pop_back();
        put_char_at(msg, 20 + int(title.size()), '_', cls::underscore);
      }
      continue;
    }
    if (int(title.size()) >= kCustomTitleMax) {
      beep();
      continue;
    }
    put_char_at(msg, 20 + int(title.size()), uint8_t(k), cls::value);
    title.push_back(k);
  }
  std::string path = item_pak_file(target);
  if (plat::file_exists(path)) {
    put_text(msg + 1, 3, "  (Y/N) Overwrite existing PAK file?", cls::underscore);
    if (!wait_yes()) return;
  }
  plat::Date today = plat::today();
  CustomDate date{today.month, today.day, today.year};
  bool inverse = g_print_state.order.value == BlockOrder::inverse;
  std::string text = custom_pak_text(pak, sp, title, date, inverse);
  // Replaced whole: a failure midway leaves the old PAK as it was.
  forget_script_memo();
  if (!plat::write_file_safely(path, text).ok) error("build_a_pak() file open error");
  MenuItem& it = menu_item(target);
  it.enabled = true;
  it.pak = path;
  it.title = format("[CUSTOM %d-%d-%d] %s", date.month, date.day, date.year - 1900, title.c_str());
  it.printer = source_item(g_print_state.page_set).printer;
  if (target == 'B' || target == 'D') {
    for (int b = 0; b < pak.block_count; ++b) sp.selected[b] = false;
  }
  // The menu shows the pages of the PAK just replaced: it is built again.
  if ((target == 'A' && g_print_state.page_set == 0) ||
      (target == 'C' && g_print_state.page_set == 1)) {
    static constexpr int kRebuild[] = {key::Esc, key::Enter, 0};
    push_keys(kRebuild);
  }
  clear_menu_row(msg);
  clear_menu_row(msg + 1);
}

}  // namespace print
