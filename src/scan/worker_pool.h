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

// A mutex that tries a while before it sleeps: held for microseconds at a
// time, it is mostly free again long before a sleeping thread would wake
// on a busy machine.
class BriefMutex {
 public:
  void lock();
  bool try_lock() { return mutex_.try_lock(); }
  void unlock() { mutex_.unlock(); }

 private:
  std::mutex mutex_;
};
using ScanLock = std::unique_lock<BriefMutex>;

// The processors this process may run on.
int UsableProcessors();

class ChunkWorkers {
 public:
  // `work`, called with `mutex` held, does one piece of work, letting the
  // mutex go meanwhile; false when there was none.
  using Work = std::function<bool(ScanLock& lock)>;
  ChunkWorkers(int count, BriefMutex& mutex, Work work);
  ~ChunkWorkers();
  ChunkWorkers(const ChunkWorkers&) = delete;
  ChunkWorkers& operator=(const ChunkWorkers&) = delete;

  // With the mutex held: there is new work for an idle thread.
  void WorkArrived();

 private:
  void Run();

  BriefMutex& mutex_;
  Work work_;
  std::condition_variable_any workReady_;
  int idle_ = 0;
  int arrived_ = 0;  // pieces of work not yet met by an idle thread
  bool quit_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace paglet
