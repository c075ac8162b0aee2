// The key reader: keys from the key script (X1007_KEYS) or from the terminal
// through the decoder, with the escape deadline across split reads.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>

#include "platform/keys.h"
#include "platform/presenter.h"
#include "platform/session.h"
#include "platform/terminal_io.h"

namespace plat {
namespace {

constexpr int kEscapeDeadlineMs = 25;

// ---- The script ----

struct Script {
  bool active = false;
  std::string path;
  std::string text;
  std::vector<ScriptKey> keys;
  bool snap_at_end = false;
  size_t next = 0;          // index of the next key to deliver
  size_t start_offset = 0;  // where this parse began
  int start_skip = 0;       // keys of the first repeat token already read
  bool exhausted = false;
  // The position the .pos file stands for (a missing file: the start), so
  // that a run that leaves the position as it found it writes nothing.
  std::string on_disk;
};
Script g_script;

// Kept ready for the signal handler: the position file name and its text.
char g_pos_path[4096] = {};
char g_pos_text[48] = {};

// The position as two numbers: the byte offset of the next unread token,
// and how many keys of a {NAME*N} token at that offset were read already.
struct Position {
  size_t offset = 0;
  int skip = 0;
};

Position position_now() {
  const Script& s = g_script;
  if (s.exhausted) return Position{s.text.size(), 0};
  if (s.next == 0) return Position{s.start_offset, s.start_skip};
  const ScriptKey& last = s.keys[s.next - 1];
  if (s.next < s.keys.size() && s.keys[s.next].token_offset == last.token_offset)
    return Position{last.token_offset, s.keys[s.next].repeat_index};
  return Position{last.end_offset, 0};
}

// Digits of n at out, returning the end (async-signal-safe, no allocation).
char* put_digits(char* out, unsigned long long n) {
  char rev[24];
  int len = 0;
  do rev[len++] = static_cast<char>('0' + n % 10);
  while ((n /= 10) != 0);
  while (len > 0) *out++ = rev[--len];
  return out;
}

// "OFFSET" or "OFFSET:K", NUL-terminated; out holds at least 48 bytes.
void format_position(const Position& p, char* out) {
  char* end = put_digits(out, p.offset);
  if (p.skip > 0) {
    *end++ = ':';
    end = put_digits(end, static_cast<unsigned long long>(p.skip));
  }
  *end = 0;
}

std::string position_text() {
  char buf[48];
  format_position(position_now(), buf);
  return buf;
}

// Kept ready for the signal handler after every key: cheap, as it runs
// for every key the script types.
void refresh_position_text() {
  format_position(position_now(), g_pos_text);
  size_t n = std::strlen(g_pos_text);
  g_pos_text[n] = '\n';
  g_pos_text[n + 1] = 0;
}

constexpr size_t kScriptMax = size_t(64) << 20;

// Reads a whole regular file of at most 64 MB; why tells what went wrong.
bool read_text_file(const std::string& path, std::string& out, bool& missing,
                    std::string* why = nullptr) {
  missing = false;
  auto failed = [&](const std::string& reason) {
    if (why != nullptr) *why = reason;
    return false;
  };
  // Never waits at the open: a FIFO in the script's place is refused below.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    missing = errno == ENOENT;
    return failed(std::strerror(errno));
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return failed("not a regular file");
  }
  if (static_cast<unsigned long long>(st.st_size) > kScriptMax) {
    ::close(fd);
    return failed("larger than 64 MB");
  }
  out.clear();
  char buf[8192];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int err = errno;
      ::close(fd);
      return failed(std::strerror(err));
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
    if (out.size() > kScriptMax) {
      ::close(fd);
      return failed("larger than 64 MB");
    }
  }
  ::close(fd);
  return true;
}

