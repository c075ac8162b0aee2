// The launcher block file: only a 2048-byte file with the signature counts,
// and changes reach the file at once.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/block.h"
#include "tests/support/test_support.h"

namespace {

// The signature sits at byte 252 and the rest is zero. The size check keeps a shorter block from
// being written past its end.
std::string block_bytes(size_t size, unsigned char signature) {
  std::string b(size, '\0');
  if (size > 252) b[252] = static_cast<char>(signature);
  return b;
}

TEST(Block, OnlyAProperBlockFileIsMapped) {
  std::string dir = testsupport::make_temp_dir("block");
  // clang-format off
  struct Case {
    // Each refused row but the empty one breaks a single rule: 2047 and 2049 bytes carry the right
    // signature, and the block with 0xAB has the right size.
    const char* name;
    std::string bytes;
    bool mapped;
  } cases[] = {
      {"good", block_bytes(2048, 0xAA), true},
      {"short", block_bytes(2047, 0xAA), false},
      {"long", block_bytes(2049, 0xAA), false},
      {"empty", "", false},
      {"unsigned", block_bytes(2048, 0xAB), false},
  };
  // clang-format on
  for (const Case& k : cases) {
    std::string path = dir + "/" + k.name;
    testsupport::write_file(path, k.bytes);
    EXPECT_EQ(plat::map_launcher_block(path.c_str()) != nullptr, k.mapped) << k.name;
    // The good file comes first, so the later rows also show that a failed mapping leaves no
    // earlier block in place.
    EXPECT_EQ(plat::launcher_block() != nullptr, k.mapped) << k.name;
  }
  EXPECT_EQ(plat::map_launcher_block((dir + "/missing").c_str()), nullptr);
  // A folder can exist under the path and still be no block, so it is refused like a missing file.
  EXPECT_EQ(plat::map_launcher_block(dir.c_str()), nullptr);
  EXPECT_EQ(plat::map_launcher_block(""), nullptr);
  EXPECT_EQ(plat::launcher_block(), nullptr);
}

TEST(Block, ChangesReachTheFileAtOnce) {
  std::string dir = testsupport::make_temp_dir("block");
  std::string path = dir + "/XSHELL.BLK";
  testsupport::write_file(path, block_bytes(2048, 0xAA));
  uint8_t* b = plat::map_launcher_block(path.c_str());
  ASSERT_NE(b, nullptr);
  // The first and the last byte are written, to show that the mapping covers all 2048.
  b[0] = 'Q';
  b[2047] = 0x55;
  // The file is read while the block is still mapped, so the changes cannot have come from the
  // unmapping.
  std::string on_disk = testsupport::read_file(path);
  EXPECT_EQ(on_disk[0], 'Q');
  EXPECT_EQ(static_cast<unsigned char>(on_disk[2047]), 0x55);
  plat::unmap_launcher_block();
  // This holds while XSHELL_BLOCK names no block, since a lookup after unmapping goes to the
  // environment.
  EXPECT_EQ(plat::launcher_block(), nullptr);
}

TEST(Block, FoundThroughTheEnvironment) {
  std::string dir = testsupport::make_temp_dir("block");
  std::string path = dir + "/XSHELL.BLK";
  testsupport::write_file(path, block_bytes(2048, 0xAA));
  ::setenv("XSHELL_BLOCK", path.c_str(), 1);
  // Unmapping makes the next call look at the variable again. Without it, a block mapped earlier
  // could be returned and the new value would go untested.
  plat::unmap_launcher_block();
  EXPECT_NE(plat::launcher_block(), nullptr);
  ::setenv("XSHELL_BLOCK", "", 1);
  // The block found above must be dropped first, or the empty variable would have no effect on the
  // answer.
  plat::unmap_launcher_block();
  EXPECT_EQ(plat::launcher_block(), nullptr);
  ::unsetenv("XSHELL_BLOCK");
}

}  // namespace
