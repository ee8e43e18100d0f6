/*
 * Passes a playing's work and memory on to the shared budget; after one refusal, every later
 * Spend, Hold and Fits fails without charging anything.
 */
#include "platform/metafile/play_account.h"

#include <algorithm>

namespace tz::metafile {

bool PlayAccount::Spend(std::uint64_t work) {
  if (!stopped_ && (work_paid_ ? !budget_.Cancelled() : budget_.Spend(work))) return true;
  stopped_ = true;
  return false;
}

bool PlayAccount::Hold(std::uint64_t bytes) {
  if (stopped_ || !budget_.Reserve(bytes)) {
    stopped_ = true;
    return false;
  }
  held_ += bytes;
  return true;
}

void PlayAccount::Release(std::uint64_t bytes) {
  // Capped at what is held, so that the destructor gives back exactly the rest.
  bytes = std::min(bytes, held_);
  held_ -= bytes;
  budget_.Release(bytes);
}

bool PlayAccount::Fits(std::uint64_t bytes) {
  if (stopped_ || budget_.Cancelled() || bytes > budget_.MemoryLeft()) stopped_ = true;
  return !stopped_;
}

}  // namespace tz::metafile
