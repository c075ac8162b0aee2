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
  uint8_t state = 0;         // where in a sequence the decoder stands (0: between keys)
  uint8_t intro = 0;         // the byte after ESC that opened the sequence ('[', 'O', 'P', ...)
  bool alt = false;          // ESC ESC before the sequence: the rxvt form of Alt
  bool overflow = false;     // more parameter bytes than pending holds: the sequence is dropped
  uint8_t pending[32] = {};  // parameter bytes of the sequence so far
  size_t pending_len = 0;    // bytes after the introducer (counted past the buffer for strings)
  uint32_t utf8_cp = 0;      // a typed UTF-8 character being assembled
  uint8_t utf8_need = 0;
  // Answers of the terminal to the presenter's questions (never keys); the
  // terminal layer takes them and clears them.
  int cursor_style_reply = 0;  // DECRQSS "DCS 1 $ r Ps SP q ST": the cursor style Ps
  bool device_reply = false;   // device attributes "CSI ? ... c"
};
// Appends every complete key decoded so far to out.
void decoder_feed(KeyDecoder& d, const uint8_t* bytes, size_t n, std::vector<int>& out);
// The deadline passed: whatever is pending is resolved (Esc, Alt-key, ...).
void decoder_expire(KeyDecoder& d, std::vector<int>& out);
bool decoder_has_pending(const KeyDecoder& d);

// ---- Key script (pure parser; tested without a program) ----

struct ScriptKey {
  int code = 0;              // BIOS code
  bool snap_before = false;  // a {snap} stands before this key
  bool busy = false;         // {busy}: also seen by key_ready()
  size_t end_offset = 0;     // byte offset just after this key's token
  size_t token_offset = 0;   // byte offset of this key's token
  int repeat_index = 0;      // 0 for the first key of {NAME*N}, then 1 .. N-1
};

struct ScriptParse {
  std::vector<ScriptKey> keys;
  bool snap_at_end = false;  // a {snap} after the last key
  bool ok = true;
  std::string error;  // "bad key script token {Foo} at offset 12"
};

// Parses a whole script text (UTF-8) starting at byte offset start.
ScriptParse parse_key_script(const std::string& text, size_t start);

// ---- The script of this run (used by the session) ----

// Loads the script file and its position file (path + ".pos"; offset 0 when
// missing) and parses from that position. False with a message naming the
// token and its position (or the unreadable file) when it cannot be used.
bool key_script_load(const char* path, std::string& error);
bool key_script_active();
// Keys come from the terminal again (a session without X1007_KEYS).
void key_script_unload();
// Writes the position of the next unread token to the position file.
void key_script_save_position();
// Reads the position file again and continues from there (after a child
// program used the same script).
bool key_script_reload(std::string& error);
// The position text as the position file holds it: the byte offset of the
// next unread token, followed by ":K" when the first K keys of a {NAME*N}
// token at that offset were already read.
std::string key_script_position();
// Writes the position file with async-signal-safe calls only (fatal signals).
void key_script_save_position_from_signal();

}  // namespace plat
