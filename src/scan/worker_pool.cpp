#include "scan/worker_pool.h"

#include <utility>

namespace paglet {

ChunkWorkers::ChunkWorkers(int count, const ScanSource& source, std::int64_t length,
                           std::function<void()> moveOn)
    : source_(source), length_(length), moveOn_(std::move(moveOn)) {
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
  // The thread handing it out mostly takes it itself.
  if (idle_ > 0 && tasks_.size() > 1) workReady_.notify_one();
}

bool ChunkWorkers::DoOne(std::unique_lock<std::mutex>& lock) {
  if (tasks_.empty()) return false;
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
  if (!quit_) moveOn_();
  return true;
}

void ChunkWorkers::Await(std::unique_lock<std::mutex>& lock,
                         std::chrono::steady_clock::duration timeout) {
  awaited_.wait_for(lock, timeout);
}

void ChunkWorkers::Work() {
  std::unique_lock lock(mutex_);
  while (!quit_) {
    if (DoOne(lock)) continue;
    ++idle_;
    workReady_.wait(lock, [this] { return quit_ || !tasks_.empty(); });
    --idle_;
  }
}

}  // namespace paglet
