#pragma once
// Threads that do the scan's work for as long as there is some, each
// taking the next piece itself; joined on the way out, however the scan
// ends. On a busy machine a thread that sleeps waits long to be woken, so
// none sleeps while it can be of use.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace paglet {

class ChunkWorkers {
 public:
  // `work`, called with `mutex` held, does one piece of work, letting the
  // mutex go meanwhile; false when there was none.
  using Work = std::function<bool(std::unique_lock<std::mutex>& lock)>;
  ChunkWorkers(int count, std::mutex& mutex, Work work);
  ~ChunkWorkers();
  ChunkWorkers(const ChunkWorkers&) = delete;
  ChunkWorkers& operator=(const ChunkWorkers&) = delete;

  // With the mutex held: there is new work for an idle thread.
  void WorkArrived();

 private:
  void Run();

  std::mutex& mutex_;
  Work work_;
  std::condition_variable workReady_;
  int idle_ = 0;
  int arrived_ = 0;  // pieces of work not yet met by an idle thread
  bool quit_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace paglet
