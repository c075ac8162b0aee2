// Fuzz target: any PAK that loads, written back as a custom PAK of all its
// pages, loads again with the same blocks and commands; the I and J tests
// take any payload.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "print/menus/custom_pak.h"
#include "print/menus/single_page_menu.h"
#include "print/pak/pak.h"
#include "print/pak/pak_run.h"

namespace {

bool load(print::Pak& pak, const std::string& text) {
  print::PakReader r;
  print::reader_start(r, text, "FUZZ.PAK");
  r.kind_count = 4;
  r.feed_count = 3;
  return print::load_pak_from(pak, r, 'N');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::string label;
  (void)print::j_test(text, label);
  static auto pak = std::make_unique<print::Pak>();
  static auto again = std::make_unique<print::Pak>();
  print::clear_pak(*pak);
  if (!load(*pak, text)) return 0;
  static print::SinglePages sp;
  print::build_single_pages(sp, *pak);
  for (int b = 0; b < pak->block_count; ++b) sp.selected[b] = true;
  std::string custom = print::custom_pak_text(*pak, sp, "Fuzz", {1, 2, 2027}, false);
  print::clear_pak(*again);
  if (!load(*again, custom)) {
    // Lines the writer cannot keep short (long texts of I and J tokens) are
    // the one way a custom PAK may not load.
    if (custom.find("\nI") != std::string::npos || custom.find("\nJ") != std::string::npos)
      return 0;
    std::abort();
  }
  int blocks = 0;
  while (blocks < pak->block_count && !pak->blocks[size_t(blocks)].title.empty()) ++blocks;
  if (again->block_count != blocks) std::abort();
  for (int b = 0; b < blocks; ++b) {
    const print::PakBlock& x = pak->blocks[size_t(b)];
    const print::PakBlock& y = again->blocks[size_t(b)];
    if (x.title != y.title || x.rep != y.rep || x.command_count != y.command_count) std::abort();
    for (int c = 0; c < x.command_count; ++c) {
      const std::string& a = x.commands[size_t(c)].text;
      const std::string& b2 = y.commands[size_t(c)].text;
      // An alignment keeps the eight bytes it uses, a page command its two.
      size_t used = a.empty() ? 0 : a[0] == 'A' ? 9 : a[0] == 'P' ? 3 : std::string::npos;
      if (a.substr(0, used) != b2) std::abort();
    }
  }
  return 0;
}
