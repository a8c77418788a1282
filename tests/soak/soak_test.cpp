// The random-key soak as the suite runs it: a short run of a few seeds.
// `make soak` runs the long one (soak_main.cpp).

#include <gtest/gtest.h>

#include "soak/soak_run.h"

namespace paglet::soak {
namespace {

TEST(Soak, TenThousandKeysBreakNothing) {
  for (const std::uint64_t seed : {1u, 2u, 3u, 4u}) {
    const SoakOutcome outcome = RunSoak(seed, 2500);
    EXPECT_FALSE(outcome.failed) << outcome.report;
    EXPECT_EQ(outcome.keys, 2500);
  }
}

}  // namespace
}  // namespace paglet::soak
