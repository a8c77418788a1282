#pragma once
// The random-key soak: the whole program on the scripted back end, over
// the soak's files, pressing keys drawn from a seed and checking after every
// key that the screen, the figures and the files are as they must be.

#include <cstdint>
#include <string>

namespace paglet::soak {

struct SoakOutcome {
  bool failed = false;
  std::string report;    // The seed, what broke, and every key that led there.
  long keys = 0;         // The keys the program took.
  long programRuns = 0;  // The program's starts (Escape at the prompt ends one).
  long mostSteps = 0;    // The most back-end calls between two keys taken.
};

// Runs `keys` keys from `seed` in a temporary folder of its own, which is
// the current directory for the run. The same seed presses the same keys.
SoakOutcome RunSoak(std::uint64_t seed, long keys);

}  // namespace paglet::soak
