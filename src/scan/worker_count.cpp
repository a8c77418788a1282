/*
 * Steps the worker count down by measured rate, then freezes it.
 */
#include "scan/worker_count.h"

#include <algorithm>

namespace paglet {

int WorkerCountSearch::Measured(double rate) {
  if (ended_) return workers_;
  if (!started_) {
    started_ = true;
    return workers_;
  }
  // While best_ is 0 no positive rate falls short, so the count never passes its start.
  if (rate < best_ * (1 - kTolerance)) {
    ++workers_;
    ended_ = true;
    return workers_;
  }
  best_ = std::max(best_, rate);
  if (workers_ > 1) {
    --workers_;
  } else {
    ended_ = true;
  }
  return workers_;
}

}  // namespace paglet
