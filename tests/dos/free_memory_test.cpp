#include "dos/free_memory.h"

#include <gtest/gtest.h>

namespace paglet {
namespace {

// The copy's block size is (free - 16) / 2: it must be positive, or the copy
// would make no progress, and fit a 16-bit count.
TEST(FreeTextStorage, GivesTheCopyAPositiveSixteenBitBlockSize) {
  constexpr std::int32_t block = (FreeTextStorage() - 16) / 2;
  EXPECT_GT(block, 0);
  EXPECT_LE(block, 32767);
}

}  // namespace
}  // namespace paglet
