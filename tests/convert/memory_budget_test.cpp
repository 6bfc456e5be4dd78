// The memory that a batch's decodings share: never more taken at once than
// the budget, one that needs more than all of it runs alone, and every
// grant comes back.
#include "convert/memory_budget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

TEST(MemoryBudgetTest, ThreadsNeverHoldMoreThanTheBudget) {
  constexpr size_t kBudget = 1000;
  struct Case {
    std::vector<size_t> needs;  // one a thread
    size_t most_at_once;        // of what they need, as granted
  };
  const Case cases[] = {
      {{400, 400, 400, 400, 400, 400}, 800},
      {{100, 100, 100, 100, 100, 100, 100, 100}, 800},
      {{5000, 300, 5000, 300}, 1000},  // more than all: alone, as the whole budget
      {{1000, 1, 1, 1}, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.needs));
    convert::MemoryBudget budget(kBudget);
    std::atomic<size_t> held{0}, most{0};
    std::vector<std::thread> threads;
    for (const size_t need : c.needs) {
      threads.emplace_back([&, need] {
        for (int round = 0; round < 20; ++round) {
          const convert::MemoryBudget::Grant grant = budget.Take(need);
          const size_t granted = std::min(need, kBudget);
          EXPECT_LE(granted, kBudget - budget.free_bytes());
          const size_t now = held += granted;
          size_t seen = most;
          while (now > seen && !most.compare_exchange_weak(seen, now)) {
          }
          std::this_thread::sleep_for(std::chrono::microseconds(200));
          held -= granted;
        }
      });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_LE(most.load(), kBudget);
    EXPECT_LE(most.load(), c.most_at_once);
    // Everything came back, once.
    EXPECT_EQ(budget.free_bytes(), kBudget);
  }
}

TEST(MemoryBudgetTest, AMovedGrantIsGivenBackOnce) {
  convert::MemoryBudget budget(100);
  {
    convert::MemoryBudget::Grant first = budget.Take(60);
    convert::MemoryBudget::Grant second = std::move(first);
    EXPECT_EQ(budget.free_bytes(), 40u);
    convert::MemoryBudget::Grant third = budget.Take(10);
    third = std::move(second);  // gives back third's 10, takes over the 60
    EXPECT_EQ(budget.free_bytes(), 40u);
  }
  EXPECT_EQ(budget.free_bytes(), 100u);
}

}  // namespace
