#pragma once
// Memory shared out among the conversions of a batch: each takes what its
// decoding will need before it starts, and waits while the others hold too
// much, so that the batch's peak stays within the budget whatever the number
// of threads. One that needs more than the whole budget runs alone.
#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace convert {

class MemoryBudget {
 public:
  explicit MemoryBudget(size_t bytes) : total_(bytes) {}
  MemoryBudget(const MemoryBudget&) = delete;
  MemoryBudget& operator=(const MemoryBudget&) = delete;

  // Bytes taken until it is destroyed.
  class Grant {
   public:
    Grant() = default;
    Grant(Grant&& other) noexcept : budget_(other.budget_), bytes_(other.bytes_) {
      other.budget_ = nullptr;
    }
    Grant& operator=(Grant&& other) noexcept;
    Grant(const Grant&) = delete;
    Grant& operator=(const Grant&) = delete;
    ~Grant() { Release(); }

   private:
    friend class MemoryBudget;
    Grant(MemoryBudget* budget, size_t bytes) : budget_(budget), bytes_(bytes) {}
    void Release();
    MemoryBudget* budget_ = nullptr;
    size_t bytes_ = 0;
  };

  // Waits until `bytes` are free (all of the budget, for more than it holds).
  Grant Take(size_t bytes);
  size_t total() const { return total_; }
  // What no grant holds now.
  size_t free_bytes();

 private:
  void Give(size_t bytes);
  const size_t total_;
  size_t taken_ = 0;
  std::mutex mutex_;
  std::condition_variable freed_;
};

}  // namespace convert
