/*
 * Runs threads that call one work function under a shared lock and sleep when it finds nothing.
 * The idle and arrival counts change under that lock, so no wake-up is lost between a failed try
 * and the wait.
 */
#include "scan/worker_pool.h"

#include <utility>

#if defined(__linux__)
#include <sched.h>
#endif

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace paglet {

int UsableProcessors() {
#if defined(__linux__)
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
#endif
  // This may be 0 when the count is unknown.
  return static_cast<int>(std::thread::hardware_concurrency());
}

void BriefMutex::lock() {
  for (int tries = 0; tries < 256; ++tries) {
    if (mutex_.try_lock()) return;
#if defined(__SSE2__)
    _mm_pause();
#endif
  }
  mutex_.lock();
}

ChunkWorkers::ChunkWorkers(int count, BriefMutex& mutex, Work work)
    : mutex_(mutex), work_(std::move(work)) {
  for (int i = 0; i < count; ++i) threads_.emplace_back([this] { Run(); });
}

ChunkWorkers::~ChunkWorkers() {
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
  }
  workReady_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void ChunkWorkers::WorkArrived() {
  // Busy threads call work_ again before they wait, so they need no wake-up.
  if (idle_ == 0) return;
  ++arrived_;
  workReady_.notify_one();
}

void ChunkWorkers::Run() {
  std::unique_lock lock(mutex_);
  while (!quit_) {
    if (work_(lock)) continue;
    ++idle_;
    workReady_.wait(lock, [this] { return quit_ || arrived_ > 0; });
    // Quitting can end the wait with nothing arrived.
    if (arrived_ > 0) --arrived_;
    --idle_;
  }
}

}  // namespace paglet
