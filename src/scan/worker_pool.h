#pragma once
// Threads that count and record the chunks handed to them; joined on the
// way out, however the scan ends. A thread that finishes a chunk moves the
// scan on itself and takes the next chunk at once: on a busy machine a
// thread that sleeps waits long to be woken, so none waits on another
// while there is work.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "scan/chunk_cutting.h"

namespace paglet {

class ChunkWorkers {
 public:
  // `moveOn`, called with the mutex held after every chunk done, hands out
  // what can be done next.
  ChunkWorkers(int count, const ScanSource& source, std::int64_t length,
               std::function<void()> moveOn);
  ~ChunkWorkers();
  ChunkWorkers(const ChunkWorkers&) = delete;
  ChunkWorkers& operator=(const ChunkWorkers&) = delete;

  std::mutex& mutex() { return mutex_; }
  // With the mutex held: Counting or Recording.
  void Hand(Chunk& c, Chunk::State state);
  // With the mutex held: does one chunk handed out, the mutex let go
  // meanwhile; false when none was waiting.
  bool DoOne(std::unique_lock<std::mutex>& lock);
  // With the mutex held: until Wake or `timeout`.
  void Await(std::unique_lock<std::mutex>& lock, std::chrono::steady_clock::duration timeout);
  // With the mutex held: ends an Await.
  void Wake() { awaited_.notify_all(); }

 private:
  void Work();

  const ScanSource& source_;
  std::int64_t length_ = 0;
  std::function<void()> moveOn_;
  std::mutex mutex_;
  std::condition_variable workReady_;
  std::condition_variable awaited_;
  std::deque<Chunk*> tasks_;
  int idle_ = 0;  // threads waiting for work
  bool quit_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace paglet
