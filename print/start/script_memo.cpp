// Texts of PAK files and of the printer configuration kept for a queue run.
#include "print/start/script_memo.h"

#include <map>

#include "platform/dosfs.h"

namespace print {

namespace {

struct Kept {
  bool found = false;
  size_t max = 0;  // the limit the text was read with
  std::string text;
};

struct Memo {
  bool on = false;
  std::map<std::string, Kept, std::less<>> files;
};

Memo g_memo;

// A queue holds a few PAK files and one configuration; a run of PAK
// commands naming other files (each read once) cannot grow the memo
// without end.
constexpr size_t kKeptMax = 64;

}  // namespace

void begin_script_memo() {
  g_memo.files.clear();
  g_memo.on = true;
}

void end_script_memo() {
  g_memo.files.clear();
  g_memo.on = false;
}

void forget_script_memo() { g_memo.files.clear(); }

bool read_script_file(std::string_view dos_path, std::string& text, size_t max) {
  if (!g_memo.on) return plat::read_whole_file(dos_path, text, max);
  // Kept by the absolute path: a relative one names another file after a
  // change of directory.
  const std::string key = plat::absolute_dos_path(dos_path);
  if (key.empty()) return plat::read_whole_file(dos_path, text, max);
  auto it = g_memo.files.find(key);
  if (it != g_memo.files.end() && it->second.max == max) {
    if (!it->second.found) return false;
    text = it->second.text;
    return true;
  }
  const bool found = plat::read_whole_file(dos_path, text, max);
  if (g_memo.files.size() >= kKeptMax) g_memo.files.clear();
  g_memo.files.insert_or_assign(key, Kept{found, max, found ? text : std::string()});
  return found;
}

}  // namespace print