// "OFFSET" or "OFFSET:K", blanks and a line end around it allowed.
bool parse_position(const std::string& text, size_t& offset, int& skip) {
  size_t i = 0;
  auto blanks = [&] {
    while (i < text.size() &&
           (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n'))
      ++i;
  };
  auto number = [&](unsigned long long& v) {
    size_t from = i;
    v = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && i - from < 15)
      v = v * 10 + (text[i++] - '0');
    return i > from && !(i < text.size() && text[i] >= '0' && text[i] <= '9');
  };
  blanks();
  unsigned long long off = 0, k = 0;
  if (!number(off)) return false;
  if (i < text.size() && text[i] == ':') {
    ++i;
    if (!number(k) || k > 100000) return false;
  }
  blanks();
  if (i != text.size()) return false;
  offset = static_cast<size_t>(off);
  skip = static_cast<int>(k);
  return true;
}

bool parse_from_position(std::string& error) {
  Script& s = g_script;
  std::string pos_file = s.path + ".pos";
  std::string pos_text;
  bool missing = false;
  size_t offset = 0;
  int skip = 0;
  std::string why;
  if (read_text_file(pos_file, pos_text, missing, &why)) {
    if (!parse_position(pos_text, offset, skip)) {
      error = "bad key script position file " + pos_file + " (it must hold a byte offset)";
      return false;
    }
  } else if (!missing) {
    error = "cannot read key script position file " + pos_file + ": " + why;
    return false;
  }
  {
    char held[48];
    format_position(Position{offset, skip}, held);
    s.on_disk = held;
  }
  if (offset > s.text.size()) offset = s.text.size();
  ScriptParse parse = parse_key_script(s.text, offset);
  if (!parse.ok) {
    error = s.path + ": " + parse.error;
    return false;
  }
  size_t dropped = 0;
  while (dropped < parse.keys.size() && static_cast<int>(dropped) < skip &&
         parse.keys[dropped].token_offset == offset) {
    ++dropped;
  }
  parse.keys.erase(parse.keys.begin(), parse.keys.begin() + static_cast<long>(dropped));
  s.keys = std::move(parse.keys);
  s.snap_at_end = parse.snap_at_end;
  s.next = 0;
  s.start_offset = offset;
  s.start_skip = static_cast<int>(dropped);
  s.exhausted = false;
  refresh_position_text();
  return true;
}

[[noreturn]] void script_exhausted() {
  Script& s = g_script;
  if (s.snap_at_end) {
    s.snap_at_end = false;
    presenter_snapshot("snap");
  }
  presenter_snapshot("keys-exhausted");
  s.exhausted = true;
  refresh_position_text();
  key_script_save_position();
  std::fputs("key script exhausted\n", stderr);
  std::fflush(stdout);
  std::fflush(stderr);
  ::_exit(97);
}

int script_wait() {
  Script& s = g_script;
  if (s.next >= s.keys.size()) script_exhausted();
  const ScriptKey& key = s.keys[s.next];
  if (key.snap_before) presenter_snapshot("snap");
  ++s.next;
  refresh_position_text();
  return key.code;
}

// ---- The terminal ----

struct Terminal {
  KeyDecoder decoder;
  std::deque<int> keys;
  std::chrono::steady_clock::time_point last_byte{};
};
Terminal g_term;

int input_fd() { return term::terminal_open() ? term::terminal_fd() : 0; }

int ms_to_deadline() {
  auto deadline = g_term.last_byte + std::chrono::milliseconds(kEscapeDeadlineMs);
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  return left.count() < 0 ? 0 : static_cast<int>(left.count()) + 1;
}

void decode(const uint8_t* bytes, size_t n) {
  std::vector<int> out;
  decoder_feed(g_term.decoder, bytes, n, out);
  term::take_replies(g_term.decoder);
  g_term.keys.insert(g_term.keys.end(), out.begin(), out.end());
  g_term.last_byte = std::chrono::steady_clock::now();
}

void expire_if_due() {
  if (decoder_has_pending(g_term.decoder) && ms_to_deadline() == 0) {
    std::vector<int> out;
    decoder_expire(g_term.decoder, out);
    g_term.keys.insert(g_term.keys.end(), out.begin(), out.end());
  }
}

// Waits up to timeout_ms (-1: no limit) for input and decodes it; false when
// the keyboard is gone (terminal hung up, input closed).
bool pump(int timeout_ms) {
  pollfd fds[2] = {{input_fd(), POLLIN, 0}, {term::notice_fd(), POLLIN, 0}};
  int nfds = fds[1].fd >= 0 ? 2 : 1;
  int r = ::poll(fds, static_cast<nfds_t>(nfds), timeout_ms);
  if (r < 0) return errno == EINTR || errno == EAGAIN;
  if (r == 0) {
    expire_if_due();
    return true;
  }
  if (nfds == 2 && (fds[1].revents & POLLIN)) presenter_flush();  // resize or resume
  if (fds[0].revents & POLLIN) {
    uint8_t buf[512];
    ssize_t n = ::read(fds[0].fd, buf, sizeof buf);
    if (n > 0) {
      decode(buf, static_cast<size_t>(n));
      return true;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
    return false;
  }
  return (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) == 0;
}

}  // namespace

bool key_script_load(const char* path, std::string& error) {
  Script& s = g_script;
  s = Script{};
  s.path = path;
  bool missing = false;
  std::string why;
  if (!read_text_file(s.path, s.text, missing, &why)) {
    error = "cannot read key script " + s.path + ": " + why;
    return false;
  }
  std::snprintf(g_pos_path, sizeof g_pos_path, "%s.pos", path);
  if (!parse_from_position(error)) return false;
  s.active = true;
  return true;
}

bool key_script_active() { return g_script.active; }

void key_script_unload() {
  g_script = Script{};
  g_pos_path[0] = 0;
  g_pos_text[0] = 0;
}

void key_script_save_position() {
  if (!g_script.active) return;
  const std::string now = position_text();
  if (now == g_script.on_disk) return;  // the file says so already
  std::string tmp = g_script.path + ".pos.tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  std::string text = now + "\n";
  bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ok = ::close(fd) == 0 && ok;
  if (ok) ok = ::rename(tmp.c_str(), (g_script.path + ".pos").c_str()) == 0;
  if (ok) g_script.on_disk = now;
  if (!ok) {
    ::unlink(tmp.c_str());
    std::fprintf(stderr, "cannot write key script position file %s.pos\n", g_script.path.c_str());
  }
}

void key_script_save_position_from_signal() {
  if (!g_script.active || g_pos_path[0] == 0) return;
  int fd = ::open(g_pos_path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  (void)!::write(fd, g_pos_text, std::strlen(g_pos_text));
  ::close(fd);
}

bool key_script_reload(std::string& error) {
  if (!g_script.active) return true;
  return parse_from_position(error);
}

std::string key_script_position() { return position_text(); }

// A key asked for while the program saves after a stop request: Enter a few
// times (to a "Hit RETURN" or a retry), then the program ends.
int key_while_stopping() {
  static int asked = 0;
  if (++asked > 3) session_exit(1, "Ended while saving after a hang-up or termination.");
  return 0x0D;
}

int key_wait() {
  presenter_flush();
  if (session_stopping()) return key_while_stopping();
  session_serve_stop(false);
  if (g_script.active) return script_wait();
  for (;;) {
    if (!g_term.keys.empty()) {
      int code = g_term.keys.front();
      g_term.keys.pop_front();
      return code;
    }
    int timeout = decoder_has_pending(g_term.decoder) ? ms_to_deadline() : -1;
    if (!pump(timeout)) session_serve_stop(true);
    session_serve_stop(false);
  }
}

bool key_ready() {
  presenter_flush();
  if (session_stopping()) return false;
  session_serve_stop(false);
  if (g_script.active) {
    return g_script.next < g_script.keys.size() && g_script.keys[g_script.next].busy;
  }
  if (!g_term.keys.empty()) return true;
  if (!pump(0)) session_serve_stop(true);
  expire_if_due();
  return !g_term.keys.empty();
}

}  // namespace plat
