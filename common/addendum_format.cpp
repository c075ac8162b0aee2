// Decoding and encoding the records of the addendum file.
#include "common/addendum_format.h"

#include <algorithm>

#include "common/text.h"

namespace x1007::addendum {

namespace {

// Sections missing from a file of an older version: version 1 held only the
// two comment sections.
struct UpgradeRow {
  int version;
  int section;
  int count;
};
// The ranges are half open: {1, 3, 1} covers section 3 alone, so section_missing(1, 3) is true and
// section_missing(1, 2) is false. A version with no row here counts as having its sections.
constexpr UpgradeRow kUpgrade[] = {
    // version  first missing section  count
    {1, 0, 1},  // the beginning addenda
    {1, 3, 1},  // the ending addenda
};

// The bytes pass through uint8_t so that one above 0x7F does not sign-extend into the high half;
// FF FF gives -1, the end mark of a section. The caller makes sure that at + 1 lies inside b.
int16_t word_at(std::string_view b, size_t at) {
  return static_cast<int16_t>(static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8));
}

void put_word(std::string& out, int v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}

}  // namespace

bool is_empty_section(const Record& r) {
  return r.stored_length == 0 && r.prev == -1 && r.next == -1;
}

int file_version(std::string_view bytes) {
  return bytes.empty() ? kVersion : static_cast<uint8_t>(bytes[0]);
}

bool section_missing(int version, int section) {
  for (const UpgradeRow& r : kUpgrade)
    if (r.version == version && section >= r.section && section < r.section + r.count) return true;
  return false;
}

RecordReader record_reader(std::string_view bytes) {
  RecordReader r;
  r.bytes = bytes;
  return r;
}

// On failure neither pos nor out changes. The length byte does not count itself: a three-character
// text has length 10 and moves pos by 11.
bool read_record(RecordReader& r, Record& out) {
  const std::string_view b = r.bytes;
  if (r.pos >= b.size()) {
    r.damage = "the file ends inside a section";
    return false;
  }
  int len = static_cast<uint8_t>(b[r.pos]);
  if (len < kRecordFixed || r.pos + 1 + static_cast<size_t>(len) > b.size()) {
    r.damage = x1007::format("a damaged line record at byte %zu", r.pos);
    return false;
  }
  std::string_view rec = b.substr(r.pos + 1, static_cast<size_t>(len));
  r.pos += 1 + static_cast<size_t>(len);
  out.prev = word_at(rec, 0);
  out.next = word_at(rec, 2);
  out.stored_length = static_cast<size_t>(len - kRecordFixed);
  std::string_view text = rec.substr(4, out.stored_length);
  out.text = text.substr(0, std::min(text.find('\0'), kLineKeep));
  // The NUL sits at 4 + stored_length, so the flags follow at + 1. The full stored length is used,
  // since text may have been cut shorter.
  out.flags = static_cast<uint8_t>(rec[4 + out.stored_length + 1]);
  out.reserved = static_cast<uint8_t>(rec[4 + out.stored_length + 2]);
  return true;
}

void append_record(std::string& out, int16_t prev, int16_t next, std::string_view text,
                   uint8_t flags, uint8_t reserved) {
  text = text.substr(0, std::min(text.find('\0'), kLineKeep));
  // With the text cut to 78 characters the length is at most 85, which fits the byte.
  out += static_cast<char>(kRecordFixed + text.size());
  put_word(out, prev);
  put_word(out, next);
  out.append(text);
  out += '\0';
  out += static_cast<char>(flags);
  out += static_cast<char>(reserved);
}

}  // namespace x1007::addendum
