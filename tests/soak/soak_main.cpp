// The long soak: paglet_soak FIRST_SEED SEEDS KEYS runs KEYS keys from each
// seed in turn and prints what it did; a failure prints its seed and keys
// and ends the run with status 1.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "soak/soak_run.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: paglet_soak FIRST_SEED SEEDS KEYS\n");
    return 2;
  }
  const std::uint64_t first = std::stoull(argv[1]);
  const long seeds = std::stol(argv[2]);
  const long keys = std::stol(argv[3]);
  const auto start = std::chrono::steady_clock::now();
  long total = 0;
  long mostSteps = 0;
  for (std::uint64_t seed = first; seed < first + static_cast<std::uint64_t>(seeds); ++seed) {
    const paglet::soak::SoakOutcome outcome = paglet::soak::RunSoak(seed, keys);
    total += outcome.keys;
    mostSteps = std::max(mostSteps, outcome.mostSteps);
    if (outcome.failed) {
      std::fwrite(outcome.report.data(), 1, outcome.report.size(), stdout);
      return 1;
    }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("seeds %llu-%llu: %ld keys in %.1f s, at most %ld steps between keys\n",
              static_cast<unsigned long long>(first),
              static_cast<unsigned long long>(first + seeds - 1), total, seconds, mostSteps);
  return 0;
}
