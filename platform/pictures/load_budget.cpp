/*
 * Charges are checked against what is left before any total changes, and a reservation passes its
 * budget only the changes in its size.
 */
#include "platform/pictures/load_budget.h"

#include <algorithm>
#include <utility>

namespace tz::pictures {

bool LoadBudget::Reserve(std::uint64_t bytes) {
  // Subtracting cannot wrap, since held_ never passes the limit; held_ + bytes could.
  if (Cancelled() || bytes > memory_limit_ - held_) return false;
  held_ += bytes;
  peak_ = std::max(peak_, held_);
  return true;
}

void LoadBudget::Release(std::uint64_t bytes) {
  held_ -= std::min(bytes, held_);
}

bool LoadBudget::Spend(std::uint64_t units) {
  if (Cancelled() || units > work_limit_ - spent_) return false;
  spent_ += units;
  return true;
}

Reservation::Reservation(Reservation&& other) noexcept
    : budget_(other.budget_), bytes_(std::exchange(other.bytes_, 0)) {}

Reservation& Reservation::operator=(Reservation&& other) noexcept {
  if (this != &other) {
    // Comes before budget_ changes, so the bytes return to the budget they were charged to.
    Clear();
    budget_ = other.budget_;
    bytes_ = std::exchange(other.bytes_, 0);
  }
  return *this;
}

void Reservation::Clear() {
  budget_->Release(std::exchange(bytes_, 0));
}

bool Reservation::Resize(std::uint64_t bytes) {
  if (bytes > bytes_) {
    // Growing from 100 to 250 bytes charges 150.
    if (!budget_->Reserve(bytes - bytes_)) return false;
  } else {
    budget_->Release(bytes_ - bytes);
  }
  bytes_ = bytes;
  return true;
}

}  // namespace tz::pictures
