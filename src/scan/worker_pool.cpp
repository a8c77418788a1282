#include "scan/worker_pool.h"

namespace paglet {

ChunkWorkers::ChunkWorkers(int count, const ScanSource& source, std::int64_t length)
    : source_(source), length_(length) {
  for (int i = 0; i < count; ++i) threads_.emplace_back([this] { Work(); });
}

ChunkWorkers::~ChunkWorkers() {
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
    tasks_.clear();
  }
  workReady_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void ChunkWorkers::Hand(Chunk& c, Chunk::State state) {
  c.state = state;
  tasks_.push_back(&c);
  workReady_.notify_one();
}

void ChunkWorkers::AwaitProgress(std::unique_lock<std::mutex>& lock,
                                 std::chrono::steady_clock::duration timeout) {
  progress_.wait_for(lock, timeout);
}

void ChunkWorkers::Work() {
  std::unique_lock lock(mutex_);
  while (true) {
    workReady_.wait(lock, [this] { return quit_ || !tasks_.empty(); });
    if (quit_) return;
    Chunk& c = *tasks_.front();
    tasks_.pop_front();
    const bool counting = c.state == Chunk::State::Counting;
    lock.unlock();
    if (counting) {
      CountChunk(c, source_, length_);
    } else {
      RecordChunk(c);
    }
    lock.lock();
    c.state = counting ? Chunk::State::Counted : Chunk::State::Recorded;
    progress_.notify_one();
  }
}

}  // namespace paglet
