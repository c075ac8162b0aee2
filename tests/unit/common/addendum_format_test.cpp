/*
 * Checks the binary layout of addendum records from both sides: append_record builds bytes, and a
 * RecordReader takes them apart one record at a time. The tests put the version byte in front
 * themselves, then call read_record until it returns false and look at the reader's damage text
 * for the reason. Hand-written bytes cover what the writer would not produce, such as a NUL within
 * the text or a record cut short.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/addendum_format.h"

namespace {

namespace fmt = x1007::addendum;

// Returns the record alone, without the version byte, so records can be joined behind a single
// one.
std::string record(int16_t prev, int16_t next, const std::string& text, uint8_t flags = 0,
                   uint8_t reserved = 0) {
  std::string out;
  fmt::append_record(out, prev, next, text, flags, reserved);
  return out;
}

TEST(AddendumFormat, RecordRoundTripKeepsLinksFlagsAndReservedByte) {
  std::string bytes =
      std::string(1, '\x02') + record(-1, 7, "Hello", 0x11, 0xAB) + record(3, -1, "");
  // "Hello" is 1 length byte + 7 fixed + 5 text bytes.
  EXPECT_EQ(bytes.size(), 1u + 13u + 8u);
  EXPECT_EQ(fmt::file_version(bytes), 2);
  fmt::RecordReader r = fmt::record_reader(bytes);
  fmt::Record rec;
  ASSERT_TRUE(fmt::read_record(r, rec));
  EXPECT_EQ(rec.prev, -1);
  EXPECT_EQ(rec.next, 7);
  EXPECT_EQ(rec.text, "Hello");
  EXPECT_EQ(rec.flags, 0x11);
  EXPECT_EQ(rec.reserved, 0xAB);
  EXPECT_FALSE(fmt::is_empty_section(rec));
  ASSERT_TRUE(fmt::read_record(r, rec));
  EXPECT_EQ(rec.prev, 3);
  EXPECT_FALSE(fmt::is_empty_section(rec));  // an empty line, not an empty section
  // A failed read is how the end shows; the reason is then in damage, even though both records
  // were good.
  EXPECT_FALSE(fmt::read_record(r, rec));
  EXPECT_EQ(r.damage, "the file ends inside a section");
}

// The raw bytes need the explicit size 14, since a plain C string would end at the first NUL. The
// literal is split before "AB" because those letters would otherwise be read as digits of the hex
// escape.
TEST(AddendumFormat, TextIsCutAtItsNulAndAt78Characters) {
  // Length 12 (7 + 5 text bytes), no links, "AB", NUL, "CD", flags 0x01.
  const std::string raw(
      "\x02\x0c\xff\xff\xff\xff"
      "AB\0CD"
      "\0\x01\x00",
      14);
  std::string long_line = std::string(1, '\x02') + record(-1, -1, std::string(90, 'x'));
  fmt::Record rec;
  fmt::RecordReader a = fmt::record_reader(raw);
  ASSERT_TRUE(fmt::read_record(a, rec));
  EXPECT_EQ(rec.text, "AB");
  // The stored length counts all text bytes, including the NUL and what follows it, while the text
  // itself has two characters.
  EXPECT_EQ(rec.stored_length, 5u);
  fmt::RecordReader b = fmt::record_reader(long_line);
  ASSERT_TRUE(fmt::read_record(b, rec));
  EXPECT_EQ(rec.text, std::string(78, 'x'));
}

TEST(AddendumFormat, DamagedBytesStopAtTheFirstBadRecordAndNameIt) {
  struct Case {
    std::string bytes;
    int good_records;
    const char* damage;
  };
  // This record takes 8 + 3 = 11 bytes. Behind the version byte it fills bytes 1 to 11, so a
  // record after it starts at byte 12, the offset the last case expects.
  const std::string one = record(-1, -1, "one");
  const std::vector<Case> cases = {
      {"\x02", 0, "the file ends inside a section"},  // version only
      {std::string("\x02\x03", 2), 0,
       "a damaged line record at byte 1"},  // length below the fixed part
      {"\x02" + one.substr(0, 5), 0, "a damaged line record at byte 1"},  // cut inside a record
      {"\x02" + one + "\x09xx", 1,
       "a damaged line record at byte 12"},  // a good record, then a short one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.damage);
    fmt::RecordReader r = fmt::record_reader(c.bytes);
    fmt::Record rec;
    int good = 0;
    while (fmt::read_record(r, rec)) ++good;
    EXPECT_EQ(good, c.good_records);
    EXPECT_EQ(r.damage, c.damage);
  }
}

TEST(AddendumFormat, VersionOneLacksTheBeginningAndEndingSections) {
  // Without a version byte the answer is the current version.
  EXPECT_EQ(fmt::file_version(""), fmt::kVersion);
  // Indexed by section: the first and the last of the four are absent in version 1.
  const bool missing_v1[fmt::kSectionCount] = {true, false, false, true};
  for (int s = 0; s < fmt::kSectionCount; ++s) {
    EXPECT_EQ(fmt::section_missing(1, s), missing_v1[s]) << "section " << s;
    EXPECT_FALSE(fmt::section_missing(2, s)) << "section " << s;
  }
}

}  // namespace
