// The hunspell dictionary and the personal word list.
#include "form/spelling/dictionary.h"

#include <hunspell.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "common/launcher.h"
#include "common/text.h"
#include "platform/dosfs.h"
#include "platform/safe_write.h"

namespace form {

namespace {

struct CloseHunspell {
  void operator()(Hunhandle* h) const { Hunspell_destroy(h); }
};

struct Dictionary {
  std::unique_ptr<Hunhandle, CloseHunspell> handle;
  bool tried = false;  // opened, or found missing, once per run
};
Dictionary g_dict;

constexpr size_t kPersonalMax = 1u << 20;  // bytes of the personal list read at most
constexpr size_t kWordMax = 64;            // longer words are never looked up

bool host_file_exists(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  std::fclose(f);
  return true;
}

std::string personal_path() {
  return x1007::build_path(x1007::setting::DOCPATH, kPersonalWordsFile);
}

// The personal list as lines; a missing file is an empty list. False when
// the file is there but could not be read.
bool personal_bytes(std::string& bytes) {
  bytes.clear();
  std::string path = personal_path();
  return !plat::file_exists(path) || plat::read_whole_file(path, bytes, kPersonalMax);
}

void add_to_run(std::string_view word) {
  if (g_dict.handle && !word.empty() && word.size() <= kWordMax)
    Hunspell_add(g_dict.handle.get(), std::string(word).c_str());
}

}  // namespace

bool spelling_available() {
  if (g_dict.tried) return g_dict.handle != nullptr;
  g_dict.tried = true;
  const char* named = std::getenv("X1007_DICTIONARY");
  std::string base = named != nullptr && *named != '\0' ? named : kSystemDictionary;
  std::string aff = base + ".aff", dic = base + ".dic";
  if (!host_file_exists(aff) || !host_file_exists(dic)) return false;
  g_dict.handle.reset(Hunspell_create(aff.c_str(), dic.c_str()));
  if (!g_dict.handle) return false;
  std::string words;
  personal_bytes(words);
  std::string_view rest = words;
  while (!rest.empty()) {
    size_t nl = rest.find('\n');
    add_to_run(x1007::trim(rest.substr(0, nl)));
    rest.remove_prefix(nl == std::string_view::npos ? rest.size() : nl + 1);
  }
  return true;
}

bool spelling_known(std::string_view word) {
  if (!spelling_available() || word.empty() || word.size() > kWordMax) return true;
  return Hunspell_spell(g_dict.handle.get(), std::string(word).c_str()) != 0;
}

std::vector<std::string> spelling_suggestions(std::string_view word, size_t most) {
  std::vector<std::string> out;
  if (!spelling_available() || word.empty() || word.size() > kWordMax) return out;
  char** list = nullptr;
  int n = Hunspell_suggest(g_dict.handle.get(), &list, std::string(word).c_str());
  for (int i = 0; i < n && out.size() < most; ++i) {
    std::string s(list[i]);
    // Only what the screen can show: plain ASCII.
    bool plain = true;
    for (unsigned char c : s) plain = plain && c >= ' ' && c < 0x7F;
    if (plain && !s.empty()) out.push_back(s);
  }
  if (list != nullptr) Hunspell_free_list(g_dict.handle.get(), &list, n);
  return out;
}

bool spelling_add_personal(std::string_view word) {
  add_to_run(word);
  // A list that cannot be read is never replaced by one word.
  std::string bytes;
  if (!personal_bytes(bytes)) return false;
  if (!bytes.empty() && bytes.back() != '\n') bytes += '\n';
  bytes.append(word);
  bytes += '\n';
  return plat::write_file_safely(personal_path(), bytes).ok;
}

void spelling_close() { g_dict = Dictionary{}; }

}  // namespace form
