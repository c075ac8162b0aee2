// Whether the terminal erases in colour, from the environment and terminfo.
#include "platform/terminal_caps.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace plat {
namespace {

// Booleans of a compiled entry, in their fixed order: bw am xsb xhp xenl eo
// gn hc km hs in da db mir msgr os eslok xt hz ul xon nxon mc5i chts nrrmc
// npc ndscr ccc bce ...
constexpr int kBceIndex = 28;
constexpr int kLegacyMagic = 0432;     // 16-bit numbers
constexpr int kExtendedMagic = 01036;  // 32-bit numbers

int le16(std::string_view b, size_t at) {
  return static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8);
}

// A terminal's name as a file name: no path in it.
bool plain_name(std::string_view term) {
  if (term.empty() || term.size() > 128 || term[0] == '.') return false;
  for (char c : term)
    if (c == '/' || c == '\0' || static_cast<unsigned char>(c) < 0x20) return false;
  return true;
}

// Reads a small regular file whole (an entry is a few kilobytes).
bool read_small(const std::string& path, std::string& out) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  out.clear();
  char buf[4096];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) break;
    out.append(buf, static_cast<size_t>(n));
    if (out.size() > (1u << 16)) break;  // no entry is this long
  }
  ::close(fd);
  return !out.empty();
}

std::string hex_of(char c) {
  static const char kDigits[] = "0123456789abcdef";
  unsigned char u = static_cast<unsigned char>(c);
  return {kDigits[u >> 4], kDigits[u & 15]};
}

}  // namespace

int terminfo_bce(std::string_view b) {
  if (b.size() < 12) return -1;
  int magic = le16(b, 0);
  if (magic != kLegacyMagic && magic != kExtendedMagic) return -1;
  int names = le16(b, 2), bools = le16(b, 4);
  if (names < 0 || bools < 0 || bools > 0x7FFF || names > 0x7FFF) return -1;
  size_t at = 12 + static_cast<size_t>(names) + kBceIndex;
  if (kBceIndex >= bools || at >= b.size()) return 0;  // the entry stops before bce
  return b[at] == 1 ? 1 : 0;
}

int terminfo_bce_of(std::string_view term) {
  if (!plain_name(term)) return -1;
  std::vector<std::string> dirs;
  if (const char* t = std::getenv("TERMINFO"); t != nullptr && *t != 0) dirs.emplace_back(t);
  if (const char* h = std::getenv("HOME"); h != nullptr && *h != 0)
    dirs.push_back(std::string(h) + "/.terminfo");
  if (const char* list = std::getenv("TERMINFO_DIRS"); list != nullptr) {
    std::string_view rest(list);
    while (!rest.empty()) {
      size_t colon = rest.find(':');
      std::string_view one = rest.substr(0, colon);
      if (!one.empty()) dirs.emplace_back(one);
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
  }
  for (const char* d : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"})
    dirs.emplace_back(d);
  const std::string name(term);
  std::string bytes;
  for (const std::string& d : dirs) {
    // one letter folders, or the letter's code in hexadecimal
    for (const std::string& sub : {std::string(1, name[0]), hex_of(name[0])}) {
      if (read_small(d + "/" + sub + "/" + name, bytes)) {
        int bce = terminfo_bce(bytes);
        if (bce >= 0) return bce;
      }
    }
  }
  return -1;
}

bool erases_in_colour(const EraseFacts& f) {
  auto is = [&](std::string_view word) {
    if (f.force.size() != word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i)
      if ((f.force[i] | 0x20) != word[i]) return false;
    return true;
  };
  if (is("yes")) return true;
  if (is("no")) return false;
  // Inside GNU screen (or screen and tmux, one inside the other: which one
  // the program talks to is not known): the safe side.
  if (f.sty) return false;
  if (f.tmux) return true;
  if (f.term.empty()) return false;
  if (f.term.substr(0, 6) != "screen") return true;
  return f.terminfo_bce == 1;
}

bool terminal_erases_in_colour() {
  static const bool answer = [] {
    auto env = [](const char* name) {
      const char* v = std::getenv(name);
      return std::string_view(v == nullptr ? "" : v);
    };
    EraseFacts f;
    f.force = env("X1007_ERASE_IN_COLOUR");
    f.sty = !env("STY").empty();
    f.tmux = !env("TMUX").empty();
    f.term = env("TERM");
    if (f.force.empty() && !f.sty && !f.tmux && f.term.substr(0, 6) == "screen")
      f.terminfo_bce = terminfo_bce_of(f.term);
    return erases_in_colour(f);
  }();
  return answer;
}

}  // namespace plat
