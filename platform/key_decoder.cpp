// Terminal input to BIOS key codes: a state machine over the bytes read,
// driven by the sequence tables below.
#include <cstring>

#include "platform/cp437.h"
#include "platform/keys.h"

namespace plat {
namespace {

// Modifier bits, as the xterm parameter m - 1 carries them.
constexpr int kShift = 1, kAlt = 2, kCtrl = 4, kMeta = 8;

// clang-format off
enum Key : uint8_t {
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10,
  Home, Up, PgUp, Left, Right, End, Down, PgDn, Ins, Del,
  ShiftTab, KeypadEnter,
};
// clang-format on

// The BIOS code of each key with each modifier. When several modifiers are
// held, Alt wins, then Ctrl, then Shift. The Ctrl and Alt forms of the
// cursor and editing keys are the enhanced keyboard's.
struct KeyCodes {
  Key key;
  int plain, shift, ctrl, alt;
};
// clang-format off
constexpr KeyCodes kKeyCodes[] = {
    // key         plain   shift   ctrl    alt
    {F1,          0x3B00, 0x5400, 0x5E00, 0x6800},
    {F2,          0x3C00, 0x5500, 0x5F00, 0x6900},
    {F3,          0x3D00, 0x5600, 0x6000, 0x6A00},
    {F4,          0x3E00, 0x5700, 0x6100, 0x6B00},
    {F5,          0x3F00, 0x5800, 0x6200, 0x6C00},
    {F6,          0x4000, 0x5900, 0x6300, 0x6D00},
    {F7,          0x4100, 0x5A00, 0x6400, 0x6E00},
    {F8,          0x4200, 0x5B00, 0x6500, 0x6F00},
    {F9,          0x4300, 0x5C00, 0x6600, 0x7000},
    {F10,         0x4400, 0x5D00, 0x6700, 0x7100},
    {Home,        0x4700, 0x4700, 0x7700, 0x9700},
    {Up,          0x4800, 0x4800, 0x8D00, 0x9800},
    {PgUp,        0x4900, 0x4900, 0x8400, 0x9900},
    {Left,        0x4B00, 0x4B00, 0x7300, 0x9B00},
    {Right,       0x4D00, 0x4D00, 0x7400, 0x9D00},
    {End,         0x4F00, 0x4F00, 0x7500, 0x9F00},
    {Down,        0x5000, 0x5000, 0x9100, 0xA000},
    {PgDn,        0x5100, 0x5100, 0x7600, 0xA100},
    {Ins,         0x5200, 0x5200, 0x9200, 0xA200},
    {Del,         0x5300, 0x5300, 0x9300, 0xA300},
    {ShiftTab,    0x0F00, 0x0F00, 0x9400, 0xA500},
    {KeypadEnter, 13,     13,     10,     0xA600},
};
// clang-format on

// CSI number ~ (and the rxvt suffixes ^ $ @). 23 to 34 are the Shift-F keys
// of the Linux console and rxvt; xterm's F11 and F12 share 23 and 24 and are
// read the same way, as this system has no use for F11 or F12.
struct NumberRow {
  int number;
  Key key;
  int mods;
};
// clang-format off
constexpr NumberRow kNumberKeys[] = {
    // number key    mods
    {1,  Home, 0},      {2,  Ins, 0},      {3,  Del, 0},     {4,  End, 0},
    {5,  PgUp, 0},      {6,  PgDn, 0},     {7,  Home, 0},    {8,  End, 0},
    {11, F1, 0},        {12, F2, 0},       {13, F3, 0},      {14, F4, 0},
    {15, F5, 0},        {17, F6, 0},       {18, F7, 0},      {19, F8, 0},
    {20, F9, 0},        {21, F10, 0},
    {23, F1, kShift},   {24, F2, kShift},  {25, F3, kShift}, {26, F4, kShift},
    {28, F5, kShift},   {29, F6, kShift},  {31, F7, kShift}, {32, F8, kShift},
    {33, F9, kShift},   {34, F10, kShift},
};
// clang-format on

// The final byte after a CSI number: '~' everywhere, rxvt's '^' (Ctrl),
// '$' (Shift) and '@' (Ctrl and Shift).
struct SuffixRow {
  char final;
  int mods;
};
// clang-format off
constexpr SuffixRow kNumberSuffixes[] = {
    {'~', 0}, {'^', kCtrl}, {'$', kShift}, {'@', kCtrl | kShift},
};
// clang-format on

// CSI [1;m] letter.
struct FinalRow {
  char final;
  Key key;
  int mods;
};
// clang-format off
constexpr FinalRow kCsiLetters[] = {
    // final key       mods
    {'A', Up, 0},     {'B', Down, 0},    {'C', Right, 0},   {'D', Left, 0},
    {'H', Home, 0},   {'F', End, 0},
    {'P', F1, 0},     {'Q', F2, 0},      {'R', F3, 0},      {'S', F4, 0},
    {'Z', ShiftTab, 0},
    // rxvt Shift-arrows
    {'a', Up, kShift}, {'b', Down, kShift}, {'c', Right, kShift}, {'d', Left, kShift},
};
// clang-format on

// CSI letter without parameters where st differs from the xterm forms: its
// Delete is CSI P (so F1 in the CSI form needs its parameters, CSI 1;m P),
// its Ctrl-End CSI J.
// clang-format off
constexpr FinalRow kCsiBareLetters[] = {
    // final key       mods
    {'P', Del, 0},    {'J', End, kCtrl},
};
// clang-format on

// CSI number letter: st's Insert outside keypad mode is CSI 4 h.
struct NumberLetterRow {
  int number;
  char final;
  Key key;
};
// clang-format off
constexpr NumberLetterRow kCsiNumberLetters[] = {
    // number final key
    {4,      'h',  Ins},
};
// clang-format on

// ESC O [m] letter. Cursor keys are never switched to application mode, so
// ESC O C / D come from PuTTY's Ctrl-Right / Ctrl-Left; rxvt sends the
// lower-case forms for Ctrl-arrows.
// clang-format off
constexpr FinalRow kSs3Letters[] = {
    // final key       mods
    {'A', Up, 0},      {'B', Down, 0},      {'C', Right, kCtrl}, {'D', Left, kCtrl},
    {'H', Home, 0},    {'F', End, 0},
    {'P', F1, 0},      {'Q', F2, 0},        {'R', F3, 0},        {'S', F4, 0},
    {'a', Up, kCtrl},  {'b', Down, kCtrl},  {'c', Right, kCtrl}, {'d', Left, kCtrl},
    {'M', KeypadEnter, 0},
};
// clang-format on

// The Linux console's F1-F5: CSI [ letter.
constexpr FinalRow kLinuxConsoleLetters[] = {
    {'A', F1, 0}, {'B', F2, 0}, {'C', F3, 0}, {'D', F4, 0}, {'E', F5, 0},
};

// ESC then a key: Alt and that key. A row of the keyboard gives consecutive
// scan codes.
struct AltKeyRow {
  const char* keys;
  int first_scan_code;
};
constexpr AltKeyRow kAltKeyRows[] = {
    {"1234567890", 0x78},  // Alt-1 7800 .. Alt-0 8100 (top row, BIOS numbering)
    {"qwertyuiop", 0x10},
    {"asdfghjkl", 0x1E},
    {"zxcvbnm", 0x2C},
};
struct AltCharRow {
  int byte;
  int code;
};
// clang-format off
constexpr AltCharRow kAltChars[] = {
    {'-', 0x8200},  {'_', 0x8200},  {'=', 0x8300},  {'+', 0x8300},
    {'[', 0x1A00},  {']', 0x1B00},  {';', 0x2700},  {'\'', 0x2800},
    {'`', 0x2900},  {'\\', 0x2B00}, {',', 0x3300},  {'.', 0x3400},
    {'/', 0x3500},
    {0x09, 0x0F00},  // the Linux console's Shift-Tab
    {0x7F, 0x0E00},  {0x08, 0x0E00},  // Alt-Backspace
    {0x0D, 0x1C00},  // Alt-Enter
};
// clang-format on

// Introducers after ESC that open a sequence; on their own (the deadline
// passes) they are Alt keys.
enum State : uint8_t {
  Ground,      // between keys
  Escape,      // ESC
  EscEscape,   // ESC ESC
  Csi,         // ESC [ parameters
  CsiBracket,  // ESC [ [ (Linux console F1-F5)
  Ss3,         // ESC O [modifier]
  String,      // ESC P / ESC ] / ESC _ ... up to BEL or ESC backslash (dropped)
  StringEsc,   // ESC inside a string
  Utf8,        // a multi-byte UTF-8 character
};

constexpr int kEsc = 27;

int code_for(Key key, int mods) {
  for (const KeyCodes& row : kKeyCodes) {
    if (row.key != key) continue;
    int code = (mods & kAlt)     ? row.alt
               : (mods & kCtrl)  ? row.ctrl
               : (mods & kShift) ? row.shift
                                 : row.plain;
    return code != 0 ? code : row.plain;
  }
  return 0;
}

int alt_code_for(int byte) {
  int lower = (byte >= 'A' && byte <= 'Z') ? byte - 'A' + 'a' : byte;
  for (const AltKeyRow& row : kAltKeyRows) {
    const char* hit = lower > 0 && lower < 128 ? std::strchr(row.keys, lower) : nullptr;
    if (hit != nullptr) return (row.first_scan_code + static_cast<int>(hit - row.keys)) << 8;
  }
  for (const AltCharRow& row : kAltChars) {
    if (row.byte == byte) return row.code;
  }
  return 0;
}

// The xterm modifier parameter (1 + bits); -1 when it is out of range.
int modifier_bits(int m) {
  if (m <= 1) return 0;
  if (m > 16) return -1;
  int bits = m - 1;
  if (bits & kMeta) bits = (bits & ~kMeta) | kAlt;
  return bits;
}

void reset(KeyDecoder& d) {
  d.state = Ground;
  d.intro = 0;
  d.alt = false;
  d.overflow = false;
  d.pending_len = 0;
  d.utf8_cp = 0;
  d.utf8_need = 0;
}

void emit(KeyDecoder& d, std::vector<int>& out, Key key, int mods) {
  if (d.alt) mods |= kAlt;
  out.push_back(code_for(key, mods));
}

// Splits the CSI parameter bytes into up to 4 numbers; false for private
// markers, sub-parameters, intermediates or more than 4 numbers.
bool parse_params(const KeyDecoder& d, int (&params)[4], int& count) {
  count = 0;
  for (int& p : params) p = 0;
  if (d.pending_len == 0) return true;
  count = 1;
  for (size_t i = 0; i < d.pending_len; ++i) {
    uint8_t b = d.pending[i];
    if (b >= '0' && b <= '9') {
      int& p = params[count - 1];
      p = p * 10 + (b - '0');
      if (p > 9999) return false;
    } else if (b == ';') {
      if (count == 4) return false;
      ++count;
    } else {
      return false;
    }
  }
  return true;
}

void dispatch_csi(KeyDecoder& d, uint8_t final, std::vector<int>& out) {
  if (final == 'c' && d.pending_len > 0 && d.pending[0] == '?') {
    d.device_reply = true;  // the terminal's device attributes
    return;
  }
  int params[4];
  int count = 0;
  if (d.overflow || !parse_params(d, params, count)) return;
  if (count == 0) {
    for (const FinalRow& row : kCsiBareLetters) {
      if (row.final == final) {
        emit(d, out, row.key, row.mods);
        return;
      }
    }
  }
  if (count == 1) {
    for (const NumberLetterRow& row : kCsiNumberLetters) {
      if (row.final == final && row.number == params[0]) {
        emit(d, out, row.key, 0);
        return;
      }
    }
  }
  int mods = modifier_bits(count >= 2 ? params[1] : 1);
  if (mods < 0 || count > 2) return;
  for (const SuffixRow& suffix : kNumberSuffixes) {
    if (suffix.final != final) continue;
    if (suffix.final != '~' && count > 1) return;
    for (const NumberRow& row : kNumberKeys) {
      if (count >= 1 && row.number == params[0]) {
        emit(d, out, row.key, row.mods | suffix.mods | mods);
        return;
      }
    }
    return;
  }
  if (count >= 1 && params[0] > 1) return;  // a report or a key we do not know
  for (const FinalRow& row : kCsiLetters) {
    if (row.final == final) {
      emit(d, out, row.key, row.mods | mods);
      return;
    }
  }
}

void dispatch_ss3(KeyDecoder& d, uint8_t final, std::vector<int>& out) {
  int mods = 0;
  if (d.pending_len > 0) {
    if (d.pending_len > 2) return;  // a modifier is one or two digits
    int m = 0;
    for (size_t i = 0; i < d.pending_len; ++i) m = m * 10 + (d.pending[i] - '0');
    mods = modifier_bits(m);
    if (d.overflow || mods < 0) return;
  }
  for (const FinalRow& row : kSs3Letters) {
    if (row.final == final) {
      emit(d, out, row.key, row.mods | mods);
      return;
    }
  }
}

void append_pending(KeyDecoder& d, uint8_t b) {
  if (d.pending_len < sizeof d.pending) {
    d.pending[d.pending_len++] = b;
  } else {
    d.overflow = true;
  }
}

// DECRQSS answer about the cursor style: "1$r" Ps " q" (Ps one digit).
void take_status_string(KeyDecoder& d) {
  const uint8_t* p = d.pending;
  if (d.pending_len == 6 && p[0] == '1' && p[1] == '$' && p[2] == 'r' && p[3] >= '0' &&
      p[3] <= '9' && p[4] == ' ' && p[5] == 'q') {
    d.cursor_style_reply = p[3] - '0';
  }
}

// The introducer on its own as an Alt key (ESC ESC before it: Esc first).
void emit_lone_introducer(KeyDecoder& d, std::vector<int>& out) {
  if (d.alt) out.push_back(kEsc);
  int code = alt_code_for(d.intro);
  if (code != 0) out.push_back(code);
}

void ground_byte(KeyDecoder& d, uint8_t b, std::vector<int>& out) {
  if (b == kEsc) {
    d.state = Escape;
  } else if (b == 0x7F || b == 0x08) {
    out.push_back(8);
  } else if (b == 0x00) {
    out.push_back(0x0300);  // Ctrl-@
  } else if (b == 0x0A) {
    out.push_back(13);  // LF: Enter (alacritty's keypad Enter, Ctrl-J)
  } else if (b < 0x80) {
    out.push_back(b);
  } else if (b >= 0xC2 && b <= 0xF4) {
    d.state = Utf8;
    d.utf8_need = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
    d.utf8_cp = b & (b >= 0xF0 ? 0x07 : b >= 0xE0 ? 0x0F : 0x1F);
  }
  // other bytes at or above 0x80 are not characters: dropped
}

// One byte; returns true when the byte must be looked at again in the new state.
bool step(KeyDecoder& d, uint8_t b, std::vector<int>& out) {
  switch (d.state) {
    case Ground: ground_byte(d, b, out); return false;

    case Escape:
      if (b == '[' || b == 'O' || b == 'P' || b == ']' || b == '_') {
        d.intro = b;
        d.pending_len = 0;
        d.state = b == '[' ? Csi : b == 'O' ? Ss3 : String;
        return false;
      }
      if (b == kEsc) {
        d.state = EscEscape;
        return false;
      }
      if (int code = alt_code_for(b); code != 0) {
        out.push_back(code);
        reset(d);
        return false;
      }
      out.push_back(kEsc);
      reset(d);
      return true;

    case EscEscape:
      if (b == '[' || b == 'O') {
        d.intro = b;
        d.alt = true;
        d.pending_len = 0;
        d.state = b == '[' ? Csi : Ss3;
        return false;
      }
      out.push_back(kEsc);
      reset(d);
      if (b == kEsc) {
        d.state = Escape;
        return false;
      }
      return true;

    case Csi:
      if (b == '[' && d.pending_len == 0) {
        d.state = CsiBracket;
        return false;
      }
      if (b == '$' || (b >= 0x40 && b <= 0x7E)) {
        dispatch_csi(d, b, out);
        reset(d);
        return false;
      }
      if (b >= 0x20 && b <= 0x3F) {
        append_pending(d, b);
        return false;
      }
      // a control byte cuts the sequence off
      if (d.pending_len == 0) emit_lone_introducer(d, out);
      reset(d);
      if (b == kEsc) {
        d.state = Escape;
        return false;
      }
      return true;

    case CsiBracket:
      if (b >= 0x40 && b <= 0x7E) {
        for (const FinalRow& row : kLinuxConsoleLetters) {
          if (row.final == b) emit(d, out, row.key, row.mods);
        }
        reset(d);
        return false;
      }
      reset(d);
      if (b == kEsc) {
        d.state = Escape;
        return false;
      }
      return b < 0x20;

    case Ss3:
      if (b >= '0' && b <= '9') {
        append_pending(d, b);
        return false;
      }
      if (b >= 0x40 && b <= 0x7E) {
        dispatch_ss3(d, b, out);
        reset(d);
        return false;
      }
      if (d.pending_len == 0) emit_lone_introducer(d, out);
      reset(d);
      if (b == kEsc) {
        d.state = Escape;
        return false;
      }
      return true;

    case String:
      if (d.pending_len == 0 && (b < 0x20 || b == 0x7F)) {
        // nothing of a string followed: the introducer was an Alt key
        emit_lone_introducer(d, out);
        reset(d);
        return true;
      }
      if (b == 0x07 || b == 0x18 || b == 0x1A) {
        reset(d);  // BEL ends the string; CAN and SUB cancel it
      } else if (b == kEsc) {
        d.state = StringEsc;
      } else if (d.pending_len < 1000000) {
        if (d.pending_len < sizeof d.pending) d.pending[d.pending_len] = b;
        ++d.pending_len;
      }
      return false;

    case StringEsc:
      if (b == '\\') {
        // ST: the string is complete; only an answer about the cursor style is kept
        if (d.intro == 'P') take_status_string(d);
        reset(d);
        return false;
      }
      reset(d);
      d.state = Escape;  // a new sequence cuts the string off
      return true;

    case Utf8:
      if ((b & 0xC0) != 0x80) {
        reset(d);
        return true;
      }
      d.utf8_cp = (d.utf8_cp << 6) | (b & 0x3F);
      if (--d.utf8_need == 0) {
        int byte = cp437_from_code_point(d.utf8_cp);
        if (byte >= 0) out.push_back(byte);
        reset(d);
      }
      return false;
  }
  reset(d);
  return false;
}

}  // namespace

void decoder_feed(KeyDecoder& d, const uint8_t* bytes, size_t n, std::vector<int>& out) {
  for (size_t i = 0; i < n; ++i) {
    // a byte is looked at again at most twice (a cut-off sequence, then the
    // state it falls back to)
    for (int again = 0; again < 3 && step(d, bytes[i], out); ++again) {}
  }
}

void decoder_expire(KeyDecoder& d, std::vector<int>& out) {
  switch (d.state) {
    case Escape:
    case EscEscape: out.push_back(kEsc); break;
    case Csi:
    case Ss3:
    case String:
      if (d.pending_len == 0) emit_lone_introducer(d, out);
      break;
    default: break;  // an incomplete sequence or character: dropped
  }
  reset(d);
}

bool decoder_has_pending(const KeyDecoder& d) { return d.state != Ground; }

}  // namespace plat
