#pragma once
// Workers that count and record the chunks handed to them; joined on the
// way out, however the scan ends.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "scan/chunk_cutting.h"

namespace paglet {

class ChunkWorkers {
 public:
  ChunkWorkers(int count, const ScanSource& source, std::int64_t length);
  ~ChunkWorkers();
  ChunkWorkers(const ChunkWorkers&) = delete;
  ChunkWorkers& operator=(const ChunkWorkers&) = delete;

  std::mutex& mutex() { return mutex_; }
  // With the mutex held: Counting or Recording.
  void Hand(Chunk& c, Chunk::State state);
  // With the mutex held: until a worker finished something or `timeout`.
  void AwaitProgress(std::unique_lock<std::mutex>& lock,
                     std::chrono::steady_clock::duration timeout);

 private:
  void Work();

  const ScanSource& source_;
  std::int64_t length_ = 0;
  std::mutex mutex_;
  std::condition_variable workReady_;
  std::condition_variable progress_;
  std::deque<Chunk*> tasks_;
  bool quit_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace paglet
