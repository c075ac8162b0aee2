// The byte format of the addendum file, shared by the form program (which
// reads and writes it) and the print program (which prints it): a version
// byte, then the line records of the four sections in order.
//
// A record is a length byte (7 + text length), the previous and next line
// (16-bit, little-endian), the text, a NUL, the flags and a reserved byte. A
// section ends with the record whose next line is -1; an empty section is one
// empty record. Version 1 files hold only the two comment sections.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace x1007::addendum {

constexpr int kVersion = 2;                 // the version written
constexpr int kSectionCount = 4;            // beginning, rental data, reconciliation, ending
constexpr int kRecordFixed = 7;             // prev, next, NUL, flags, reserved
constexpr size_t kLineKeep = 78;            // characters of a line taken from a record
constexpr size_t kMaxFileBytes = 1u << 20;  // far beyond 400 lines of records
constexpr uint8_t kRulerFlag = 0x10;        // a tab-stop line, never printed

struct Record {
  int16_t prev = -1;         // previous line of the section, -1 at the first
  int16_t next = -1;         // next line of the section, -1 at the last
  size_t stored_length = 0;  // text bytes in the record, before the NUL cut
  std::string_view text;     // up to the first NUL, at most kLineKeep characters
  uint8_t flags = 0;
  uint8_t reserved = 0;
};

// The one record of a section that holds nothing.
bool is_empty_section(const Record& r);

// The version of a file's bytes; an empty file counts as the current one.
int file_version(std::string_view bytes);

// Whether a file of this version lacks the section (the reader takes it
// from the template instead).
bool section_missing(int version, int section);

// Walks the records of a file's bytes, after the version byte.
struct RecordReader {
  std::string_view bytes;
  size_t pos = 1;      // the next record's length byte
  std::string damage;  // why reading stopped, empty while the bytes read well
};

// A reader at the first record of a file's bytes.
RecordReader record_reader(std::string_view bytes);

// The next record. False at the end of the bytes or at a short record, with
// damage naming it: nothing after it can be trusted.
bool read_record(RecordReader& r, Record& out);

// Appends one record (text cut at kLineKeep characters or its first NUL).
void append_record(std::string& out, int16_t prev, int16_t next, std::string_view text,
                   uint8_t flags, uint8_t reserved);

}  // namespace x1007::addendum
