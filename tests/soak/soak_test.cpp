// The random-key soak as the suite runs it: ten thousand keys from a few
// seeds. `make soak` runs the long one (soak_main.cpp).

#include <gtest/gtest.h>

#include "soak/soak_run.h"

namespace paglet::soak {
namespace {

TEST(Soak, TenThousandKeysBreakNothing) {
  for (const std::uint64_t seed : {1u, 2u, 3u, 4u}) {
    const SoakOutcome outcome = RunSoak(seed, 2500);
    EXPECT_FALSE(outcome.failed) << outcome.report;
    EXPECT_GE(outcome.keys, 2500);  // A sequence of keys is pressed whole.
  }
}

// What a failure prints is only worth its seed if the seed says it all.
TEST(Soak, TheSameSeedPressesTheSameKeys) {
  const SoakOutcome first = RunSoak(7, 3000);
  const SoakOutcome again = RunSoak(7, 3000);
  EXPECT_EQ(first.keys, again.keys);
  EXPECT_EQ(first.programRuns, again.programRuns);
  EXPECT_GT(first.programRuns, 1) << "Escape at the prompt ends a run, and the soak goes on";
}

}  // namespace
}  // namespace paglet::soak
