#include "scan/worker_pool.h"

#include <utility>

namespace paglet {

ChunkWorkers::ChunkWorkers(int count, std::mutex& mutex, Work work)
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
    if (arrived_ > 0) --arrived_;
    --idle_;
  }
}

}  // namespace paglet
