// spellchk: the spelling dictionary of form1007, in a program of its own so
// that the dictionary library is loaded only when a spelling check is
// asked for. form1007 starts it with the dictionary's .aff and .dic and
// talks to it one line at a time:
//   first line out: "ok" (the dictionary is open) or "no"
//   "?WORD"  ->  "1" when the word is known, else "0"
//   "*WORD"  ->  the suggestions, likeliest first, separated by tabs (only
//                plain ASCII ones), on one line
//   "+WORD"  ->  nothing: the word is known for the rest of the run
// It ends at the end of its input. Words longer than 64 bytes are never
// looked up (known, no suggestions).
#include <hunspell.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr size_t kWordMax = 64;

bool plain(const char* s) {
  if (*s == '\0') return false;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(s); *p != 0; ++p)
    if (*p < ' ' || *p >= 0x7F) return false;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: spellchk AFF DIC\n");
    return 2;
  }
  Hunhandle* h = Hunspell_create(argv[1], argv[2]);
  std::fputs(h != nullptr ? "ok\n" : "no\n", stdout);
  std::fflush(stdout);
  if (h == nullptr) return 1;
  std::string line;
  for (int c; (c = std::getchar()) != EOF;) {
    if (c != '\n') {
      if (line.size() < 4096) line += static_cast<char>(c);
      continue;
    }
    const char op = line.empty() ? '\0' : line[0];
    const std::string word = line.size() > 1 ? line.substr(1) : std::string();
    line.clear();
    const bool looked_up =
        !word.empty() && word.size() <= kWordMax && std::strlen(word.c_str()) == word.size();
    if (op == '?') {
      bool known = !looked_up || Hunspell_spell(h, word.c_str()) != 0;
      std::fputs(known ? "1\n" : "0\n", stdout);
    } else if (op == '*') {
      std::string out;
      if (looked_up) {
        char** list = nullptr;
        int n = Hunspell_suggest(h, &list, word.c_str());
        for (int i = 0; i < n; ++i) {
          if (!plain(list[i])) continue;
          if (!out.empty()) out += '\t';
          out += list[i];
        }
        if (list != nullptr) Hunspell_free_list(h, &list, n);
      }
      out += '\n';
      std::fputs(out.c_str(), stdout);
    } else if (op == '+') {
      if (looked_up) Hunspell_add(h, word.c_str());
      continue;
    } else {
      std::fputs("\n", stdout);  // an unknown request still gets its line
    }
    std::fflush(stdout);
  }
  Hunspell_destroy(h);
  return 0;
}
