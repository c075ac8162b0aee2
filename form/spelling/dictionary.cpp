// The spelling dictionary, looked up through the helper program spellchk
// (the dictionary library stays out of this program), and the personal
// word list.
#include "form/spelling/dictionary.h"

#include <cstdio>
#include <cstdlib>

#include "common/launcher.h"
#include "common/text.h"
#include "platform/coprocess.h"
#include "platform/dosfs.h"
#include "platform/safe_write.h"

namespace form {

namespace {

constexpr const char* kHelper = "spellchk";
constexpr int kOpenWaitMs = 20000;    // reading a large dictionary
constexpr int kAnswerWaitMs = 10000;  // suggestions for a long word
constexpr size_t kAnswerMax = 1u << 16;

struct Dictionary {
  plat::Coprocess helper;
  bool open = false;
  bool tried = false;              // opened, or found missing, once per run
  bool restarted = false;          // a helper that went away is started again once
  std::vector<std::string> added;  // words added in this run, for a restart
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

// A word that goes to the helper: not empty, not too long, and nothing in
// it that would end or cut its line.
bool sendable(std::string_view word) {
  if (word.empty() || word.size() > kWordMax) return false;
  for (unsigned char c : word)
    if (c < ' ') return false;
  return true;
}

void add_to_run(std::string_view word) {
  if (g_dict.open && sendable(word)) coprocess_send(g_dict.helper, "+" + std::string(word));
}

// Starts the helper on the dictionary and gives it the personal words and
// those added in this run.
bool start_helper() {
  g_dict.open = false;
  const char* named = std::getenv("X1007_DICTIONARY");
  std::string base = named != nullptr && *named != '\0' ? named : kSystemDictionary;
  std::string aff = base + ".aff", dic = base + ".dic";
  if (!host_file_exists(aff) || !host_file_exists(dic)) return false;
  if (!plat::coprocess_start(g_dict.helper, kHelper, {aff, dic})) return false;
  std::string answer;
  if (!plat::coprocess_read_line(g_dict.helper, answer, kAnswerMax, kOpenWaitMs) ||
      answer != "ok") {
    plat::coprocess_stop(g_dict.helper);
    return false;
  }
  g_dict.open = true;
  std::string words;
  personal_bytes(words);
  std::string_view rest = words;
  while (!rest.empty()) {
    size_t nl = rest.find('\n');
    add_to_run(x1007::trim(rest.substr(0, nl)));
    rest.remove_prefix(nl == std::string_view::npos ? rest.size() : nl + 1);
  }
  for (const std::string& w : g_dict.added) add_to_run(w);
  return true;
}

// One request and its answer line. A helper that went away is started
// again once in the run and asked again; after that the dictionary counts
// as missing.
bool ask(const std::string& request, std::string& answer) {
  for (;;) {
    if (g_dict.open && plat::coprocess_send(g_dict.helper, request) &&
        plat::coprocess_read_line(g_dict.helper, answer, kAnswerMax, kAnswerWaitMs))
      return true;
    plat::coprocess_stop(g_dict.helper);
    g_dict.open = false;
    if (g_dict.restarted) return false;
    g_dict.restarted = true;
    if (!start_helper()) return false;
  }
}

}  // namespace

bool spelling_available() {
  if (g_dict.tried) return g_dict.open;
  g_dict.tried = true;
  return start_helper();
}

bool spelling_known(std::string_view word) {
  if (!spelling_available() || !sendable(word)) return true;
  std::string answer;
  if (!ask("?" + std::string(word), answer)) return true;
  return answer != "0";
}

std::vector<std::string> spelling_suggestions(std::string_view word, size_t most) {
  std::vector<std::string> out;
  if (!spelling_available() || !sendable(word)) return out;
  std::string answer;
  if (!ask("*" + std::string(word), answer)) return out;
  std::string_view rest = answer;
  while (!rest.empty() && out.size() < most) {
    size_t tab = rest.find('\t');
    std::string_view s = rest.substr(0, tab);
    // Only what the screen can show: plain ASCII.
    bool plain = true;
    for (unsigned char c : s) plain = plain && c >= ' ' && c < 0x7F;
    if (plain && !s.empty()) out.emplace_back(s);
    rest.remove_prefix(tab == std::string_view::npos ? rest.size() : tab + 1);
  }
  return out;
}

bool spelling_add_personal(std::string_view word) {
  add_to_run(word);
  if (sendable(word)) g_dict.added.emplace_back(word);
  // A list that cannot be read is never replaced by one word.
  std::string bytes;
  if (!personal_bytes(bytes)) return false;
  if (!bytes.empty() && bytes.back() != '\n') bytes += '\n';
  bytes.append(word);
  bytes += '\n';
  return plat::write_file_safely(personal_path(), bytes).ok;
}

void spelling_close() {
  plat::coprocess_stop(g_dict.helper);
  g_dict.open = false;
  g_dict.tried = false;
  g_dict.restarted = false;
  g_dict.added.clear();
}

}  // namespace form
