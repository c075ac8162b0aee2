// Any bytes as an addendum file, a block file or a document library: the
// readers never crash, every section ends with a line of at most 78
// characters, the pool's free count matches its lines, and the bytes the
// writer makes of what was read read back to the same sections.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "form/addendum/addendum_file.h"
#include "form/addendum/addendum_pool.h"
#include "form/addendum/block_file.h"

namespace {

std::vector<std::string> section_texts(int s) {
  std::vector<std::string> out;
  for (int c = form::g_pool.head[s]; c >= 0; c = form::line_at(c).next)
    out.emplace_back(form::line_at(c).text);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  form::alloc_pool();
  form::read_addendum_bytes(form::kReadExplicit, true, -1, bytes, true);
  int lines = 0;
  for (int s = 0; s < form::kSectionCount; ++s) {
    if (form::chain_length(s) < 1) std::abort();
    lines += form::chain_length(s);
    for (const std::string& t : section_texts(s))
      if (t.size() > static_cast<size_t>(form::kLineKeep)) std::abort();
  }
  if (form::count_free_lines() != form::kPoolLines - lines) std::abort();
  // Reflowing every section keeps the lines within the page.
  for (int s = 0; s < form::kSectionCount; ++s) {
    for (int c = form::g_pool.head[s]; c >= 0; c = form::line_at(c).next)
      c = form::reflow_paragraph(s, c, -1, nullptr);
    for (const std::string& t : section_texts(s))
      if (t.size() > static_cast<size_t>(form::kLineKeep)) std::abort();
  }
  bool any = false;
  std::string written = form::addendum_bytes(any);
  std::vector<std::vector<std::string>> before;
  for (int s = 0; s < form::kSectionCount; ++s)
    before.push_back(form::section_holds_text(s) ? section_texts(s) : std::vector<std::string>{});
  form::alloc_pool();
  form::read_addendum_bytes(form::kReadExplicit, true, -1, written, true);
  for (int s = 0; s < form::kSectionCount; ++s)
    if (!before[s].empty() && section_texts(s) != before[s]) std::abort();

  std::vector<form::BlockLine> block;
  if (form::decode_block(bytes, block)) {
    std::vector<form::BlockLine> again;
    if (!form::decode_block(form::encode_block(block), again)) std::abort();
  }
  std::vector<std::vector<std::string>> docs;
  form::decode_library(bytes, docs);
  if (docs.size() > static_cast<size_t>(form::kMaxDocuments)) std::abort();
  return 0;
}
