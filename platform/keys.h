// The key reader: BIOS key codes (the character code, or the scan code times
// 256) from the terminal decoder or from the key script named by X1007_KEYS.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// Waits for a key and returns its BIOS code. Flushes the presenter first.
// With a key script: writes a pending {snap} snapshot first; when the script
// is exhausted, writes the "keys-exhausted" snapshot and exits with code 97 at
// once (no exit routine runs).
int key_wait();

// True when a key is waiting (BIOS keyboard function 01). A script key is seen
// here only when the script marked it with {busy}.
bool key_ready();

// ---- Terminal decoder (pure; tested without a terminal) ----

// Decodes terminal input bytes into BIOS codes. Feed bytes as they arrive;
// call expire() when the escape deadline (about 25 ms) passes with input
// pending, so that a lone Esc is told from the start of a sequence.
struct KeyDecoder {
  uint8_t pending[32] = {};
  size_t pending_len = 0;
};
// Appends every complete key decoded so far to out.
void decoder_feed(KeyDecoder& d, const uint8_t* bytes, size_t n, std::vector<int>& out);
// The deadline passed: whatever is pending is resolved (Esc, Alt-key, ...).
void decoder_expire(KeyDecoder& d, std::vector<int>& out);
bool decoder_has_pending(const KeyDecoder& d);

// ---- Key script (pure parser; tested without a program) ----

struct ScriptKey {
  int code = 0;           // BIOS code
  bool snap_before = false;  // a {snap} stands before this key
  bool busy = false;         // {busy}: also seen by key_ready()
  size_t end_offset = 0;     // byte offset just after this key's token
};

struct ScriptParse {
  std::vector<ScriptKey> keys;
  bool snap_at_end = false;  // a {snap} after the last key
  bool ok = true;
  std::string error;         // "bad key script token {Foo} at offset 12"
};

// Parses a whole script text (UTF-8) starting at byte offset start.
ScriptParse parse_key_script(const std::string& text, size_t start);

}  // namespace plat
