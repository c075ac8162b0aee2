// The line reader of PAK files and the printer configuration: one line at a
// time, its modifier, its type and its decoded payload.
#include "print/pak/pak_reader.h"

#include "platform/dosfs.h"
#include "print/start/script_memo.h"

namespace print {

namespace {

constexpr size_t kFileMax = 1u << 20;  // a PAK is a few kilobytes; refuse anything huge

char upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }

// The raw text of the next physical line (line end removed); false at the end
// of the file. A NUL ends the line's text; Ctrl-Z ends the file, as a DOS text
// read does.
bool next_raw_line(PakReader& r, std::string& line) {
  line.clear();
  if (r.pos >= r.text.size() || r.text[r.pos] == 0x1A) return false;
  bool cut = false;
  while (r.pos < r.text.size()) {
    char c = r.text[r.pos];
    if (c == 0x1A) break;
    ++r.pos;
    if (c == '\n') break;
    if (c == 0) cut = true;
    if (!cut) line.push_back(c);
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  ++r.line_number;
  return true;
}

bool takes_modifier(char type) {
  return (type >= 'A' && type <= 'E') || type == 'K' || type == 'O' || type == 'P' || type == 'R' ||
         type == 'S' || type == 'W' || type == 'Z' || type == '{';
}

// Reads one octal group of a modifier starting at i; the character that ends
// it is skipped unless it is a blank or the end.
uint32_t modifier_group(const std::string& line, size_t& i, bool& seven) {
  uint32_t mask = 0;
  while (i < line.size() && line[i] != ' ') {
    char c = line[i++];
    if (c < '0' || c > '7') break;
    if (c == '7') seven = true;
    mask |= 1u << (c - '0');
  }
  return mask;
}

// A modifier follows the type letter directly: two octal groups, the printer
// kinds and the feeds the line applies to. Its characters become blanks.
bool apply_modifier(PakReader& r, std::string& line) {
  r.kind_mask = 0;
  r.feed_mask = 0;
  r.had_modifier = false;
  if (line.size() < 2 || line[0] == ' ' || line[1] == ' ') return true;
  if (!takes_modifier(line[0])) return reader_fail(r, pakerr::modifier_type);
  size_t i = 1;
  bool seven = false;
  uint32_t kinds = modifier_group(line, i, seven);
  uint32_t feeds = modifier_group(line, i, seven);
  size_t end = line.find(' ', 1);
  if (end == std::string::npos) end = line.size();
  auto limit = [](int count) { return count >= 31 ? 0x7FFFFFFFu : (1u << count); };
  if (seven || kinds >= limit(r.kind_count) || feeds >= limit(r.feed_count))
    return reader_fail(r, pakerr::modifier_range);
  for (size_t k = 1; k < end; ++k) line[k] = ' ';
  r.kind_mask = uint8_t(kinds);
  r.feed_mask = uint8_t(feeds);
  r.had_modifier = true;
  return true;
}

std::string_view rest_after_type(const std::string& line) {
  std::string_view s(line);
  s.remove_prefix(1);
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

// A, C, P and X lines: tokens turned into bytes. A zero byte would end the
// command text, so it gives nothing (an X line stores it as 255).
bool decode_bytes(PakReader& r, char type, std::string_view s, std::string& out) {
  size_t pos = 0;
  for (;;) {
    Token t;
    int code = next_token(s, pos, t);
    if (code != 0) return reader_fail(r, code);
    if (t.kind == TokenKind::none) return true;
    if (t.kind == TokenKind::string) {
      out += t.text;
      continue;
    }
    uint8_t byte = uint8_t(t.value & 0xFF);
    if (byte == 0) {
      if (type == 'X') out.push_back(char(0xFF));
      continue;
    }
    out.push_back(char(byte));
  }
}

// I and J lines: strings only, joined by 0x7F.
bool decode_strings(PakReader& r, std::string_view s, std::string& out) {
  size_t pos = 0;
  bool first = true;
  for (;;) {
    Token t;
    int code = next_token(s, pos, t);
    if (code != 0) return reader_fail(r, code);
    if (t.kind == TokenKind::none) return true;
    if (t.kind != TokenKind::string) return reader_fail(r, pakerr::token_conflict);
    if (!first) out.push_back(kJoin);
    out += t.text;
    first = false;
  }
}

// N lines: up to ten numbers; the first token that is no number ends the list.
bool decode_numbers(PakReader& r, std::string_view s, int& count) {
  size_t pos = 0;
  count = 0;
  for (;;) {
    size_t at = pos;
    while (at < s.size() && s[at] == ' ') ++at;
    if (at >= s.size() || s[at] < '0' || s[at] > '9') break;
    Token t;
    int code = next_token(s, pos, t);
    if (code != 0) return reader_fail(r, code);
    if (count == kNumberMax) return reader_fail(r, pakerr::too_many_numbers);
    r.numbers[count++] = int(t.value);
  }
  r.number_count = count;
  return true;
}

}  // namespace

bool reader_fail(PakReader& r, int code) {
  // The first error found is the one reported.
  if (r.error == 0) {
    r.error = code;
    r.error_line = r.line_number;
  }
  return false;
}

void reader_start(PakReader& r, std::string text, std::string_view name) {
  r = PakReader{};
  r.text = std::move(text);
  r.name = std::string(name);
}

bool reader_open_file(PakReader& r, std::string_view dos_path, std::string_view name) {
  int kinds = r.kind_count, feeds = r.feed_count;
  std::string text;
  if (!read_script_file(dos_path, text, kFileMax)) return false;
  reader_start(r, std::move(text), name);
  r.kind_count = kinds;
  r.feed_count = feeds;
  return true;
}

bool recognised_type(int c) {
  return c == '*' || c == ':' || (c >= 'A' && c <= 'E') || (c >= 'G' && c <= 'L') ||
         (c >= 'N' && c <= 'P') || (c >= 'R' && c <= 'T') || (c >= 'V' && c <= 'X') || c == 'Z' ||
         c == '{';
}

bool read_line(PakReader& r, PakLine& out, bool keep_letter) {
  out = PakLine{};
  if (r.error != 0) return false;
  std::string line;
  for (;;) {
    if (!next_raw_line(r, line)) {
      out.type = kTypeEof;
      return true;
    }
    if (line.size() > size_t(kLineMax)) return reader_fail(r, pakerr::too_long);
    for (char& c : line)
      if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (!apply_modifier(r, line)) return false;
    if (line.empty() || line[0] == ' ') continue;
    char type = line[0];
    if (type == 'R') return reader_fail(r, pakerr::r_line);
    std::string_view rest = rest_after_type(line);
    std::string payload;
    switch (type) {
      case '*': break;
      case ':':
      case 'G':
      case 'L': {
        size_t end = rest.find(' ');
        payload = std::string(rest.substr(0, end));
        break;
      }
      // clang-format off
      case 'A': case 'C': case 'P': case 'X':
        // clang-format on
        if (!decode_bytes(r, type, rest, payload)) return false;
        break;
      case 'D':
        payload = std::string(rest);
        if (!payload.empty() && payload.back() == ':') payload.pop_back();
        break;
      // clang-format off
      case 'B': case 'E': case 'K': case 'O': case 'S': case 'W': case 'Z':
      case 'H': case 'T': case 'V': case '{':
        // clang-format on
        payload = std::string(rest);
        break;
      case 'I':
      case 'J':
        if (!decode_strings(r, rest, payload)) return false;
        break;
      case 'N':
        if (!decode_numbers(r, rest, out.count)) return false;
        break;
      default: continue;  // a line of no known type: a comment
    }
    out.type = type;
    out.payload = keep_letter ? std::string(1, type) + payload : payload;
    return true;
  }
}

int skip_to_type(PakReader& r) {
  if (r.error != 0) return 0;
  std::string line;
  for (;;) {
    size_t at = r.pos;
    int number = r.line_number;
    if (!next_raw_line(r, line)) return 0;
    if (!line.empty() && recognised_type(static_cast<unsigned char>(line[0]))) {
      r.pos = at;
      r.line_number = number;
      return line[0];
    }
  }
}

bool read_version(PakReader& r) {
  PakLine line;
  if (!read_line(r, line, false)) return false;
  if (line.type == kTypeEof) return reader_fail(r, pakerr::wrong_type);
  if (line.type != 'V') return reader_fail(r, pakerr::need_version);
  std::string v;
  for (char c : line.payload) v.push_back(upper(c));
  r.version = v;
  for (const char* accepted : kFileVersions)
    if (v == accepted) return true;
  r.bad_version = true;
  return reader_fail(r, pakerr::wrong_version);
}

int next_token(std::string_view s, size_t& pos, Token& out) {
  out = Token{};
  while (pos < s.size() && s[pos] == ' ') ++pos;
  if (pos >= s.size()) return 0;
  char c = s[pos];
  if (c >= '0' && c <= '9') {
    size_t end = s.find(' ', pos);
    if (end == std::string_view::npos) end = s.size();
    std::string_view word = s.substr(pos, end - pos);
    pos = end;
    bool has_h = false, has_x = false;
    for (char d : word) {
      char u = upper(d);
      bool ok = (u >= '0' && u <= '9') || (u >= 'A' && u <= 'F') || u == 'X' || u == 'H';
      if (!ok) return pakerr::syntax;
      if (u == 'H') has_h = true;
      if (u == 'X') has_x = true;
    }
    uint32_t value = 0;  // wraps rather than overflows; only the low bits are ever kept
    if (has_h || has_x) {
      for (char d : word) {
        char u = upper(d);
        if (u == 'H') break;
        int digit = (u == 'X') ? 0 : (u <= '9' ? u - '0' : u - 'A' + 10);
        value = value * 16 + uint32_t(digit);
      }
    } else {
      for (char d : word) {
        if (d < '0' || d > '9') break;
        value = value * 10 + uint32_t(d - '0');
      }
    }
    out.kind = TokenKind::number;
    out.value = long(value & 0x7FFFFFFF);
    return 0;
  }
  if (c == '\'') {
    if (pos + 1 >= s.size()) return pakerr::premature_eol;
    if (pos + 2 >= s.size() || s[pos + 2] != '\'') return pakerr::syntax;
    if (pos + 3 < s.size() && s[pos + 3] != ' ') return pakerr::syntax;
    out.kind = TokenKind::character;
    out.value = static_cast<unsigned char>(s[pos + 1]);
    pos += 3;
    return 0;
  }
  if (c == '"') {
    size_t i = pos + 1;
    std::string text;
    for (;;) {
      if (i >= s.size()) return pakerr::premature_eol;
      if (s[i] == '"') {
        if (i + 1 < s.size() && s[i + 1] == '"') {
          text.push_back('"');
          i += 2;
          continue;
        }
        ++i;
        break;
      }
      text.push_back(s[i++]);
    }
    if (i < s.size() && s[i] != ' ') return pakerr::syntax;
    out.kind = TokenKind::string;
    out.text = std::move(text);
    pos = i;
    return 0;
  }
  return pakerr::syntax;
}

}  // namespace print
