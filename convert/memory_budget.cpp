#include "convert/memory_budget.h"

#include <algorithm>

namespace convert {

MemoryBudget::Grant& MemoryBudget::Grant::operator=(Grant&& other) noexcept {
  if (this != &other) {
    Release();
    budget_ = other.budget_, bytes_ = other.bytes_;
    other.budget_ = nullptr;
  }
  return *this;
}

void MemoryBudget::Grant::Release() {
  if (budget_ != nullptr) budget_->Give(bytes_);
  budget_ = nullptr;
}

MemoryBudget::Grant MemoryBudget::Take(size_t bytes) {
  bytes = std::min(bytes, total_);
  std::unique_lock lock(mutex_);
  freed_.wait(lock, [&] { return total_ - taken_ >= bytes; });
  taken_ += bytes;
  return Grant(this, bytes);
}

size_t MemoryBudget::free_bytes() {
  std::lock_guard lock(mutex_);
  return total_ - taken_;
}

void MemoryBudget::Give(size_t bytes) {
  {
    std::lock_guard lock(mutex_);
    taken_ -= bytes;
  }
  freed_.notify_all();
}

}  // namespace convert
