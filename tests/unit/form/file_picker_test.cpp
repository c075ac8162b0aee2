// The file picker's rules: what may be typed, and how the input becomes a
// file name or a new pattern.
#include <gtest/gtest.h>

#include <string>

#include "form/menus/file_picker.h"

namespace {

TEST(FilePicker, ResolveTable) {
  struct Case {
    const char* pattern;
    const char* input;
    const char* result;
  };
  // clang-format off
  const Case cases[] = {
      {"C:\\DOCS\\*.ABD", "", ""},
      {"C:\\DOCS\\*.ABD", "NOTES", "C:\\DOCS\\NOTES.ABD"},
      {"C:\\DOCS\\*.ABD", "NOTES.TXT", "C:\\DOCS\\NOTES.ABD"},   // not ending in D: replaced
      {"C:\\DOCS\\*.ABD", "NOTES.XYD", "C:\\DOCS\\NOTES.XYD"},   // ending in D: kept
      {"C:\\DOCS\\*.??D", "NOTES", "C:\\DOCS\\NOTES.ABD"},       // a name never takes the wildcard
      {"C:\\DOCS\\*.??D", "NOTES.TXT", "C:\\DOCS\\NOTES.ABD"},
      {"C:\\DOCS\\*.ABD", "*", "C:\\DOCS\\*.ABD"},
      {"C:\\DOCS\\*.ABD", "D:\\X\\Y", "D:\\X\\Y.ABD"},           // a '\\': as typed
      {"C:\\DOCS\\*.ABD", "B:NAME", "B:NAME.ABD"},               // a drive: as typed
      {"C:\\DOCS\\SUB\\*.ABD", "N1", "C:\\DOCS\\SUB\\N1.ABD"},   // the pattern's directory
      {"", "A:.\\", "A:.\\*.??D"},                               // a new pattern of a drive
      {"", "C:\\DOCS\\SUB\\", "C:\\DOCS\\SUB\\*.??D"},
      {"", "C:\\DOCS\\SUB\\*.TXD", "C:\\DOCS\\SUB\\*.TXD"},
      {"", "PART", "C:\\DOCS\\PART.??D"},                        // no pattern: DOCPATH
  };
  // clang-format on
  for (const Case& c : cases)
    EXPECT_EQ(form::resolve_pick(c.pattern, c.input, "C:\\DOCS\\", "ABD"), c.result)
        << "pattern " << c.pattern << ", input " << c.input;
}

TEST(FilePicker, ListedNamesTable) {
  struct Case {
    const char* name;
    bool names_only;
    bool listed;
  } cases[] = {
      {"NOTES.RND", true, true},   {"NOTES.RND", false, true},
      {"E-1-1.RND", false, true},  // the paths mode lists the field libraries
      {"E-1-1.RND", true, false},  // a name that cannot be typed there is not listed
      {"SCRAP.RND", false, false}, {"scrap.rnd", true, false},
      {"1.RND", true, false},      {"1.RND", false, true},
      {"A_B.RND", false, false},   {".RND", false, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(form::pick_lists(c.name, c.names_only), c.listed)
        << c.name << (c.names_only ? " names only" : " paths");
}

TEST(FilePicker, InputAcceptsTable) {
  struct Case {
    const char* input;
    char key;
    bool names_only;
    bool accepted;
  };
  // clang-format off
  const Case cases[] = {
      {"", 'a', true, true},            // upper-cased, then tested
      {"ABCDEFGH", 'I', true, false},   // a ninth letter in a name part
      {"", '.', true, false},           // names only: no '.', ':', '\\', '-'
      {"A", ':', true, false},
      {"A", '\\', true, false},
      {"A", '-', true, false},
      {"A", '!', false, false},         // outside both sets
      {"A", ':', false, true},          // ':' only as the second character
      {"AB", ':', false, false},
      {"X\\", '\\', false, false},      // not after another '\\'
      {"X\\", 'Y', false, true},        // '\\' starts a new name part
      {"ABCDEFGH\\", 'I', false, true},
      {"A", '-', false, true},          // '-' like a letter
      {"ABC.", 'T', false, true},
      {"ABC.TXD", 'X', false, false},   // the extension holds three
      {"..", 'X', false, false},        // two '.' directly before it
      {".", '.', false, true},
      {"..", '.', false, false},
      {"ABCDEFGH\\ABCDEFGH\\AB", 'C', false, false},  // twenty characters
  };
  // clang-format on
  for (const Case& c : cases)
    EXPECT_EQ(form::pick_accepts(c.input, c.key, c.names_only), c.accepted)
        << "input " << c.input << ", key " << c.key << (c.names_only ? ", names only" : ", paths");
}

}  // namespace
