#include "scan/ordered_work.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace paglet {
namespace {

using namespace std::chrono_literals;

struct Done {
  std::int64_t item = -1;
  int attempt = 0;
};

using Work = OrderedWork<Done>;

// Waits until every item is taken, continuing after each hold; false when
// nothing moves for `patience`.
bool TakeAll(Work& work, std::chrono::milliseconds patience = 5000ms) {
  auto last = std::chrono::steady_clock::now();
  while (true) {
    switch (work.Wait(std::chrono::steady_clock::now() + 10ms)) {
      case Work::Waited::Finished: return true;
      case Work::Waited::Held:
        work.Continue();
        last = std::chrono::steady_clock::now();
        break;
      case Work::Waited::Timeout:
        if (std::chrono::steady_clock::now() - last > patience) return false;
        break;
    }
  }
}

// Items of random length on many threads, a small window: each is taken
// once, in order, with its own result, and none is started further than
// the window ahead of the oldest not yet taken.
TEST(OrderedWork, TakesEveryItemOnceInOrderWithinTheWindow) {
  for (const int threads : {1, 3, 8}) {
    for (const int window : {1, 2, 5, 32}) {
      SCOPED_TRACE(std::to_string(threads) + " threads, window " + std::to_string(window));
      constexpr std::int64_t kItems = 3000;
      std::atomic<std::int64_t> taken{0};
      std::atomic<bool> beyondWindow{false};
      std::vector<std::int64_t> order;
      {
        Work work(
            threads, window, kItems,
            [&](std::int64_t item, Done& done, int) {
              if (item >= taken + window) beyondWindow = true;
              thread_local std::mt19937 random(static_cast<unsigned>(item));
              if (random() % 16 == 0) std::this_thread::sleep_for(50us);
              done = {item, 1};
            },
            [&](std::int64_t item, Done& done) {
              EXPECT_EQ(done.item, item);
              order.push_back(item);
              ++taken;
              return true;
            });
        ASSERT_TRUE(TakeAll(work));
      }
      ASSERT_EQ(static_cast<std::int64_t>(order.size()), kItems);
      for (std::int64_t i = 0; i < kItems; ++i) ASSERT_EQ(order[static_cast<std::size_t>(i)], i);
      EXPECT_FALSE(beyondWindow);
    }
  }
}

// A held item keeps every item after it from being taken until the owner
// lets it go; the workers meanwhile go no further than the window.
TEST(OrderedWork, AHeldItemHoldsTheRestUntilContinued) {
  constexpr std::int64_t kItems = 200;
  constexpr int kWindow = 4;
  std::mutex mutex;
  std::vector<std::int64_t> order;
  std::atomic<std::int64_t> furthest{-1};
  Work work(
      4, kWindow, kItems,
      [&](std::int64_t item, Done& done, int) {
        std::int64_t seen = furthest;
        while (item > seen && !furthest.compare_exchange_weak(seen, item)) {
        }
        done = {item, 1};
      },
      [&](std::int64_t item, Done&) {
        const std::lock_guard lock(mutex);
        order.push_back(item);
        return item % 50 != 7;
      });
  for (const std::int64_t held : {7, 57, 107, 157}) {
    ASSERT_EQ(work.Wait(std::chrono::steady_clock::now() + 5s), Work::Waited::Held);
    std::this_thread::sleep_for(5ms);  // time for a wrongly taken item to show
    {
      const std::lock_guard lock(mutex);
      ASSERT_EQ(order.back(), held);
      EXPECT_EQ(static_cast<std::int64_t>(order.size()), held + 1);
    }
    EXPECT_LT(furthest, held + kWindow);
    work.Continue();
  }
  ASSERT_EQ(work.Wait(std::chrono::steady_clock::now() + 5s), Work::Waited::Finished);
  ASSERT_EQ(static_cast<std::int64_t>(order.size()), kItems);
  for (std::int64_t i = 0; i < kItems; ++i) EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
}

// A thread that never comes back from an item holds nothing up: an idle
// thread does that item again and the rest follow in order. The first
// attempt, let go at last, changes no result that was taken.
TEST(OrderedWork, AnItemThatStallsIsDoneAgainByAnIdleThread) {
  constexpr std::int64_t kItems = 400;
  constexpr std::int64_t kStalled = 37;
  std::atomic<bool> release{false};
  std::atomic<int> attempts{0};
  std::vector<Done> taken;
  {
    Work work(
        4, 8, kItems,
        [&](std::int64_t item, Done& done, int) {
          int attempt = 1;
          if (item == kStalled) {
            attempt = ++attempts;
            while (attempt == 1 && !release) std::this_thread::sleep_for(1ms);
          }
          std::this_thread::sleep_for(100us);
          done = {item, attempt};
        },
        [&](std::int64_t, Done& done) {
          taken.push_back(done);
          return true;
        });
    // Let go before the workers are joined, however the test ends.
    const struct Release {
      std::atomic<bool>& release;
      ~Release() { release = true; }
    } letGo{release};
    ASSERT_TRUE(TakeAll(work, 2000ms)) << "the stalled item held everything up";
  }
  ASSERT_EQ(static_cast<std::int64_t>(taken.size()), kItems);
  for (std::int64_t i = 0; i < kItems; ++i) EXPECT_EQ(taken[static_cast<std::size_t>(i)].item, i);
  EXPECT_EQ(taken[kStalled].attempt, 2);
}

// Behind an item that holds the rest up the workers go on, but stop once
// the results done and not yet taken weigh the limit, however many more
// the window would allow; those done are all taken once it ends.
TEST(OrderedWork, ResultsWaitingToBeTakenWeighNoMoreThanTheLimit) {
  constexpr std::int64_t kItems = 2000;
  constexpr int kThreads = 4;
  constexpr std::int64_t kLimit = 60;
  constexpr std::int64_t kStuck = 10;
  std::atomic<bool> release{false};
  std::atomic<std::int64_t> taken{0};
  std::atomic<std::int64_t> furthest{-1};
  Work work(
      kThreads, 1000, kItems,
      [&](std::int64_t item, Done& done, int) {
        while (item == kStuck && !release) std::this_thread::sleep_for(1ms);
        std::int64_t seen = furthest;
        while (item > seen && !furthest.compare_exchange_weak(seen, item)) {
        }
        done = {item, 1};
      },
      [&](std::int64_t, Done&) {
        ++taken;
        return true;
      },
      kLimit, [](const Done& done) { return done.item % 3 + 1; });
  const struct Release {
    std::atomic<bool>& release;
    ~Release() { release = true; }
  } letGo{release};
  // Until the workers stand still.
  for (std::int64_t seen = -2; seen != furthest;) {
    seen = furthest;
    std::this_thread::sleep_for(50ms);
  }
  EXPECT_EQ(taken, kStuck);
  // Each item weighs 1 to 3; each thread may have started one more while
  // the weight was just short of the limit.
  EXPECT_LE(furthest, kStuck + kLimit + 3 * kThreads);
  release = true;
  ASSERT_TRUE(TakeAll(work));
  EXPECT_EQ(taken, kItems);
}

// Once fewer workers are allowed the others start nothing new, each ending
// at most the item it had; allowed again, they all work, and no wake-up is
// lost on the way however often the number changes.
TEST(OrderedWork, OnlyTheWorkersAllowedStartItems) {
  constexpr int kThreads = 6;
  constexpr std::int64_t kItems = 3000;
  std::mutex mutex;
  std::vector<int> byWorker(kThreads);
  std::atomic<bool> go{false};
  std::atomic<bool> limited{true};
  std::atomic<int> outside{0};
  {
    Work work(
        kThreads, 4, kItems,
        [&](std::int64_t item, Done& done, int worker) {
          while (!go) std::this_thread::sleep_for(100us);
          if (limited && worker >= 2) ++outside;
          {
            const std::lock_guard lock(mutex);
            ++byWorker[static_cast<std::size_t>(worker)];
          }
          if (item % 7 == 0) std::this_thread::sleep_for(20us);
          done = {item, 1};
        },
        [](std::int64_t, Done&) { return true; });
    work.Allow(2);
    go = true;
    // Each worker not allowed may have had one item under way.
    std::this_thread::sleep_for(20ms);
    EXPECT_LE(outside, kThreads - 2);
    limited = false;
    for (int round = 0; round < 50; ++round) {
      work.Allow(round % kThreads + 1);
      std::this_thread::sleep_for(100us);
    }
    work.Allow(kThreads);
    ASSERT_TRUE(TakeAll(work));
    // The workers are joined before their counts are read.
  }
  for (const int items : byWorker) EXPECT_GT(items, 0);
}

// The owner may give up at any point: the workers stop and are joined.
TEST(OrderedWork, ItsOwnerMayLeaveAtAnyTime) {
  for (int stopAfter = 0; stopAfter < 20; ++stopAfter) {
    std::atomic<int> takes{0};
    Work work(
        6, 12, 1000000,
        [](std::int64_t item, Done& done, int) {
          done = {item, 1};
        },
        [&](std::int64_t, Done&) { return ++takes <= stopAfter * 50; });
    if (stopAfter % 2 == 0) {
      EXPECT_EQ(work.Wait(std::chrono::steady_clock::now() + 5s), Work::Waited::Held);
    }
  }
}

}  // namespace
}  // namespace paglet
