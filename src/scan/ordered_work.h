#pragma once
// Items 0, 1, 2, ... are done on worker threads in any order and taken in
// their own order, one at a time, by whichever worker finds the next one
// done, so that no thread waits to be woken for each item. At most `window`
// items are started ahead of the oldest one not yet taken, and none while
// the results done and not yet taken weigh `weightAhead` or more, so the
// results held stay bounded however far the workers run ahead. While none
// waits an item may always start, so that the work goes on however small
// the limit. Taking an item may hold it, and every item after it, for the
// thread that owns the work.
//
// The oldest item not yet done, once it has run twice as long as items
// take on average and no other can be started, is done again by an idle
// thread and the first result kept: on a busy machine the thread that has
// it may sleep for a whole time slice while everything after it waits. The
// work must therefore give the same result for an item however often it is
// done.

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <limits>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace paglet {

// Returns how many processors this process may run on.
int UsableProcessors();

template <class Result>
class OrderedWork {
 public:
  using Clock = std::chrono::steady_clock;
  // Does item `item` into `result`, which may hold an earlier item's result
  // whose buffers are reused. It is called on the workers, several at once;
  // `worker`, from 0 to threads - 1, lets the work keep what one thread
  // reuses from item to item.
  using Work = std::function<void(std::int64_t item, Result& result, int worker)>;
  // Takes item `item`, once and in order. True lets it go; false holds it,
  // and every item after it, until Continue.
  using Take = std::function<bool(std::int64_t item, Result& result)>;
  // Says how much a result done holds, in any unit.
  using Weigh = std::function<std::int64_t(const Result& result)>;
  enum class Waited { Held, Finished, Timeout };

  OrderedWork(int threads, int window, std::int64_t items, Work work, Take take,
              std::int64_t weightAhead = std::numeric_limits<std::int64_t>::max(), Weigh weigh = {})
      : work_(std::move(work)),
        take_(std::move(take)),
        weigh_(std::move(weigh)),
        weightAhead_(weightAhead),
        items_(items),
        slots_(static_cast<std::size_t>(std::max(window, 1))),
        results_(slots_.size() + static_cast<std::size_t>(std::max(threads, 1))) {
    for (Result& r : results_) free_.push_back(&r);
    for (int i = 0; i < std::max(threads, 1); ++i) threads_.emplace_back([this, i] { Run(i); });
  }

  // Stops the workers once their items are done and joins them.
  ~OrderedWork() {
    {
      const std::lock_guard lock(mutex_);
      quit_ = true;
    }
    workReady_.notify_all();
    allowedChanged_.notify_all();
    for (std::thread& t : threads_) t.join();
  }
  OrderedWork(const OrderedWork&) = delete;
  OrderedWork& operator=(const OrderedWork&) = delete;

  // Waits until an item is held, every item is taken, or `deadline`.
  Waited Wait(Clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    ownerWaits_.wait_until(lock, deadline, [this] { return held_ || taken_ >= items_; });
    return held_ ? Waited::Held : taken_ >= items_ ? Waited::Finished : Waited::Timeout;
  }

  // From now on only workers 0 to threads - 1 start items; the others wait
  // until allowed again. At least one always may.
  void Allow(int threads) {
    {
      const std::lock_guard lock(mutex_);
      allowed_ = std::max(threads, 1);
    }
    // Those no longer allowed leave the wait for work, so that no wake-up
    // meant for work reaches them.
    workReady_.notify_all();
    allowedChanged_.notify_all();
  }

  // A tally says how many items were done since the last call, each
  // counted once, and the time the workers took for them in all.
  struct Tally {
    std::int64_t items = 0;
    Clock::duration took{};
  };
  Tally DoneSince() {
    const std::lock_guard lock(mutex_);
    return std::exchange(tally_, Tally{});
  }

  // Lets the held item go; the items done after it are taken on here.
  void Continue() {
    std::unique_lock lock(mutex_);
    held_ = false;
    LetGo();
    TakeOn(lock);
  }

 private:
  struct Slot {
    std::int64_t item = -1;
    bool done = false;
    int attempts = 0;
    std::int64_t weight = 0;  // It is set once the item is done.
    Clock::time_point started;
    Result* result = nullptr;  // It is set once the item is done.
  };

  Slot& SlotOf(std::int64_t item) { return slots_[static_cast<std::size_t>(item) % slots_.size()]; }

  // Returns the item to do now, or -1, with the mutex held; `wakeAt` is
  // set to when the oldest item running will count as stalled.
  std::int64_t Pick(Clock::time_point& wakeAt) {
    wakeAt = Clock::time_point::max();
    if (free_.empty() || quit_) return -1;
    if (started_ < items_ && started_ < taken_ + static_cast<std::int64_t>(slots_.size()) &&
        (weightDone_ == 0 || weightDone_ < weightAhead_)) {
      SlotOf(started_) = Slot{.item = started_, .attempts = 1, .started = Clock::now()};
      return started_++;
    }
    if (held_) return -1;
    for (std::int64_t n = taken_; n < started_; ++n) {
      Slot& s = SlotOf(n);
      if (s.done) continue;
      if (s.attempts > 1) return -1;
      const Clock::duration stall = 2 * averageItem_;
      if (Clock::now() - s.started < stall) {
        wakeAt = s.started + stall;
        return -1;
      }
      ++s.attempts;
      return n;
    }
    return -1;
  }

  // Lets the oldest item not yet taken go, with the mutex held.
  void LetGo() {
    Slot& s = SlotOf(taken_);
    free_.push_back(s.result);
    weightDone_ -= s.weight;
    s = Slot{};
    ++taken_;
    if (idle_ > 0) workReady_.notify_one();
  }

  // Takes the items done, in order, with the mutex held, unless another
  // thread is taking them or one is held.
  void TakeOn(std::unique_lock<std::mutex>& lock) {
    if (taking_) return;
    taking_ = true;
    while (!held_ && !quit_ && taken_ < items_ && SlotOf(taken_).done) {
      const std::int64_t item = taken_;
      Result& result = *SlotOf(item).result;
      lock.unlock();
      const bool letGo = take_(item, result);
      lock.lock();
      if (letGo) {
        LetGo();
      } else {
        held_ = true;
      }
    }
    taking_ = false;
    if (held_ || taken_ >= items_) ownerWaits_.notify_one();
  }

  void Run(int worker) {
    std::unique_lock lock(mutex_);
    while (!quit_) {
      Clock::time_point wakeAt;
      if (worker >= allowed_) {
        // A worker not allowed is not counted idle, so that the wake-ups
        // for work go to those allowed.
        allowedChanged_.wait(lock);
        continue;
      }
      const std::int64_t item = Pick(wakeAt);
      if (item < 0) {
        ++idle_;
        if (wakeAt == Clock::time_point::max()) {
          workReady_.wait(lock);
        } else {
          workReady_.wait_until(lock, wakeAt);
        }
        --idle_;
        continue;
      }
      Result* result = free_.back();
      free_.pop_back();
      lock.unlock();
      const Clock::time_point began = Clock::now();
      work_(item, *result, worker);
      const Clock::duration took = Clock::now() - began;
      const std::int64_t weight = weigh_ ? weigh_(*result) : 0;
      lock.lock();
      averageItem_ += (took - averageItem_) / 8;
      Slot& s = SlotOf(item);
      if (s.item != item || s.done) {
        // The other attempt ended first and its result stands.
        free_.push_back(result);
        continue;
      }
      s.done = true;
      s.result = result;
      ++tally_.items;
      tally_.took += took;
      s.weight = weight;
      weightDone_ += weight;
      if (item == taken_) TakeOn(lock);
    }
  }

  Work work_;
  Take take_;
  Weigh weigh_;
  std::int64_t weightAhead_ = 0;
  // The weight of the results done and not yet taken.
  std::int64_t weightDone_ = 0;
  // A running mean of the time an item takes.
  Clock::duration averageItem_{};
  std::mutex mutex_;
  std::condition_variable workReady_;
  std::condition_variable ownerWaits_;
  std::condition_variable allowedChanged_;
  Tally tally_;
  int idle_ = 0;  // This many workers wait for work.
  int allowed_ = std::numeric_limits<int>::max();
  bool taking_ = false;
  bool held_ = false;
  bool quit_ = false;
  std::int64_t items_ = 0;
  std::int64_t started_ = 0;  // This many items have been started.
  std::int64_t taken_ = 0;    // This many items have been let go.
  std::vector<Slot> slots_;
  std::vector<Result> results_;
  std::vector<Result*> free_;
  // The threads come last, so that they start once the rest is set.
  std::vector<std::thread> threads_;
};

}  // namespace paglet
