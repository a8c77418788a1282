/*
 * Feeds a worker-count search a scripted series of measured rates and checks the number of workers
 * it allows after each one. The search keeps state between calls, so one object takes a whole
 * series in order.
 */
#include "scan/worker_count.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace paglet {
namespace {

// The workers allowed after each stretch, given the rate each stretch
// showed; the first stretch is never judged.
std::vector<int> Search(int workers, const std::vector<double>& rates) {
  WorkerCountSearch search(workers);
  std::vector<int> allowed;
  for (const double rate : rates) allowed.push_back(search.Measured(rate));
  return allowed;
}

TEST(WorkerCountSearch, FewerWorkersWhileTheyStillDoAsMuch) {
  struct Case {
    const char* what;
    int workers;
    std::vector<double> rates;
    std::vector<int> allowed;
  };
  // In the third case 96.5 still passes against the best rate, 100, so 5 workers become 4; 95 does
  // not, and the count returns to 5.
  const Case cases[] = {
      {"a worker fewer loses its share at once: all stay", 8, {1, 80, 70, 99, 10}, {8, 7, 8, 8, 8}},
      {"the memory is the limit: down to where the rate falls",
       8,
       {1, 80, 80, 79, 81, 60, 81},
       {8, 7, 6, 5, 4, 5, 5}},
      {"within the tolerance of the best, not of the last",
       8,
       {1, 100, 97, 97, 96.5, 95},
       {8, 7, 6, 5, 4, 5}},
      {"one worker is as few as there can be", 2, {1, 50, 50, 10}, {2, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Search(c.workers, c.rates), c.allowed);
  }
}

}  // namespace
}  // namespace paglet
